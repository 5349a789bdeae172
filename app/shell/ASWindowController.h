#pragma once
// The main window controller: it builds the main window and composes the controllers that each hold
// one concern of it, handing each the interface it serves at construction:
//   the album library and its pages (ASAlbumLibraryController, handed this controller as its
//   ASAlbumLibraryHost), export and print (ASExportController, handed the library as its ASExportHost
//   and the page background), and templates (ASTemplateController, handed the library as its
//   ASTemplateHost).
// What stays here is the window itself: its columns, drawers, modes and button bar, the toolbar and
// the design-area commands, the zoom, the slideshow, the page background, and the roles the lower
// layers ask of the window (ASWindowHost for the page document, ASCanvasHost for the canvas,
// ASEditAreaHost for the edit area). Without a window these do what is true without one.
// Attaching to a page document goes through setDocument.
#include "ASAlbumLibraryHost.h"
#include "ASCanvasHost.h"
#include "ASEditAreaHost.h"
#include "ASPageBackgroundPainter.h"
#include "ASPageObserver.h"
#include "ASWindowHost.h"
#include "GraphicPtr.h"
#include "SlideshowWindow.h"
#include "Toolbar.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class ASAlbumLibraryController;
class ASDrawerController;
class ASDocument;
class ASEditController;
class ASExportController;
class ASGraphic;
class ASMainWindow;
class ASTemplateController;
class QLabel;
class QPainter;
class QRectF;
class QWidget;
class ASGraphicView;
class Notification;
class ToolbarItem;

class ASWindowController : public QObject, public ASEditAreaHost, public ASPageObserver, public ToolbarDelegate,
                           public ASAlbumLibraryHost, private ASPageBackgroundPainter::Source
{
    Q_OBJECT
public:
    explicit ASWindowController(QObject *parent = nullptr);
    ~ASWindowController() override;

    // Window modes of the main window; page editing happens in design mode.
    enum WindowMode { LibraryMode = 0, PageGridMode = 1, DesignMode = 2 };

    // Makes every page document that opens on its own get a window controller of this class.
    static void installDocumentWindowControllers();

    // The controllers the window is composed of.
    ASAlbumLibraryController &library() const { return *m_library; }
    ASExportController &exportController() const { return *m_export; }
    ASTemplateController &templates() const { return *m_templates; }

    ASDocument *document() const override;
    // Changes the document (registering this controller with it, as a window controller and as an
    // observer of its pages), then sets the edit area up for it.
    void setDocument(ASDocument *document) override;
    void setupForDocument() override;

    ASEditController *editController() const;
    void setEditController(ASEditController *controller);
    int windowMode() const { return m_windowMode; }
    void setWindowMode(int mode) { m_windowMode = mode; }
    // The main window once it is built (showWindow), else null.
    QWidget *window() const override;
    // The page renderer's questions go to the export controller.
    ASRenderContactServer *renderContactServer() override;
    void printOpDidRun() override;

    // ---- The window shell ----
    // Builds the window ("MainWindowB", made in code) and runs windowDidLoad, once.
    void loadWindow();
    bool isWindowLoaded() const;
    void showWindow();
    ASMainWindow *mainWindow() const override;
    // Closes the window without asking anything (the quit path decided already).
    void closeWindow();
    // Writes the album and library files and lets go of the window; once, also from the destructor
    // of a controller whose window was built.
    void teardown();
    // Closing the window: the quit path decides, so closing is the same as quitting.
    bool shouldCloseDocument();
    static QString windowTitleForDocumentDisplayName(const QString &name);
    int mode() const { return m_windowMode; }
    void setMode(int mode, bool closingWindow);
    void adjustDesignSplitViewSubviews();
    void updateDrawerToolbarIcons();
    void updateDrawerTabPositions();
    void updateButtonBarPosition() override;
    void openDesignDrawer(QObject *sender);
    void updateDrawerWidth(int) override {}
    QWidget *drawerSuperview() const override;
    // The edit area opened or closed its drawer: the column follows its openDrawerIndex.
    void setDrawerColumnOpen(bool open) override;
    // The drawers' own views come with the drawers; until then the column's title label stands in
    // for each of them.
    QWidget *drawerView(int drawer, ASEditController *editController) override;
    bool columnWidthsInitialized() const { return m_columnWidthsInitialized; }
    // The saved sizes once the columns had their first full layout: the left column and drawer
    // widths after a divider moved, the album area's height after the size button moved.
    void designSplitViewDidResizeSubviews();
    // The left column changed size: the album area keeps its height, the page area takes the change.
    void albumPageSplitViewResized(const QSize &oldSize, const QSize &newSize);
    // Moves the divider between the album and the page area (the size button drags it).
    void setAlbumAreaHeight(int height);
    void albumPageSplitViewDidResizeSubviews();
    static void truncateStringInField(QLabel *field);
    // A kit file into the kit library: the graphics drawer opens on its kits tab and its kit browser
    // imports the file, with its progress and, after the last of the batch, its closing notice.
    void importTessakit(const QString &path, int index, int count) override;
    // The graphics drawer, once drawer 0 was first opened (or a kit imported), else null.
    ASDrawerController *graphicsDrawer() const { return m_graphicsDrawer.get(); }
    // A placeholder's double-click: the drawer on photos (2) or on the kit images of a type (3).
    void setGraphicsDrawerMode(int mode, const QString &kitImageType) override;
    // The Insert commands (design mode only): the graphics drawer opened on shapes (0), photos (2) or
    // kit images (3), then the hint that graphics are dragged from it, unless it was silenced
    // ("DisableInsertMenuAlert", set by the hint's check box).
    void insertShapeAction(QObject *sender);
    void insertPhotoAction(QObject *sender);
    void insertTessakitImageAction(QObject *sender);
    void openInsertMenuAlert();
    // A kit paper became the background on the canvas: the edit area's image sheet follows.
    void backgroundImageSheetAction(QObject *sender) override;
    // The window became or stopped being the main window: the utility windows follow it.
    void windowDidBecomeMain();
    void windowDidResignMain();
    // The window moved: the edit area puts the main inspector back under the selection.
    void windowDidMove();
    // The drawer shown in the drawer column (0 graphics, 2 Favorites, 3 text), -1 for none.
    int openDrawerIndex() const { return m_openDrawerIndex; }
    // The edit area's toggleDrawer; before there is an edit area only the choice is recorded.
    void toggleDrawer(int index);
    // Drawer commands of the tabs and menus: 0 graphics, 2 Favorites, 3 text.
    void toggleGraphicsDrawer(QObject *sender);
    void toggleFavoritesDrawer(QObject *sender);
    void toggleTextDrawer(QObject *sender);
    // Opens the graphics drawer unless it is open already.
    void openGraphicsDrawer();
    // The open page's size in points, or the default paper's without a page.
    QSizeF documentSize() const;

    // ---- Design-area commands ----
    // Grid, rulers, snapping and guides go to the edit area, in design mode only.
    void toggleRulers(QObject *sender);
    void hideGrid(QObject *sender);
    void toggleGridAbove(QObject *sender);
    void toggleGridBelow(QObject *sender);
    void snapToGrid(QObject *sender);
    void drawAlignmentGuides(QObject *sender);
    bool textMode() const override;
    // The canvas commands of the toolbar, design mode only. Trimming to the page goes to the canvas;
    // stacking, grouping, locking and cropping come with the canvas's arrange commands and act on
    // nothing until then (the items' looks and enabling already follow the selection).
    void performCanvasCommand(const QString &action, QObject *sender);
    // A new text box (the sender's tag 1) or curved text box (2): comes with the edit area's text
    // tools and acts on nothing until then.
    // The toolbar's New Text (tag 1) and Curved Text (tag 2): a new box on the page, in design mode.
    void createTextBoxAction(int tag);

    // ---- The toolbar ----
    static const QString EditModeToolbarIdentifier;  // "ASEditModeToolbarID2"
    // Makes the toolbar (this controller its delegate, customisable, its arrangement saved); the
    // design mode puts it on the window.
    void setupToolbars();
    Toolbar *editToolbar() const { return m_editToolbar.data(); }
    QStringList toolbarAllowedItemIdentifiers() const override;
    QStringList toolbarDefaultItemIdentifiers() const override;
    ToolbarItem *toolbarItemForItemIdentifier(const QString &identifier, bool willBeInsertedIntoToolbar) override;
    bool validateToolbarItem(ToolbarItem *item) override;
    // What the items are decided from: the selection of the canvas that holds it.
    struct ToolbarSelection {
        qsizetype unlocked = 0;      // selected graphics that are not locked
        qsizetype all = 0;           // every selected graphic
        bool groupEnabled = false;   // grouping applies
        bool ungroupEnabled = false; // ungrouping applies
        int cropUncrop = 0;          // 0 nothing, 1 crop an image, 2 uncrop an image crop
        int cropWithShape = 0;       // 0 nothing, 1 an image and a frame shape, 2 an image and a text box
        bool trimToPage = false;     // graphics are clipped to the page
    };
    static ToolbarSelection toolbarSelectionForCanvas(const ASGraphicView *canvas);
    ToolbarSelection toolbarSelection() const;
    // Outside design mode everything is enabled and nothing changes.
    static bool validateToolbarItemForSelection(ToolbarItem *item, bool designMode, const ToolbarSelection &selection);
    // A selection changed on a canvas of this controller's page: the toolbar follows it.
    void graphicSelectionChanged(const Notification &notification);
    // A crop began or ended: the toolbar follows it.
    void cropModeChanged() override;
    // The inspector's tool the font or colour item opens for these unlocked graphics, 0 for none.
    static int inspectorToolForPanelItem(const QString &identifier, const GraphicList &unlocked);
    // The font and colour items: the inspector opened on that tool for the selection.
    void showInspectorPanelForItem(const QString &identifier);
    // The store's web page, opened in the default browser.
    void AlbumoraStoreAction(QObject *sender);
    static QString storeAddress();
    // The program's icon as the page sheets show it (save prompt, file added, template added).
    QImage savePageAppIcon() const override { return m_savePageAppIcon; }
    QImage fileAddedAppIcon() const { return m_fileAddedAppIcon; }
    QImage templateAddedAppIcon() const { return m_templateAddedAppIcon; }

    void deselectAll() override;
    // The page's canvases and the edit area hear the document's changes themselves; a canvas that
    // stands in for them (setPageCanvas) is told to forget a graphic edited in place that left its page.
    void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) override;
    bool drawsToScreen() const override { return true; }
    virtual void refreshWindow();

    // The page background (ASPageBackgroundPainter), of the printing document while one is set, else
    // of the open page.
    ASPageBackground &pageBackground() { return m_background; }
    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override;
    void drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds) override;

    // The edit area's zoom (1.0 = 100 %), which the edit area keeps; read by the canvases at every use.
    double zoomFactor() const override;
    // The zoom slider holds a position on a cubic scale (6.0 is 100 %), not the factor itself; these
    // turn positions into factors and hand every new factor to the edit area in the design mode.
    static double presetZoomFactorForIndex(int index);
    void zoomAction(QObject *sender);
    void zoomIn(QObject *sender);
    void zoomOut(QObject *sender);
    void zoomToActualSize(QObject *sender) override;
    // The largest zoom at which the first page fits the edit area's scroll view.
    void zoomToFit() override;
    double zoomSliderValue() const;
    void setZoomSliderValue(double position) override;
    // The open page is saved with the slider's position and opened at it again (pageOpened).
    std::optional<double> zoomSliderValueForPage(const ASDocument &page) const override;
    // A page is selected and its entry in the album's spreads list is true.
    bool selectedPageIsSpread() const override;
    // The edit area's "Other..." resolution: the application's preferences window on that pane.
    void selectPrefPaneNamed(const QString &name) override;

    bool bezierMode() const override { return m_bezierMode; }
    void setBezierMode(bool on) override;
    // A removed graphic ends curve point editing.
    void graphicWasRemoved() override;

    // ---- Menu validation (ASWindowControllerValidation.cpp) ----
    // The window's menu commands are judged by one ordered table: the first rule that names the
    // item's action (and tag, where the tag tells items apart) decides. A rule may title the item or
    // check it; the title is given for the case at hand whether or not the item ends up enabled.
    // Rows the canvas owns (Edit, Arrange, crop, trim) are asked of the canvas's own table.
    static constexpr int AnyTag = -1;
    struct MenuState {
        bool designMode = false;      // design mode, with its edit area
        int albums = 0;               // albums in the library
        int selectedAlbums = 0;
        int albumPages = 0;           // pages of the selected album
        int selectedPages = 0;        // cells selected in the page grid
        bool pageEdited = false;      // unsaved changes on a page the canvas shows
        int firstResponderTable = -1; // the album list (0), the page grid (1) or neither (-1)
        bool snapToGrid = false;
        bool dynamicGuides = false;   // "Draw Dynamic Guides"
        int showsGrid = 0;            // 0 hidden, 1 above, 2 below the artwork
        bool rulersVisible = false;
        bool trimToPage = false;      // the canvas's check mark for trimming
        bool cropWithShape = false;   // the canvas's answer for cropping with a shape
        qsizetype unlockedSelected = 0;
        bool oneUnlockedImage = false; // exactly one unlocked graphic selected, and it is a picture
        bool backgroundImage = false;
        bool backgroundPlaceholder = false;
        int multitextType = -1;       // the edit area's multitextTypeOfSelectedObject
        int selectedPageNum = -1;     // the canvas's page within the page document
        bool disconnectValid = false;
        int disconnectLocation = 0;
        int disconnectLength = 0;
        bool reconnectValid = false;
        int reconnectLocation = 0;
        int reconnectLength = 0;
    };
    struct MenuAnswer {
        bool enabled = false;
        QString title;   // null: the item keeps its title
        int state = -1;  // 0 or 1 checks the item; -1 leaves it
    };
    // What the rules read, gathered once for a validation pass.
    MenuState menuState() const;
    static MenuAnswer validateMenuItemInState(const QString &action, int tag, const MenuState &state);
    MenuAnswer validateMenuItem(const QString &action, int tag = 0) const
    {
        return validateMenuItemInState(action, tag, menuState());
    }
    // The page renderer's question for each layer it draws: the printing document's answer while one
    // is printed, else the open page's.
    bool layerAtIndexIsVisible(int index);
    // ---- end of menu validation ----

    // ---- The canvas's hooks (ASWindowControllerCanvas.cpp) ----
    // Shift held over the canvas shows the detail thumbnails; the edit area is told as it changes.
    void processFlagsChanged(Qt::KeyboardModifiers modifiers) override;
    bool showingDetailThumbnails() const { return m_showingDetailThumbnails; }
private:
    bool m_showingDetailThumbnails = false;
public:
    // ---- end of the canvas's hooks ----

    void clearSlideshow() override;
    // The open page drawn as the canvas shows it, at one pixel per point.
    QImage previewImageFromGraphicView() override;
    static constexpr double MaxPreviewSide = 16384;

    // Opening a page file that the platform hands over: answers true while this controller is itself
    // loading a page (the document becomes that page); otherwise passes the path to openFiles.
    bool continueOpeningDocument(const QString &path) override;
    bool isLoadingPage() const override { return m_loadingPage; }
    void setLoadingPage(bool on) override { m_loadingPage = on; }

    // ---- The album library's window (ASWindowControllerLibrary.cpp) ----
    ASPageCanvas *windowPageCanvas() override;
    void pageOpened() override;
    // The Layers window, while it shows, follows the newly opened page (ASWindowControllerLayers.cpp).
    void layersWindowFollowPage() override;
    // "Edit Layers..." in the edit area's layer pop-up: the Layers window for the edit area's page.
    void showLayersWindow(ASEditController *editController) override;
    void pageViewMessageChanged() override;
    void orderOutInspector() override;
    void saveOffscreenPage(ASDocument &page) override;
    void exportPage() override;
    void exportAlbum() override;
    QStringList copyPageTemplateFiles(const QStringList &paths, bool isSmartTemplates) override;
    QStringList copyAlbumTemplateFiles(const QStringList &paths, bool isSmartTemplates) override;
    QStringList copyTemplateLibraryFiles(const QStringList &paths) override;
    // What the library starts, run here by the library's own implementation; a test's window
    // controller records them instead.
    void openFiles(const QStringList &paths) override;
    void selectPageAtIndexNum(int index) override;
    void processPlusButton(int code) override;
    void runPostponedCommand(int code) override;
    int checkForRecoveredFile() override;
    void displayRecoveredFileAlert() override;
    void displayAddedFilesSheet(const ASAlbumLibraryController::AddedFilesSheet &sheet) override;
    // The image files placed on the open page together (the canvas's import, which sizes them all
    // from their headers and decodes them at once; without a canvas each centred on the page); the
    // files that cannot be placed are listed in one alert.
    int placeImageFiles(const QStringList &paths) override;
    // Pasted graphics may name the pictures of any page of the album library.
    QStringList pastedImageFolders() const override;
    // Drops from the text drawer's table come from a library.
    bool dragSourceIsLibrary(const QObject *source) const override;
    bool moveItemAtPath(const QString &from, const QString &to) override;
    bool moveItemToTrash(const QString &path) override;
    // The page list's side of a save.
    QString selectedPageName() const override;
    void loadNewThumbnailData(const QByteArray &data, ASDocument *document) override;
    void repositionGraphicsIfNeccessary() override;

    // ---- The slideshow (ASWindowControllerSlideshow.cpp) ----
    // The selected album rendered at 72 dpi into "<temporary files>/Slideshow" and shown full screen,
    // one page per screen or two side by side as an open book. The rendered pages are kept until the
    // open page is really edited, the album changes or this controller goes away.
    void slideshow1Action(QObject *sender);
    void slideshow2Action(QObject *sender);
    void slideShowAction(QObject *sender);
    void startSlideshow();
    // The same as startSlideshow, for a save prompt that runs it once the open page is saved or
    // discarded.
    void startSlideshowAfterSave() { startSlideshow(); }
    int numberOfSlideshowItems() const;
    // One page per screen: the path of the page file; two pages per screen: the composed image.
    QVariant slideshowItemAtIndex(int index) const;
    QString nameOfSlideshowItemAtIndex(int index) const;
    QString slideshowFolderPath() const { return m_slideshowFolderPath; }
    bool singlePageSlideshow() const { return m_singlePageSlideshow; }
    SlideshowWindow *slideshowWindow() const { return m_slideshowWindow.data(); }

private:
    QString m_slideshowFolderPath;
    bool m_singlePageSlideshow = true;
    // What the rendered pages were made from: the page list, its spreads and the page size. A show
    // of a list changed since (pages added, removed or moved) renders the album anew.
    QStringList slideshowSourceSignature() const;
    QStringList m_slideshowSignature;
    QPointer<SlideshowWindow> m_slideshowWindow;


    ASDocument *backgroundDocument() const override;

    // Made first: the export controller draws through it.
    ASPageBackgroundPainter m_background{*this};
    std::unique_ptr<ASAlbumLibraryController> m_library;
    std::unique_ptr<ASExportController> m_export;
    std::unique_ptr<ASTemplateController> m_templates;

    // The window shell's state (ASWindowControllerWindow.cpp).
    void windowDidLoad();
    void openPageAtIndex(int index);
    void applyZoomFactor(double zoom);
    std::unique_ptr<ASMainWindow> m_window;
    // The graphics drawer (ASWindowControllerDrawer.cpp): made on first use, shown in the drawer
    // column while drawer 0 is open. Declared after the window so it goes first.
    std::unique_ptr<ASDrawerController> m_graphicsDrawer;
    ASDrawerController &ensureGraphicsDrawer();
    void showGraphicsDrawerIfOpen();
    // The window after the teardown let go of it, until it is deleted: a controller going away
    // first deletes it, so that no canvas in it outlives the controller it reports to.
    QPointer<QWidget> m_closingWindow;
    bool m_columnWidthsInitialized = false;
    bool m_firstTimeInEditView = true;
    bool m_tornDown = false;
    int m_openDrawerIndex = -1;
    int m_albumAreaHeight = 0;
    void layoutLeftColumn();
    QPointer<Toolbar> m_editToolbar;  // a child of the window
    QImage m_savePageAppIcon;
    QImage m_fileAddedAppIcon;
    QImage m_templateAddedAppIcon;
    void registerDraggedTypes();
    std::unique_ptr<ASPageCanvas> m_windowCanvas;  // the window's page view, once there is a window

    QPointer<ASDocument> m_document;
    QPointer<ASEditController> m_editController;
    int m_windowMode = DesignMode;
    bool m_bezierMode = false;
    bool m_loadingPage = false;
    // A picture placed on the page held here when no canvas shows it, centred on the whole page; why
    // not, otherwise.
    bool placeImageFileWithoutCanvas(const QString &path, QString *error);
};
