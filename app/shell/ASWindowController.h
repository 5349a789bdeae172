#pragma once
// The main window controller, shell half: the operations the page document and the graphics call.
// The window itself is built later; these bodies do what is true without a window, and the shell
// overrides them. Attaching to a page document goes through setDocument.
#include "ASCanvasHost.h"
#include "ASPageObserver.h"
#include "ASRenderContactServer.h"
#include "ASWindowHost.h"
#include "ASEditAreaHost.h"
#include "ASPrintOnlineController.h"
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
#include <optional>

class ASDocument;
class ASEditController;
class ASExportAccessoryView;
class ASPrintCalibrationController;
class ASRenderingView;
class SavePanel;
class ASGraphic;
class ASMainWindow;
class ASGetInfoController;
class ASTemplateChooser;
class QMimeData;
class QLabel;
class QPainter;
class QRectF;
class QWidget;
class ASGraphicView;
class Notification;
class ToolbarItem;

class ASWindowController : public QObject, public ASWindowHost, public ASPageObserver, public ASCanvasHost,
                           public ASEditAreaHost, public ASRenderContactServer, public ToolbarDelegate
{
    Q_OBJECT
public:
    explicit ASWindowController(QObject *parent = nullptr);
    ~ASWindowController() override;

    // Window modes of the main window; page editing happens in design mode.
    enum WindowMode { LibraryMode = 0, PageGridMode = 1, DesignMode = 2 };

    // Makes every page document that opens on its own get a window controller of this class.
    static void installDocumentWindowControllers();

    ASDocument *document() const override;
    // Changes the document (registering this controller with it, as a window controller and as an
    // observer of its pages), then sets the edit area up for it.
    virtual void setDocument(ASDocument *document);
    void setupForDocument() override;

    ASEditController *editController() const;
    void setEditController(ASEditController *controller);
    int windowMode() const { return m_windowMode; }
    void setWindowMode(int mode) { m_windowMode = mode; }
    // A document being printed or rendered; layer visibility is asked of it while it is set.
    ASDocument *printingDocument() const override;
    void setPrintingDocument(ASDocument *document);

    // The main window once it is built (showWindow), else null.
    QWidget *window() const override;

    // ---- The window shell ----
    // Builds the window ("MainWindowB", made in code) and runs windowDidLoad, once.
    void loadWindow();
    bool isWindowLoaded() const;
    void showWindow();
    ASMainWindow *mainWindow() const;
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
    void updateButtonBarPosition();
    void openDesignDrawer(QObject *sender);
    void updateDrawerWidth(int) {}
    QWidget *drawerSuperview() const;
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
    // The page thumbnail shown for the page list's entry, null for the leading cell and past the end.
    QImage pageThumbnailAtIndex(int index) const;
    // Kits opened from files; the edit area imports them.
    virtual void importTessakit(const QString &, int, int) {}
    // The window became or stopped being the main window: the utility windows follow it.
    void windowDidBecomeMain();
    void windowDidResignMain();
    // The window moved: the edit area puts the main inspector back under the selection
    // (its centerInspectorWindow: command, once it carries one).
    void windowDidMove();
    // A page the user chose (a click on its cell): the grid's question first, then the selection.
    void userSelectedPageIndex(int index);
    // Albums the user chose in the album list: the album table's question first, then the selection.
    void userSelectedAlbumRows(const QList<int> &rows);
    // The drawer shown in the drawer column (0 graphics, 2 Favorites, 3 text), -1 for none.
    int openDrawerIndex() const { return m_openDrawerIndex; }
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
    // A command named by its action ("bringForward:") sent on to whoever carries it: the canvas that
    // holds the selection, then the edit area, then this controller. Answers false when none does.
    bool sendDesignAction(const QString &action, QObject *sender);
    // Sends the command to target when target declares it as a slot taking the sender.
    static bool sendAction(QObject *target, const QString &action, QObject *sender);
    // The canvas commands of the toolbar, design mode only: stacking, grouping (group turns into
    // ungroup when only that applies), locking (lock into unlock when everything selected is locked)
    // and trimming to the page. The crop command works in every mode: it crops or uncrops one picture
    // when that applies, else crops a picture with the other selected graphic.
    void performCanvasCommand(const QString &action, QObject *sender);
    // A new text box (the sender's tag 1) or curved text box (2) from the edit area, design mode only.
    void createTextBoxAction(QObject *sender);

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
    // The store's web page, opened in the default browser.
    void AlbumoraStoreAction(QObject *sender);
    static QString storeAddress();
    // The program's icon as the page sheets show it (save prompt, file added, template added).
    QImage savePageAppIcon() const { return m_savePageAppIcon; }
    QImage fileAddedAppIcon() const { return m_fileAddedAppIcon; }
    QImage templateAddedAppIcon() const { return m_templateAddedAppIcon; }

    // ---- Saving the open page ----
    // Leaving the open page for some other work: when the page needs attention, saves it at once (no
    // "Page Save Prompt") or shows the save prompt and runs done after Save or Don't Save, cancelled
    // after Cancel; otherwise runs done now.
    void saveOrPromptForPage(std::function<void()> done, std::function<void()> cancelled = {});
    bool saveCurrentPage();
    void emptyTemporaryFilesFolder();
    void saveThenQuit();

    void deselectAll() override;
    // The page's canvases and the edit area hear the document's changes themselves; a canvas that
    // stands in for them (setPageCanvas) is told to forget a graphic edited in place that left its page.
    void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) override;
    virtual bool drawsToScreen() const { return true; }
    virtual void refreshWindow();
    bool layerAtIndexIsVisible(int index) override;

    // Page drawing of the background, for the printing document while one is set, else the open page.
    // The colour fills rect with the page's background colour when the page draws it on screen (and
    // this controller draws to the screen) or prints it, and with white otherwise.
    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override;
    // The background image inside viewBounds (the page) and rect, at the page's opacity, by its
    // scaling: centred at its own size, tiled from the page's top-left corner, stretched, or fitted
    // proportionally and centred; an unknown scaling tiles, as a new page does. Then a placeholder's
    // label: position 0 centred, 1 top, 2 bottom, 3 left, 4 right (18 points in from the edge),
    // turned a quarter to the left when vertical, in the label colour or grey.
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
    void zoomToFit();
    double zoomSliderValue() const;
    void setZoomSliderValue(double position) override;
    // A page is selected and its entry in the album's spreads list is true.
    bool selectedPageIsSpread() const override;

    bool bezierMode() const override { return m_bezierMode; }
    void setBezierMode(bool on) override;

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
    // Opening page and album files comes with the album operations; until then the first path stays
    // pending in the application context, so a file handed over is never dropped.
    virtual void openFiles(const QStringList &paths);
    bool isLoadingPage() const { return m_loadingPage; }
    void setLoadingPage(bool on) { m_loadingPage = on; }

    // ---- The album library on disk ----
    // The Scrapbooks folder holds "Library.xml" and one plain folder per album; each album folder
    // holds its pages (".albumora" packages) and its dictionary ("<folder>.albumoraad"). Paths stored
    // in either file come from outside: only their last component is used, resolved inside the
    // Scrapbooks or album folder, so a stored path can never lead out of the library.
    static QString scrapbooksPath();
    static QString libraryFilePath();
    static constexpr double DefaultPageSide = 864.0;
    static constexpr qsizetype MaxLibraryFileBytes = qsizetype(64) << 20;
    static constexpr qsizetype MaxListEntries = 100000;

    // Queues loadLibrary on the run loop, so that it runs once the window is up.
    void scheduleLibraryLoad();
    void loadLibrary();
    bool saveLibraryXMLFile();
    void manuallyLoadLibrary();
    void updateLibraryFolderFromV1();
    void createDefaultAlbums();
    // The Scrapbooks folder plus the stored entry's last component; empty for a bad index or an entry
    // whose last component names no folder ("", ".", "..").
    QString albumPathAtIndex(int index) const;
    static QString albumDictNameForAlbumAtPath(const QString &albumPath);
    // Writes the loaded album's dictionary; clears the pending-write flag in every case.
    bool saveAlbumXMLFile();
    void selectAlbumAtIndex(int index);
    void manuallyLoadAlbumAtIndex(int index);
    static void errorCheckSpreadsArray(QList<bool> &spreads, qsizetype numPages);
    static bool fileAtPathIsValid(const QString &path);
    static std::optional<QVariantMap> dimensionInfoForFileAtPath(const QString &pagePath);
    void selectAlbumPaths(const QStringList &paths);
    // The album table's selection as the user changes it: asks shouldSelectAlbumRows, then reacts.
    void setSelectedAlbumRows(const QList<int> &rows);
    void albumTableSelectionDidChange();
    // Reloads the album table and selects and loads the row at index when it is one.
    void reloadAlbumTableAndSelectIndex(int index);

    QStringList albumPathsArray() const { return m_albumPathsArray; }
    QStringList albumNamesArray() const { return m_albumNamesArray; }
    QStringList pagePathsArray() const { return m_pagePathsArray; }
    QStringList pageNamesArray() const { return m_pageNamesArray; }
    QList<bool> pageSpreadsArray() const { return m_pageSpreadsArray; }
    int numPageSpreads() const { return m_numPageSpreads; }
    QSizeF albumPageSize() const { return m_albumPageSize; }
    void setAlbumPageSize(const QSizeF &size) { m_albumPageSize = size; }
    QList<int> selectedAlbumRows() const { return m_selectedAlbumRows; }
    // The album table's selected row as the table reports it: the last selected one, or -1.
    int selectedAlbumRow() const { return m_selectedAlbumRows.isEmpty() ? -1 : m_selectedAlbumRows.last(); }
    // The album whose pages are in the page lists, or -1.
    int loadedAlbumIndex() const { return m_loadedAlbumIndex; }
    bool needsAlbumXMLFileSave() const { return m_saveAlbumXMLFile; }
    void setNeedsAlbumXMLFileSave(bool on) { m_saveAlbumXMLFile = on; }
    bool reloadPages() const { return m_reloadPages; }
    void setReloadPages(bool on) { m_reloadPages = on; }
    bool forceSelectPage1() const { return m_forceSelectPage1; }
    void setForceSelectPage1(bool on) { m_forceSelectPage1 = on; }
    bool ignoreTableSelectionChanges() const { return m_ignoreTableSelectionChanges; }
    // What the canvas shows instead of a page, empty while a page shows.
    QString pageViewMessage() const { return m_pageViewMessage; }
    // Faults found in the library and album files by the last loads, for the log and the tests.
    QStringList libraryProblems() const { return m_libraryProblems; }

    // Seams the page grid, the window and the page opening fill in; these bodies do what is true
    // without a window.
    // The entry of the first selected cell of the page grid, or -1.
    virtual int selectedPageIndex() const;
    virtual void clearDummyPages();
    virtual void loadDummyPages();
    virtual void loadPageThumbnails();
    virtual void removeAllPagesFromTable();
    // Reloads the page grid and selects the page at index; the page opens 0.1 s later.
    virtual void reloadPageTableAndSelectIndex(int index);
    virtual void selectPageAtIndexNum(int index);
    virtual void updatePageSelectorPopup();
    virtual void reloadAlbumTableView();
    virtual void hidePageView(bool hide, const QString &message);
    // The album table's question before its selection changes (the page save prompt may postpone it).
    virtual bool shouldSelectAlbumRows(const QList<int> &rows);
    // Opens the template chooser (1 albums, 2 pages); with no chooser attached it does nothing.
    virtual void processPlusButton(int code);
    virtual int checkForRecoveredFile();
    virtual void displayRecoveredFileAlert();
    // Ends in-place editing of a graphic on the canvas before its page goes away.
    virtual void endCanvasEditing();
    // Writes an empty single page; the default album gets one.
    virtual bool writeBlankPage(const QString &path);
    // The platform has no hidden-extension attribute here; the shell may mark the file another way.
    virtual void hideFileExtension(const QString &) {}


    // ---- Albums and pages as wholes: rename, duplicate, delete, copy, drag, bring in, create, Get Info
    // (ASWindowControllerAlbumOps.cpp, ASWindowControllerNewPages.cpp, ASGetInfoController.cpp).
    // Names the user types reach the disk only through the file-name cleaner; every move is checked, and
    // on failure the lists keep the old name and path and the user is told.
    static const QString PagePboardType;   // "AOPagePboardType": archived list of cell point strings
    static const QString AlbumPboardType;  // "AOAlbumPboardType": archived list of album rows
    enum DragOperation { DragOperationNone = 0, DragOperationCopy = 1, DragOperationGeneric = 2 };
    enum DropPosition { DropOn = 0, DropAbove = 1 };
    enum TableKind { AlbumTable = 0, PageGrid = 1 };

    bool replaceAlbumNameAtIndex(int index, const QString &name);
    bool replacePageNameAtIndex(int index, const QString &name);
    // The list that has the keyboard focus in the main window, -1 for neither.
    int firstResponderTable() const;
    void duplicate(QObject *sender);
    void duplicateAlbumAction(QObject *sender);
    void duplicatePageAction(QObject *sender);
    void duplicateSelectedAlbums();
    void duplicateSelectedPages();
    // Tag 1: the page grid; any other: the album table.
    void deletePageOrAlbumAction(int tag);
    void deleteKeyPressedInTableView(int table);
    void deleteAlbumAlertDidEnd(int returnCode, const QList<int> &rows);
    void deletePageAlertDidEnd(int returnCode, const QList<int> &pageIndexes);
    void copyPages(const QList<int> &pageIndexes, int albumIndex);

    // The pages of the selected cells, ascending, dummy entries left out: conversions over the grid's
    // selected cells for the operations that work on indexes.
    QList<int> selectedPageIndexes() const;
    // Selects the entries' cells without asking, as setSelectedCells does.
    void setSelectedPageIndexes(const QList<int> &indexes);
    // The selected cells as points (x = row, y = column).
    QList<QPoint> selectedCellPoints() const;

    // Drag source and target of the page grid and the album table.
    bool tableViewWriteCells(const QList<QPoint> &cells, QMimeData *pasteboard);
    int tableViewValidateDropProposedCell(const QMimeData *drag, const QPoint &cell, int position) const;
    bool tableViewAcceptDropCell(const QMimeData *drag, const QPoint &cell, int position);
    bool tableViewWriteRowsWithIndexes(const QList<int> &rows, QMimeData *pasteboard);
    int tableViewValidateDropProposedRow(const QMimeData *drag, int row, int position) const;
    bool tableViewAcceptDropRow(const QMimeData *drag, int row, int position);
    // The payloads come from outside: anything that is not a list of the right kind reads as empty.
    static QList<QPoint> cellsFromPasteboard(const QMimeData *drag);
    static QList<int> rowsFromPasteboard(const QMimeData *drag);
    QSizeF dragPageSize() const { return m_dragPageSize; }

    void copyAlbumFilesToLibrary(const QStringList &paths);
    bool copyPageFilesToSelectedAlbum(const QStringList &paths);
    // "Letter", "12" x 12"", "A4", or "%d x %d pt".
    static QString nameForPageSize(const QSizeF &size);
    // The sheet shown after files were opened: which one, its texts and its button.
    struct AddedFilesSheet {
        bool templates = false;
        QString firstText;
        QString secondText;
        QString buttonTitle;
    };
    struct OpenedCounts {
        int pages = 0, albums = 0, pageTemplates = 0, smartPageTemplates = 0, albumTemplates = 0,
            smartAlbumTemplates = 0, templateLibraries = 0, images = 0;
    };
    static AddedFilesSheet addedFilesSheetFor(const OpenedCounts &counts);
    virtual void displayAddedFilesSheet(const AddedFilesSheet &sheet);
    void importAction(QObject *sender);
    void importPanelDidEnd(int returnCode, const QStringList &paths);
    QStringList newPageTemplatePaths() const { return m_newPageTemplatePaths; }
    QStringList newAlbumTemplatePaths() const { return m_newAlbumTemplatePaths; }
    QStringList newSmartPageTemplatePaths() const { return m_newSmartPageTemplatePaths; }
    QStringList newSmartAlbumTemplatePaths() const { return m_newSmartAlbumTemplatePaths; }
    // What other parts do with files opened here: templates, kits, images on the open page.
    // Templates are filed into the user's template folders (ASWindowControllerTemplates.cpp); each
    // answers the paths of the copies, in order.
    virtual QStringList copyPageTemplateFiles(const QStringList &paths, bool isSmartTemplates);
    virtual QStringList copyAlbumTemplateFiles(const QStringList &paths, bool isSmartTemplates);
    virtual QStringList copyTemplateLibraryFiles(const QStringList &paths);
    virtual bool placeImageFile(const QString &path);
    // File-system steps, checked by every caller.
    virtual bool moveItemAtPath(const QString &from, const QString &to);
    virtual bool moveItemToTrash(const QString &path);
    static bool copyItemAtPath(const QString &from, const QString &to);

    // The progress sheet of long operations (a progress window on the main window by default).
    class Progress
    {
    public:
        virtual ~Progress() = default;
        virtual void setMessage(const QString &message) = 0;
        virtual void setValue(double value) = 0;
        virtual void setIndeterminate(bool indeterminate) = 0;
        virtual void end() = 0;
    };
    using ProgressMaker = std::function<std::unique_ptr<Progress>(const QString &title, double max, QWidget *window)>;
    void setProgressMaker(ProgressMaker maker) { m_progressMaker = std::move(maker); }
    std::unique_ptr<Progress> startProgress(const QString &title, double max);

    // New albums and pages. The template chooser is attached through its maker; without one the
    // plus-button commands make a blank page or album at once.
    using TemplateChooserMaker =
        std::function<std::unique_ptr<ASTemplateChooser>(const QSizeF &documentSize, bool displayAlbums, ASWindowController *)>;
    void setTemplateChooserMaker(TemplateChooserMaker maker) { m_templateChooserMaker = std::move(maker); }
    ASTemplateChooser *layoutSheetController() const { return m_layoutSheetController.get(); }
    static const QString BlankPageMarker;        // "Blank Page"
    static const QString BlankSpreadMarker;      // "Blank 2-Page Spread"
    void plusButtonAction(int tag);
    void chooseTemplate(bool ok);
    void createAlbumWithName(const QString &name, const QSizeF &pageSize, const QString &sourceFilePath);
    void createPageWithName(const QString &name, const QString &sourceFilePath);
    QString createBlankPageWithName(const QString &name, const QString &albumPath, bool updateArrays, bool isSpread);
    static bool saveAuthorFileWithName(const QString &name, const QString &url, const QImage &picture, const QString &packagePath);
    // The page-list index of the spacer cell that started the new-page flow, -1 for none.
    int clickedDummyPageIndex() const { return m_clickedDummyPageIndex; }
    void setClickedDummyPageIndex(int index, const QList<int> &selectionBefore);
    QWidget *smartTemplateHelpWindow() const;

    // ---- Templates on disk (ASWindowControllerTemplates.cpp) ----
    // Templates lie under root / vendor / project / "%dx%d pt" / ("Single Pages" | "2-Page Spreads");
    // the user's own under the support folder's "Templates/My Templates" and "My Smart Templates".
    static QString templateSizeString(const QSizeF &pageSize);
    // The user's template folder, every missing folder on the way made; empty when one cannot be.
    static QString createMyTemplatesFolderWithProjectString(const QString &project, const QString &sizeStr,
                                                             bool singlePagesFolder, bool spreadsFolder, bool isSmartTemplates);
    // Saves the open page or the selected album as a template through a save panel whose accessory
    // chooses plain or smart ("SaveTemplateType").
    void savePageAsTemplate(QObject *sender);
    void saveAlbumAsTemplate(QObject *sender);
    void templateTypePopupAction(int index);
    void templatePanelDidEnd(bool ok, const QString &fileName, bool extensionHidden);
    std::shared_ptr<SavePanel> templateSavePanel() const { return m_templateSavePanel; }
    QWidget *saveTemplateAccessoryView() const;
    QString templateFolderPath() const { return m_templateFolderPath; }
    QString smartTemplateFolderPath() const { return m_smartTemplateFolderPath; }
    bool savingAlbumTemplate() const { return m_savingAlbumTemplate; }
    // The sheets shown after files were opened end here: the file-added sheet's switch silences it,
    // the template-added sheet's create button (tag 2) makes pages and albums of the new templates.
    void fileAddedNotificationSheetAction(bool disableSwitchOn);
    void templateAddedNotificationSheetAction(int tag);
    // The open panel for the program's own files; the chosen ones go to openFiles on the next turn.
    void ourOpenFile(QObject *sender);
    void openPanelDidEnd(int returnCode, const QStringList &paths);
    static QStringList openableFileTypes();

    // Get Info and the album size.
    void getInfoAction(QObject *sender);
    ASGetInfoController *getInfoController() const { return m_getInfo.get(); }
    void getInfoPanelAction(int tag);
    void changeAlbumSizeToSize(const QSizeF &size, bool updatePageOrientation, int newPageOrientation);

    // ---- The slideshow (ASWindowControllerSlideshow.cpp) ----
    // The selected album rendered at 72 dpi into "<temporary files>/Slideshow" and shown full screen,
    // one page per screen or two side by side as an open book. The rendered pages are kept until the
    // open page is really edited, the album changes or this controller goes away.
    Q_INVOKABLE void slideshow1Action(QObject *sender);
    Q_INVOKABLE void slideshow2Action(QObject *sender);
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

public:

    // ---- Online printing (ASWindowControllerPrintOnline.cpp) ----
    // The Print Online sheet, kept while it is open; it goes when the sheet closes.
    void printOnline(QObject *sender);
    void doneOnlinePrinting();
    ASPrintOnlineController *printOnlineController() const { return m_printOnlineController.data(); }

private:
    QPointer<ASPrintOnlineController> m_printOnlineController;

public:
    // ---- Printing and export of pages and albums (ASWindowControllerPrinting.cpp, ...Export.cpp) ----
    // Menu actions: print the selected page or album (rendered to PNG files at "Print Quality", then
    // one print run), and export them after the save prompt through the export panel.
    void printPage(QObject *sender);
    void printAlbum(QObject *sender);
    // Runs one print operation over a renderer, to a printer (with panels when asked) or into the PDF
    // file; answers whether the output was made.
    bool printShowingPrintPanel(bool showPanels, const QString &pdfFilePath);
    void exportPageAction(QObject *sender);
    void exportAlbumAction(QObject *sender);
    void exportPage();
    void exportAlbum();
    // The accessory's controls: the format pop-up changes the allowed types and what is shown.
    void exportPanelAccessoryAction(QObject *sender);
    // The album panel's delegate: a folder of page files is named without an extension.
    QString panelUserEnteredFilename(const QString &filename, bool confirmed) const;
    // Export of the selected page or album with an ExportFormatDictionary; false when cancelled or
    // failed, and a failure is told to the user.
    bool exportPageWithFormat(const QVariantMap &format);
    bool exportAlbumWithFormat(const QVariantMap &format);
    // Shifts every graphic the renderer draws (its copies of the page) by one album page width: left
    // with true, back with false. The page itself never moves.
    void moveSpreadGraphicsToLeft(bool left, ASRenderingView &renderer);
    void cancelExport(QObject *sender);
    // Validation of the print and export menu items.
    bool validatePrintMenuItem(const QString &action) const;
    // The contact server's side of print runs.
    bool printing() const override { return m_printingPage || m_printingAlbum; }
    int numberOfPagesToPrint() const override;
    int arrayIndexForPrintingPageNumber(int printedPage, bool *isRightSideOfSpread) const;
    void loadPrintingPageAtIndex(int printedPage) override;
    QString filePathForPrintedPage(int printedPage) const override;
    QImage previewImageForPrintingPage(int printedPage) const;
    void printingComplete() override;
    bool printingPage() const { return m_printingPage; }
    bool printingAlbum() const { return m_printingAlbum; }
    QString printedPagePath() const { return m_printedPagePath; }
    QString printedAlbumPath() const { return m_printedAlbumPath; }
    QWidget *exportAccessoryView() const;
    // The calibration flows; Q_INVOKABLE so the page document reaches the end of its test print.
    Q_INVOKABLE void printOpDidRun();
    void openPrinterCalibrationSheet(QObject *sender);
    void printCalibrationSheet(int printerIndex);
    void savePrinterCalibration(int chosenPrinterIndex);
    void cancelPrinterCalibration(int chosenPrinterIndex);
    qint64 selectedPrinterIndex() const { return m_selectedPrinterIndex; }
    QVariantList origPrinterCalibrationArray() const { return m_origPrinterCalibrationArray; }
    bool printerCalibrationSheetIsOpen() const { return m_printerCalibrationOpen; }
    ASPrintCalibrationController *printCalibrationController() const;

private:
    void exportPagePanelDidEnd(bool ok, const QString &fileName, bool extensionHidden);
    void exportAlbumPanelDidEnd(bool ok, const QString &fileName, bool extensionHidden);
    void showExportPanel(bool album);
    QVariantMap formatFromExportPanel(const QString &fileName, bool album) const;
    // A temporary path named after the current time, unique among what exists.
    QString temporaryPrintPath(const char *format) const;
    void reportExportFailure(const QString &path, const QString &reason);
    // The end of every export: the file's extension hidden when asked, a failure told; answers written.
    bool concludeExport(bool written, const QString &path, const QString &reason);
    void releaseLoadedPrintingDocument();
    std::unique_ptr<ASDocument> m_loadedPrintingDocument;
    QPointer<ASPrintCalibrationController> m_printCalibrationController;
    void releasePrintCalibrationController();
    std::shared_ptr<SavePanel> m_exportPanel;
    QPointer<ASExportAccessoryView> m_exportAccessory;
    QVariantList m_origPrinterCalibrationArray;
    qint64 m_selectedPrinterIndex = 0;
    bool m_printerCalibrationOpen = false;
    bool m_printingAlbum = false;
    bool m_printingPage = false;
    bool m_exportingAlbum = false;
    bool m_hideFileExtension = false;
    bool m_printRightSideOfSpread = false;   // the page print or PDF shows the right half of a spread
    QString m_printedAlbumPath;
    QString m_printedPagePath;

public:
    // ==== The page list, the page grid, opening pages, the save prompt and recovered pages ====
    // (ASWindowControllerPages.cpp, ASWindowControllerOpening.cpp)
    //
    // The page list holds the grid's dummy entries besides the pages: "in", the leading cell of the
    // two-column grid, and "dum", a spacer before a spread that would otherwise begin in the right
    // column. Both are stored as bare markers; every test for one looks at the last path component.
    // A cell is addressed as (row, column), kept as the point {row, column} in its text form.
    static bool isDummyPageEntry(const QString &entry);
    static QString cellPointString(const QPoint &cell);
    // {-1, -1} for text that is no cell point.
    static QPoint cellPointFromString(const QString &text);
    // The selected album's folder plus the entry's last component ("albumora" added when it has no
    // extension and is no dummy); empty without an album or for a bad index.
    QString pagePathAtIndex(int index) const;
    int cellSpanForPageAtIndex(int index) const;
    QPoint cellPointForPageIndex(int index) const;
    // The entry shown in the cell; -1 for the right half of a spread.
    int pageIndexForCellPoint(const QPoint &cell) const;
    int adjustPageIndexIfNecessary(int index) const;
    QStringList selectedPagePaths() const;
    void selectPagePaths(const QStringList &paths, bool processPageSelection);
    QString selectedPageName() const override;
    QImage thumbnailForPageAtIndex(int index);
    QList<QImage> pageThumbnailsArray() const { return m_pageThumbnailsArray; }
    // The size an image of `size` is given to fit maxWidth x maxHeight: the side with the larger
    // excess in points decides (so a result may still exceed the other side); fitting sizes stay.
    static QSizeF fittedImageSize(const QSizeF &size, double maxWidth, double maxHeight);
    static QImage scaleImage(const QImage &image, double maxWidth, double maxHeight);
    // Quality 0 and 1 scale smoothly, 2 with the Lanczos filter; an image that fits keeps its size.
    static QImage scaleImageFromData(const QByteArray &data, double maxWidth, double maxHeight, int quality);
    void loadNewThumbnailData(const QByteArray &data, ASDocument *document) override;
    enum PageLayoutButton { SinglePageButton, DoublePageButton };
    void pageButtonAction(PageLayoutButton button);
    // Item i of the page selector (the entries but the leading "in").
    void pageSelectorAction(int item);

    // The page grid's state, which the real grid (ASPageGridView) shows and changes through these.
    int numberOfPageTableColumns() const { return m_pageTableColumns; }
    // The layout the window starts with; does not rebuild the list.
    void setNumberOfPageTableColumns(int columns) { m_pageTableColumns = columns == 1 ? 1 : 2; }
    QStringList selectedCells() const { return m_selectedCells; }
    // Replaces the selection without asking, then reacts as to any selection change.
    void setSelectedCells(const QStringList &cells);
    static void insertCellInSortedArray(const QPoint &cell, QStringList &cells);
    // The cell under a drop, {-1, -1} for none, row -2 for the place after the last entry.
    QPoint dragTargetCell() const { return m_dragTargetCell; }
    void setDragTargetCell(const QPoint &cell) { m_dragTargetCell = cell; }

    // The grid's data source and delegate answers.
    int numberOfRowsInPageTable() const;
    int spanForPageTableCell(int column, int row) const;
    QString objectValueForPageTableCell(int column, int row) const;
    struct PageCellDisplay {
        QImage image;  // null: the cell draws nothing
        bool drawsBackground = true;
        bool selected = false;
        bool leftLine = false, topLine = false, rightLine = false, bottomLine = false;
    };
    PageCellDisplay displayForPageTableCell(int column, int row) const;
    bool shouldEditPageTableCell(int column, int row) const;
    void setObjectValueForPageTableCell(const QString &name, int column, int row);
    // A name typed into the grid renames the page as the album operations do (its package too).
    virtual void renamePageAtIndex(int index, const QString &name) { replacePageNameAtIndex(index, name); }
    // The grid's question before the user changes its selection, and its change.
    bool shouldSelectCells(const QStringList &cells);
    void pageTableSelectionDidChange();

    // The canvas that shows the open page, as opening and the save prompt need it. The window's
    // design page view is used when none is set; without either, only the hidden flag is kept.
    class PageCanvas
    {
    public:
        virtual ~PageCanvas() = default;
        virtual void setDocument(ASDocument *document) = 0;
        virtual ASGraphic *editingGraphic() const = 0;
        virtual void endEditing() = 0;
        // The editing graphic left its document: forget it without asking it anything.
        virtual void forgetEditingGraphic() = 0;
        virtual bool isCropping() const = 0;
        virtual void clearSelection() = 0;
        virtual void cancelOperation() = 0;
        virtual void setPageIsHidden(bool hidden, const QString &message) = 0;
    };
    void setPageCanvas(PageCanvas *canvas) { m_pageCanvas = canvas; }
    PageCanvas *pageCanvas() const { return m_pageCanvas; }
    bool pageIsHidden() const { return m_pageIsHidden; }

    void selectPageAtIndex(int index);
    // The open page is edited and shows: leaving it needs the save prompt or a save.
    bool pageNeedsAttention() const;
    void displaySavePrompt();
    bool isShowingSavePrompt() const { return m_promptingForPage; }
    // The prompt's buttons carry tag 2 (Save), 1 (Don't Save), any other (Cancel).
    void savePromptPanelAction(int tag, bool skipPromptChecked);
    // Commands that wait for the save prompt, run after Save or Don't Save.
    enum PostSaveAction { QuitAfterSave = 0, NewAlbumAfterSave = 1, NewPageAfterSave = 2, ExportPageAfterSave = 3,
                          ExportAlbumAfterSave = 4, DuplicateAlbumsAfterSave = 5, DuplicatePagesAfterSave = 6,
                          SlideshowAfterSave = 8 };
    // Before a command leaves the open page: true when it may run now (saved first without the
    // prompt); false when it waits behind the prompt, which runs it afterwards.
    bool leavePageBeforeCommand(int code);
    int postSaveAction() const { return m_postSaveAction; }
    // Runs a postponed command: quitting, the new-album and new-page flows, exporting, duplicating.
    virtual void runPostponedCommand(int code);
    QStringList preDummyClickSelection() const { return m_preDummyClickSelection; }
    int addRecoveredPage(const QString &copyPath, const QString &folderName);
    void repositionGraphicsIfNeccessary() override;
    // The layers window follows the newly opened page; it comes with the layers window.
    virtual void layersWindowFollowPage() {}

protected:
    void noteLibraryProblem(const QString &problem);

private:
    void repairStrippedPackages(const QString &albumPath);
    bool checkListedPages(const QString &albumPath, int &selectedIndex);
    bool addUnlistedPages(const QString &albumPath);
    void finishAlbumLoad(int selectedIndex, bool changed);

    QStringList m_albumPathsArray;
    QStringList m_albumNamesArray;
    QStringList m_pagePathsArray;
    QStringList m_pageNamesArray;
    QList<bool> m_pageSpreadsArray;
    int m_numPageSpreads = 0;
    QSizeF m_albumPageSize{DefaultPageSide, DefaultPageSide};
    QList<int> m_selectedAlbumRows;
    int m_loadedAlbumIndex = -1;
    bool m_saveAlbumXMLFile = false;
    bool m_reloadPages = false;
    bool m_forceSelectPage1 = false;
    bool m_ignoreTableSelectionChanges = false;
    QString m_pageViewMessage;
    QStringList m_libraryProblems;


    // Albums and pages as wholes.
    void tellUser(const QString &message, const QString &information = {});
    void rebuildPageList();
    void finishOpeningFiles(const OpenedCounts &counts, bool refusedNone);
    QSizeF m_dragPageSize;
    QStringList m_newPageTemplatePaths;
    QStringList m_newAlbumTemplatePaths;
    QStringList m_newSmartPageTemplatePaths;
    QStringList m_newSmartAlbumTemplatePaths;
    // Saving a template: the panel and the two folders live until the panel ends.
    std::shared_ptr<SavePanel> m_templateSavePanel;
    QPointer<QWidget> m_saveTemplateAccessoryView;
    QString m_templateFolderPath;
    QString m_smartTemplateFolderPath;
    bool m_savingAlbumTemplate = false;
    void beginTemplateSavePanel(bool album);
    ProgressMaker m_progressMaker;
    TemplateChooserMaker m_templateChooserMaker;
    std::unique_ptr<ASTemplateChooser> m_layoutSheetController;
    QPointer<QObject> m_smartTemplateHelpWindow;  // a window, kept once made
    std::unique_ptr<ASGetInfoController> m_getInfo;
    QPointer<QObject> m_addedSheetTimer;
    friend class ASGetInfoController;

    // The window shell's state (ASWindowControllerWindow.cpp).
    void windowDidLoad();
    void pageViewMessageChanged();
    void openPageAtIndex(int index);
    void applyZoomFactor(double zoom);
    std::unique_ptr<ASMainWindow> m_window;
    // The window after the teardown let go of it, until it is deleted: a controller going away
    // first deletes it, so that no canvas in it outlives the controller it reports to.
    QPointer<QWidget> m_closingWindow;
    bool m_columnWidthsInitialized = false;
    bool m_firstTimeInEditView = true;
    bool m_tornDown = false;
    bool m_promptingForPage = false;
    int m_clickedDummyPageIndex = -1;
    int m_openDrawerIndex = -1;
    int m_albumAreaHeight = 0;
    void layoutLeftColumn();
    void refreshPageGrid();
    QPointer<Toolbar> m_editToolbar;  // a child of the window
    QImage m_savePageAppIcon;
    QImage m_fileAddedAppIcon;
    QImage m_templateAddedAppIcon;
    void registerDraggedTypes();

    QPointer<ASDocument> m_document;
    QPointer<ASDocument> m_printingDocument;
    QPointer<ASEditController> m_editController;
    int m_windowMode = DesignMode;
    bool m_bezierMode = false;
    bool m_loadingPage = false;

    // The page list and grid, opening and the save prompt (ASWindowControllerPages.cpp,
    // ASWindowControllerOpening.cpp).
    void selectCellsWithoutLoading(const QStringList &cells);
    // Leaving the open page: true when the caller may go on now (nothing to ask, or saved without
    // the prompt); else remembers what waits and shows the prompt (unless it is up already).
    bool leavePageOrAsk(const std::function<void()> &rememberWhatWaits);
    void recordSavePromptAnswer(int tag, bool skipPromptChecked);
    void documentClosed(ASDocument *document);
    int addUnmatchedRecoveredPage(const QString &copyPath);
    QImage blankPageThumbnail(bool spread) const;
    QList<QImage> m_pageThumbnailsArray;
    int m_pageTableColumns = 2;
    QStringList m_selectedCells;
    QPoint m_dragTargetCell{-1, -1};
    std::optional<QList<int>> m_postSaveAlbumTableSelection;
    std::optional<QStringList> m_postSavePageTableSelection;
    int m_postSaveAction = 0;
    std::function<void()> m_postSaveDone;
    std::function<void()> m_postSaveCancelled;
    QStringList m_preDummyClickSelection;
    PageCanvas *m_pageCanvas = nullptr;
    std::unique_ptr<PageCanvas> m_windowCanvas;  // the window's page view, once there is a window
    // The canvas set, else the window's; null without either.
    PageCanvas *canvas();
    bool m_postSaveCommandPending = false;
    bool m_pageIsHidden = false;
    // The library's selected album while it loads, where recovered pages without an album go.
    int m_loadingLibrarySelection = 0;
};
