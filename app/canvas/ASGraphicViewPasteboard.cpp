// Copy, cut, paste and duplicate on the canvas.
//
// The pasteboard keeps graphics with their bounds relative to the page, so a paste lands at the same
// place on any page. Repeated pastes of the same contents cascade: each lands one step further on, and
// the step is what the user's own drag of the last pasted copy made it (the move loop adds every drag
// of the selection to it; any selection change sets it back to 10, 10). The pasteboard's change count
// tells a paste whether the contents are still those this canvas last wrote or saw.
//
// Every command is one undo step of its own, named after it; a command that changes nothing names no
// step.
#include "ASGraphicView.h"

#include "ASApplicationContext.h"
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASImage.h"
#include "Beep.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"


namespace {

const QPointF DefaultCascadeDelta(10.0, 10.0);
const QPointF DuplicateOffset(5.0, 5.0);

} // namespace

void ASGraphicView::copy(QObject *)
{
    const GraphicList graphics = orderedSelectedGraphics();
    ASDocument *doc = document();
    if (graphics.isEmpty() || !doc)
        return;
    // Only what is supplied is announced: the graphics, and a picture of them for other programs.
    m_pasteboardChangeCount = Pasteboard::generalPasteboard().setItems(
        {{Pasteboard::GraphicsType, ASDocument::dataForGraphics(graphics)},
         {Pasteboard::TIFFType, doc->TIFFRepresentationForGraphics(graphics)}});
    m_pasteCascadeNumber = 1;
    m_pasteCascadeDelta = DefaultCascadeDelta;
}

void ASGraphicView::cut(QObject *sender)
{
    if (orderedSelectedGraphics().isEmpty())
        return;
    UndoGroupGuard step(undoManager());
    copy(sender);
    deleteSelection(sender);
    // The first paste after a cut puts the graphics back where they were.
    m_pasteCascadeNumber = 0;
    setUndoActionName("Cut");
}

void ASGraphicView::paste(QObject *)
{
    ASDocument *doc = document();
    if (!doc)
        return;
    Pasteboard &pasteboard = Pasteboard::generalPasteboard();
    const QString type = pasteboard.availableTypeFromArray(
        {Pasteboard::GraphicsType, Pasteboard::LibraryGraphicsType, Pasteboard::FilenamesType});

    if (type == Pasteboard::FilenamesType) {
        const QStringList paths = pasteboard.fileNames();
        if (paths.isEmpty()) {
            Beep();
            return;
        }
        UndoGroupGuard step(undoManager());
        bool last = false;
        makeNewImagesFromFiles(paths, CentreRequest, 0.0, &last);
        setFocus();
        if (last)
            setUndoActionName("Paste");
        return;
    }
    if (type.isEmpty()) {
        UndoGroupGuard step(undoManager());
        // Names the step itself when a picture was placed.
        if (!makeNewImageFromPasteboard(pasteboard.contents(), CentreRequest))
            Beep();
        return;
    }

    const GraphicList graphics =
        ASDocument::graphicsForData(pasteboard.dataForType(type, ASDocument::MaxPasteboardDataBytes), pastedImageFolders());

    const qint64 count = pasteboard.changeCount();
    if (count != m_pasteboardChangeCount) {
        m_pasteboardChangeCount = count;
        m_pasteCascadeNumber = 0;
        m_pasteCascadeDelta = DefaultCascadeDelta;
    }
    if (graphics.isEmpty()) {
        // Damaged, over-size or empty contents: nothing to paste.
        Beep();
        return;
    }

    UndoGroupGuard step(undoManager());
    const QPointF delta = m_pasteCascadeDelta;
    clearSelection();
    const int layer = doc->selectedLayerIndex();
    const int page = int(m_multitextPageNum);
    const QPointF pageOrigin = m_visiblePageRect.topLeft();
    for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
        const GraphicPtr &g = graphics.at(i);
        g->moveBy(pageOrigin);
        if (m_pasteCascadeNumber > 0)
            g->moveBy(double(m_pasteCascadeNumber) * delta);
        const auto *image = dynamic_cast<const ASImage *>(g.get());
        if (image && !image->lazyImagePath().isEmpty()) {
            // A kit picture copied in the kit browser: placed as the drawer places it.
            insertGraphic(g, CenterRequest, false, 1);
            continue;
        }
        g->setDocument(doc);
        g->copyImageFilePathsFromGraphic(*g);
        g->setVisiblePageOrigin(pageOrigin);
        doc->insertGraphic(g, 0, layer, page);
        NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, g.get());
        // A group is selected through its parent; its other members follow.
        if (!g->isGrouped() || g->groupedChildrenCount() != 0)
            selectGraphic(g);
    }
    ++m_pasteCascadeNumber;
    m_pasteCascadeDelta = delta;
    setUndoActionName("Paste");
}

void ASGraphicView::duplicate(QObject *)
{
    ASDocument *doc = document();
    if (!doc)
        return;
    const int layer = doc->selectedLayerIndex();
    const int page = int(m_multitextPageNum);
    const GraphicList layerList = doc->graphicsOnPage(page).value(layer);
    const GraphicList selection = orderedSelectedGraphics();
    qsizetype first = -1;
    for (const GraphicPtr &g : selection)
        if ((first = layerList.indexOf(g)) >= 0)
            break;
    if (first < 0)
        return;

    UndoGroupGuard step(undoManager());
    GraphicList copies;
    for (const GraphicPtr &source : selection) {
        if (!layerList.contains(source))
            continue;
        GraphicPtr copy = source->copy();
        copy->setDocument(doc);
        copy->copyImageFilePathsFromGraphic(*source);
        copy->setVisiblePageOrigin(m_visiblePageRect.topLeft());
        copy->setBoundsNoOtherChanges(source->bounds().translated(DuplicateOffset));
        // A group's copy keeps its frame around its own members.
        if (copy->isGrouped())
            copy->setGroupBounds(source->groupBounds().translated(DuplicateOffset));
        doc->insertGraphic(copy, int(first + copies.size()), layer, page);
        copies.append(copy);
    }
    clearSelection();
    for (qsizetype i = copies.size() - 1; i >= 0; --i)
        selectGraphic(copies.at(i));
    setUndoActionName("Duplicate");
}

QStringList ASGraphicView::pastedImageFolders() const
{
    // Image paths in graphics data come from outside: only those inside the folders the program keeps
    // its pages and temporary copies in are followed; any other is cut down to its name in this page.
    QStringList folders{ASApplicationContext::current().ASTemporaryFilesPath};
    if (ASDocument *doc = document(); doc && !doc->fileName().isEmpty())
        folders.append(doc->fileName());
    if (m_windowController)
        folders += m_windowController->pastedImageFolders();
    folders.removeAll(QString());
    return folders;
}
