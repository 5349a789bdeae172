#pragma once
// The main window controller, shell half: the operations the page document and the graphics call.
// The window itself is built later; these bodies do what is true without a window, and the shell
// overrides them. Attaching to a page document goes through setDocument.
#include "ASCanvasHost.h"
#include "ASPageObserver.h"
#include "ASWindowHost.h"
#include "ASZoomSliderHost.h"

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
class ASGraphic;
class ASMainWindow;
class QImage;
class QLabel;
class QPainter;
class QRectF;
class QWidget;

class ASWindowController : public QObject, public ASWindowHost, public ASPageObserver, public ASCanvasHost,
                           public ASZoomSliderHost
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
    ASDocument *printingDocument() const;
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
    void importTessakit(const QString &, int, int) {}
    // The window became or stopped being the main window: the utility windows follow it.
    void windowDidBecomeMain();
    void windowDidResignMain();
    static const QString UpdateUtilityWindowsForSelectionNotification;  // "ASUpdateUtilityWindowsForSelection"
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

    // ---- Saving the open page ----
    // Leaving the open page for some other work: when the page needs attention, saves it at once (no
    // "Page Save Prompt") or shows the save prompt and runs done after Save or Don't Save, cancelled
    // after Cancel; otherwise runs done now.
    void saveOrPromptForPage(std::function<void()> done, std::function<void()> cancelled = {});
    bool saveCurrentPage();
    void emptyTemporaryFilesFolder();
    void saveThenQuit();

    virtual void deselectAll();
    // Redraws the graphic's area on that page's view, only while drawing goes to the screen.
    virtual void invalidateGraphic(ASGraphic *graphic, int page);
    // The document's changes reach the edit area from here.
    void graphicChanged(ASGraphic *graphic, const QRectF &rect, int page) override;
    virtual bool drawsToScreen() const { return true; }
    virtual void refreshWindow();
    virtual bool layerAtIndexIsVisible(int index);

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

    // The edit area's zoom (1.0 = 100 %), read by the canvases at every use.
    double zoomFactor() const override { return m_zoomFactor; }
    void setZoomFactor(double zoom) { m_zoomFactor = zoom; }
    // The zoom slider holds a position on a cubic scale (6.0 is 100 %), not the factor itself; these
    // turn positions into factors and hand every new factor to the edit area in the design mode.
    static double presetZoomFactorForIndex(int index);
    void zoomAction(QObject *sender);
    void zoomIn(QObject *sender);
    void zoomOut(QObject *sender);
    void zoomToActualSize(QObject *sender);
    // The largest zoom at which the first page fits the edit area's scroll view.
    void zoomToFit();
    double zoomSliderValue() const;
    void setZoomSliderValue(double position) override;
    // A page is selected and its entry in the album's spreads list is true.
    bool selectedPageIsSpread() const override;

    bool bezierMode() const override { return m_bezierMode; }
    void setBezierMode(bool on) override;

    void clearSlideshow() override {}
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
    // The new-album (1) and new-page (2) flows of the template chooser, which come with new albums
    // and pages; without them nothing happens.
    virtual void processPlusButton(int) {}
    virtual int checkForRecoveredFile();
    virtual void displayRecoveredFileAlert();
    // Ends in-place editing of a graphic on the canvas before its page goes away.
    virtual void endCanvasEditing();
    // Writes an empty single page; the default album gets one.
    virtual bool writeBlankPage(const QString &path);
    // The platform has no hidden-extension attribute here; the shell may mark the file another way.
    virtual void hideFileExtension(const QString &) {}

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
    // Renaming a page comes with the album and page operations; they override this.
    virtual void renamePageAtIndex(int, const QString &) {}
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
    // Runs a postponed command; the export, duplication and slideshow commands come with their own
    // operations, which override this for their codes.
    virtual void runPostponedCommand(int code);
    int clickedDummyPageIndex() const { return m_clickedDummyPageIndex; }
    void setClickedDummyPageIndex(int index) { m_clickedDummyPageIndex = index; }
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

    // The window shell's state (ASWindowControllerWindow.cpp).
    void windowDidLoad();
    void pageViewMessageChanged();
    void redrawPageView();
    void openPageAtIndex(int index);
    void applyZoomFactor(double zoom);
    std::unique_ptr<ASMainWindow> m_window;
    double m_zoomFactor = 1.0;
    bool m_columnWidthsInitialized = false;
    bool m_firstTimeInEditView = true;
    bool m_tornDown = false;
    bool m_promptingForPage = false;
    int m_clickedDummyPageIndex = -1;
    int m_openDrawerIndex = -1;
    int m_albumAreaHeight = 0;
    void layoutLeftColumn();
    void refreshPageGrid();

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
