#pragma once
// The kit browser: one controller with a view (made in code, KVTessakitViewBuilder) that browses the
// library of imported kits and hands chosen kit graphics to its host's graphic builder.
//
// The host's calls, in the order the program makes them:
//   KVTessakitController controller;            the 16 colour names, the rebuild pass pending, the
//                                               library folders made, KVLibraryPath and the All Kits
//                                               picture set (KVTessakitExports.h)
//   setGraphicBuilder(builder)                  not owned: the host outlives the browser; without one
//                                               a double click only notifies, and copy and drag carry
//                                               the first file's own bytes
//   showFreeKitsButtonWithURLString(address)    optional; shown now, or when the view is made
//   showPreviewButton()                         optional; the same, for the cover-flow button
//   view()                                      made on the first call, in mode 0; the host puts it in
//                                               its window
//   importTessakit(path, i, n, confirm) / importTessakits(paths)
//   selectImageType(name)                       every graphic of that image type, across all kits
//   setShiftKeyDown(down)                       every change of Shift; acts in kits modes 1, 9, 13, 16
//                                               and the graphics modes only
//   cleanup()                                   back to mode 0 without loading, notifications off;
//                                               before the host lets the controller go
//
// Browsing: 19 modes (KVBrowserModes.h) over five views; choosing an entry goes one mode deeper, the
// breadcrumb goes back. Queries and search: KVKitQueries, KVSearchParser. Import and the rebuild
// pass: KVKitImporter. Previews on a TWAttachedWindow, the cover flow, zoom, deletion to the Trash
// and the information sheet are here too, in KVTessakitController*.cpp by subject.
//
// Notifications, on NotificationCenter::defaultCenter() with the controller as object:
// KVModeChangedNotification after every mode switch, KVGraphicSelectionChangedNotification when the
// graphics grid's selection changes, KVGraphicsWereDoubleClickedNotification after every double click
// on a graphic. Texts come from the tables "Tessakit View" and "DialogStrings", pictures from the
// framework's resources; every kit text is shown as plain text. Main thread only.
#include "KVDeleteSheet.h"
#include "KVImageBrowserView.h"
#include "KVKitInfoSheet.h"
#include "KVKitImporter.h"
#include "KVKitQueries.h"
#include "KVTessakitLibraryStore.h"
#include "KVSearchField.h"
#include "KVTessakitOutlets.h"
#include "StoreRecordList.h"
#include "TWAttachedWindow.h"
#include "VLCoverFlowViewDataSource.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class KVPreviewView;
class KVTessakitGraphicBuilderDelegate;
class KVTessakitView;
class QAction;
class QMenu;
class QMimeData;

class KVTessakitController : public QObject, public VLCoverFlowViewDataSource, public KVImageBrowserViewOwner
{
    Q_OBJECT
public:
    explicit KVTessakitController(QObject *parent = nullptr);
    ~KVTessakitController() override;

    // ---- the host's calls ----
    QWidget *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    void setGraphicBuilder(KVTessakitGraphicBuilderDelegate *builder) { m_graphicBuilder = builder; }
    KVTessakitGraphicBuilderDelegate *graphicBuilder() const { return m_graphicBuilder; }
    void showFreeKitsButtonWithURLString(const QString &address);
    void freeKitsButtonAction();
    void showPreviewButton();
    void importTessakit(const QString &path, int index, int count, bool displayConfirmation);
    void importTessakits(const QStringList &paths);
    void selectImageType(const QString &name);
    void setShiftKeyDown(bool down);
    void cleanup();

    // ---- further public operations ----
    int mode() const { return m_mode; }
    void configureForViewerApp(KVSearchField *searchField);
    QStringList selectedImageFilePaths() const;
    QList<RecordPtr> allKits() { return m_library.allKits(); }
    static QString englishNameForKitType(const QString &kitType) { return KVKitImporter::englishNameForKitType(kitType); }

    // ---- modes and navigation ----
    void switchToMode(int newMode, int previousMode, bool loadData);
    void loadDataForMode(int newMode, int previousMode);
    void updateItemCount();
    void pathControlAction(int segment);
    void configurePathControl();
    // The breadcrumb's labels for the current mode.
    QStringList breadcrumbLabels() const;
    QString breadcrumbToolTip() const;
    void homeTableSelectionDidChange(int row);
    void intermediateTableSelectionDidChange(int row);
    void colorsTableSelectionDidChange(int row);
    void imageBrowserSelectionDidChange(KVImageBrowser *browser);
    int numberOfItemsInImageBrowser(const KVImageBrowser *browser) const;

    // ---- the hand-off ----
    void imageBrowserCellWasDoubleClicked(KVImageBrowser *browser, int index);
    void placeSelectedGraphicsOnPasteboard(QMimeData *data) override;
    QByteArray imageDataForObjectAtIndex(int index) const;
    QImage thumbnailAtIndex(int index) override;
    // The image file of a graphic (null when its names are refused).
    static QString imageFilePath(const RecordPtr &object);
    // "{w, h}" in points of the file's picture; "{0, 0}" when it cannot be read.
    static QString imageSizeString(const QString &path);

    // ---- search ----
    void searchFieldAction(KVSearchField *field);
    void kitSizeMenuAction(QAction *item);
    void actionMenuAction(QAction *item);
    void primaryColorButtonAction();
    void addColorsToMenu(QMenu *menu);
    void removeColorsFromMenu(QMenu *menu);
    QMenu *graphicsSearchMenu() const;

    // ---- import ----
    void importTessakitAction();
    void openPanelDidEnd(int returnCode, const QStringList &paths);

    // ---- previews, cover flow, zoom, layout ----
    void imageBrowserCellWasRightClicked(KVImageBrowser *browser, int index);
    void showPreviewForKitAtIndex(int index, const QRectF &cellFrameW);
    void showPreviewForGraphicAtIndex(int index, const QRectF &cellFrameW);
    void closePreviewWindow() override;
    void kitLinkAction();
    void coverFlowButtonAction();
    void coverFlowCancelAction();
    void coverFlowChooseAction();
    int numberOfItemsInCoverFlowView(VLCoverFlowView *view) override;
    VLCoverFlowItem coverFlowViewItemAtIndex(VLCoverFlowView *view, int index) override;
    void zoomSliderAction(KVZoomSlider *slider);
    void mainViewResized();
    // A grid cell's frame in the window's y-up coordinates (the design's window base coordinates).
    QRectF cellFrameInWindow(KVImageBrowser *browser, int index) const;

    // ---- kits: delete and information ----
    void plusMinusAction(int segment);
    void deleteTessakitAction();
    void deleteTickClicked(int row);
    void deleteSheetAction(bool deleteButton);
    void deleteSelectedKits();
    void tessakitInfoAction();
    void loadKitInfoAtIndex(int row);
    void kitInfoSheetAction();
    void openURL(int tag);

    // ---- state, for the host and tests ----
    const KVTessakitOutlets &outlets() const { return m_outlets; }
    QWidget *currentModeView() const { return m_currentModeView; }
    QWidget *window() const;
    KVTessakitLibraryStore &library() { return m_library; }
    KVKitImporter &importer() { return m_importer; }
    KVKitQueries &queries() { return m_queries; }
    const RecordPtr &selectedKit() const { return m_selectedKit; }
    const QList<RecordPtr> &kitsArray() const { return m_kitsArray; }
    const QStringList &namesArray() const { return m_namesArray; }
    const StoreRecordList &objectsArray() const { return m_objectsArray; }
    const QString &selectedKitType() const { return m_selectedKitType; }
    const QString &selectedType() const { return m_selectedType; }
    const QString &selectedAuthor() const { return m_selectedAuthor; }
    const QString &selectedColor() const { return m_selectedColor; }
    const QStringList &secondaryColors() const { return m_secondaryColors; }
    const QStringList &colorNamesArray() const { return m_colorNamesArray; }
    QString orientationFilter() const { return m_orientationStr; }
    QString paperStyleFilter() const { return m_paperStyleStr; }
    QString numberOfPicturesFilter() const { return m_numberOfPicturesStr; }
    bool showLastImport() const { return m_showLastImport; }
    int kitSizeSelection() const { return m_kitSizeSelection; }
    TWAttachedWindow *previewWindow() const { return m_previewWindow; }
    KVDeleteSheet *deleteSheet() const { return m_deleteSheet; }
    KVKitInfoSheet *kitInfoSheet() const { return m_kitInfoSheet; }
    const QList<RecordPtr> &allKitsArray() const { return m_allKitsArray; }
    const QList<bool> &tessakitsSelectedForDelete() const { return m_tessakitsSelectedForDelete; }
    const QList<QVariantMap> &releasesArray() const { return m_releasesArray; }
    QString freeKitsURLString() const { return m_freeKitsURLStr; }
    double controlMargins() const { return m_controlMargins; }
    KVSearchField *externalSearchField() const { return m_externalSearchField; }

private:
    void loadView();
    void connectViews();
    void reloadKitsGrid();
    void reloadGraphicsGrid();
    void reloadCoverFlow();
    void setSearchMenusForMode(int mode);
    void runGraphicsQuery(const QStringList &words);
    KVPathControl *pathControlForMode(int mode) const;
    QWidget *viewForMode(int mode) const;
    QString kitLabel() const;
    QString authorLabel() const;
    QString imageTypeLabel() const;
    QString rootLabel() const;
    void resetActionMenuMarks(QMenu *menu);
    void fillPreview(KVPreviewView *preview, const QString &title, const QString &second, const QString &tagString,
                     const QImage &picture);
    void openPreview(KVPreviewView *preview, const QRectF &cellFrameW, double imageHeight, const QColor &background);
    bool isKitsListWithAllKitsItem() const;
    void prepareGraphicsOrder();
    void afterSave();

    KVTessakitLibraryStore m_library;
    KVKitImporter m_importer;
    KVKitQueries m_queries;
    // The host places the view in its own window, which may delete it first (its window closing
    // before the host lets the controller go): the controller then holds no dangling view.
    QPointer<KVTessakitView> m_view;
    KVTessakitOutlets m_outlets;
    QWidget *m_currentModeView = nullptr;

    RecordPtr m_selectedKit;
    QList<RecordPtr> m_kitsArray;
    QStringList m_namesArray;
    QString m_selectedKitType, m_selectedType, m_selectedAuthor, m_selectedColor;
    StoreRecordList m_objectsArray;
    int m_mode = 0;
    QStringList m_colorNamesArray;
    QStringList m_secondaryColors;
    QList<RecordPtr> m_allKitsArray;
    QList<bool> m_tessakitsSelectedForDelete;
    QList<QVariantMap> m_releasesArray;
    QString m_orientationStr, m_paperStyleStr, m_numberOfPicturesStr;
    KVTessakitGraphicBuilderDelegate *m_graphicBuilder = nullptr;
    bool m_showLastImport = false;
    double m_controlMargins = 0;
    bool m_centerZoomSliders = false;
    bool m_viewerLayout = false;
    QPointer<KVSearchField> m_externalSearchField;
    int m_kitSizeSelection = 0;
    bool m_setUpCoverFlowView = false;
    int m_graphicPreviewIndex = -1;
    bool m_showFreeKitsButton = false;
    bool m_showCoverFlowButton = false;
    QString m_freeKitsURLStr;
    QPointer<TWAttachedWindow> m_previewWindow;
    QPointer<KVDeleteSheet> m_deleteSheet;
    QPointer<KVKitInfoSheet> m_kitInfoSheet;
    bool m_observing = false;
    QObject m_idleWork;  // the target of work done while the browser is idle
};
