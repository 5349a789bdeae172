// TextView: construction, the text system it is bound to, geometry, drawing and the selection.
#include "TextView.h"

#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextViewDelegate.h"
#include "UndoManager.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QPolygonF>
#include <QRegion>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

using namespace TextAttributes;

// Binds a widget to one text container, keeps a selection inside the bound text, and turns changes
// of text, layout or frame into repaints. The storage is reached through a chain from m_container
// to its layout manager to its storage, so connectTextSystem has to run again whenever a link
// changes. Storage edits arrive in storageEdited, which carries the selection along silently;
// deliberate changes go through setSelectedRange, which informs observers. Painting, repaint
// requests and hit testing share viewToWidgetTransform, which depends on the widget geometry set
// by updateGeometryFromFrame.
const QString TextView::DidChangeSelectionNotification = QStringLiteral("NSTextViewDidChangeSelectionNotification");
const QString TextView::DidChangeNotification = QStringLiteral("NSTextDidChangeNotification");
const QString TextView::DidBeginEditingNotification = QStringLiteral("NSTextDidBeginEditingNotification");
const QString TextView::DidEndEditingNotification = QStringLiteral("NSTextDidEndEditingNotification");
const QString TextView::OldSelectedCharacterRangeKey = QStringLiteral("NSOldSelectedCharacterRange");

TextView::TextView(const QRectF &frame, TextContainer *container, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    // The flash time covers a full on and off cycle, so each toggle takes half of it: 1000 ms
    // gives an interval of 500 ms.
    m_caretTimer.setInterval(std::max(100, QGuiApplication::styleHints()->cursorFlashTime() / 2));
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretVisible = !m_caretVisible;
        setNeedsDisplayInRect(insertionPointRect().adjusted(-1, -1, 1, 1));
    });
    m_frame = QRectF(frame.topLeft(), QSizeF(std::max(0.0, frame.width()), std::max(0.0, frame.height())));
    // The frame has to be set by now, because a container that tracks the view takes its size from
    // it. A null container makes this call return at once and leaves the view unbound.
    setTextContainer(container);
    updateGeometryFromFrame();
}

TextView::~TextView()
{
    // The connections go first, so that nothing signalled while the layout manager is torn down
    // runs a slot of this half-destroyed view.
    disconnectTextSystem();
    if (m_container && m_container->m_textView == this)
        m_container->m_textView = nullptr;
    // Cleared before the owned manager is freed: if the dying container reports through
    // containerWillGo, it no longer matches and nothing happens.
    m_container = nullptr;
    m_ownedLayoutManager.reset();  // with its container
}

TextView *TextView::makeEditor(const QRectF &frame, const QSizeF &containerSize, QWidget *parent)
{
    auto layoutManager = std::make_unique<LayoutManager>();
    // The layout manager owns the container; the raw pointer stays valid when the manager itself
    // is moved into the view below, since moving the unique_ptr does not move the object.
    TextContainer *container = layoutManager->addTextContainer(std::make_unique<TextContainer>(containerSize));
    auto *view = new TextView(frame, container, parent);
    view->m_ownedLayoutManager = std::move(layoutManager);
    return view;
}

void TextView::adoptLayoutManager(std::unique_ptr<LayoutManager> manager)
{
    // A manager owned before is destroyed by this assignment. Adopting does not bind the view to a
    // container; setTextContainer does that.
    m_ownedLayoutManager = std::move(manager);
}

// --- The text system ------------------------------------------------------------------------------------

void TextView::setTextContainer(TextContainer *container)
{
    if (container == m_container)
        return;
    if (m_container && m_container->m_textView == this)
        m_container->m_textView = nullptr;
    // A container has one view at a time. The previous view lets go through its own call with
    // null, which also clears the container's back pointer, so this must come before the pointer
    // is set to this view.
    if (container && container->m_textView && container->m_textView != this)
        container->m_textView->setTextContainer(nullptr);
    m_container = container;
    if (container)
        container->m_textView = this;
    // Needs the new m_container, through which the layout manager and storage are found.
    connectTextSystem();
    trackContainerSize();
    setNeedsDisplayInRect(QRectF(QPointF(), m_frame.size()));
}

LayoutManager *TextView::layoutManager() const
{
    return m_container ? m_container->layoutManager() : nullptr;
}

TextStorage *TextView::textStorage() const
{
    LayoutManager *manager = layoutManager();
    return manager ? manager->textStorage() : nullptr;
}

TextRange TextView::visibleGlyphRange() const
{
    LayoutManager *manager = layoutManager();
    return manager ? manager->glyphRangeForTextContainer(m_container) : TextRange{};
}

void TextView::containerWillGo(TextContainer *container)
{
    if (container != m_container)
        return;
    m_container = nullptr;
    // With m_container null there is no manager or storage to connect to, so this only drops the
    // old connections and collapses the selection to a caret at 0.
    connectTextSystem();
    setNeedsDisplay();
}

void TextView::containerMovedToLayoutManager()
{
    connectTextSystem();
    setNeedsDisplay();
}

void TextView::disconnectTextSystem()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    m_connectedLayoutManager = nullptr;
    m_connectedStorage = nullptr;
}

void TextView::connectTextSystem()
{
    // Dropping the old connections first lets this run any number of times without a slot being
    // called twice for one signal.
    disconnectTextSystem();
    LayoutManager *manager = layoutManager();
    m_connectedLayoutManager = manager;
    if (manager) {
        m_connections.append(connect(manager, &LayoutManager::layoutInvalidated, this, &TextView::textSystemChanged));
        m_connections.append(connect(manager, &LayoutManager::displayInvalidated, this, [this] { setNeedsDisplay(); }));
    }
    TextStorage *storage = textStorage();
    m_connectedStorage = storage;
    if (storage)
        m_connections.append(connect(storage, &TextStorage::didProcessEditing, this, &TextView::storageEdited));
    // A selection that does not fit the newly bound text collapses to a caret. In a text of 10
    // characters {8, 5} becomes {8, 0}; in one of 6 it becomes {6, 0}. Observers are not told
    // here.
    const qint64 length = storage ? storage->length() : 0;
    if (m_selection.location + m_selection.length > length || m_selection.location > length)
        m_selection = {std::min(m_selection.location, length), 0};
}

void TextView::textSystemChanged()
{
    // The layout manager may have been moved to another storage.
    if (textStorage() != m_connectedStorage)
        connectTextSystem();
    setNeedsDisplay();
}

void TextView::storageEdited(int mask, TextRange range, qint64 delta)
{
    // Any edit but typing itself ends the typing undo step: its range would no longer be right.
    if (!m_typingInProgress)
        breakTyping();
    if (mask & TextStorage::EditedCharacters) {
        // Someone else's edit moves the selection along with the text after it.
        const qint64 oldEnd = range.location + range.length - delta;
        if (m_selection.location >= oldEnd)
            m_selection.location += delta;
        else if (m_selection.location > range.location)
            m_selection.location = range.location + range.length;
        const qint64 length = textStorage() ? textStorage()->length() : 0;
        // The selection's length is kept except where it would pass the end: {10, 5} becomes {10,
        // 2} when the text shrinks to 12 characters.
        m_selection.location = std::clamp<qint64>(m_selection.location, 0, length);
        m_selection.length = std::clamp<qint64>(m_selection.length, 0, length - m_selection.location);
    }
    sizeToFit();
    setNeedsDisplay();
}

// --- Geometry -----------------------------------------------------------------------------------------------

void TextView::setFrame(const QRectF &frame)
{
    const QRectF clean(frame.topLeft(), QSizeF(std::max(0.0, frame.width()), std::max(0.0, frame.height())));
    // Negative sizes are already zero here, so equal requests compare equal. Stopping on an
    // unchanged frame also keeps sizeToFit, which runs after every storage edit, from emitting
    // frameChanged when the size stays the same.
    if (clean == m_frame)
        return;
    m_frame = clean;
    trackContainerSize();
    updateGeometryFromFrame();
    emit frameChanged(m_frame);
}

void TextView::setFrameOrigin(const QPointF &origin)
{
    setFrame(QRectF(origin, m_frame.size()));
}

void TextView::setFrameSize(const QSizeF &size)
{
    setFrame(QRectF(m_frame.topLeft(), size));
}

void TextView::setFrameRotation(qreal degrees)
{
    if (!std::isfinite(degrees) || degrees == m_frameRotation)
        return;
    m_frameRotation = degrees;
    updateGeometryFromFrame();
}

void TextView::setSuperviewTransform(const QTransform &unitsToParentPixels)
{
    // Mouse positions are mapped back through the inverse, so a transform without one, such as a
    // zoom of zero, is refused and the last usable one stays.
    if (!unitsToParentPixels.isInvertible())
        return;
    m_superviewTransform = unitsToParentPixels;
    updateGeometryFromFrame();
}

void TextView::removeFromSuperview()
{
    hide();
    // Without a parent no other widget deletes this one, so whoever removed it has to keep track
    // of it.
    setParent(nullptr);
}

QTransform TextView::viewToWidgetTransform() const
{
    // Points are turned about the frame origin first, then moved to it, then taken to parent
    // pixels. With origin (100, 50), a turn of 90 degrees and a zoom of 2, view point (10, 0)
    // becomes (0, 10), then (100, 60), then (200, 120).
    const QTransform toParent = QTransform::fromTranslate(m_frame.x(), m_frame.y()).rotate(m_frameRotation)
                                * m_superviewTransform;
    // Parent pixels become widget pixels by taking off the widget's position, so the result is
    // right only once setGeometry has run for the current frame.
    return toParent * QTransform::fromTranslate(-geometry().x(), -geometry().y());
}

QPointF TextView::convertPointFromWidget(const QPointF &widgetPoint) const
{
    return viewToWidgetTransform().inverted().map(widgetPoint);
}

void TextView::updateGeometryFromFrame()
{
    const QTransform toParent = QTransform::fromTranslate(m_frame.x(), m_frame.y()).rotate(m_frameRotation)
                                * m_superviewTransform;
    const QRectF bounds(QPointF(), m_frame.size());
    // One pixel of margin keeps a caret at either edge visible.
    const QRect covered = toParent.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    // Must precede the mask, whose outline is mapped with the widget's new position.
    setGeometry(covered);
    // At multiples of 90 degrees the frame fills its bounding box and needs no mask. The remainder
    // is tested against both 0 and 90 because rounding can leave it just under 90; -30 gives 30
    // and is masked, 450 gives 0 and is not.
    const qreal turn = std::fmod(std::abs(m_frameRotation), 90.0);
    if (turn > 1e-9 && 90.0 - turn > 1e-9) {
        const QPolygonF outline = viewToWidgetTransform().map(QPolygonF(bounds));
        setMask(QRegion(outline.toPolygon()));
    } else {
        clearMask();
    }
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const QSizeF &inset)
{
    m_inset = QSizeF(std::max(0.0, inset.width()), std::max(0.0, inset.height()));
    trackContainerSize();
    setNeedsDisplay();
}

void TextView::trackContainerSize()
{
    if (!m_container)
        return;
    // Starts from the container's present size so that a dimension that does not track the view is
    // kept. A tracked width is the frame less the inset on both sides: 200 with an inset of 5
    // gives 190, and an inset too large for the frame gives 0.
    QSizeF size = m_container->containerSize();
    if (m_container->widthTracksTextView())
        size.setWidth(std::max(0.0, m_frame.width() - 2 * m_inset.width()));
    if (m_container->heightTracksTextView())
        size.setHeight(std::max(0.0, m_frame.height() - 2 * m_inset.height()));
    m_container->setContainerSize(size);
}

void TextView::setDrawsBackground(bool on)
{
    m_drawsBackground = on;
    setNeedsDisplay();
}

void TextView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    setNeedsDisplay();
}

void TextView::sizeToFit()
{
    if (!m_horizontallyResizable && !m_verticallyResizable)
        return;
    LayoutManager *manager = layoutManager();
    if (!manager)
        return;
    const QRectF used = manager->usedRectForTextContainer(m_container);
    QSizeF size = m_frame.size();
    // std::clamp is undefined when its lower bound exceeds the upper, so the upper bound is raised
    // to at least the minimum; with a minimum of 50 and a maximum of 30 the width is 50. A used
    // width of 120 with an inset of 5 asks for 130.
    if (m_horizontallyResizable)
        size.setWidth(std::clamp(used.width() + 2 * m_inset.width(), m_minSize.width(),
                                 std::max(m_minSize.width(), m_maxSize.width())));
    if (m_verticallyResizable)
        size.setHeight(std::clamp(used.height() + 2 * m_inset.height(), m_minSize.height(),
                                  std::max(m_minSize.height(), m_maxSize.height())));
    setFrameSize(size);
}

void TextView::setEditable(bool on)
{
    m_editable = on;
    if (!on)
        breakTyping();
    // The caret is drawn only in an editable view, so it has to appear or vanish now.
    setNeedsDisplay();
}

UndoManager *TextView::undoManager() const
{
    if (m_delegate)
        if (UndoManager *manager = m_delegate->undoManagerForTextView(const_cast<TextView *>(this)))
            return manager;
    return m_undoManager;
}

void TextView::setUndoManager(UndoManager *undoManager)
{
    m_undoManager = undoManager;
    // Typing after the switch must not extend a step registered with the previous manager.
    breakTyping();
}

bool TextView::becomeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
    return true;
}

// --- Drawing --------------------------------------------------------------------------------------------------

void TextView::setNeedsDisplay()
{
    // Going through the virtual method lets a subclass that overrides it see whole-view repaints
    // too.
    setNeedsDisplayInRect(QRectF(QPointF(), m_frame.size()));
}

void TextView::setNeedsDisplayInRect(const QRectF &rect)
{
    // For a turned view mapRect gives the bounding box of the turned rectangle; the extra pixel
    // takes in antialiased edges.
    update(viewToWidgetTransform().mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

QRectF TextView::insertionPointRect() const
{
    LayoutManager *manager = layoutManager();
    if (!manager || m_selection.length != 0)
        return {};
    // Where a line wraps, one index is both the end of the upper line and the start of the lower;
    // the affinity decides which of them shows the caret.
    const int line = manager->lineFragmentIndexForCharacterIndex(m_selection.location,
                                                                 m_affinity == SelectionAffinity::Upstream);
    if (line < 0)
        return {};
    const LayoutManager::LineFragmentInfo info = manager->lineFragmentAtIndex(line);
    // In a linked flow the caret may lie in another view's container; an empty rectangle then
    // keeps this view from drawing it.
    if (info.container != m_container)
        return {};
    const qreal x = manager->xForCharacterIndex(m_selection.location, line);
    return QRectF(x, info.usedRect.y(), 1, info.usedRect.height()).translated(textContainerOrigin());
}

void TextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setTransform(viewToWidgetTransform());
    const QRectF bounds(QPointF(), m_frame.size());
    painter.setClipRect(bounds);
    if (m_drawsBackground && m_backgroundColor.isValid())
        painter.fillRect(bounds, m_backgroundColor);
    LayoutManager *manager = layoutManager();
    if (!manager || !m_container)
        return;
    const QPointF origin = textContainerOrigin();
    const TextRange range = manager->glyphRangeForTextContainer(m_container);
    // The order is the layering: text backgrounds lie under the selection highlight, and glyphs
    // are drawn over it so that selected text stays readable.
    manager->drawBackgroundForGlyphRange(range, origin, &painter);
    if (m_selection.length > 0 && isSelectable()) {
        const QColor highlight = hasFocus() ? QColor(181, 213, 255) : QColor(212, 212, 212);
        for (const QRectF &rect : manager->rectArrayForCharacterRange(m_selection, m_selection, m_container))
            painter.fillRect(rect.translated(origin), highlight);
    }
    manager->drawGlyphsForGlyphRange(range, origin, &painter);
    auto drawCaret = [&](const QRectF &rect) {
        painter.setPen(QPen(Qt::black, 0));  // one device pixel at any zoom
        painter.drawLine(QPointF(rect.left(), rect.top()), QPointF(rect.left(), rect.bottom()));
    };
    // The drop position is marked whether or not the view has the focus, since a drag can come
    // from elsewhere.
    if (m_dropIndex >= 0) {
        const int line = manager->lineFragmentIndexForCharacterIndex(m_dropIndex);
        const LayoutManager::LineFragmentInfo info = manager->lineFragmentAtIndex(line);
        if (info.container == m_container) {
            const qreal x = manager->xForCharacterIndex(m_dropIndex, line);
            drawCaret(QRectF(x, info.usedRect.y(), 1, info.usedRect.height()).translated(origin));
        }
    }
    if (hasFocus() && m_editable && m_caretVisible && m_selection.length == 0) {
        const QRectF caret = insertionPointRect();
        if (!caret.isNull())
            drawCaret(caret);
    }
}

void TextView::restartCaret()
{
    m_caretVisible = true;
    // Starting a running timer begins its interval again, so the caret stays solid while it is
    // being moved and blinks only after a pause.
    if (hasFocus())
        m_caretTimer.start();
}

// --- Selection -------------------------------------------------------------------------------------------------

void TextView::setSelectedRange(TextRange range)
{
    setSelectedRange(range, SelectionAffinity::Downstream, false);
}

void TextView::setSelectedRange(TextRange range, SelectionAffinity affinity, bool stillSelecting)
{
    const qint64 length = textStorage() ? textStorage()->length() : 0;
    // Forces a range into the text: with 10 characters, {8, 5} becomes {8, 2} and a negative
    // location becomes 0.
    auto clip = [length](TextRange r) {
        const qint64 start = std::clamp<qint64>(r.location, 0, length);
        const qint64 count = std::clamp<qint64>(r.length, 0, length - start);
        return TextRange{start, count};
    };
    range = clip(range);
    if (m_delegate)
        range = clip(m_delegate->textViewWillChangeSelection(this, m_notifiedSelection, range));
    const TextRange old = m_selection;
    m_selection = range;
    m_anchor = range.location;  // callers that extend a selection put their anchor back
    m_affinity = range.length == 0 ? affinity : SelectionAffinity::Downstream;
    // A real change drops the column kept for moving up and down; setting the same range again
    // leaves it.
    if (old != range)
        m_goalX = -1;
    updateTypingAttributesFromSelection();
    restartCaret();
    setNeedsDisplay();
    // Observers hear of a selection once it is settled (not while the mouse is still selecting) and
    // differs from the one they last heard of; edits that only carry it along tell nobody.
    if (!stillSelecting && m_notifiedSelection != range) {
        // The announced range is updated before anyone is called, so an observer that sets the
        // selection again is compared with the new one. A drag from {0, 0} through {0, 3} to {0,
        // 7} is announced once, at its end, with {0, 0} as the old range.
        const TextRange notified = m_notifiedSelection;
        m_notifiedSelection = range;
        QVariantMap info;
        info.insert(OldSelectedCharacterRangeKey, stringFromRange(notified));
        NotificationCenter::defaultCenter().postNotification(DidChangeSelectionNotification, this, info);
        emit selectionChanged(notified);
        if (m_delegate)
            m_delegate->textViewDidChangeSelection(this, notified);
    }
}

void TextView::setTypingAttributes(const QVariantMap &attributes)
{
    // These hold until the next setSelectedRange, which takes the attributes from the text again
    // unless it is empty.
    m_typingAttributes = attributes;
    breakTyping();
}

void TextView::updateTypingAttributesFromSelection()
{
    // Typing continues the character before the caret; at the start of a paragraph that is not
    // empty, it takes on the paragraph's first character instead.
    TextStorage *storage = textStorage();
    // An empty text has no character to copy from, so the attributes already set are kept for the
    // first one typed.
    if (!storage || storage->length() == 0)
        return;
    const qint64 length = storage->length();
    const qint64 at = m_selection.location;
    // A selection uses its first character. In "ab", a newline, "cd", a caret at 2 takes its
    // attributes from "b" at 1, while a caret at 3 takes them from "c" at 3. Before an empty
    // paragraph the separator in front of the caret is used.
    qint64 source = at;
    if (m_selection.length == 0 && at > 0) {
        source = at - 1;
        if (isParagraphSeparator(storage->characterAtIndex(at - 1)) && at < length
            && !isParagraphSeparator(storage->characterAtIndex(at)))
            source = at;
    }
    m_typingAttributes = storage->attributesAtIndex(std::min(source, length - 1));
}

TextRange TextView::rangeForUserTextChange() const
{
    return m_editable && textStorage() ? m_selection : TextRange{NotFound, 0};
}

TextRange TextView::rangeForUserCharacterAttributeChange() const
{
    return m_editable && m_richText && textStorage() ? m_selection : TextRange{NotFound, 0};
}

TextRange TextView::rangeForUserParagraphAttributeChange() const
{
    if (!m_editable || !m_richText || !textStorage())
        return {NotFound, 0};
    // Paragraph attributes such as alignment cover whole paragraphs, so the range reaches from the
    // start of the first one touched to the boundary after the last, even for a caret.
    const qint64 start = paragraphBoundary(m_selection.location, false);
    const qint64 end = paragraphBoundary(m_selection.location + m_selection.length, true);
    return {start, end - start};
}

qint64 TextView::characterIndexForViewPoint(const QPointF &point, bool *atLineEnd) const
{
    LayoutManager *manager = layoutManager();
    // Without a text system the answer is 0 and atLineEnd is not written, so callers should
    // initialise it.
    if (!manager || !m_container)
        return 0;
    return manager->characterIndexForPoint(point - textContainerOrigin(), m_container, atLineEnd);
}
