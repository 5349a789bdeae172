// Drag and drop on the canvas: what a drag hovering over the page means (the placeholder it would fill,
// the text box it would open), what a drop makes (a filled placeholder, a recoloured graphic, new
// pictures, text boxes or graphics, or the end of a move), and the hand-over of a move of the
// selection to the system's drag when the pointer leaves the canvas.
//
// The decisions take the dragged data and a point in canvas units, so they are the same for a drag
// from the system and for an event a test builds; the Qt event handlers only translate. A drag started
// by this canvas is a move of the selection: the graphics follow the pointer live over the canvas, and
// the drop only snaps them to the smart guides. What the selection's move hands to the system carries
// the graphics as data; the receiver gets a copy and the graphics here stay where they were moved.
#include "ASGraphicView.h"

#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASPlaceholderReplacer.h"
#include "ASTextArea.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "MouseTracker.h"
#include "RunLoop.h"
#include "ScrollView.h"
#include "StringForms.h"
#include "TextMimeData.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <QApplication>
#include <QBuffer>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QUrl>

#include <cmath>
#include <optional>

namespace {

const QString ColorMimeType = QStringLiteral("application/x-color");
const QString TiffMimeType = QStringLiteral("image/tiff");
// The separate field ranges a text view writes beside dragged text that holds merge fields.
const QString FieldRangesType = QStringLiteral("MRGFieldPboardType");

// How close an edge or the middle of the dropped selection must be to a guide to be snapped to it.
constexpr double GuideSnapDistance = 4.0;
// The smart guides' reach while the selection follows a drag over the canvas.
constexpr double DragGuideSensitivity = 4.0;

// The kinds of data the decisions look at, each found once per decision.
struct DragKinds {
    bool color = false;
    bool files = false;
    bool richText = false;
    bool graphics = false;
    bool libraryGraphics = false;
    bool string = false;
    bool tiff = false;
    bool anyImage = false;

    explicit DragKinds(const QMimeData *data)
    {
        if (!data)
            return;
        color = data->hasFormat(ColorMimeType) && data->colorData().value<QColor>().isValid();
        if (data->hasUrls())
            for (const QUrl &url : data->urls())
                files = files || url.isLocalFile();
        richText = data->hasFormat(TextMimeData::AttributedStringMimeType) || data->hasHtml();
        graphics = data->hasFormat(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType));
        libraryGraphics = data->hasFormat(Pasteboard::mimeTypeForType(Pasteboard::LibraryGraphicsType));
        string = data->hasText();
        tiff = data->hasFormat(TiffMimeType);
        anyImage = !ASGraphicView::preferredImageMimeType(data).isEmpty() || data->hasImage();
    }
    // What may fill a placeholder: a library's graphics, or a picture or file not dragged from a page.
    bool placeholderCandidate() const { return libraryGraphics || (!graphics && (tiff || files)); }
};

enum class Kind { None, Color, Files, RichText, Graphics, LibraryGraphics, String, Tiff };

// The first kind of the order that the data holds.
Kind firstKind(const DragKinds &kinds, std::initializer_list<Kind> order)
{
    for (Kind kind : order) {
        const bool held = (kind == Kind::Color && kinds.color) || (kind == Kind::Files && kinds.files)
            || (kind == Kind::RichText && kinds.richText) || (kind == Kind::Graphics && kinds.graphics)
            || (kind == Kind::LibraryGraphics && kinds.libraryGraphics) || (kind == Kind::String && kinds.string)
            || (kind == Kind::Tiff && kinds.tiff);
        if (held)
            return kind;
    }
    return Kind::None;
}

bool holdsText(const ASGraphic *graphic)
{
    return graphic && (graphic->isTextBox() || graphic->isShapeWithText());
}

// A placeholder that takes a picture: any but a text box, or a text box meant for text and a picture.
bool takesPicture(const ASGraphic *graphic)
{
    return graphic && graphic->isPlaceholder()
        && (!graphic->isTextBox() || graphic->placeholderTypeString() == QLatin1String("Text+Image"));
}

QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

// The picture a drop carries as data, read with the pasteboard's limits (its size checked before it is
// decoded).
QImage imageOfDrop(const QMimeData *data)
{
    constexpr qsizetype MaxBytes = qsizetype(400) << 20;
    if (!data->hasFormat(TiffMimeType))
        return {};
    QByteArray bytes = data->data(TiffMimeType);
    if (bytes.isEmpty() || bytes.size() > MaxBytes)
        return {};
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "tiff");
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > MaxBytes)
        return {};
    return reader.read();
}

// The line of a guide kept as a rectangle string: a horizontal guide's y, a vertical guide's x.
std::optional<double> firstGuideLine(const QStringList &guides, bool horizontal)
{
    if (guides.isEmpty())
        return std::nullopt;
    const QRectF rect = rectFromString(guides.first());
    return horizontal ? rect.y() : rect.x();
}

// The new near edge along one axis: the edge, the middle or the far edge put on the line, whichever is
// nearest and within reach; the edge itself when none is.
double snappedEdge(double edge, double extent, double line)
{
    const double d1 = std::abs(edge - line);
    const double d2 = std::abs(edge + extent / 2.0 - line);
    const double d3 = std::abs(edge + extent - line);
    if (d1 <= GuideSnapDistance && d1 < d2 && d1 < d3)
        return line;
    if (d2 <= GuideSnapDistance && d2 < d1 && d2 < d3)
        return line - extent / 2.0;
    if (d3 <= GuideSnapDistance)
        return line - extent;
    return edge;
}

}  // namespace

// ---- Decisions

Qt::DropAction ASGraphicView::dropActionForOperation(DragOperation operation)
{
    switch (operation) {
    case DragOperation::None:
        return Qt::IgnoreAction;
    case DragOperation::Move:
        return Qt::MoveAction;
    case DragOperation::Copy:
    case DragOperation::Generic:
        // The system's drags have no generic operation; a colour dropped on a graphic is a copy of it.
        return Qt::CopyAction;
    }
    return Qt::IgnoreAction;
}

QSizeF ASGraphicView::fieldTextSizeOfDrag(const QMimeData *data)
{
    if (!data || !data->hasFormat(TextMimeData::AttributedStringMimeType))
        return QSizeF(0, 0);
    bool ok = false;
    const AttributedString text = TextMimeData::readAttributedString(data, &ok);
    if (!ok || text.isEmpty())
        return QSizeF(0, 0);
    bool hasField = data->hasFormat(FieldRangesType);
    for (const AttributedString::Run &run : text.runs())
        hasField = hasField || !run.attributes.value(ASTextArea::MergeFieldAttributeName).toMap().isEmpty();
    if (!hasField)
        return QSizeF(0, 0);
    // The dragged picture of a field is its text drawn on one line: measured the way a box lays it out.
    ASTextArea measure;
    measure.setContents(text);
    return measure.requiredSize(1000000.0);
}

QPointF ASGraphicView::draggedImageCorrectionForPoint(const QPointF &p, const QPointF &loc) const
{
    if (!(m_fieldTextSize.width() > 0.0 && m_fieldTextSize.height() > 0.0))
        return {};
    const double w = m_fieldTextSize.width();
    const double h = m_fieldTextSize.height();
    return {p.x() - w / 2.0 - 4.0 - loc.x(), p.y() - h / 2.0 - 1.0 - loc.y()};
}

ASGraphicView::DragOperation ASGraphicView::draggingEntered(const QMimeData *data, const QPointF &point)
{
    m_fieldTextSize = fieldTextSizeOfDrag(data);
    return dragOperationForDraggingInfo(data, point);
}

ASGraphicView::DragOperation ASGraphicView::draggingUpdated(const QMimeData *data, const QPointF &point)
{
    if (!m_editingGraphic && m_dragOriginatedInThisView) {
        // The selection follows the pointer, caught by the smart guides on the way.
        const GraphicList moving = selectedGraphics(false);
        const QPointF guided = checkDynamicGuidesAtPoint(point, m_selOriginOffset, m_selBounds.size() * zoomFactor(),
                                                         DragGuideSensitivity, moving);
        performMoveLoop(guided);
    }
    return dragOperationForDraggingInfo(data, point);
}

ASGraphicView::DragOperation ASGraphicView::dragOperationForDraggingInfo(const QMimeData *data, const QPointF &p)
{
    if (m_pageIsHidden || !data)
        return DragOperation::None;
    const DragKinds kinds(data);
    const bool candidate = kinds.placeholderCandidate();
    const GraphicPtr g = graphicUnderPointCheckForPlaceholder(p, candidate);
    ScrollView *scroll = enclosingScrollView();
    const bool rulers = scroll && scroll->rulersVisible();

    if (g && takesPicture(g.get()) && candidate && !m_dragOriginatedInThisView) {
        g->setIsDragTarget(true);
        if (m_dragImageTarget != g.get()) {
            resetDynamicGuides();
            if (rulers)
                stopEchoingMoveToRulers();
            clearSelection();
            selectGraphic2(g);
            setDragImageTarget(g.get());
        }
        return DragOperation::Copy;
    }
    if (m_dragImageTarget) {
        ASGraphic *previous = m_dragImageTarget;
        previous->setIsDragTarget(false);
        deselectGraphic(previous);
        setDragImageTarget(nullptr);
    }

    switch (firstKind(kinds, {Kind::Color, Kind::Files, Kind::RichText, Kind::Graphics, Kind::LibraryGraphics,
                              Kind::String, Kind::Tiff})) {
    case Kind::Color:
        if (g)
            return DragOperation::Generic;
        break;
    case Kind::RichText:
    case Kind::String:
    case Kind::Tiff:
    case Kind::Files: {
        if (m_draggingTextFromTextView)
            return DragOperation::Copy;
        if (m_editingGraphic && m_editingGraphic != g.get()) {
            ASGraphic *edited = m_editingGraphic;
            const bool text = holdsText(edited);
            endEditing();
            clearSelection();
            invalidateGraphic(edited);
            if (text)
                NotificationCenter::defaultCenter().postNotification(StopEditingTextDuringDragNotification, this);
        }
        if (g && holdsText(g.get()) && m_editingGraphic != g.get()) {
            // The text box opens under the pointer, but the keyboard stays where it was.
            QWidget *focused = QApplication::focusWidget();
            selectGraphic(g);
            startEditingGraphic(g.get(), nullptr, false);
            if (focused && focused != QApplication::focusWidget())
                focused->setFocus(Qt::OtherFocusReason);
            resetDynamicGuides();
            if (rulers)
                stopEchoingMoveToRulers();
        }
        return DragOperation::Copy;
    }
    case Kind::Graphics:
    case Kind::LibraryGraphics:
        return m_dragOriginatedInThisView ? DragOperation::Move : DragOperation::Copy;
    case Kind::None:
        break;
    }
    return kinds.anyImage ? DragOperation::Copy : DragOperation::None;
}

void ASGraphicView::draggingExited()
{
    if (m_dragImageTarget) {
        ASGraphic *previous = m_dragImageTarget;
        previous->setIsDragTarget(false);
        deselectGraphic(previous);
        setDragImageTarget(nullptr);
    }
    resetDynamicGuides();
    ScrollView *scroll = enclosingScrollView();
    if (scroll && scroll->rulersVisible())
        stopEchoingMoveToRulers();
}

void ASGraphicView::endEditingForDrop(bool makeFirstResponder)
{
    ASGraphic *edited = m_editingGraphic;
    if (!edited)
        return;
    const bool text = holdsText(edited);
    endEditing();
    clearSelection();
    invalidateGraphic(edited);
    if (text)
        NotificationCenter::defaultCenter().postNotification(StopEditingTextDuringDragNotification, this);
    if (makeFirstResponder)
        setFocus(Qt::OtherFocusReason);
}

bool ASGraphicView::performDragOperation(const QMimeData *data, const QPointF &point, const QPointF &loc, bool fromLibrary)
{
    if (m_pageIsHidden || !data)
        return false;
    m_dropPoint = point;
    const QPointF c = draggedImageCorrectionForPoint(m_dropPoint, loc);
    const double e = m_fieldTextSize.height() > 0.0 ? m_fieldTextSize.height() + 2.0 : 0.0;
    ScrollView *scroll = enclosingScrollView();
    if (scroll && scroll->rulersVisible())
        stopEchoingMoveToRulers();

    const DragKinds kinds(data);
    const bool candidate = kinds.placeholderCandidate();
    const GraphicPtr g = graphicUnderPointCheckForPlaceholder(m_dropPoint, candidate);

    if (candidate && g && takesPicture(g.get())) {
        const QStringList files = localFiles(data);
        const QString path = files.value(0);
        const QImage image = path.isEmpty() ? imageOfDrop(data) : QImage();
        setDragImageTarget(nullptr);
        g->setIsDragTarget(false);
        // The placeholder's own replacement names its step; an image crop placeholder goes on into
        // crop mode, whose undo group stays open across events, so no step of the drop's own is open.
        bool inAtOnce = false;
        if (m_placeholderReplacer) {
            UndoGroupGuard replacing(undoManager());
            inAtOnce = m_placeholderReplacer->replacePlaceholderGraphic(g.get(), image, path, m_dropPoint);
            if (inAtOnce && g->drawsPlaceholderText())
                g->setDrawPlaceholderText(false);
            setUndoActionName("Replace Placeholder Image");
        } else {
            replacePlaceholderGraphic(g, image, path, m_dropPoint);
        }
        return true;
    }

    UndoGroupGuard step(undoManager());

    const Kind kind =
        firstKind(kinds, {Kind::Graphics, Kind::LibraryGraphics, Kind::Color, Kind::Files, Kind::RichText, Kind::String});
    if (m_editingGraphic && holdsText(m_editingGraphic)) {
        const bool textOntoEdited = (kind == Kind::RichText || kind == Kind::String) && m_editorView
            && graphicUnderPointCheckForPlaceholder(m_dropPoint, false).get() == m_editingGraphic;
        if (!textOntoEdited)
            endEditingForDrop(true);
    }
    const QPointF pt(loc.x() + c.x(), loc.y() + c.y() + e);

    switch (kind) {
    case Kind::None:
    case Kind::Tiff:
        makeNewImageFromPasteboard(data, pt);
        setFocus(Qt::OtherFocusReason);
        m_origPoint = QPointF(0, 0);
        break;
    case Kind::Color:
        if (g) {
            QColor color = data->colorData().value<QColor>();
            color.setAlphaF(1.0);
            g->setFillColor(color);
            setUndoActionName("Set Fill Color");
        }
        return true;
    case Kind::Files:
        makeNewImagesFromFiles(localFiles(data), m_dropPoint, 10.0);
        break;
    case Kind::RichText:
    case Kind::String:
        makeNewTextObjectFromPasteboard(data, pt);
        break;
    case Kind::Graphics:
    case Kind::LibraryGraphics:
        if (!m_dragOriginatedInThisView) {
            makeNewGraphicsFromPasteboard(data, pt, fromLibrary);
        } else {
            // The graphics have followed the pointer already: only the guides' catch is left.
            snapSelectionToGuides();
            resetDynamicGuides();
        }
        break;
    }
    setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- The snap to the guides at the end of a move

QPointF ASGraphicView::originSnappedToGuides(const QRectF &b, const QStringList &horizontal, const QStringList &vertical)
{
    QPointF origin = b.topLeft();
    if (const auto gy = firstGuideLine(horizontal, true))
        origin.setY(snappedEdge(b.y(), b.height(), *gy));
    if (const auto gx = firstGuideLine(vertical, false))
        origin.setX(snappedEdge(b.x(), b.width(), *gx));
    return origin;
}

void ASGraphicView::snapSelectionToGuides()
{
    if (m_horizontalDynamicGuides.isEmpty() && m_verticalDynamicGuides.isEmpty())
        return;
    const GraphicList selection = selectedGraphics(false);
    if (selection.isEmpty())
        return;
    const QRectF b = ASDocument::boundsForGraphics(selection);
    const QPointF origin = originSnappedToGuides(b, m_horizontalDynamicGuides, m_verticalDynamicGuides);
    if (origin == b.topLeft())
        return;
    const QPointF delta = origin - b.topLeft();
    for (const GraphicPtr &g : selection) {
        invalidateGraphic(g.get());
        g->moveBy(delta);
        invalidateGraphic(g.get());
    }
}

// ---- Option held: copies are dragged, the originals stay

void ASGraphicView::duplicateSelectionForDrag()
{
    ASDocument *doc = document();
    const GraphicList sources = orderedSelectedGraphics();
    if (!doc || sources.isEmpty())
        return;
    const int layer = doc->selectedLayerIndex();
    const int page = int(m_multitextPageNum);
    GraphicList copies;
    // From the back to the front, each in at index 0: the copies keep the sources' order, in front.
    for (qsizetype i = sources.size() - 1; i >= 0; --i) {
        const GraphicPtr &source = sources.at(i);
        GraphicPtr copy = source->copy();
        copy->setDocument(doc);
        copy->copyImageFilePathsFromGraphic(*source);
        copy->setVisiblePageOrigin(m_visiblePageRect.topLeft());
        doc->insertGraphic(copy, 0, layer, page);
        copies.append(copy);
    }
    clearSelection();
    for (const GraphicPtr &copy : std::as_const(copies))
        selectGraphic(copy);
}

// ---- The drag out of the canvas

std::unique_ptr<QMimeData> ASGraphicView::dragDataForGraphics(ASDocument *document, const GraphicList &graphics)
{
    auto data = std::make_unique<QMimeData>();
    if (graphics.isEmpty())
        return data;
    data->setData(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), ASDocument::dataForGraphics(graphics));
    if (document) {
        const QByteArray tiff = document->TIFFRepresentationForGraphics(graphics);
        if (!tiff.isEmpty())
            data->setData(TiffMimeType, tiff);
    }
    return data;
}

void ASGraphicView::handOverDragOfSelection()
{
    const GraphicList moving = orderedSelectedGraphics();
    if (moving.isEmpty() || m_dragHandedOver)
        return;
    m_dragHandedOver = true;
    // The outline of the selection at the zoom, drawn at half strength.
    const double z = zoomFactor();
    const QSizeF outline(z * m_selBounds.width(), z * m_selBounds.height());
    QImage picture(int(outline.width()) + 1, int(outline.height()) + 1, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        QColor knob = palette().color(QPalette::Highlight);
        knob.setAlphaF(0.5);
        painter.setPen(QPen(knob, 1.0));
        painter.drawRect(QRectF(QPointF(0.5, 0.5), outline - QSizeF(1.0, 1.0)));
    }
    // The pointer's place in the picture: the press relative to the selection's bottom-left corner.
    const QPointF inPicture = (m_origPoint - m_selBounds.topLeft()) * z;
    std::unique_ptr<QMimeData> data = dragDataForGraphics(document(), moving);

    QPointer<ASGraphicView> self(this);
    if (m_dragRunner) {
        m_dragRunner(std::move(data), picture, inPicture.toPoint());
    } else {
        auto *drag = new QDrag(this);
        drag->setMimeData(data.release());
        drag->setPixmap(QPixmap::fromImage(picture));
        drag->setHotSpot(inPicture.toPoint());
        // Whatever the receiver answers, the graphics here are not taken away: it gets a copy.
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }
    if (!self)
        return;
    m_dragHandedOver = false;
    // The system's drag took the release: the move ends here, and the gesture with the next pass.
    if (m_trackMode == TrackMode::Moving) {
        snapSelectionToGuides();
        endMoveTracking();
        m_trackMode = TrackMode::Swallow;
    }
    RunLoop::perform(this, [this] {
        if (m_tracker && m_trackMode == TrackMode::Swallow && !(QApplication::mouseButtons() & Qt::LeftButton)) {
            std::unique_ptr<MouseTracker> tracker = std::move(m_tracker);
            tracker->mouseUp({m_currentEventPixels, m_currentModifiers});
        }
    });
}

// ---- Qt's drag events

bool ASGraphicView::dropSourceIsLibrary(const QDropEvent &event) const
{
    if (m_dropSourceIsLibrary)
        return m_dropSourceIsLibrary(event);
    return m_windowController && m_windowController->dragSourceIsLibrary(event.source());
}

namespace {

void answerDrag(QDragMoveEvent *event, ASGraphicView::DragOperation operation, bool keepListening)
{
    const Qt::DropAction action = ASGraphicView::dropActionForOperation(operation);
    if (action == Qt::IgnoreAction) {
        // An entered drag that is refused here may be taken a little further on: it is accepted so
        // that its moves keep coming, and refused at each of them until then.
        if (keepListening)
            event->accept();
        else
            event->ignore();
        return;
    }
    event->setDropAction((event->possibleActions() & action) ? action : event->proposedAction());
    event->accept();
}

}  // namespace

void ASGraphicView::dragEnterEvent(QDragEnterEvent *event)
{
    const DragOperation operation = draggingEntered(event->mimeData(), eventPointToCanvas(event->position()));
    answerDrag(event, operation, !m_pageIsHidden);
}

void ASGraphicView::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event, draggingUpdated(event->mimeData(), eventPointToCanvas(event->position())), false);
}

void ASGraphicView::dragLeaveEvent(QDragLeaveEvent *event)
{
    draggingExited();
    event->accept();
}

void ASGraphicView::dropEvent(QDropEvent *event)
{
    const QPointF point = eventPointToCanvas(event->position());
    if (m_pageIsHidden) {
        event->ignore();
        return;
    }
    // A drag from elsewhere brings no picture whose corner is known here: the pointer stands for it.
    performDragOperation(event->mimeData(), point, point, dropSourceIsLibrary(*event));
    event->setDropAction(m_dragOriginatedInThisView ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

bool ASGraphicView::pointerLeftCanvas(const QPointF &pixels) const
{
    if (!m_dragRunner && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return false;
    QRectF shown = rect();
    if (ScrollView *scroll = enclosingScrollView())
        if (QWidget *port = scroll->viewport())
            shown = shown.intersected(QRectF(mapFrom(port, QPoint(0, 0)), QSizeF(port->size())));
    return !shown.contains(pixels);
}
