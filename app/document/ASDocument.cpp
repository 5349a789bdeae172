/*
 * Keeps a page document's graphics, by page and then by layer, together with its layer names,
 * visibility flags and dimensions, and ties them to undo, change tracking, saving and windows.
 * Graphics taken in with a page are given this document and their page index; invalidateGraphic()
 * relies on that link, so pages are renumbered after an insertion or removal. Page changes and
 * redraws reach registered observers, while layer visibility is announced by notification.
 * Undoable setters register the old value before they store the new one. Closing drops whatever
 * could still call back into the document.
 */
#include "ASDocument.h"

#include "ASApplicationContext.h"
#include "ASGraphic.h"
#include "Alert.h"
#include "Beep.h"
#include "LayoutManager.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "PagePackageFormat.h"
#include "RunLoop.h"
#include "StringForms.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QDebug>
#include <QFileInfo>
#include <QPageSize>
#include <QTimer>

#include <algorithm>

const QString ASDocument::RedrawGraphicViewsNotification = QStringLiteral("ASRedrawGraphicViews");
const QString ASDocument::AutoRecoverIntervalChangedNotification = QStringLiteral("ASAutoRecoverIntervalChanged");
const QString ASDocument::ImageQualityChangedNotification = QStringLiteral("ASImageQualityChanged");

namespace {
// Named once because the extension table and isPageDocumentType() must agree on them.
const QString kFormatType = QStringLiteral("Albumora Format");
const QString kPageTemplateType = QStringLiteral("Albumora Page Template");
const QString kSmartPageTemplateType = QStringLiteral("Albumora Smart Page Template");
} // namespace

QString ASDocument::documentTypeStringForExtension(const QString &extension)
{
    static const QList<QPair<QString, QString>> table{
        {PagePackageFormat::PageExtension, kFormatType},
        {PagePackageFormat::AlbumExtension, QStringLiteral("Albumora Album Format")},
        {PagePackageFormat::PageTemplateExtension, kPageTemplateType},
        {PagePackageFormat::AlbumTemplateExtension, QStringLiteral("Albumora Album Template")},
        {PagePackageFormat::SmartPageTemplateExtension, kSmartPageTemplateType},
        {PagePackageFormat::SmartAlbumTemplateExtension, QStringLiteral("Albumora Smart Album Template")},
        {PagePackageFormat::TemplateLibraryExtension, QStringLiteral("Albumora Template Library")},
    };
    // The match is exact, case included. An extension that is not in the table gets the page
    // format, which isPageDocumentType() accepts.
    for (const auto &entry : table)
        if (entry.first == extension)
            return entry.second;
    return kFormatType;
}

QString ASDocument::docExtensionForSelectedCardType()
{
    return PagePackageFormat::PageExtension;
}

// Album and library types are not in this list, so readFromFile() refuses them.
bool ASDocument::isPageDocumentType(const QString &typeName)
{
    return typeName == kFormatType || typeName == kPageTemplateType || typeName == kSmartPageTemplateType;
}

QSizeF ASDocument::defaultPaperSize()
{
    // The paper every new page starts from; "paperSize" below names it.
    return QPageSize(QPageSize::Letter).size(QPageSize::Point);
}

// The figures fill a Letter page of 612 by 792 points: two columns of 252 with 54 on either side,
// and five rows of 144 with 36 above and below.
QVariantMap ASDocument::defaultDimensionInfo()
{
    const QSizeF paper = defaultPaperSize();
    return QVariantMap{
        {QStringLiteral("pageWidth"), paper.width()},
        {QStringLiteral("pageHeight"), paper.height()},
        {QStringLiteral("documentType"), 1},
        {QStringLiteral("labelWidth"), 252.0},
        {QStringLiteral("labelHeight"), 144.0},
        {QStringLiteral("numRows"), 5},
        {QStringLiteral("numColumns"), 2},
        {QStringLiteral("topMargin"), 36.0},
        {QStringLiteral("leftMargin"), 54.0},
        {QStringLiteral("hLabelSpace"), 0.0},
        {QStringLiteral("vLabelSpace"), 0.0},
        {QStringLiteral("labelDirection"), 1},
        {QStringLiteral("startLabel"), 1},
        {QStringLiteral("labelType"), 1},
        {QStringLiteral("paperSize"), QStringLiteral("Letter")},
        {QStringLiteral("paperCode"), QStringLiteral("0")},
        {QStringLiteral("paperManufacturer"), QStringLiteral("ZEMRA")},
        {QStringLiteral("outerDiameter"), 0.0},
        {QStringLiteral("innerDiameter"), 0.0},
        {QStringLiteral("cornerRadius"), 0.0},
    };
}

// Describes a page as one label that covers it, so documentSize() and editableDocumentSize()
// agree. The keys not replaced here, "documentType" among them, keep their default values.
QVariantMap ASDocument::blankPageDimensionInfo(const QSizeF &pageSize, bool spread)
{
    QVariantMap info = defaultDimensionInfo();
    // A spread is two pages side by side: 600 by 400 becomes 1200 by 400.
    const double width = spread ? 2.0 * pageSize.width() : pageSize.width();
    info.insert(QStringLiteral("pageWidth"), width);
    info.insert(QStringLiteral("pageHeight"), pageSize.height());
    info.insert(QStringLiteral("labelWidth"), width);
    info.insert(QStringLiteral("labelHeight"), pageSize.height());
    info.insert(QStringLiteral("numRows"), 1);
    info.insert(QStringLiteral("numColumns"), 1);
    info.insert(QStringLiteral("topMargin"), 0.0);
    info.insert(QStringLiteral("leftMargin"), 0.0);
    info.insert(QStringLiteral("isPageSpread"), spread);
    return info;
}

// A new document has one page with two empty layers. The names and visibility flags are parallel
// lists indexed like the layers, so they start with two entries as well.
ASDocument::ASDocument(QObject *parent)
    : Document(parent),
      m_dimensionInfo(defaultDimensionInfo()),
      m_parentPages{0},
      m_graphics{Layers{GraphicList(), GraphicList()}},
      m_layerNameArray{LocalizedString(QStringLiteral("Background"), QStringLiteral("Miscellaneous")),
                       LocalizedString(QStringLiteral("Foreground"), QStringLiteral("Miscellaneous"))},
      m_layerVisibilityArray{true, true}
{
    createTempFileTimer();
    // Both callbacks capture this document, so they must be removed before it goes;
    // removeRetainers() and the destructor do so.
    NotificationCenter::defaultCenter().addObserver(this, AutoRecoverIntervalChangedNotification, nullptr,
                                                    [this](const Notification &) { createTempFileTimer(); });
    NotificationCenter::defaultCenter().addObserver(this, ImageQualityChangedNotification, nullptr,
                                                    [this](const Notification &) { imageQualityChanged(true); });
}

ASDocument::~ASDocument()
{
    // Drop the undo stack while this document still exists: its closures hold graphics, and a
    // graphic must never outlive its document still pointing at it.
    undoManager()->removeAllActions();
    // close() has done some of this already through removeRetainers(); it is repeated for a
    // document destroyed without being closed.
    NotificationCenter::defaultCenter().removeObserver(this);
    killTempFileTimer();
    deleteTemporaryFile();
    detachGraphics();
}

void ASDocument::detachGraphics()
{
    for (const Layers &layers : std::as_const(m_graphics))
        for (const GraphicList &layer : layers)
            for (const GraphicPtr &graphic : layer)
                detachGraphic(graphic);
}

// ---- Lifecycle and opening

bool ASDocument::initWithContentsOfFile(const QString &path, const QString &typeName, QString *error)
{
    // Settles whether this document is to be shown at all. It is not when there is no main window
    // yet, or when the window controller answers false; readFromFile() and makeWindowControllers()
    // both go by the flag set here, so it has to be decided before the base class takes over.
    ASApplicationContext &context = ASApplicationContext::current();
    if (!context.ASSharedWindowController) {
        // Launch has not finished: the main window opens the path once its library has loaded.
        context.ASPendingOpenFilePath = path;
        m_closeThisDocument = true;
    } else if (!context.ASSharedWindowController->continueOpeningDocument(path)) {
        m_closeThisDocument = true;
    }
    const bool ok = Document::initWithContentsOfFile(path, typeName, error);
    // Success alone is not enough: readFromFile() also returns true for a document that is to be
    // closed, although nothing was read.
    if (ok && !m_closeThisDocument)
        m_openedExistingFile = true;
    return ok;
}

bool ASDocument::readFromFile(const QString &path, const QString &typeName, QString *error)
{
    if (m_closeThisDocument)
        return true;  // never shown, so nothing is read
    // error is optional, here as elsewhere in opening, so it is tested before the message is
    // written.
    if (!isPageDocumentType(typeName)) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a page.").arg(path);
        return false;
    }
    return readPackage(path, typeName, error);
}

void ASDocument::makeWindowControllers()
{
    // The end of the path begun in initWithContentsOfFile(): a document marked for closing gets no
    // windows and closes here.
    if (m_closeThisDocument) {
        close();
        return;
    }
    // The window controllers belong to the shell, which installs the maker; the document owns what
    // the maker makes for it, and a controller that attaches itself stays its own.
    if (const auto &make = ASApplicationContext::current().makeWindowControllerForDocument)
        make(this);
}

// Pairs a controller object with the ASWindowHost it acts as. The controller is held by a guarded
// pointer but the host by a plain one, so the host must stay valid for as long as the controller
// lives.
void ASDocument::addWindowHost(QObject *controller, ASWindowHost *host)
{
    if (!controller || !host)
        return;
    // Dropping an earlier entry for the same controller lets a second call replace its host;
    // entries whose controller has gone are swept out on the way.
    m_windowHosts.removeIf([controller](const QPair<QPointer<QObject>, ASWindowHost *> &entry) {
        return !entry.first || entry.first == controller;
    });
    m_windowHosts.append({controller, host});
    addWindowController(controller);
}

void ASDocument::removeWindowHost(QObject *controller)
{
    m_windowHosts.removeIf([controller](const QPair<QPointer<QObject>, ASWindowHost *> &entry) {
        return !entry.first || entry.first == controller;
    });
    removeWindowController(controller);
}

ASWindowHost *ASDocument::windowHostOf(const QObject *controller) const
{
    // A controller that went away left a null guard behind; its role is never answered.
    for (const auto &entry : m_windowHosts)
        if (entry.first && entry.first == controller)
            return entry.second;
    return nullptr;
}

// The first controller, in the order of windowControllers(), that has a host; controllers attached
// without one are passed over. The result is null when none has a host.
ASWindowHost *ASDocument::windowController() const
{
    for (QObject *object : windowControllers())
        if (ASWindowHost *controller = windowHostOf(object))
            return controller;
    return nullptr;
}

QList<ASWindowHost *> ASDocument::pageWindowControllers() const
{
    QList<ASWindowHost *> list;
    for (QObject *object : windowControllers())
        if (ASWindowHost *controller = windowHostOf(object))
            list.append(controller);
    return list;
}

// Hosts without a window are skipped, so a sheet can still find a later one; null means there is
// nowhere to attach it.
QWidget *ASDocument::appropriateWindowForDocModalOperations() const
{
    for (ASWindowHost *controller : pageWindowControllers())
        if (QWidget *window = controller->window())
            return window;
    return nullptr;
}

void ASDocument::close()
{
    // Goes before the base class closes: the timer, the observers and the undo actions could
    // otherwise call into a document that is going away.
    removeRetainers();
    Document::close();
}

void ASDocument::removeRetainers()
{
    killTempFileTimer();
    // registerUndo() records its actions with this document as target, which is what lets them be
    // found here.
    undoManager()->removeAllActionsWithTarget(this);
    NotificationCenter::defaultCenter().removeObserver(this);
    RunLoop::cancelPreviousPerformRequests(static_cast<QObject *>(this));
    // Pending requests were cancelled just above, so a flag left set would stand for a save that
    // is no longer queued.
    m_forcedSaveQueued = false;
}

// ---- Pages

ASDocument::Layers ASDocument::graphicsOnPage(int page) const
{
    // An index without a page gives an empty result. The lists are returned by value, so adding to
    // them does not change the page.
    return hasPage(page) ? m_graphics.at(page) : Layers();
}

void ASDocument::attachGraphics(const Layers &layers, int page)
{
    for (const GraphicList &layer : layers)
        for (const GraphicPtr &graphic : layer)
            if (graphic) {
                graphic->setDocument(this);
                graphic->setPageIndex(page);
            }
}

// Must run after pages have shifted, so that a graphic's page index matches its position again.
// Inserting at 1 in a document of three pages moves the old pages 1 and 2 to 2 and 3, and their
// graphics are renumbered from 2 on. A negative start counts as 0.
void ASDocument::renumberPagesFrom(int first)
{
    for (int page = std::max(first, 0); page < m_graphics.size(); ++page)
        for (const GraphicList &layer : std::as_const(m_graphics[page]))
            for (const GraphicPtr &graphic : layer)
                if (graphic)
                    graphic->setPageIndex(page);
}

void ASDocument::addPageWithGraphics(const Layers &layers)
{
    // Every graphic in the tree refers back to its document and knows its page, however it got there.
    attachGraphics(layers, int(m_graphics.size()));
    // Before this line the page count is the new page's index, and after it the index is the count
    // less one: with two pages, the graphics are attached to page 2 and page 2 is announced.
    m_graphics.append(layers);
    parentPagesInserted(int(m_graphics.size()) - 1);
    // Observers are told last, when the graphics, their indexes and the parent pages already
    // describe the new state, since an observer may read the document while it is told.
    tellPageObservers([page = int(m_graphics.size()) - 1](ASPageObserver &o) { o.pageInserted(page); });
}

void ASDocument::insertPageWithGraphics(const Layers &layers, int index)
{
    // An index equal to the page count is allowed and adds the page at the end.
    if (index < 0 || index > m_graphics.size()) {
        Beep();
        return;
    }
    m_graphics.insert(index, layers);
    attachGraphics(layers, index);
    renumberPagesFrom(index + 1);
    parentPagesInserted(index);
    tellPageObservers([index](ASPageObserver &o) { o.pageInserted(index); });
}

void ASDocument::removePageAtIndex(int index)
{
    if (!hasPage(index)) {
        Beep();
        return;
    }
    // The graphics are detached while the page still holds them; once it is removed, they can no
    // longer be reached from here.
    for (const GraphicList &layer : std::as_const(m_graphics[index]))
        for (const GraphicPtr &graphic : layer)
            detachGraphic(graphic);
    m_graphics.removeAt(index);
    renumberPagesFrom(index);
    parentPagesRemoved(index);
    tellPageObservers([index](ASPageObserver &o) { o.pageRemoved(index); });
}

// ---- Redraw

void ASDocument::invalidateGraphic(ASGraphic *graphic, ASGraphicChange change)
{
    // The graphic carries the page it stands on, so no search is needed; one taken off its page, or
    // one of another document, causes nothing.
    if (!graphic || graphic->document() != this || !hasPage(graphic->pageIndex()))
        return;
    invalidateGraphicOnPage(graphic, change, graphic->pageIndex());
}

// Takes the page from the caller and checks neither it nor the graphic's document, unlike
// invalidateGraphic(). That serves a graphic whose own page index no longer says where it stood.
void ASDocument::invalidateGraphicOnPage(ASGraphic *graphic, ASGraphicChange change, int page)
{
    if (!graphic)
        return;
    const QRectF rect = graphic->shadowDrawingBoundsWithHandles(true);
    // Capturing the rectangle by reference is sound because the observers are told before this
    // method returns.
    tellPageObservers(
        [graphic, change, &rect, page](ASPageObserver &o) { o.graphicChanged(graphic, change, rect, page); });
}

// Observers are kept as plain pointers and are not owned, so one must be removed before it is
// destroyed. Adding the same one twice has no effect.
void ASDocument::addPageObserver(ASPageObserver *observer)
{
    if (observer && !m_pageObservers.contains(observer))
        m_pageObservers.append(observer);
}

void ASDocument::removePageObserver(ASPageObserver *observer)
{
    m_pageObservers.removeAll(observer);
}

void ASDocument::tellPageObservers(const std::function<void(ASPageObserver &)> &tell)
{
    // An observer may add or remove observers while it is told (a window controller that lets go of
    // this page): each one that is still registered when its turn comes is told once.
    const QList<ASPageObserver *> observers = m_pageObservers;
    // The loop walks the copy but asks the live list, so an observer removed part way, and perhaps
    // already destroyed, is not touched. One added meanwhile waits for the next call.
    for (ASPageObserver *observer : observers)
        if (m_pageObservers.contains(observer))
            tell(*observer);
}

// ---- Layers

QString ASDocument::layerNameAtIndex(int index) const
{
    // value() answers an empty string for an index outside the list.
    return m_layerNameArray.value(index);
}

bool ASDocument::layerAtIndexIsVisible(int index)
{
    if (index < 0)
        return true;
    // So this query can change the document: with two entries, asking about index 2 adds a third
    // flag and a third name and answers true.
    if (index >= m_layerVisibilityArray.size()) {
        // A page with more layers than names: name one more, however far past the end the index is.
        m_layerVisibilityArray.append(true);
        m_layerNameArray.append(QStringLiteral("New Layer"));
        return true;
    }
    return m_layerVisibilityArray.at(index);
}

void ASDocument::setSelectedLayerIndex(int index)
{
    const qint64 old = m_selectedLayerIndex;
    // Undoing goes through the same setter, which registers the value it replaces; this is how the
    // opposite step gets recorded. The other undoable setters work the same way.
    registerUndo([this, old] { setSelectedLayerIndex(int(old)); });
    m_selectedLayerIndex = index;
}

void ASDocument::showLayerAtIndex(int index, bool show)
{
    if (index < 0 || index >= m_layerVisibilityArray.size()) {
        Beep();
        return;
    }
    // Read before the change, because the undo closure needs the earlier state and not the
    // opposite of show: showing a layer that is already visible undoes to visible.
    const bool old = m_layerVisibilityArray.at(index);
    registerUndo([this, index, old] { showLayerAtIndex(index, old); });
    m_layerVisibilityArray[index] = show;
    NotificationCenter::defaultCenter().postNotification(RedrawGraphicViewsNotification, this);
}

void ASDocument::replaceLayerNameAtIndex(int index, const QString &name)
{
    if (index < 0 || index >= m_layerNameArray.size()) {
        Beep();
        return;
    }
    const QString old = m_layerNameArray.at(index);
    registerUndo([this, index, old] { replaceLayerNameAtIndex(index, old); });
    m_layerNameArray[index] = name;
}

void ASDocument::insertLayerWithName(const QString &name, int index)
{
    // An index equal to the layer count is allowed and puts the new layer last.
    if (index < 0 || index > layerCount()) {
        Beep();
        return;
    }
    m_layerNameArray.insert(index, name);
    // The flags can be fewer than the names, and inserting past the end of a list is not allowed.
    // With two flags and index 3, the new flag goes in at 2.
    m_layerVisibilityArray.insert(qMin<qsizetype>(index, m_layerVisibilityArray.size()), true);
    for (Layers &layers : m_graphics) {
        // A page short of layers gets the missing ones first, so the new layer lands at its index.
        while (layers.size() < index)
            layers.append(GraphicList());
        // A page with one layer and a new layer at index 3 first gets two empty layers, at 1 and
        // 2, and then the new one at 3.
        layers.insert(index, GraphicList());
    }
}

void ASDocument::deleteLayerAtIndex(int index)
{
    if (!validLayer(index)) {
        Beep();
        return;
    }
    // Pages may have fewer layers than there are names, so one that does not reach this index is
    // left as it is.
    for (Layers &layers : m_graphics)
        if (index < layers.size()) {
            // Detached first, since removing the layer drops the page's hold on its graphics.
            for (const GraphicPtr &graphic : std::as_const(layers[index]))
                detachGraphic(graphic);
            layers.removeAt(index);
        }
    m_layerNameArray.removeAt(index);
    if (index < m_layerVisibilityArray.size())
        m_layerVisibilityArray.removeAt(index);
}

void ASDocument::moveLayerAtIndex(int from, int to)
{
    if (!validLayer(from) || !validLayer(to)) {
        Beep();
        return;
    }
    if (from == to)
        return;
    // Taking the layer out and putting it back so it ends at index `to`.
    for (Layers &layers : m_graphics)
        if (from < layers.size() && to < layers.size())
            layers.move(from, to);
    // move(0, 2) turns A, B, C into B, C, A. Names, flags and page layers take the same move,
    // because an index has to mean the same layer in all of them.
    m_layerNameArray.move(from, to);
    if (from < m_layerVisibilityArray.size() && to < m_layerVisibilityArray.size())
        m_layerVisibilityArray.move(from, to);
}

// ---- Sizes

int ASDocument::dimensionType() const
{
    return intValue(m_dimensionInfo.value(QStringLiteral("documentType")));
}

void ASDocument::setDimensionInfo(const QVariantMap &info)
{
    // The map is replaced whole and not merged, so info must carry the keys that are to be kept,
    // and the undo step holds a complete copy of the old one.
    const QVariantMap old = m_dimensionInfo;
    registerUndo([this, old] { setDimensionInfo(old); });
    m_dimensionInfo = info;
    undoManager()->setActionName(LocalizedString(QStringLiteral("Change Dimensions"), QStringLiteral("UndoStrings")));
    // The windows are set up after the map is stored, so that they find the new sizes.
    for (ASWindowHost *controller : pageWindowControllers())
        controller->setupForDocument();
}

QSizeF ASDocument::documentSize() const
{
    return QSizeF(floatValue(m_dimensionInfo.value(QStringLiteral("pageWidth"))),
                  floatValue(m_dimensionInfo.value(QStringLiteral("pageHeight"))));
}

QSizeF ASDocument::editableDocumentSize() const
{
    // Type 1 edits a single label and other types the whole page. With the default dimensions that
    // means 252 by 144 points instead of 612 by 792.
    if (dimensionType() == 1)
        return QSizeF(floatValue(m_dimensionInfo.value(QStringLiteral("labelWidth"))),
                      floatValue(m_dimensionInfo.value(QStringLiteral("labelHeight"))));
    return documentSize();
}

// ---- Change tracking

void ASDocument::updateChangeCount(int kind)
{
    if (kind == ChangeDone && !m_documentWasReallyChanged) {
        // A change of selection alone is recorded for undo but does not make the page edited.
        const QString selectionChange = LocalizedString(QStringLiteral("Selection Change"), QStringLiteral("UndoStrings"));
        // The comparison is between localized titles, so an action that only changes the selection
        // must be named with this same string, and named before the change is counted.
        if (undoManager()->undoActionName() != selectionChange) {
            m_documentWasReallyChanged = true;
            // Reached once for a run of edits: the flag set above keeps later changes out of this
            // branch until the count is cleared.
            if (ASWindowHost *controller = windowController())
                controller->clearSlideshow();
        }
    } else if (kind == ChangeCleared) {
        // Clearing the count also empties the undo history, so callers give up the chance to step
        // back past this point.
        undoManager()->removeAllActions();
        m_documentWasReallyChanged = false;
    }
    // Undo and redo alter the page too, so they count for the temporary file like a new change;
    // clearing leaves its mark as it was.
    if (kind != ChangeCleared)
        m_temporaryFileIsDirty = true;
    Document::updateChangeCount(kind);
}

bool ASDocument::isDocumentEdited() const
{
    // Both conditions are needed: the base class counts selection changes as well, and the flag
    // filters those out.
    return Document::isDocumentEdited() && m_documentWasReallyChanged;
}

void ASDocument::resetChangeCount()
{
    updateChangeCount(ChangeCleared);
}

// Leaves the page edited but with an empty undo history. Order matters: clearing second would wipe
// out the change just counted, and clearing first leaves no selection change on the stack to be
// mistaken for the latest action.
void ASDocument::resetThenSetChangeCount()
{
    updateChangeCount(ChangeCleared);
    updateChangeCount(ChangeDone);
}

void ASDocument::setLabelRepeatCount(qint64 count)
{
    m_labelRepeatCount = count;
    updateChangeCount(ChangeDone);
}

// ---- Menu and document-base overrides

bool ASDocument::validateMenuItem(const MenuItem &item) const
{
    // A page without a file can be saved even when untouched, whereas reverting needs both a file
    // to go back to and an edit to discard.
    if (item.action == QLatin1String("saveDocument:"))
        return fileName().isEmpty() || isDocumentEdited();
    if (item.action == QLatin1String("revertDocumentToSaved:"))
        return !fileName().isEmpty() && isDocumentEdited();
    return Document::validateMenuItem(item);
}

void ASDocument::saveDocument(QObject *sender)
{
    if (m_printing)
        return;
    // Taken before the save, which may give a new page its file. A page that had none returns
    // below without looking at lastError().
    const QString path = fileName();
    Document::saveDocument(sender);
    // A save of a page with a file either clears the last error or sets it.
    if (path.isEmpty() || lastError().isEmpty())
        return;
    qWarning().noquote() << "The page could not be saved at" << path << ":" << lastError();
    // Told on the page's window; a page without one (being written off screen by a test) only logs it.
    ASWindowHost *host = windowController();
    if (QWidget *window = host ? host->window() : nullptr)
        saveFailureAlert(path, lastError()).beginSheet(window, [](Alert::Answer) {});
}

// Only builds the alert; the caller shows it. The reason passed in is kept in the text even when
// the state of the folder is put in front of it.
Alert ASDocument::saveFailureAlert(const QString &path, const QString &reason)
{
    const QFileInfo page(path);
    const QFileInfo folder(page.absolutePath());
    QString why = reason;
    // What the writer saw is often one step of the save; the folder's own state says more to a user.
    if (!folder.exists())
        why = QStringLiteral("The folder is no longer there. %1").arg(reason);
    else if (!folder.isWritable())
        why = QStringLiteral("The folder is read-only. %1").arg(reason);
    Alert alert;
    alert.style = Alert::Critical;
    // completeBaseName() drops just the last extension, so a page saved as "Summer.v2" with its
    // extension still reads "Summer.v2".
    alert.messageText = QStringLiteral("The page “%1” could not be saved.").arg(page.completeBaseName());
    // The three values go in with one arg() call, which fills them in a single pass; with chained
    // calls, a "%2" inside a folder name would be taken for a placeholder.
    alert.informativeText = QStringLiteral("It could not be written in the album folder “%1” (%2).\n\n%3\n\n"
                                           "Your changes are still on the page and have not been saved. Save again "
                                           "once the folder can be written to.")
                                .arg(folder.fileName(), folder.absoluteFilePath(), why);
    // Paths and the system's reasons are shown as they stand.
    alert.plainText = true;
    return alert;
}

void ASDocument::saveDocumentAs(QObject *)
{
    Document::saveDocumentAs(nullptr);
}

// ---- Undo

void ASDocument::registerUndo(std::function<void()> action)
{
    // The target is this document, so that removeRetainers() can withdraw these actions; the
    // closures capture a plain pointer to it and must not run after it is gone.
    undoManager()->registerUndo(this, std::move(action));
}
