#pragma once
// The album library and its pages, as the main window shows them: the albums of the Scrapbooks folder
// and the pages of the loaded album, the album list and the page grid's state, opening the selected
// page as the window's page document, the page save prompt and what waits for it, the pages and albums
// as wholes (rename, duplicate, delete, copy, drag, bring in, create, Get Info) and the recovered pages
// an abnormal end left.
//
// The controller is handed the window it shows in (ASAlbumLibraryHost) at construction and knows
// nothing else of it: the window's views, its page document, its edit area and the commands of the
// other controllers all come through the host. Without a window (a host whose mainWindow() is null)
// the library does what is true without one, so it is tested with a fake host.
//
// On disk the Scrapbooks folder holds "Library.xml" and one plain folder per album; each album folder
// holds its pages (".albumora" packages) and its dictionary ("<folder>.albumoraad"). Paths stored in
// either file come from outside: only their last component is used, resolved inside the Scrapbooks or
// album folder, so a stored path can never lead out of the library.
#include "ASExportHost.h"
#include "ASPageTableViewDelegate.h"
#include "ASPageCanvas.h"
#include "ASProgressSheet.h"
#include "ASTemplateHost.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class ASAlbumLibraryHost;
class ASDocument;
class ASGetInfoController;
class ASHelpWindowController;
class ASMainWindow;
class ASTemplateChooser;
class QMimeData;
class QWidget;

class ASAlbumLibraryController : public QObject, public ASExportHost, public ASTemplateHost, public ASPageTableViewDelegate
{
    Q_OBJECT
public:
    explicit ASAlbumLibraryController(ASAlbumLibraryHost &host, QObject *parent = nullptr);
    ~ASAlbumLibraryController() override;

    ASAlbumLibraryHost &host() const { return m_host; }
    // The window's flag for pages read off screen, as export and print set it.
    void setLoadingPage(bool on) override;

    // ---- The album library on disk (ASAlbumLibraryController.cpp) ----
    static QString scrapbooksPath();
    static QString libraryFilePath();
    static constexpr double DefaultPageSide = 864.0;
    static constexpr qsizetype MaxLibraryFileBytes = qsizetype(64) << 20;
    static constexpr qsizetype MaxListEntries = 100000;

    // Queues loadLibrary on the run loop, so that it runs once the window is up.
    void scheduleLibraryLoad();
    void loadLibrary();
    bool saveLibraryXMLFile();
    // "Library.xml" and the album dictionaries are written as XML; one whose text XML cannot carry
    // (control characters, read from an old-style file) is written old-style, so it still saves.
    static bool writeLibraryFile(const QString &path, const QVariantMap &dict, QString *error = nullptr);
    void manuallyLoadLibrary();
    void updateLibraryFolderFromV1();
    void createDefaultAlbums();
    // The Scrapbooks folder plus the stored entry's last component; empty for a bad index or an entry
    // whose last component names no folder ("", ".", "..").
    QString albumPathAtIndex(int index) const override;
    static QString albumDictNameForAlbumAtPath(const QString &albumPath);
    // A folder or file name with one of the program's package extensions (pages, album packages,
    // templates, kits). Album folders never carry one; any other dot is part of the album's name.
    static bool isPackageName(const QString &name);
    // The album name a folder stands for: its name, less a package extension when it has one. Also
    // the name of the album's folder of auto-recover copies.
    static QString albumNameForFolderName(const QString &folderName);
    // A stored "PagePaths" list re-based onto the folder: only the last components of the stored paths
    // are kept, and the dummy entries stay bare.
    static QVariantList rebasedPagePaths(const QVariant &stored, const QString &folder);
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
    // An approved change of the album table's selection: kept, then reacted to.
    void albumTableRowsDidChange(const QList<int> &rows);
    void albumTableSelectionDidChange();
    // Reloads the album table and selects and loads the row at index when it is one.
    void reloadAlbumTableAndSelectIndex(int index);

    QStringList albumPathsArray() const { return m_albumPathsArray; }
    QStringList albumNamesArray() const override { return m_albumNamesArray; }
    QStringList pagePathsArray() const override { return m_pagePathsArray; }
    QStringList pageNamesArray() const override { return m_pageNamesArray; }
    QList<bool> pageSpreadsArray() const override { return m_pageSpreadsArray; }
    int numPageSpreads() const { return m_numPageSpreads; }
    QSizeF albumPageSize() const override { return m_albumPageSize; }
    void setAlbumPageSize(const QSizeF &size) { m_albumPageSize = size; }
    QList<int> selectedAlbumRows() const { return m_selectedAlbumRows; }
    // The album table's selected row as the table reports it: the last selected one, or -1.
    int selectedAlbumRow() const override { return m_selectedAlbumRows.isEmpty() ? -1 : m_selectedAlbumRows.last(); }
    // The album whose pages are in the page lists, or -1.
    int loadedAlbumIndex() const override { return m_loadedAlbumIndex; }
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
    void noteLibraryProblem(const QString &problem) override;

    // The entry of the first selected cell of the page grid, or -1.
    int selectedPageIndex() const override;
    // A page is selected and its entry in the album's spreads list is true.
    bool selectedPageIsSpread() const override;
    void clearDummyPages();
    void loadDummyPages();
    // Makes every entry's thumbnail anew, from the pages on disk.
    void loadPageThumbnails();
    // Makes the thumbnails of the entries that have none yet (new pages, new paths); the others keep
    // theirs. For the operations that add, remove or move a few pages of a long album.
    void refreshPageThumbnails();
    void copyCachedThumbnail(const QString &from, const QString &to);
    void removeAllPagesFromTable();
    // Reloads the page grid and selects the page at index; the page opens 0.1 s later (through the
    // host's selectPageAtIndexNum).
    void reloadPageTableAndSelectIndex(int index);
    // The window's views of the library: the album list, the page grid and the page selector (which
    // also has the album list show the selection that loaded the pages).
    void reloadAlbumTableView();
    void refreshPageGrid();
    void updatePageSelectorPopup();
    void hidePageView(bool hide, const QString &message);
    // The album table's question before its selection changes (the page save prompt may postpone it).
    bool shouldSelectAlbumRows(const QList<int> &rows);
    // Opens the template chooser (1 albums, 2 pages); with no chooser attached it does nothing.
    void processPlusButton(int code);
    int checkForRecoveredFile();
    void displayRecoveredFileAlert();
    // Ends in-place editing of a graphic on the canvas before its page goes away.
    void endCanvasEditing();
    // Writes an empty single page; the default album gets one.
    bool writeBlankPage(const QString &path);
    // The platform has no hidden-extension attribute here; the shell may mark the file another way.
    void hideFileExtension(const QString &) override {}

    // ---- Albums and pages as wholes: rename, duplicate, delete, copy, drag, bring in, create, Get Info
    // (ASAlbumLibraryControllerAlbumOps.cpp, ASAlbumLibraryControllerOpenFiles.cpp,
    // ASAlbumLibraryControllerNewPages.cpp, ASGetInfoController.cpp).
    // Names the user types reach the disk only through the file-name cleaner; every move is checked, and
    // on failure the lists keep the old name and path and the user is told.
    static const QString PagePboardType;   // "AOPagePboardType": archived list of cell point strings
    static const QString AlbumPboardType;  // "AOAlbumPboardType": archived list of album rows
    enum DragOperation { DragOperationNone = 0, DragOperationCopy = 1, DragOperationGeneric = 2 };
    enum DropPosition { DropOn = 0, DropAbove = 1 };
    enum TableKind { AlbumTable = 0, PageGrid = 1 };

    bool replaceAlbumNameAtIndex(int index, const QString &name);
    bool replacePageNameAtIndex(int index, const QString &name);
    // A name typed into the grid renames the page as the album operations do (its package too).
    void renamePageAtIndex(int index, const QString &name) { replacePageNameAtIndex(index, name); }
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
    bool tableViewWriteCells(const QList<QPoint> &cells, QMimeData *pasteboard) override;
    int tableViewValidateDropProposedCell(const QMimeData *drag, const QPoint &cell, int position) const override;
    bool tableViewAcceptDropCell(const QMimeData *drag, const QPoint &cell, int position) override;
    bool tableViewWriteRowsWithIndexes(const QList<int> &rows, QMimeData *pasteboard);
    int tableViewValidateDropProposedRow(const QMimeData *drag, int row, int position) const;
    bool tableViewAcceptDropRow(const QMimeData *drag, int row, int position);
    // The payloads come from outside: anything that is not a list of the right kind reads as empty.
    static QList<QPoint> cellsFromPasteboard(const QMimeData *drag);
    static QList<int> rowsFromPasteboard(const QMimeData *drag);
    QSizeF dragPageSize() const { return m_dragPageSize; }

    // Opening page, album and template files and images: pages of the library select themselves,
    // others are copied in, templates filed, kits imported and images placed on the open page. Before
    // the library is in, the first path stays pending in the application context, so a file handed
    // over is never dropped.
    void openFiles(const QStringList &paths);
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
    void displayAddedFilesSheet(const AddedFilesSheet &sheet);
    void importAction(QObject *sender);
    void importPanelDidEnd(int returnCode, const QStringList &paths);
    QStringList newPageTemplatePaths() const { return m_newPageTemplatePaths; }
    QStringList newAlbumTemplatePaths() const { return m_newAlbumTemplatePaths; }
    QStringList newSmartPageTemplatePaths() const { return m_newSmartPageTemplatePaths; }
    QStringList newSmartAlbumTemplatePaths() const { return m_newSmartAlbumTemplatePaths; }
    // Images at their natural size, centred on the open page; how many were placed.
    int placeImageFiles(const QStringList &paths);
    // File-system steps, checked by every caller.
    static bool moveItemAtPath(const QString &from, const QString &to);
    static bool moveItemToTrash(const QString &path);
    // Folders are copied into a hidden sibling (".<name>.copying-<hex>") and moved to their name when
    // whole, so no list ever takes half a copy for an album or a page.
    static bool copyItemAtPath(const QString &from, const QString &to);
    static const QString CopyingMarker;  // ".copying-"
    static QString stagingPathForCopy(const QString &target);
    // What a copy cut short left in a folder: such hidden folders go when the library or album loads.
    static bool isLeftoverCopy(const QString &name);
    static void removeLeftoverCopies(const QString &folder);
    // Tests learn the steps of the long operations here (to end a process at one): "copy <file>",
    // "resize <page file>", "album dictionary". Nothing is observed unless a test sets it.
    static void setStepObserverForTesting(std::function<void(const QString &step)> observer);
    static void stepForTesting(const QString &step);

    // The progress sheet of long operations (a progress window on the main window by default).
    using Progress = ASProgressSheet;
    using ProgressMaker = std::function<std::unique_ptr<Progress>(const QString &title, double max, QWidget *window)>;
    void setProgressMaker(ProgressMaker maker) { m_progressMaker = std::move(maker); }
    std::unique_ptr<Progress> startProgress(const QString &title, double max) override;

    // New albums and pages. The template chooser is attached through its maker; without one the
    // plus-button commands make a blank page or album at once.
    using TemplateChooserMaker = std::function<std::unique_ptr<ASTemplateChooser>(const QSizeF &documentSize,
                                                                                  bool displayAlbums,
                                                                                  ASAlbumLibraryController *)>;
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
    // The note an album folder holds while its size changes (".Album Size Change": the new size and
    // orientation). An album that loads with one finishes the change first.
    static const QString AlbumSizeChangeFile;
    void finishInterruptedSizeChange(const QString &albumPath);
    // The Get Info sheet lives in the window: it goes before the window's views it keeps.
    void releaseGetInfo();

    // ==== The page list, the page grid, opening pages, the save prompt and recovered pages ====
    // (ASAlbumLibraryControllerPages.cpp, ASAlbumLibraryControllerOpening.cpp)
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
    QPoint cellPointForPageIndex(int index) const override;
    // The entry shown in the cell; -1 for the right half of a spread.
    int pageIndexForCellPoint(const QPoint &cell) const override;
    int adjustPageIndexIfNecessary(int index) const;
    QStringList selectedPagePaths() const;
    void selectPagePaths(const QStringList &paths, bool processPageSelection);
    QString selectedPageName() const override;
    // The folder and name of the album table's selected row (selectedAlbumRow); empty without one.
    QString selectedAlbumPath() const override;
    QString selectedAlbumName() const override;
    void saveAlbumXMLFileIfNeeded() override;
    QImage thumbnailForPageAtIndex(int index);
    QList<QImage> pageThumbnailsArray() const { return m_pageThumbnailsArray; }
    // The page thumbnail shown for the page list's entry, null for the leading cell and past the end.
    QImage pageThumbnailAtIndex(int index) const;
    // The size an image of `size` is given to fit maxWidth x maxHeight: the side with the larger
    // excess in points decides (so a result may still exceed the other side); fitting sizes stay.
    static QSizeF fittedImageSize(const QSizeF &size, double maxWidth, double maxHeight);
    static QImage scaleImage(const QImage &image, double maxWidth, double maxHeight);
    // Quality 0 and 1 scale smoothly, 2 with the Lanczos filter; an image that fits keeps its size.
    static QImage scaleImageFromData(const QByteArray &data, double maxWidth, double maxHeight, int quality);
    void loadNewThumbnailData(const QByteArray &data, ASDocument *document);
    enum PageLayoutButton { SinglePageButton, DoublePageButton };
    void pageButtonAction(PageLayoutButton button);
    // Item i of the page selector (the entries but the leading "in").
    void pageSelectorAction(int item);

    // The page grid's state, which the real grid (ASPageGridView) shows and changes through these.
    int numberOfPageTableColumns() const { return m_pageTableColumns; }
    // The layout the window starts with; does not rebuild the list.
    void setNumberOfPageTableColumns(int columns) { m_pageTableColumns = columns == 1 ? 1 : 2; }
    QStringList selectedCells() const override { return m_selectedCells; }
    // Replaces the selection without asking, then reacts as to any selection change.
    void setSelectedCells(const QStringList &cells) override;
    static void insertCellInSortedArray(const QPoint &cell, QStringList &cells);
    // The cell under a drop, {-1, -1} for none, row -2 for the place after the last entry.
    QPoint dragTargetCell() const override { return m_dragTargetCell; }
    void setDragTargetCell(const QPoint &cell) override { m_dragTargetCell = cell; }

    // The grid's data source and delegate answers.
    int numberOfRowsInPageTable() const override;
    int spanForPageTableCell(int column, int row) const override;
    QString objectValueForPageTableCell(int column, int row) const override;
    PageCellDisplay displayForPageTableCell(int column, int row) const override;
    bool shouldEditPageTableCell(int column, int row) const override;
    void setObjectValueForPageTableCell(const QString &name, int column, int row) override;
    // The grid's question before the user changes its selection, and its change.
    bool shouldSelectCells(const QStringList &cells) override;
    void deleteKeyPressedInPageTable() override { deleteKeyPressedInTableView(PageGrid); }
    void pageTableSelectionDidChange();
    // A page the user chose (a click on its cell): the grid's question first, then the selection.
    void userSelectedPageIndex(int index);
    // Albums the user chose in the album list: the album table's question first, then the selection.
    void userSelectedAlbumRows(const QList<int> &rows);

    // The canvas that shows the open page. The window's design canvas (the host's) is used when none
    // is set; without either, only the hidden flag is kept.
    using PageCanvas = ASPageCanvas;
    void setPageCanvas(PageCanvas *canvas) { m_pageCanvas = canvas; }
    PageCanvas *pageCanvas() const { return m_pageCanvas; }
    // The canvas set, else the window's; null without either.
    PageCanvas *canvas();
    bool pageIsHidden() const { return m_pageIsHidden; }

    // Opens the entry's page as the window's page document.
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
    void runPostponedCommand(int code);
    QStringList preDummyClickSelection() const { return m_preDummyClickSelection; }
    int addRecoveredPage(const QString &copyPath, const QString &folderName);

    // ---- Saving the open page ----
    // Leaving the open page for some other work: when the page needs attention, saves it at once (no
    // "Page Save Prompt") or shows the save prompt and runs done after Save or Don't Save, cancelled
    // after Cancel; otherwise runs done now.
    void saveOrPromptForPage(std::function<void()> done, std::function<void()> cancelled = {}) override;
    bool saveCurrentPage();
    void emptyTemporaryFilesFolder();
    void saveThenQuit();

    // The host's window, open page and canvas selection.
    ASMainWindow *mainWindow() const;
    QWidget *window() const override;
    ASDocument *document() const override;
    void deselectAll() override;

private:
    ASAlbumLibraryHost &m_host;
    static std::function<void(const QString &)> &stepObserver();

    void repairStrippedPackages(const QString &albumPath);
    void resizeAlbumPages(const QStringList &entries, const QSizeF &size, bool updatePageOrientation, int newPageOrientation,
                          bool skipPagesOfThatSize);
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
    void moveAutoRecoverCopyToAlbumFolder(const QString &albumFolderName);
    void rebuildPageList();
    void finishOpeningFiles(const OpenedCounts &counts, bool refusedNone);
    QSizeF m_dragPageSize;
    QStringList m_newPageTemplatePaths;
    QStringList m_newAlbumTemplatePaths;
    QStringList m_newSmartPageTemplatePaths;
    QStringList m_newSmartAlbumTemplatePaths;
    ProgressMaker m_progressMaker;
    TemplateChooserMaker m_templateChooserMaker;
    std::unique_ptr<ASTemplateChooser> m_layoutSheetController;
    std::unique_ptr<ASHelpWindowController> m_smartTemplateHelp;  // made on first use, kept for the run
    std::unique_ptr<ASGetInfoController> m_getInfo;
    QPointer<QObject> m_addedSheetTimer;
    int m_clickedDummyPageIndex = -1;
    bool m_promptingForPage = false;

    // The page list and grid, opening and the save prompt (ASAlbumLibraryControllerPages.cpp,
    // ASAlbumLibraryControllerOpening.cpp).
    void selectCellsWithoutLoading(const QStringList &cells);
    // Leaving the open page: true when the caller may go on now (nothing to ask, or saved without
    // the prompt); else remembers what waits and shows the prompt (unless it is up already).
    bool leavePageOrAsk(const std::function<void()> &rememberWhatWaits);
    void recordSavePromptAnswer(int tag, bool skipPromptChecked);
    void documentClosed(ASDocument *document);
    int addUnmatchedRecoveredPage(const QString &copyPath);
    QImage blankPageThumbnail(bool spread) const;
    QList<QImage> m_pageThumbnailsArray;
    struct CachedThumbnail {
        QImage image;
        bool spread = false;
    };
    // The thumbnails made for the loaded album's pages, by list entry.
    QHash<QString, CachedThumbnail> m_thumbnailCache;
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
    bool m_postSaveCommandPending = false;
    bool m_pageIsHidden = false;
    // loadLibrary has run: files handed over open at once instead of waiting for it.
    bool m_libraryLoaded = false;
    // The library's selected album while it loads, where recovered pages without an album go.
    int m_loadingLibrarySelection = 0;
};
