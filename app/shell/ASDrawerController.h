#pragma once
// The graphics drawer: the drawer column's first drawer, from which the user takes things to put on
// a page. A row of four tabs switches between four modes, each showing one content view below them:
//   0 shapes    the Shapes library (ASShapeController), in the Shapes tab's place
//   1 clip art  the clip-art browser (ASClipArtController of type 0)
//   2 photos    the photo browser (ASClipArtController of type 2) over the photo folder
//   3 kits      the kit browser (KVTessakitController)
// Each content controller is made on the first entry into its mode and kept for the drawer's life,
// so switching tabs never reads a library again. The last mode is kept in "Graphics Drawer
// Selection" (written when it changes); a restored 1, a negative value or one above 3 opens the
// shapes mode.
//
// Layout, in the view's y-down pixels (the design's rectangles run y-up from the bottom): the content
// rectangle is (16, 52, W - 33, H - 64), that is 12 points above the bottom; the clip-art and photo
// browsers lose 16 more at the top. The hint line, present only in those two modes, ends 65 points
// below the top (y-up H - 65); the reload button shows only for photos, and the "More Clip Art..."
// button, which opens the page of the "More Clip Art Address" string, only for clip art (it sits below
// the clip-art browser's grid). The tabs are laid out by
// ASDrawerTabLayout on every change of the view's size; a missing clip-art folder hides its tab.
//
// The first entry into the kits mode sets "SkipKitCheck2" whatever it finds; without "Sample
// Kit.tessakit" in the kit library it imports the program's sample kit from the next pass of the
// event loop and then offers the store's starter kit in a sheet, whose end opens the product's web
// site whatever the answer. Shift reaches the kit browser only in the kits mode.
//
// The drawer is the graphic builder of the kit browser and of its own clip-art and photo browsers
// (KVTessakitGraphicBuilderDelegate): their pictures land on the page through ASDrawerInsertion.
//
// Teardown, in this order: the size observation ends; the mode becomes -1 (nothing is written); the
// kit browser's view is taken out of the drawer, the browser cleaned up and let go; the clip-art and
// photo browsers and then the Shapes library are let go; the drawer's view goes.
#include "GraphicPtr.h"
#include "KVTessakitGraphicBuilderDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <array>
#include <memory>

class ASClipArtController;
class ASCompImageButton;
class ASShapeController;
class ASEditController;
class KVTessakitController;
class QAbstractButton;
class QLabel;
class QWidget;

class ASDrawerController : public QObject, public KVTessakitGraphicBuilderDelegate
{
    Q_OBJECT
public:
    enum Mode { NoMode = -1, ShapesMode = 0, ClipArtMode = 1, PhotosMode = 2, KitsMode = 3 };
    static const QString SelectionKey;     // "Graphics Drawer Selection"
    static const QString SkipKitCheckKey;  // "SkipKitCheck2"
    static const QString SampleKitName;    // "Sample Kit.tessakit"

    explicit ASDrawerController(QObject *parent = nullptr);
    ~ASDrawerController() override;

    QWidget *mainView() const;
    // Puts the drawer's view into superview, filling it and following its size.
    void placeInView(QWidget *superview);
    // Not owned; handed on to the clip-art and photo browsers (the kit browser never gets it).
    void setEditController(ASEditController *controller);
    ASEditController *editController() const;
    // In the shapes mode, once the drawer is built: sizes the Shapes library's collection list from
    // "Shapes Outline Height"; otherwise nothing.
    void setOutlineHeightFromPreferences();

    int mode() const { return m_mode; }
    void setMode(int mode);
    // The mode a restored "Graphics Drawer Selection" opens in.
    static int restoredMode(int saved);

    // The kit browser's side, the kits mode entered first when needed.
    void importTessakit(const QString &path, int index, int count);
    void selectTessakitImageType(const QString &name);
    void setShiftKeyDown(bool down);

    // ---- the drawer's own controls ----
    void toolButtonAction(QObject *sender);
    // The photo browser reads its folder again and shows it unfiltered; a folder that went away (or
    // holds no picture any more) is told as on entry, and the pictures shown stay.
    void reloadPhotosAction();
    // Opens the web page that offers more clip art ("More Clip Art Address" of "Miscellaneous").
    void moreClipArtAction();
    void drawerResized();
    void importSampleTessakit();
    void importSampleSheetDidEnd();

    // ---- KVTessakitGraphicBuilderDelegate ----
    void insertTessakitFiles(const QStringList &files, const QStringList &imageSizes, bool isPaper,
                             bool isQuickPage) override;
    QByteArray pasteboardDataForFiles(const QStringList &files, const QStringList &imageSizes, QString *pasteboardType,
                                      bool isPaper, bool isQuickPage) override;
    // The image graphics made from the files: the lazy path, bounds (0, 0, the size parsed from
    // "{w, h}", zero when it does not parse), special image type 9 for a paper (winning over a
    // quick page), else 6 for a quick page, else 0.
    static GraphicList graphicsForFiles(const QStringList &files, const QStringList &imageSizes, bool isPaper,
                                        bool isQuickPage);

    // ---- for the window and tests ----
    ASCompImageButton *tabForMode(int mode) const;
    QLabel *helpText() const { return m_helpText; }
    QAbstractButton *reloadPhotosButton() const;
    // Below the clip-art browser's grid, so shown exactly in the clip-art mode.
    QAbstractButton *moreClipArtButton() const;
    QWidget *tabRow() const { return m_tabRow; }
    KVTessakitController *tessakitController() const { return m_tessakitController.get(); }
    ASClipArtController *clipArtController() const { return m_clipArtController.get(); }
    ASClipArtController *photoController() const { return m_photoController.get(); }
    // Made on the first entry into the shapes mode.
    ASShapeController *shapeController() const { return m_shapeController.get(); }
    QWidget *contentViewForMode(int mode) const;
    // The content rectangle of a mode in the view's pixels, W by H being the view's size.
    static QRect contentRect(int mode, int W, int H);
    // The hint line's frame for its height h.
    static QRect helpTextFrame(int mode, int W, int H, int h);
    static QString productWebSiteAddress();
    static QString moreClipArtAddress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();
    void leaveMode(int mode);
    void enterMode(int mode, int W, int H);
    void makeTessakitController();
    void makeShapeController();
    std::unique_ptr<ASClipArtController> makeBrowser(int type);
    // The alert of a photo folder that is missing or holds no picture; false then.
    bool checkPhotosFolder();

    QPointer<QWidget> m_mainView;
    QWidget *m_tabRow = nullptr;
    // By mode: shapes, clip art, photos, kits.
    std::array<ASCompImageButton *, 4> m_tabs{};
    QLabel *m_helpText = nullptr;
    QAbstractButton *m_reloadPhotosButton = nullptr;
    QPointer<QAbstractButton> m_moreClipArtButton;  // goes with the clip-art browser's view once placed
    QWidget *m_shapesView = nullptr;  // the Shapes library's place, holding its view once made
    std::unique_ptr<ASShapeController> m_shapeController;
    std::unique_ptr<KVTessakitController> m_tessakitController;
    std::unique_ptr<ASClipArtController> m_clipArtController;
    std::unique_ptr<ASClipArtController> m_photoController;
    QPointer<ASEditController> m_editController;
    QPointer<QWidget> m_superview;
    int m_mode = NoMode;
    bool m_observingFrame = false;
    bool m_okToSetOutlineHeightFromPrefs = false;  // from the end of the drawer's building on
};
