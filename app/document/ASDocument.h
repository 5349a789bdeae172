#pragma once
// One page of an album in memory: the graphics tree (pages → layers → graphics front to back), the
// page's document-wide layers, its dimensions, background and author record, and the bookkeeping that
// ties it to the main window. Every graphic edit registers its inverse on the undo manager.
#include "ASDocumentHost.h"
#include "ASPageObserver.h"
#include "ASWindowHost.h"
#include "Document.h"
#include "GraphicPtr.h"
#include "PdfPicture.h"
#include "PrintSettings.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QPointer>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

struct Alert;

class ASGraphic;
class ASPackageWriter;
class AttributedString;
class PlistDictionary;
class QTimer;
class QWidget;
class LayoutManager;
class TextStorage;

class ASDocument : public Document, public ASDocumentHost
{
    Q_OBJECT
public:
    using Layers = QList<GraphicList>;        // one page: its layers, back to front
    using GraphicsTree = QList<Layers>;       // every page

    // The names of the page file types, and the extension of each.
    static QString documentTypeStringForExtension(const QString &extension);
    static QString docExtensionForSelectedCardType();
    static bool isPageDocumentType(const QString &typeName);
    static QVariantMap defaultDimensionInfo();
    // A blank page of an album whose pages are pageSize: the defaults with the page and label at that
    // size (twice as wide for a spread), one row and one column, no margins, and the spread flag.
    static QVariantMap blankPageDimensionInfo(const QSizeF &pageSize, bool spread);
    // The paper a new page is sized to.
    static QSizeF defaultPaperSize();

    explicit ASDocument(QObject *parent = nullptr);
    ~ASDocument() override;

    // Lifecycle and opening.
    bool initWithContentsOfFile(const QString &path, const QString &typeName, QString *error = nullptr) override;
    // Makes the window controller through the application context's maker, when there is one.
    void makeWindowControllers() override;
    // A window controller that shows this page, with the role the page asks of it: registered as the
    // document's window controller (addWindowController) and answered by windowController() while that
    // object lives. A window controller without the role (a sheet's) is registered as before.
    void addWindowHost(QObject *controller, ASWindowHost *host);
    void removeWindowHost(QObject *controller);
    ASWindowHost *windowController() const;           // the first, or null
    QList<ASWindowHost *> pageWindowControllers() const;
    QWidget *appropriateWindowForDocModalOperations() const;
    void close() override;
    void removeRetainers();
    bool closeThisDocument() const { return m_closeThisDocument; }
    bool openedExistingFile() const { return m_openedExistingFile; }

    // Pages (no undo of their own).
    int numPages() const { return int(m_graphics.size()); }
    const GraphicsTree &graphicsArray() const { return m_graphics; }
    // That page's layers; an empty list for a page past the end.
    Layers graphicsOnPage(int page) const;
    bool hasPage(int page) const { return page >= 0 && page < m_graphics.size(); }
    void addPageWithGraphics(const Layers &layers);
    void insertPageWithGraphics(const Layers &layers, int index);
    void removePageAtIndex(int index);
    void setGraphics(const Layers &layers, int page);

    // Graphics, each undoable; callers set the action name.
    void insertGraphic(const GraphicPtr &graphic, int index, int layer, int page);
    void removeGraphicAtIndex(int index, int layer, int page);
    void removeGraphic(const GraphicPtr &graphic, int layer, int page);
    void moveGraphic(const GraphicPtr &graphic, int toIndex, int layer, int page);
    // Redraw requests, handed to the page observers with what changed: the first takes the page the
    // graphic stands on (nothing for a graphic on no page of this document), the second the page given.
    void invalidateGraphic(ASGraphic *graphic, ASGraphicChange change = ASGraphicChange::Look) override;
    void invalidateGraphicOnPage(ASGraphic *graphic, ASGraphicChange change, int page);

    // The observers of the pages' changes, not owned; each is told once per change, in the order
    // added. An observer removes itself before it goes away.
    void addPageObserver(ASPageObserver *observer);
    void removePageObserver(ASPageObserver *observer);

    // Unions of a list of graphics' rectangles; the zero rectangle for an empty list.
    static QRectF boundsForGraphics(const GraphicList &graphics);
    static QRectF drawingBoundsForGraphics(const GraphicList &graphics);
    static QRectF shadowBoundsForGraphics(const GraphicList &graphics);

    // Layers, shared by every page.
    int layerCount() const { return int(m_layerNameArray.size()); }
    QString layerNameAtIndex(int index) const;
    // An index past the end grows the layer lists by one visible "New Layer" and answers true.
    bool layerAtIndexIsVisible(int index);
    int selectedLayerIndex() const { return m_selectedLayerIndex; }
    void setSelectedLayerIndex(int index);
    void showLayerAtIndex(int index, bool show);
    void replaceLayerNameAtIndex(int index, const QString &name);
    void insertLayerWithName(const QString &name, int index);
    void deleteLayerAtIndex(int index);
    void moveLayerAtIndex(int from, int to);
    void duplicateLayerAtIndex(int index);
    void deleteGraphicsOnLayer(int layer);
    // Moves the graphics of the set (every graphic when the set is null) from one layer to another.
    void moveGraphics(const QSet<ASGraphic *> *graphics, int fromLayer, int toLayer);

    // Sizes.
    QVariantMap &dimensionInfo() { return m_dimensionInfo; }
    const QVariantMap &dimensionInfo() const { return m_dimensionInfo; }
    int dimensionType() const;
    void setDimensionInfo(const QVariantMap &info);
    QSizeF documentSize() const;
    QSizeF editableDocumentSize() const;

    // Change tracking.
    void updateChangeCount(int kind) override;
    bool isDocumentEdited() const override;
    void resetChangeCount();
    void resetThenSetChangeCount();
    bool documentWasReallyChanged() const { return m_documentWasReallyChanged; }
    bool temporaryFileIsDirty() const { return m_temporaryFileIsDirty; }
    void setTemporaryFileIsDirty(bool dirty) { m_temporaryFileIsDirty = dirty; }

    // ---- The linked text flow ----
    // One text shared by the page's linked boxes, laid out by one layout manager whose containers are
    // the boxes' containers in container-index order (container n is the box with index n), across
    // every page. The boxes make and number their containers when they join (ASTextArea); the
    // document owns the text, the layout and the containers, redraws every linked box when the text
    // changes, and saves and reads the text with the page. Text that fits into no box stays in the
    // text, unlaid: no pages are added for it.
    //
    // Makes an empty shared text with its layout manager; a flow that exists is kept as it is.
    void createMultitextStorage();
    // Drops the shared text, its layout and every container; the boxes' editors lose their containers.
    void deleteMultitextStorage();
    // Replaces the whole shared text, making the flow first when there is none.
    void setMultitextStorage(const AttributedString &text);
    TextStorage *multitextStorage() const override { return m_multitextStorage.get(); }
    LayoutManager *multitextLayoutManager() const override { return m_multitextLayoutManager.get(); }
    // Appends one container of each linked box's size, in the order given.
    void createMultitextContainersForArray(const GraphicList &boxes);
    // Builds the containers anew for the linked boxes of every page: the boxes are numbered 0, 1, …
    // in the order of their indexes (page, layer and position settle equal ones), each with a container
    // of its size. A read page gets its flow this way, whatever gaps its numbers had.
    void resetTextContainers();
    // Removes container index, moves the linked boxes after it down by one and, when no container is
    // left, drops the shared text. What is left of a flow whose box was taken out.
    void removeMultitextContainerAtIndex(int index);
    // The text does not add pages of its own; these two are there for the edit area to call.
    void removePagesAfterContainerIndex(int) {}
    void multitextAddPage() {}
    // The linked boxes of a page (every layer) that have a container in the flow.
    int numMultitextContainersOnPage(int page) const;
    // Page groups: pages with the same parent page show the same graphics. A page whose parent was
    // never set answers 0, so a page read from an older file is in one group with every other page.
    // Parent numbers name pages and follow them when pages are inserted or removed.
    void setParentPageNum(int parent, int page);
    int parentPageNumForPage(int page) const;
    QList<int> parentPages() const { return m_parentPages; }

    // Menu and document-base overrides.
    bool validateMenuItem(const MenuItem &item) const override;
    // Saves the page; when that fails, the alert on the page's window names the album folder and the
    // reason, and the page stays edited (nothing is lost: the previous copy and the auto-recover copy
    // are left as they were).
    void saveDocument(QObject *sender) override;
    // What that alert says for the page at `path` and the writer's `reason`.
    static Alert saveFailureAlert(const QString &path, const QString &reason);
    void saveDocumentAs(QObject *sender) override;
    bool shouldRunSavePanelWithAccessoryView() const { return false; }
    bool readFromFile(const QString &path, const QString &typeName, QString *error) override;

    QVariantMap projectDescription() const { return m_projectDescription; }
    void setProjectDescription(const QVariantMap &description) { m_projectDescription = description; }
    qint64 labelRepeatCount() const { return m_labelRepeatCount; }
    void setLabelRepeatCount(qint64 count);
    bool graphicsAreRepositioned() const { return m_graphicsAreRepositioned; }
    void setGraphicsAreRepositioned(bool on) { m_graphicsAreRepositioned = on; }
    bool printing() const { return m_printing; }
    void setPrinting(bool on) { m_printing = on; }
    qint64 downsampledImageDPI() const { return m_downsampledImageDPI; }
    void setDownsampledImageDPI(qint64 dpi) { m_downsampledImageDPI = dpi; }
    // The zoom slider position (1.9 to 10.0) the page was last shown at, kept in its contents file
    // under "ZoomSliderValue": written from the window that shows the page, else as it was read; none
    // for a page stored without one (older files, which older readers keep reading: they pass over
    // the key).
    std::optional<double> storedZoomSliderValue() const { return m_storedZoomSliderValue; }
    bool createFilePreview() const { return m_createFilePreview; }
    void setCreateFilePreview(bool on) { m_createFilePreview = on; }
    bool updateDocumentForPrintInfoChanges() const { return m_updateDocumentForPrintInfoChanges; }
    // The page's print settings, kept in its package's print record.
    const PrintSettings &printInfo() const { return m_printInfo; }
    // Sets them without asking about a change of paper (reading a package, the album operations).
    void ourSetPrintInfo(const PrintSettings &settings);

    // Background settings; their undoable setters belong with the background.
    QImage backgroundImage() const { return m_backgroundImage; }
    QString backgroundImagePath() const { return m_backgroundImagePath; }
    QColor backgroundColor() const { return m_backgroundColor; }
    bool drawBackgroundColor() const { return m_drawBackgroundColor; }
    bool printBackgroundColor() const { return m_printBackgroundColor; }
    qint64 backgroundImageScaling() const { return m_backgroundImageScaling; }
    double backgroundImageTransparency() const { return m_backgroundImageTransparency; }
    bool hasBackgroundPlaceholder() const { return m_hasBackgroundPlaceholder; }
    QString placeholderLabel() const { return m_placeholderLabel; }
    qint64 placeholderLabelPosition() const { return m_placeholderLabelPosition; }
    bool placeholderLabelIsVertical() const { return m_placeholderLabelIsVertical; }
    QColor placeholderColor() const { return m_placeholderColor; }
    qint64 placeholderPatternIndex() const { return m_placeholderPatternIndex; }
    QColor placeholderLabelColor() const { return m_placeholderLabelColor; }
    // A PDF background keeps its vector picture for drawing; backgroundImage() then holds it rendered
    // at one pixel per point.
    PdfPicture backgroundPdfPicture() const { return m_backgroundPdfPicture; }

    // How the background image fills the page (the stored values of "BackgroundImageScaling").
    enum BackgroundImageScaling : qint64 {
        BackgroundCentered = 0,   // centred at the image's own size
        BackgroundTiled = 1,      // repeated across the page from its top-left corner
        BackgroundStretched = 2,  // stretched to the page
        BackgroundCovering = 3,   // scaled in proportion to cover the page, centred, its overflow cut off
    };

    // Undoable background setters. None names its undo step; the settings sheets do. "Redraw" below is
    // RedrawGraphicViewsNotification with this document as object.
    void setBackgroundColor(const QColor &color);          // edited; redraws while the colour is drawn
    void setDrawBackgroundColor(bool on);                  // edited, redraws
    void setPrintBackgroundColor(bool on);                 // edited
    void setBackgroundImageScaling(qint64 scaling);        // edited, redraws
    void setBackgroundImageTransparency(double opacity);   // edited, redraws
    void setHasBackgroundPlaceholder(bool on);             // only when it changes; not edited
    void setPlaceholderLabel(const QString &label);        // these three only when they change; edited, redraw
    void setPlaceholderLabelPosition(qint64 position);
    void setPlaceholderLabelIsVertical(bool vertical);
    void setPlaceholderLabelColor(const QColor &color);    // edited, redraws
    // The placeholder colour becomes the drawn background colour; none turns drawing off over white.
    void setPlaceholderColor(const QColor &color);
    // Pattern n > 0 becomes the tiled background image; 0 removes the background image.
    void setPlaceholderPatternIndex(qint64 index);
    // Sets the background image from a file (a null path: none). EPS and Photoshop files are turned
    // into PDF and PNG files in the temporary-files folder when they can be; an image finer than
    // printing needs for the page is replaced by a downsampled copy there. With updateImage false only
    // the path changes. A path that is not absolute names a file of the page package (or its
    // auto-recover copy) and is never read from anywhere else. Does not mark the page edited.
    void setBackgroundImagePath(const QString &path, bool updateImage);

    // The renderer of a print run, not owned.
    QObject *printRenderingView() const { return m_printRenderingView; }
    void setPrintRenderingView(QObject *view) { m_printRenderingView = view; }

    // ---- Printing the page and images of its graphics (ASDocumentPrinting.cpp) ----
    // The guarded setter of the page-setup panel: while the page has a window, a change of paper size
    // or orientation is asked about first ("Cancel" keeps the settings); the windows are set up for
    // the document again, then the settings are stored.
    void setPrintInfo(const PrintSettings &settings);
    // Prints the page through the renderer (or the calibration page while the calibration sheet asks
    // for it), at the "Print Quality" resolution, with the printer its labels or "Preferred Printer"
    // choose. The page itself is not changed by printing.
    void printShowingPrintPanel(bool showPanels);
    // Ends a print run (the renderer of the run is going).
    void printingComplete();
    // TIFF of graphics as they are drawn for output: a flat list, or one page's layers (the first page
    // of a pages list); empty when they draw nothing.
    QByteArray TIFFRepresentationForGraphics(const GraphicList &graphics);
    QByteArray TIFFRepresentationForGraphics(const Layers &layers);
    // A thumbnail of the page with these graphics, at most 128 points on its longer side.
    QByteArray TIFFRepresentationForPageWithGraphics(const GraphicsTree &graphics);
    // The page drawn by the renderer at one pixel per point (the package's previews).
    QImage renderedPageImage(double scale = 1.0);

    QString temporaryFilePath() const { return m_temporaryFilePath; }
    void setTemporaryFilePath(const QString &path) { m_temporaryFilePath = path; }
    bool temporaryFileExists() const { return m_temporaryFileExists; }

    // What the graphics ask of their document.
    UndoManager *undoManager() const override { return Document::undoManager(); }
    QString packageFolder() const override { return fileName(); }
    QString autoRecoverFolder() const override { return m_temporaryFilePath; }
    bool autoRecoverCopyExists() const override { return m_temporaryFileExists; }
    void forceSaveTemporaryFileSoon() override;

    QString authorName() const { return m_authorName; }
    void setAuthorName(const QString &name) { m_authorName = name; }
    QString authorURL() const { return m_authorURL; }
    void setAuthorURL(const QString &url) { m_authorURL = url; }
    QByteArray authorPictureData() const { return m_authorPictureData; }
    void setAuthorPictureData(const QByteArray &data) { m_authorPictureData = data; }
    QString pageCommentsStr() const { return m_pageCommentsStr; }
    void setPageCommentsStr(const QString &comments) { m_pageCommentsStr = comments; }

    // ---- The page package on disk ----

    // Writes the package at path, which must not exist yet; called by the document base with a folder
    // beside the final one, which it swaps in when this answers true. On failure nothing is left at
    // path and the graphics and background keep the file names they had.
    bool writeToFile(const QString &path, const QString &typeName, QString *error) override;
    // The base's write-beside-and-swap, undoing the file names a failed write had handed out.
    bool writeSafelyToFile(const QString &path, const QString &typeName, QString *error) override;
    // "Contents.zemrad" for the page types; empty for anything else.
    QByteArray dataRepresentationOfType(const QString &typeName);
    QByteArray documentData();
    // Every contents key but "GraphicsList", in the stored order.
    void addAuxiliaryDocumentInfoToDict(PlistDictionary &dict) const;
    // Reads "Contents.zemrad" bytes into this document; on failure the document is left as it was.
    bool loadDataRepresentation(const QByteArray &data, const QString &typeName, QString *error = nullptr);
    // The search metadata written to "Spotlight".
    QVariantMap metadataDictionary() const;
    // Repairs a page whose save was cut short between taking the old package away and putting the new
    // one in its place (the process ended in between): when nothing is at path, the complete copy
    // left beside it is put back. Leftover copies beside a page that is in place are removed. Answers
    // whether a package is at path afterwards.
    static bool recoverInterruptedSave(const QString &path);

    // ---- Graphics as property lists: contents files and the pasteboard ----

    // Graphics copied or dragged from a page, and graphics coming from the drawers, libraries and kit
    // browser; both carry GraphicsPasteboardData.
    static const QString GraphicsPasteboardType;         // "ZEMRA Print Line"
    static const QString LibraryGraphicsPasteboardType;  // "ZEMRA Print Line 1"
    // {"GraphicsList": …}: a flat list of graphic dictionaries, or pages of layers of them.
    static PlistDictionary dictionaryForGraphics(const GraphicList &graphics);
    static PlistDictionary dictionaryForGraphics(const GraphicsTree &pages);
    // The old-style property list in the data; an empty dictionary for anything else.
    static QVariantMap dictionaryFromDocumentData(const QByteArray &data);
    // Graphics from a "GraphicsList" in any of its three nesting forms. Image paths in the dictionaries
    // come from outside: each is cut down to its file name unless it lies inside one of allowedFolders,
    // so it can only be found again inside the page package or its auto-recover copy. The flat form
    // answers the graphics of every page and layer in tree order; the tree form answers a flat list as
    // one page with an empty layer 0 and the graphics on layer 1, as the two-level form does.
    static GraphicList graphicsFromDocumentDictionary(const QVariantMap &dict, const QStringList &allowedFolders = {});
    static GraphicsTree pagesFromDocumentDictionary(const QVariantMap &dict, const QStringList &allowedFolders = {});
    // GraphicsPasteboardData: ASCII old-style text of dictionaryForGraphics.
    static QByteArray dataForGraphics(const GraphicList &graphics);
    static QByteArray dataForGraphics(const GraphicsTree &pages);
    // Damaged or oversized data gives an empty list.
    static GraphicList graphicsForData(const QByteArray &data, const QStringList &allowedFolders = {});
    static constexpr qsizetype MaxPasteboardDataBytes = qsizetype(64) << 20;
    static constexpr qsizetype MaxContentsFileBytes = qsizetype(512) << 20;

    // ---- The auto-recover copy ----

    // (Re)starts the repeating timer from "AutoRecover Save Interval" (minutes; 0 means none).
    void createTempFileTimer();
    void killTempFileTimer();
    QTimer *saveTempFileTimer() const { return m_saveTempFileTimer; }
    // The timer's tick: writes the copy when a path is set, the page is edited and the copy is dirty.
    void saveTemporaryFileIfDirty();
    // Writes the copy now, while a timer exists and a path is set.
    void forceSaveTemporaryFile();
    void deleteTemporaryFile();

    // Notifications this document posts and observes.
    static const QString RedrawGraphicViewsNotification;       // "ASRedrawGraphicViews"
    static const QString AutoRecoverIntervalChangedNotification; // "ASAutoRecoverIntervalChanged"
    static const QString ImageQualityChangedNotification;      // "ASImageQualityChanged"
    static const QString ShowPagePreviewWhileLoadingNotification; // "ASShowPagePreviewWhileLoadingDocument"

    // The picture itself, or a copy reduced to the display resolution (ASImageDisplayDPI) at the
    // drawing size in points: a change only when it holds more than 1.1 times the detail needed.
    static QImage downsampleImage(const QImage &image, const QSizeF &drawingSize);
    // Turns the EPS and Photoshop fill images of the page into PDF and PNG pictures, with their masks,
    // and saves the page on the next pass; answers whether any was converted. The package is not
    // touched: the converted file is held in memory under the path the graphic now names, and the
    // next save writes it into the new package, which leaves the original out. A picture that cannot
    // be converted keeps its file and path.
    bool convertNonStandardImages();
    // The time all the EPS conversions of one opening may take together; a picture left when it is
    // spent stays EPS (drawn as a frame) until the page is opened again.
    void setImageConversionTimeBudget(int milliseconds) { m_imageConversionBudgetMs = milliseconds; }
    // The converted file a graphic's fill path names until a save stored it, or empty.
    QByteArray convertedPictureFile(const QString &path) const { return m_convertedPictureFiles.value(path); }
    // Files in the temporary-files folder that the open page draws from (a converted or reduced
    // background): whoever empties that folder leaves them.
    QStringList temporaryFilesInUse() const;
    // Asks the canvas to hide the preview shown while a large page loads.
    void hidePagePreview();
    // The display resolution changed: every fill image is read again and reduced to it. From the
    // notification the page counts as edited, so the new "D" copies are saved with it.
    void imageQualityChanged(bool fromNotification);

private:
    // Fields in their declared order.
    QVariantMap m_dimensionInfo;
    QImage m_backgroundImage;
    QString m_backgroundImagePath;
    QColor m_backgroundColor = QColor(Qt::red);
    bool m_drawBackgroundColor = false;
    bool m_printBackgroundColor = false;
    qint64 m_backgroundImageScaling = 1;
    double m_backgroundImageTransparency = 1.0;
    bool m_hasBackgroundPlaceholder = false;
    QString m_placeholderLabel;
    qint64 m_placeholderLabelPosition = 0;
    bool m_placeholderLabelIsVertical = false;
    QColor m_placeholderColor;
    qint64 m_placeholderPatternIndex = 0;
    QColor m_placeholderLabelColor;
    PdfPicture m_backgroundPdfPicture;             // set with a PDF background image
    std::unique_ptr<TextStorage> m_multitextStorage;          // the flow's text; outlives its layout
    std::unique_ptr<LayoutManager> m_multitextLayoutManager;  // owns the containers
    QList<int> m_parentPages;                                 // one per page
    QObject *m_printRenderingView = nullptr;      // not owned
    GraphicsTree m_graphics;
    bool m_openedExistingFile = false;
    QString m_temporaryFilePath;
    bool m_temporaryFileExists = false;
    QTimer *m_saveTempFileTimer = nullptr;
    bool m_temporaryFileIsDirty = false;
    bool m_createFilePreview = true;
    QVariantMap m_projectDescription;
    qint64 m_labelRepeatCount = 1;
    qint64 m_downsampledImageDPI = 0;
    std::optional<double> m_storedZoomSliderValue;
    bool m_graphicsAreRepositioned = false;
    bool m_printing = false;
    QStringList m_layerNameArray;
    QList<bool> m_layerVisibilityArray;
    qint64 m_selectedLayerIndex = 1;
    bool m_closeThisDocument = false;
    // The window controllers with the role the page asks of them, each with the object it lives as.
    QList<QPair<QPointer<QObject>, ASWindowHost *>> m_windowHosts;
    ASWindowHost *windowHostOf(const QObject *controller) const;
    QString m_authorName;
    QString m_authorURL;
    QByteArray m_authorPictureData;
    QString m_pageCommentsStr;
    bool m_documentWasReallyChanged = false;
    bool m_updateDocumentForPrintInfoChanges = true;
    bool m_forcedSaveQueued = false;
    PrintSettings m_printInfo;  // a forced auto-recover copy waits for the next pass
    // Puts back the file names the last package write handed out, should that write not be kept.
    QList<std::function<void()>> m_packageRenameRollback;
    // Converted EPS and Photoshop pictures by the fill path that names them, until a save stores them.
    QHash<QString, QByteArray> m_convertedPictureFiles;
    int m_imageConversionBudgetMs = 30000;

    bool validLayer(int layer) const { return layer >= 0 && layer < layerCount(); }
    // The layer's graphics when page and layer exist in the tree itself, else null.
    GraphicList *layerList(int layer, int page);
    void registerUndo(std::function<void()> action);
    // Reads a page package into this document (the package format).
    bool readPackage(const QString &path, const QString &typeName, QString *error);
    // Writes the package's entries into the new folder, in the stored order.
    bool writePackageEntries(ASPackageWriter &writer);
    // Writes the auto-recover copy without previews; answers whether it was written.
    bool writeTemporaryCopy();
    // Whether a complete auto-recover copy is at the copy's path.
    bool temporaryCopyIsOnDisk() const;
    // Folders whose files a save takes over instead of copying again: the page's own package and its
    // auto-recover copy, where each is a folder.
    QStringList packageSourceFolders() const;

    // Hooks where the package reaches the operations of the image files, the background, printing and
    // the main window. Each does the plainest sound thing until its owner replaces it.
    void prepareWindowForPackageWrite();
    void restoreWindowAfterPackageWrite();
    void moveImageFilesIntoDocumentPackage(ASPackageWriter &writer);
    void moveBackgroundImageIntoDocumentPackage(ASPackageWriter &writer);
    bool loadImageFilesFromDocumentPackage(const QString &packagePath);
    void loadBackgroundImageFromDocumentPackage(const QString &packagePath);
    // Whether a fill image was reduced anew since its "D" copy was stored.
    bool hasFillImagesReducedAgain() const;
    void applyBackgroundContents(const QVariantMap &contents);
    QString extractEmbeddedBackgroundImageWithData(const QByteArray &data);
    // The background's own parts: the redraw request, the plain stores the placeholder setters undo
    // through (their other effects undo through the setters they call), and the file readers.
    void postBackgroundRedraw();
    void storePlaceholderColor(const QColor &color);
    void storePlaceholderPatternIndex(qint64 index);
    // The file a stored background path names: itself when absolute, else the entry of that name in
    // the page package or its auto-recover copy; empty when there is none.
    QString resolvedBackgroundFile(const QString &path) const;
    static void readBackgroundPicture(const QString &file, QImage *image, PdfPicture *pdf);
    QByteArray archivedPrintInfo() const;
    void ourSetPrintInfo(const QByteArray &archived);
    QImage previewImageFromGraphics();
    QImage scaledThumbnail(const QImage &preview, const QSize &bound) const;
    void loadNewThumbnailData(const QByteArray &jpeg);
    QString selectedPageName() const;
    QString textContentOfGraphic(const ASGraphic &graphic) const;

    // The "GraphicsList" value of pages, or of one layer; the stored form names image files by their
    // names inside the package only.
    static QVariantList graphicsListForPages(const GraphicsTree &pages, bool storedForm);
    static QVariantList graphicsListForLayer(const GraphicList &graphics, bool storedForm);
    // The tree of a contents dictionary; nothing when it is larger than any page can be.
    static std::optional<GraphicsTree> readGraphicsTree(const QVariantMap &dict);
    // The folders a save of path leaves beside it while it runs ("<name>.saving-…", "<name>.old-…").
    static QStringList interruptedSaveSiblings(const QString &path);
    // Clears the back reference of a graphic that leaves this document for good.
    void detachGraphic(const GraphicPtr &graphic);
    void detachGraphics();
    void attachGraphics(const Layers &layers, int page);
    // Gives the graphics of the pages from `first` on their page numbers again.
    void renumberPagesFrom(int first);
    // The parent list's side of a page inserted or removed at index.
    void parentPagesInserted(int index);
    void parentPagesRemoved(int index);
    // Every linked box of every page, in container-index order (page, layer and position settle
    // equal indexes).
    GraphicList linkedBoxes() const;
    // The flow's text and parent pages in the contents file, and their reading.
    void addMultitextInfoToDict(PlistDictionary &dict) const;
    void applyMultitextContents(const QVariantMap &contents);
    QList<ASPageObserver *> m_pageObservers;
    void tellPageObservers(const std::function<void(ASPageObserver &)> &tell);
};
