// The edit area's side of linked text flow and of page documents with several pages: the queries the
// menus are titled and enabled from, the pages of a group kept in step, text boxes put into the flow
// and taken out, pages added, removed, disconnected and reconnected, and an editor over every linked
// box while the flow is edited. The document keeps the shared text, its containers and the parent
// page of every page (ASDocumentMultitext.cpp); the canvases are stacked by the layout.
//
// A graphic stands on one page of the document (it knows its page), so the pages of a group hold
// copies of one another's graphics at the same places rather than one object on several pages; the
// group handlers below keep those copies in step.
#include "ASEditController.h"

#include "ASDocument.h"
#include "ASEditAreaHost.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASPageView.h"
#include "ASTextArea.h"
#include "Beep.h"
#include "HUDWindowController.h"
#include "LayoutManager.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <algorithm>
#include <optional>

namespace {

ASTextArea *linkedBox(const GraphicPtr &graphic)
{
    auto *box = dynamic_cast<ASTextArea *>(graphic.get());
    return box && box->isLinked() ? box : nullptr;
}

QString undoName(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings"));
}

// The graphic's index in one layer of one page, -1 when it is not there.
int indexOnLayer(const ASDocument &doc, const ASGraphic *graphic, int layer, int page)
{
    const ASDocument::Layers layers = doc.graphicsOnPage(page);
    if (layer < 0 || layer >= layers.size())
        return -1;
    const GraphicList &list = layers.at(layer);
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).get() == graphic)
            return i;
    return -1;
}

GraphicPtr graphicAt(const ASDocument &doc, int index, int layer, int page)
{
    const ASDocument::Layers layers = doc.graphicsOnPage(page);
    if (layer < 0 || layer >= layers.size() || index < 0 || index >= layers.at(layer).size())
        return nullptr;
    return layers.at(layer).at(index);
}

// A copy of the graphic for the document, with its image files: what a page of a group holds in
// place of another page's graphic.
GraphicPtr copyForDocument(const GraphicPtr &graphic)
{
    GraphicPtr copy = graphic->copy();
    copy->copyImageFilePathsFromGraphic(*graphic);
    copy->setVisiblePageOrigin(graphic->visiblePageOrigin());
    return copy;
}

// Replaces one graphic of the document by another at the same place, unrecorded: the flow commands
// register their own inverse instead of the document's removal and insertion.
void replaceGraphic(ASDocument &doc, const GraphicPtr &with, int index, int layer, int page)
{
    UndoManager *undo = doc.undoManager();
    undo->disableUndoRegistration();
    doc.removeGraphicAtIndex(index, layer, page);
    doc.insertGraphic(with, index, layer, page);
    undo->enableUndoRegistration();
}

// Puts `with` in the canvas's selection in place of `replaced`, when that was selected: the box the
// user had selected stays selected in its new form.
void reselect(ASGraphicView *canvas, const GraphicPtr &replaced, const GraphicPtr &with)
{
    if (!canvas || !replaced || !with || !canvas->selectedGraphics().contains(replaced))
        return;
    canvas->deselectGraphic(replaced.get());
    canvas->selectGraphic(with);
}

// The parent page of every page, in page order.
QList<int> parentPages(const ASDocument &doc)
{
    QList<int> parents;
    for (int page = 0; page < doc.numPages(); ++page)
        parents.append(doc.parentPageNumForPage(page));
    return parents;
}

// Gives the pages these parents, registering the parents they had as the undo (and so the redo).
void restoreParentPages(ASDocument *doc, const QList<int> &parents, const void *target)
{
    const QList<int> before = parentPages(*doc);
    for (int page = 0; page < parents.size() && page < doc->numPages(); ++page)
        doc->setParentPageNum(parents.at(page), page);
    doc->undoManager()->registerUndo(target, [doc, before, target] { restoreParentPages(doc, before, target); });
}

// The linked boxes among the layers, in container order.
QList<ASTextArea *> linkedBoxesIn(const ASDocument::Layers &layers)
{
    QList<ASTextArea *> boxes;
    for (const GraphicList &layer : layers)
        for (const GraphicPtr &graphic : layer)
            if (ASTextArea *box = linkedBox(graphic))
                boxes.append(box);
    std::sort(boxes.begin(), boxes.end(), [](const ASTextArea *a, const ASTextArea *b) {
        return a->multitextContainerIndex() < b->multitextContainerIndex();
    });
    return boxes;
}

// A canvas for the page about to be inserted at index, set up as the model's (the page before it), and
// the later pages' canvases and linked boxes moved on: their page numbers by one, their container
// numbers by shift, to make room for the new page's own boxes.
ASGraphicView *makeCanvasForInsertedPage(ASPageView *pageView, ASCanvasHost *host, const QList<ASGraphicView *> &canvases,
                                         ASGraphicView *model, ASDocument *doc, int index, qint64 shift)
{
    auto *canvas = new ASGraphicView(pageView);
    canvas->initCommon();
    if (model) {
        canvas->setShowsGrid(model->showsGrid());
        canvas->setSnapsToGrid(model->snapsToGrid());
        canvas->setGridColor(model->gridColor());
    }
    canvas->setWindowController(host);
    canvas->setMultitextPageNum(index);
    for (int page = doc->numPages() - 1; page >= index; --page) {
        if (page < canvases.size())
            canvases[page]->setMultitextPageNum(page + 1);
        if (shift > 0)
            for (const GraphicList &layer : doc->graphicsOnPage(page))
                for (const GraphicPtr &graphic : layer)
                    if (ASTextArea *box = linkedBox(graphic))
                        box->setMultitextContainerIndex(box->multitextContainerIndex() + shift, false);
    }
    return canvas;
}

}  // namespace

// A page as it was before it was removed: the same graphics (its linked boxes still carry their
// container numbers), the parents of all pages, and the shared text when the removal dropped it.
struct ASEditController::RemovedPage {
    int index = 0;
    ASDocument::Layers layers;
    QList<int> parents;
    std::optional<AttributedString> flowText;
    bool wasSelected = false;
};

// ---- Queries

int ASEditController::multitextTypeOfSelectedObject() const
{
    const GraphicList selected = selectedGraphics(true);
    if (selected.size() != 1)
        return -1;
    const auto *box = dynamic_cast<const ASTextArea *>(selected.first().get());
    if (!box)
        return -1;
    return box->isLinked() ? 1 : 0;
}

int ASEditController::numMultitextObjectsOnPage(int page) const
{
    const ASDocument *doc = document();
    if (!doc)
        return 0;
    int count = 0;
    for (const GraphicList &layer : doc->graphicsOnPage(page))
        for (const GraphicPtr &graphic : layer)
            if (linkedBox(graphic))
                ++count;
    return count;
}

int ASEditController::selectedPageNum() const
{
    const ASGraphicView *canvas = selectedGraphicView();
    return canvas ? int(canvas->multitextPageNum()) : -1;
}

ASEditController::PageRange ASEditController::pageRangeForDisconnectIsValid(bool *valid) const
{
    bool ok = false;
    PageRange range;
    const ASDocument *doc = document();
    const int p = selectedPageNum();
    if (doc && p >= 0 && p < doc->numPages()) {
        const int parent = doc->parentPageNumForPage(p);
        int end = p;
        while (end + 1 < doc->numPages() && doc->parentPageNumForPage(end + 1) == parent)
            ++end;
        range = {p, end - p + 1};
        ok = p > 0 && doc->parentPageNumForPage(p - 1) == parent;
    }
    if (valid)
        *valid = ok;
    return range;
}

ASEditController::PageRange ASEditController::pageRangeForReconnectIsValid(bool *valid) const
{
    bool ok = false;
    PageRange range;
    const ASDocument *doc = document();
    const int p = selectedPageNum();
    if (doc && p >= 0 && p < doc->numPages()) {
        const int parent = doc->parentPageNumForPage(p);
        int first = p;
        while (first > 0 && doc->parentPageNumForPage(first - 1) == parent)
            --first;
        int end = p;
        while (end + 1 < doc->numPages() && doc->parentPageNumForPage(end + 1) == parent)
            ++end;
        range = {first, end - first + 1};
        ok = p > 0 && doc->parentPageNumForPage(p - 1) != parent;
    }
    if (valid)
        *valid = ok;
    return range;
}

// ---- Putting boxes into the flow and taking them out

void ASEditController::toggleTextFlow()
{
    const GraphicList selected = selectedGraphics(true);
    if (selected.isEmpty() || !dynamic_cast<ASTextArea *>(selected.first().get())) {
        Beep();
        return;
    }
    if (linkedBox(selected.first()))
        removeFromTextFlow(selected.first());
    else
        insertInTextFlow(selected.first());
}

void ASEditController::insertInTextFlow(const GraphicPtr &graphic)
{
    ASDocument *doc = document();
    auto *box = dynamic_cast<ASTextArea *>(graphic.get());
    const int p = selectedPageNum();
    const int layer = doc ? doc->selectedLayerIndex() : -1;
    const int index = doc ? indexOnLayer(*doc, box, layer, p) : -1;
    if (!box || box->isLinked() || index < 0) {
        Beep();
        return;
    }
    setTextMode(false);
    // One step, whatever else (the selection) registers on the way.
    UndoGroupGuard step(doc->undoManager());
    const bool creating = doc->multitextStorage() == nullptr;
    const AttributedString text = box->attributedContents();
    if (creating) {
        doc->createMultitextStorage();
        doc->multitextStorage()->appendAttributedString(text);
    }

    const int parent = doc->parentPageNumForPage(p);
    qint64 count = 0;
    GraphicPtr last;
    GraphicPtr here;  // the copy on the selected page
    bool textPlaced = creating;
    TextRange inserted{0, text.length()};
    for (int page = 0; page < doc->numPages(); ++page) {
        count += numMultitextObjectsOnPage(page);
        if (doc->parentPageNumForPage(page) != parent)
            continue;
        const GraphicPtr source = graphicAt(*doc, index, layer, page);
        if (!dynamic_cast<ASTextArea *>(source.get()) || linkedBox(source))
            continue;
        if (!textPlaced) {
            // The box's own text joins the flow where the box does: before the text of the box that
            // now has its number, or at the end when it comes last or that box shows nothing yet.
            TextStorage *shared = doc->multitextStorage();
            LayoutManager *flow = doc->multitextLayoutManager();
            const QList<TextContainer *> containers = flow->textContainers();
            qint64 at = shared->length();
            if (count < containers.size()) {
                const TextRange glyphs = flow->glyphRangeForTextContainer(containers.at(int(count)));
                if (glyphs.length > 0)
                    at = flow->characterRangeForGlyphRange(glyphs).location;
            }
            shared->insertAttributedString(text, at);
            inserted = TextRange{at, text.length()};
            textPlaced = true;
        }
        GraphicPtr copy = copyForDocument(source);
        replaceGraphic(*doc, copy, index, layer, page);
        adjustMultitextIndexesGreaterThan(count - 1, 1);
        static_cast<ASTextArea *>(copy.get())->setMultitextContainerIndex(count, true);
        ++count;
        last = copy;
        if (page == p)
            here = copy;
    }
    if (!last)
        return;
    UndoManager *undo = doc->undoManager();
    QPointer<ASEditController> self(this);
    undo->registerUndo(this, [self, last, inserted] {
        if (self)
            self->removeFromTextFlow(last, inserted);
    });
    undo->setActionName(undoName(creating ? "Create Text Flow" : "Insert In Text Flow"));
    reselect(selectedGraphicView(), graphic, here);
    redrawMultitextObjectsGreaterThanIndex(-1);
}

GraphicPtr ASEditController::removeFromTextFlow(const GraphicPtr &graphic)
{
    return removeFromTextFlow(graphic, std::nullopt);
}

GraphicPtr ASEditController::removeFromTextFlow(const GraphicPtr &graphic, std::optional<TextRange> text)
{
    ASDocument *doc = document();
    ASTextArea *box = linkedBox(graphic);
    if (!doc || !box) {
        Beep();
        return nullptr;
    }
    setTextMode(false);
    const int layer = doc->selectedLayerIndex();
    int page = selectedPageNum();
    int index = indexOnLayer(*doc, box, layer, page);
    if (index < 0) {
        // The box may stand on another page: the first that holds it stands for its group.
        for (page = 0; page < doc->numPages() && index < 0; ++page)
            index = indexOnLayer(*doc, box, layer, page);
        --page;
    }
    if (index < 0) {
        Beep();
        return nullptr;
    }
    UndoGroupGuard step(doc->undoManager());
    const int parent = doc->parentPageNumForPage(page);
    // One standalone copy, with the box's share of the text as its own. The share leaves the flow
    // with it, so that the text is neither lost nor doubled, and putting the box back restores it.
    const GraphicPtr copy = copyForDocument(graphic);
    TextRange share{0, 0};
    TextStorage *shared = doc->multitextStorage();
    if (text && shared && text->location >= 0 && text->location + text->length <= shared->length()) {
        // Undoing an insertion: the very text the box brought goes back with it, wherever the layout
        // has put it since.
        share = *text;
        static_cast<ASTextArea *>(copy.get())->setContents(shared->attributedSubstringFromRange(share));
    } else if (TextContainer *container = box->multitextContainer()) {
        LayoutManager *flow = container->layoutManager();
        share = flow->characterRangeForGlyphRange(flow->glyphRangeForTextContainer(container));
        if (flow->textContainers().constLast() == container)
            share.length = std::max<qint64>(0, doc->multitextStorage()->length() - share.location);
    }
    bool first = true;
    for (int q = doc->numPages() - 1; q >= 0; --q) {
        if (doc->parentPageNumForPage(q) != parent)
            continue;
        const GraphicPtr there = graphicAt(*doc, index, layer, q);
        const ASTextArea *linked = linkedBox(there);
        if (!linked)
            continue;
        const qint64 k = linked->multitextContainerIndex();
        // Each further page of the group gets a copy of its own: a graphic stands on one page.
        replaceGraphic(*doc, first ? copy : copyForDocument(copy), index, layer, q);
        first = false;
        adjustMultitextIndexesGreaterThan(k, -1);
        if (LayoutManager *flow = doc->multitextLayoutManager(); flow && k < flow->textContainers().size())
            flow->removeTextContainerAtIndex(int(k));
    }
    LayoutManager *flow = doc->multitextLayoutManager();
    if (!flow || flow->textContainers().isEmpty())
        doc->deleteMultitextStorage();
    else if (share.length > 0)
        doc->multitextStorage()->replaceCharactersInRange(share, QString());
    UndoManager *undo = doc->undoManager();
    QPointer<ASEditController> self(this);
    undo->registerUndo(this, [self, copy] {
        if (self)
            self->insertInTextFlow(copy);
    });
    undo->setActionName(undoName("Remove From Text Flow"));
    reselect(selectedGraphicView(), graphic, copy);
    redrawMultitextObjectsGreaterThanIndex(-1);
    return copy;
}

void ASEditController::adjustMultitextIndexesGreaterThan(qint64 index, qint64 amount)
{
    const ASDocument *doc = document();
    if (!doc)
        return;
    for (int page = 0; page < doc->numPages(); ++page)
        for (const GraphicList &layer : doc->graphicsOnPage(page))
            for (const GraphicPtr &graphic : layer)
                if (ASTextArea *box = linkedBox(graphic); box && box->multitextContainerIndex() > index)
                    box->setMultitextContainerIndex(box->multitextContainerIndex() + amount, false);
}

void ASEditController::redrawMultitextObjectsGreaterThanIndex(qint64 index)
{
    const ASDocument *doc = document();
    if (!doc)
        return;
    const QList<ASGraphicView *> canvases = graphicViews();
    for (int page = 0; page < doc->numPages() && page < canvases.size(); ++page)
        for (const GraphicList &layer : doc->graphicsOnPage(page))
            for (const GraphicPtr &graphic : layer)
                if (ASTextArea *box = linkedBox(graphic); box && box->multitextContainerIndex() > index)
                    canvases[page]->invalidateGraphic(box);
}

// ---- Pages

void ASEditController::addPage()
{
    ASDocument *doc = document();
    if (!doc)
        return;
    UndoGroupGuard step(doc->undoManager());
    const int page = doc->numPages();
    multitextInsertPageAtIndex(page, false);
    if (doc->numPages() > page)
        doDisconnectPageRange({page, 1});
    doc->undoManager()->setActionName(undoName("Add Page"));
}

void ASEditController::removePage()
{
    ASDocument *doc = document();
    const int page = selectedPageNum();
    if (!doc || page <= 0) {
        Beep();
        return;
    }
    UndoGroupGuard step(doc->undoManager());
    multitextRemovePageAtIndex(page);
    doc->undoManager()->setActionName(undoName("Remove Page"));
}

void ASEditController::disconnectOnePage()
{
    if (ASDocument *doc = document()) {
        UndoGroupGuard step(doc->undoManager());
        doDisconnectPageRange({selectedPageNum(), 1});
        doc->undoManager()->setActionName(undoName("Disconnect Page"));
    }
}

void ASEditController::reconnectOnePage()
{
    if (ASDocument *doc = document()) {
        UndoGroupGuard step(doc->undoManager());
        doReconnectPageRange({selectedPageNum(), 1});
        doc->undoManager()->setActionName(undoName("Reconnect Page"));
    }
}

void ASEditController::disconnectPageRange()
{
    if (ASDocument *doc = document()) {
        UndoGroupGuard step(doc->undoManager());
        doDisconnectPageRange(pageRangeForDisconnectIsValid(nullptr));
        doc->undoManager()->setActionName(undoName("Disconnect Pages"));
    }
}

void ASEditController::reconnectPageRange()
{
    if (ASDocument *doc = document()) {
        UndoGroupGuard step(doc->undoManager());
        doReconnectPageRange(pageRangeForReconnectIsValid(nullptr));
        doc->undoManager()->setActionName(undoName("Reconnect Pages"));
    }
}

void ASEditController::doDisconnectPageRange(PageRange range)
{
    ASDocument *doc = document();
    const int a = range.location;
    if (!doc || range.length <= 0 || a < 0 || a + range.length > doc->numPages()) {
        Beep();
        return;
    }
    setTextMode(false);
    // Every page of the range already holds graphics of its own (a graphic stands on one page), so
    // leaving the group is a matter of the parent: the first page leads, the others follow it. The
    // undo gives back the parents as they were rather than reconnecting, which would replace the
    // page by a copy of the one before it.
    QList<int> parents = parentPages(*doc);
    for (int page = a; page < a + range.length; ++page)
        parents[page] = a;
    restoreParentPages(doc, parents, this);
    redrawGraphicViews();
}

void ASEditController::doReconnectPageRange(PageRange range)
{
    ASDocument *doc = document();
    const int a = range.location;
    if (!doc || range.length <= 0 || a <= 0 || a + range.length > doc->numPages()) {
        Beep();
        return;
    }
    setTextMode(false);
    // The removals and insertions register their own inverses: undone, the very pages come back.
    for (int page = a; page < a + range.length; ++page) {
        multitextRemovePageAtIndex(page);
        multitextInsertPageAtIndex(page, false);
    }
}

void ASEditController::multitextInsertPageAtIndex(int index, bool search)
{
    ASDocument *doc = document();
    if (!doc || m_graphicViews.isEmpty())
        return;
    const int n = doc->numPages();
    if (index == 0) {
        Beep();
        index = n;
    }
    if (index < 0 || index > n)
        index = n;

    int source = index - 1;
    if (search) {
        source = 0;
        for (int page = index - 1; page >= 1; --page)
            if (numMultitextObjectsOnPage(page) > 0) {
                source = page;
                break;
            }
    }

    // The new page's layers: a copy of every graphic of the source page. Linked copies keep their
    // numbers for now and get their containers once the later pages have made room.
    ASDocument::Layers layers;
    QList<ASTextArea *> linkedCopies;
    bool withEditors = false;
    for (const GraphicList &layer : doc->graphicsOnPage(source)) {
        GraphicList copies;
        for (const GraphicPtr &graphic : layer) {
            GraphicPtr copy = copyForDocument(graphic);
            if (const ASTextArea *box = linkedBox(graphic)) {
                auto *linked = static_cast<ASTextArea *>(copy.get());
                linked->setMultitextContainerIndex(box->multitextContainerIndex(), false);
                if (linkedCopies.isEmpty())
                    if (TextContainer *container = box->multitextContainer())
                        withEditors = container->textView() != nullptr;
                linkedCopies.append(linked);
            }
            copies.append(copy);
        }
        layers.append(copies);
    }
    const qint64 m = linkedCopies.size();

    // The later pages move down one, and their boxes come after the new page's.
    const QList<ASGraphicView *> canvases = graphicViews();
    ASGraphicView *canvas = makeCanvasForInsertedPage(m_pageView, windowController(), canvases,
                                                      canvases.value(std::max(0, index - 1)), doc, index, m);

    const int parent = index > 0 ? doc->parentPageNumForPage(index - 1) : 0;
    doc->insertPageWithGraphics(layers, index);
    doc->setParentPageNum(parent, index);
    m_graphicViews.insert(std::min<qsizetype>(index, m_graphicViews.size()), canvas);
    canvas->show();

    // The copies take numbers after the page copied, each with a container of its own.
    std::sort(linkedCopies.begin(), linkedCopies.end(), [](const ASTextArea *a, const ASTextArea *b) {
        return a->multitextContainerIndex() < b->multitextContainerIndex();
    });
    for (ASTextArea *box : std::as_const(linkedCopies))
        box->setMultitextContainerIndex(box->multitextContainerIndex() + m, true, withEditors, canvas);

    setZoomFactor(zoomFactor());
    updateView();
    QPointer<ASEditController> self(this);
    doc->undoManager()->registerUndo(this, [self, index] {
        if (self)
            self->multitextRemovePageAtIndex(index);
    });
}

void ASEditController::multitextRemovePageAtIndex(int index)
{
    ASDocument *doc = document();
    if (!doc)
        return;
    const int n = doc->numPages();
    if (index == -1)
        index = n - 1;
    const QList<ASGraphicView *> canvases = graphicViews();
    // Page 0 carries the first canvas, which the edit area keeps.
    if (index <= 0 || index >= n || index >= canvases.size()) {
        Beep();
        return;
    }
    ASGraphicView *removed = canvases.at(index);
    auto record = std::make_shared<RemovedPage>();
    record->index = index;
    record->layers = doc->graphicsOnPage(index);
    record->parents = parentPages(*doc);
    record->wasSelected = m_selectedGraphicView == removed;

    qint64 smallest = 32000;
    qint64 largest = -1;
    for (const GraphicList &layer : doc->graphicsOnPage(index))
        for (const GraphicPtr &graphic : layer)
            if (ASTextArea *box = linkedBox(graphic)) {
                if (TextContainer *container = box->multitextContainer())
                    if (TextView *editor = container->textView()) {
                        editor->setDelegate(nullptr);
                        editor->removeFromSuperview();
                        editor->setTextContainer(nullptr);
                        editor->deleteLater();
                    }
                smallest = std::min(smallest, box->multitextContainerIndex());
                largest = std::max(largest, box->multitextContainerIndex());
            }
    removed->setEditingGraphic(nullptr, nullptr);

    if (LayoutManager *flow = doc->multitextLayoutManager())
        for (qint64 k = std::min<qint64>(largest, flow->textContainers().size() - 1); k >= smallest; --k)
            flow->removeTextContainerAtIndex(int(k));

    const qint64 span = largest >= smallest ? largest - smallest + 1 : 0;
    for (int page = index + 1; page < n; ++page) {
        if (page < canvases.size())
            canvases[page]->setMultitextPageNum(page - 1);
        if (span > 0)
            for (const GraphicList &layer : doc->graphicsOnPage(page))
                for (const GraphicPtr &graphic : layer)
                    if (ASTextArea *box = linkedBox(graphic))
                        box->setMultitextContainerIndex(box->multitextContainerIndex() - span, false);
    }

    if (m_selectedGraphicView == removed)
        m_selectedGraphicView = canvases.at(index - 1);
    if (m_savedSelectedGraphicView == removed)
        m_savedSelectedGraphicView = nullptr;
    // The canvas lets go of the page before the page goes, and leaves the backdrop with it.
    removed->setMultitextPageNum(-1);
    m_graphicViews.removeAll(QPointer<ASGraphicView>(removed));
    doc->removePageAtIndex(index);
    removed->setWindowController(nullptr);
    removed->hide();
    removed->deleteLater();
    if (LayoutManager *flow = doc->multitextLayoutManager(); flow && flow->textContainers().isEmpty()) {
        record->flowText = doc->multitextStorage()->attributedString();
        doc->deleteMultitextStorage();
    }
    m_pageView->setNeedsDisplay();
    updateView();
    QPointer<ASEditController> self(this);
    doc->undoManager()->registerUndo(this, [self, record] {
        if (self)
            self->multitextRestorePage(record);
    });
}

void ASEditController::multitextRestorePage(const std::shared_ptr<const RemovedPage> &removed)
{
    ASDocument *doc = document();
    if (!doc || !removed || m_graphicViews.isEmpty())
        return;
    const int n = doc->numPages();
    const int index = removed->index;
    if (index <= 0 || index > n) {
        Beep();
        return;
    }
    if (removed->flowText && !doc->multitextStorage()) {
        doc->createMultitextStorage();
        doc->multitextStorage()->appendAttributedString(*removed->flowText);
    }
    const QList<ASTextArea *> boxes = linkedBoxesIn(removed->layers);
    const qint64 span = boxes.isEmpty()
                            ? 0
                            : boxes.constLast()->multitextContainerIndex() - boxes.constFirst()->multitextContainerIndex() + 1;

    // The later pages move down one again, and their boxes make room for the page's own numbers.
    const QList<ASGraphicView *> canvases = graphicViews();
    ASGraphicView *canvas =
        makeCanvasForInsertedPage(m_pageView, windowController(), canvases, canvases.value(index - 1), doc, index, span);
    doc->insertPageWithGraphics(removed->layers, index);
    for (int page = 0; page < removed->parents.size() && page < doc->numPages(); ++page)
        doc->setParentPageNum(removed->parents.at(page), page);
    m_graphicViews.insert(std::min<qsizetype>(index, m_graphicViews.size()), canvas);
    canvas->show();
    // Each box takes its container back at its own number, in order, so the text runs through it again.
    for (ASTextArea *box : boxes)
        box->setMultitextContainerIndex(box->multitextContainerIndex(), true);
    if (removed->wasSelected)
        m_selectedGraphicView = canvas;

    setZoomFactor(zoomFactor());
    updateView();
    redrawMultitextObjectsGreaterThanIndex(-1);
    QPointer<ASEditController> self(this);
    doc->undoManager()->registerUndo(this, [self, index] {
        if (self)
            self->multitextRemovePageAtIndex(index);
    });
}

void ASEditController::resetGraphicViewsForDocument()
{
    // The canvases read their pages through the window controller: as many as the document has
    // pages stay as they are, with their selections.
    const ASDocument *doc = document();
    if (graphicViews().size() == std::max(1, doc ? doc->numPages() : 1))
        return;
    // The first canvas shows page 0 whatever the document; the others go and come again per page.
    stopEditingMultitextObject(nullptr);
    while (m_graphicViews.size() > 1) {
        QPointer<ASGraphicView> canvas = m_graphicViews.takeLast();
        if (!canvas)
            continue;
        if (m_selectedGraphicView == canvas)
            m_selectedGraphicView = m_graphicView;
        if (m_savedSelectedGraphicView == canvas)
            m_savedSelectedGraphicView = nullptr;
        canvas->setWindowController(nullptr);
        canvas->hide();
        canvas->deleteLater();
    }
    setupForMultitextDocument();
}

int ASEditController::backdropPageCount() const
{
    return std::max(1, int(graphicViews().size()));
}

// ---- Keeping the pages of a group in step

void ASEditController::updateGraphicsOnMatchingPages(const Notification &notification)
{
    const ASGraphic *graphic = notification.objectAs<const ASGraphic>();
    if (!sameDocument(graphic))
        return;
    ASDocument *doc = document();
    const QList<ASGraphicView *> canvases = graphicViews();
    const int p = selectedPageNum();
    if (canvases.size() > 1 && p >= 0) {
        m_needsUpdate = true;
        const int layer = doc->selectedLayerIndex();
        const int i = indexOnLayer(*doc, graphic, layer, p);
        if (i < 0)
            return;
        const bool boundsChange = notification.name() == ASTextArea::MultitextBoundsChangeNotification;
        const QRectF bounds = graphic->bounds();
        if (p < canvases.size())
            canvases[p]->invalidateGraphic(const_cast<ASGraphic *>(graphic));
        const int parent = doc->parentPageNumForPage(p);
        int offset = -1;
        for (int q = 0; q < doc->numPages() && q < canvases.size(); ++q) {
            if (q == p || doc->parentPageNumForPage(q) != parent)
                continue;
            if (offset < 0) {
                const ASDocument::Layers here = doc->graphicsOnPage(p);
                const ASDocument::Layers there = doc->graphicsOnPage(q);
                const qsizetype hereCount = layer < here.size() ? here.at(layer).size() : 0;
                const qsizetype thereCount = layer < there.size() ? there.at(layer).size() : 0;
                offset = hereCount > thereCount ? 1 : 0;
                if (offset == 1 && i == 0)
                    break;
            }
            const GraphicPtr match = graphicAt(*doc, i - offset, layer, q);
            if (!match)
                continue;
            canvases[q]->invalidateGraphic(match.get());
            if (boundsChange)
                match->setBoundsNoOtherChanges(bounds);
        }
        if (boundsChange)
            if (const auto *box = dynamic_cast<const ASTextArea *>(graphic))
                redrawMultitextObjectsGreaterThanIndex(box->multitextContainerIndex());
    }
    updateHUD(notification);
    if (ASGraphicView *canvas = selectedGraphicView())
        canvas->invalidateCursorRects();
}

void ASEditController::insertGraphicOnMatchingPages(const Notification &notification)
{
    const ASGraphic *graphic = notification.objectAs<const ASGraphic>();
    if (!sameDocument(graphic))
        return;
    if (graphic->isTextBox())
        deselectAll();
    ASDocument *doc = document();
    const int p = selectedPageNum();
    if (graphicViews().size() <= 1 || p < 0)
        return;
    m_needsUpdate = true;
    const int layer = doc->selectedLayerIndex();
    const int i = indexOnLayer(*doc, graphic, layer, p);
    const GraphicPtr inserted = graphicAt(*doc, i, layer, p);
    if (!inserted)
        return;
    const int parent = doc->parentPageNumForPage(p);
    for (int q = 0; q < doc->numPages(); ++q)
        if (q != p && doc->parentPageNumForPage(q) == parent)
            doc->insertGraphic(copyForDocument(inserted), i, layer, q);
}

void ASEditController::deleteGraphicOnMatchingPages(const Notification &notification)
{
    const ASGraphic *graphic = notification.objectAs<const ASGraphic>();
    if (!sameDocument(graphic))
        return;
    ASDocument *doc = document();
    const int p = selectedPageNum();
    const int layer = doc->selectedLayerIndex();
    const int i = p >= 0 ? indexOnLayer(*doc, graphic, layer, p) : -1;
    const GraphicPtr doomed = graphicAt(*doc, i, layer, p);
    if (!doomed)
        return;
    const bool linked = linkedBox(doomed) != nullptr;
    const bool several = graphicViews().size() > 1;
    if (!linked && !several)
        return;
    m_needsUpdate = true;
    const int parent = doc->parentPageNumForPage(p);
    if (linked) {
        // The box leaves the flow first; the standalone copies that replaced it go from every page
        // of the group, the canvas's own removal then finding nothing left to remove.
        removeFromTextFlow(doomed);
        for (int q = doc->numPages() - 1; q >= 0; --q)
            if (doc->parentPageNumForPage(q) == parent)
                if (const GraphicPtr copy = graphicAt(*doc, i, layer, q))
                    doc->removeGraphic(copy, layer, q);
        return;
    }
    for (int q = doc->numPages() - 1; q >= 0; --q)
        if (q != p && doc->parentPageNumForPage(q) == parent)
            if (const GraphicPtr match = graphicAt(*doc, i, layer, q))
                doc->removeGraphic(match, layer, q);
}

// ---- Editing the flow

TextView *ASEditController::createTextViewForTextGraphic(ASTextArea *box, ASGraphicView *view)
{
    TextContainer *container = box ? box->multitextContainer() : nullptr;
    if (!container || !view)
        return nullptr;
    auto *editor = new TextView(QRectF(0, 0, 100, 100), container);
    editor->setTextContainerInset(QSizeF(0, 0));
    editor->setDrawsBackground(false);
    editor->setAllowsUndo(true);
    editor->setImportsGraphics(true);
    editor->setContinuousSpellCheckingEnabled(true);
    box->setupEditor(editor, view);
    return editor;
}

QList<TextView *> ASEditController::multitextEditors() const
{
    QList<TextView *> editors;
    for (const QPointer<TextView> &editor : m_multitextEditors)
        if (editor)
            editors.append(editor);
    return editors;
}

void ASEditController::startEditingMultitextObject(const Notification &notification)
{
    const ASGraphic *edited = notification.objectAs<const ASGraphic>();
    if (edited && !sameDocument(edited))
        return;
    ASDocument *doc = document();
    LayoutManager *flow = doc ? doc->multitextLayoutManager() : nullptr;
    const QList<ASGraphicView *> canvases = graphicViews();
    if (flow && m_multitextEditors.isEmpty()) {
        const int layer = doc->selectedLayerIndex();
        NotificationCenter &center = NotificationCenter::defaultCenter();
        const int containers = int(flow->textContainers().size());
        int from = 0;
        for (int c = 0; c < containers; ++c) {
            for (int page = from; page < doc->numPages() && page < canvases.size(); ++page) {
                const ASDocument::Layers layers = doc->graphicsOnPage(page);
                if (layer < 0 || layer >= layers.size())
                    continue;
                bool found = false;
                for (const GraphicPtr &graphic : layers.at(layer)) {
                    ASTextArea *box = linkedBox(graphic);
                    if (!box || box->multitextContainerIndex() != c)
                        continue;
                    TextView *editor = createTextViewForTextGraphic(box, canvases[page]);
                    if (!editor)
                        continue;
                    m_multitextEditors.append(editor);
                    center.addObserver(this, TextView::DidChangeSelectionNotification, editor,
                                       [this](const Notification &n) { updateTextControlsForSelection(&n); });
                    for (HUDWindowController *inspector : inspectors())
                        inspector->addTextView(editor);
                    found = true;
                }
                if (found) {
                    from = page;
                    break;
                }
            }
        }
        // The canvas of the edited box edits that box, whatever box was placed on it last.
        for (int page = 0; edited && page < canvases.size(); ++page)
            for (const GraphicList &layer : doc->graphicsOnPage(page))
                for (const GraphicPtr &graphic : layer)
                    if (graphic.get() == edited)
                        if (TextContainer *container = static_cast<ASTextArea *>(graphic.get())->multitextContainer())
                            canvases[page]->setEditingGraphic(graphic.get(), container->textView());
    }
    redrawMultitextObjectsGreaterThanIndex(-1);
}

void ASEditController::stopEditingMultitextObject(const Notification *notification)
{
    const ASGraphic *edited = notification ? notification->objectAs<const ASGraphic>() : nullptr;
    if (edited && !sameDocument(edited))
        return;
    for (HUDWindowController *inspector : inspectors())
        inspector->clearTextViews();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (qsizetype i = m_multitextEditors.size() - 1; i >= 0; --i) {
        TextView *editor = m_multitextEditors.at(i);
        if (!editor)
            continue;
        center.removeObserver(this, TextView::DidChangeSelectionNotification, editor);
        editor->setDelegate(nullptr);
        editor->removeFromSuperview();
        editor->setTextContainer(nullptr);
        // Freed once control is back in the event loop: the editing may end inside the editor's own
        // event handler.
        editor->deleteLater();
    }
    m_multitextEditors.clear();
    for (ASGraphicView *canvas : graphicViews())
        if (const auto *box = dynamic_cast<const ASTextArea *>(canvas->editingGraphic()); box && box->isLinked())
                canvas->setEditingGraphic(nullptr, nullptr);
    redrawMultitextObjectsGreaterThanIndex(-1);
    if (notification)
        for (HUDWindowController *inspector : inspectors())
            inspector->updateFromGraphicView(selectedGraphicView());
}
