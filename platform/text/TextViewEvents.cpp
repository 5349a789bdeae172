// TextView: keys, mouse gestures, focus, input methods, drags and drops.
#include "TextView.h"

#include "Beep.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TextContainer.h"
#include "TextMimeData.h"
#include "TextStorage.h"
#include "TextViewDelegate.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>

// The key bindings of the editor. They belong in the platform's shared key binding table once that
// exists; until then the editor keeps its own, written in the same command names.
QString TextView::commandForKeyEvent(const QKeyEvent *event) const
{
    struct Binding {
        QKeySequence::StandardKey key;
        const char *command;
    };
    // Rows are tried from top to bottom and the first match wins, so where two standard keys share
    // a chord on some platform, the earlier row decides.
    static const Binding bindings[] = {
        {QKeySequence::SelectAll, "selectAll:"},
        {QKeySequence::Copy, "copy:"},
        {QKeySequence::Cut, "cut:"},
        {QKeySequence::Paste, "paste:"},
        {QKeySequence::Undo, "undo:"},
        {QKeySequence::Redo, "redo:"},
        {QKeySequence::SelectNextChar, "moveRightAndModifySelection:"},
        {QKeySequence::SelectPreviousChar, "moveLeftAndModifySelection:"},
        {QKeySequence::SelectNextWord, "moveWordRightAndModifySelection:"},
        {QKeySequence::SelectPreviousWord, "moveWordLeftAndModifySelection:"},
        {QKeySequence::SelectNextLine, "moveDownAndModifySelection:"},
        {QKeySequence::SelectPreviousLine, "moveUpAndModifySelection:"},
        {QKeySequence::SelectStartOfLine, "moveToBeginningOfLineAndModifySelection:"},
        {QKeySequence::SelectEndOfLine, "moveToEndOfLineAndModifySelection:"},
        {QKeySequence::SelectStartOfDocument, "moveToBeginningOfDocumentAndModifySelection:"},
        {QKeySequence::SelectEndOfDocument, "moveToEndOfDocumentAndModifySelection:"},
        {QKeySequence::MoveToNextChar, "moveRight:"},
        {QKeySequence::MoveToPreviousChar, "moveLeft:"},
        {QKeySequence::MoveToNextWord, "moveWordRight:"},
        {QKeySequence::MoveToPreviousWord, "moveWordLeft:"},
        {QKeySequence::MoveToNextLine, "moveDown:"},
        {QKeySequence::MoveToPreviousLine, "moveUp:"},
        {QKeySequence::MoveToStartOfLine, "moveToBeginningOfLine:"},
        {QKeySequence::MoveToEndOfLine, "moveToEndOfLine:"},
        {QKeySequence::MoveToStartOfBlock, "moveToBeginningOfParagraph:"},
        {QKeySequence::MoveToEndOfBlock, "moveToEndOfParagraph:"},
        {QKeySequence::MoveToStartOfDocument, "moveToBeginningOfDocument:"},
        {QKeySequence::MoveToEndOfDocument, "moveToEndOfDocument:"},
        {QKeySequence::MoveToPreviousPage, "pageUp:"},
        {QKeySequence::MoveToNextPage, "pageDown:"},
        {QKeySequence::DeleteStartOfWord, "deleteWordBackward:"},
        {QKeySequence::DeleteEndOfWord, "deleteWordForward:"},
        {QKeySequence::DeleteEndOfLine, "deleteToEndOfLine:"},
        {QKeySequence::InsertLineSeparator, "insertLineBreak:"},
        {QKeySequence::InsertParagraphSeparator, "insertNewline:"},
        {QKeySequence::Delete, "deleteForward:"},
        {QKeySequence::Backspace, "deleteBackward:"},
    };
    for (const Binding &binding : bindings)
        if (event->matches(binding.key))
            return QString::fromLatin1(binding.command);
    // Fallback for keys the platform's standard bindings did not match. Only the key counts here,
    // with Shift looked at for Return and Enter alone, so other modifiers do not stop a match.
    switch (event->key()) {
    case Qt::Key_Backspace: return QStringLiteral("deleteBackward:");
    case Qt::Key_Delete: return QStringLiteral("deleteForward:");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return event->modifiers() & Qt::ShiftModifier ? QStringLiteral("insertLineBreak:") : QStringLiteral("insertNewline:");
    case Qt::Key_Tab: return QStringLiteral("insertTab:");
    case Qt::Key_Backtab: return QStringLiteral("insertBacktab:");
    case Qt::Key_Escape: return QStringLiteral("cancelOperation:");
    // An empty string means no command; both callers test for it and then consider the key as
    // typed text.
    default: return {};
    }
}

namespace {

// A key types only if it carries text, no command modifier is held and every character is
// printable or a tab; one control character refuses the whole text.
bool isTypedText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Control and Meta chords are commands, not text; AltGr (Control+Alt on some keyboards) types.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return false;
    if (mods & Qt::MetaModifier)
        return false;
    for (QChar c : text)
        if (!c.isPrint() && c != QLatin1Char('\t'))
            return false;
    return true;
}

}  // namespace

// Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
// triggering a shortcut. The test must stay the same pair that keyDown() uses, or the view would
// claim keys it then ignores.
bool TextView::event(QEvent *event)
{
    // Editing keys belong to the editor even when the menus bind them as shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!commandForKeyEvent(key).isEmpty() || isTypedText(key)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    keyDown(event);
}

// Commands are looked up before text because some keys qualify as both: Tab carries a tab
// character that isTypedText() accepts, yet it must arrive as insertTab:.
void TextView::keyDown(QKeyEvent *event)
{
    const QString command = commandForKeyEvent(event);
    if (!command.isEmpty()) {
        doCommandBySelector(command);
        event->accept();
        return;
    }
    if (isTypedText(event)) {
        typeText(event->text());
        event->accept();
        return;
    }
    event->ignore();
}

// --- Mouse ------------------------------------------------------------------------------------------

void TextView::mousePressEvent(QMouseEvent *event)
{
    mouseDown(event);
}

// Qt sends this in place of the second press of a double click, so it has to enter mouseDown() too
// or that press would go uncounted.
void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mouseDown(event);
}

void TextView::mouseMoveEvent(QMouseEvent *event)
{
    mouseDragged(event);
}

void TextView::mouseReleaseEvent(QMouseEvent *event)
{
    mouseUp(event);
}

// Counts the click, records it for the next press, takes focus and leaves the selecting to
// handlePress(). Focus is taken even if the text is not selectable.
void TextView::mouseDown(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF viewPoint = convertPointFromWidget(mapFromGlobal(event->globalPosition()));
    // Qt reports the second press of a double click as its own event type; a third press soon after
    // and close by makes a triple click.
    const qint64 time = qint64(event->timestamp());
    // Both tests compare with the previous press, not the first of the series. With a 400 ms
    // interval, presses at 0, 300 and 600 ms on one spot count 1, 2 and 3; one at 1200 ms counts
    // 1.
    const bool near = QLineF(viewPoint, m_lastClickPoint).length() < 5;
    const bool soon = time - m_lastClickTime < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    int count = near && soon ? m_clickCount + 1 : 1;
    // A double-click event counts as at least 2 even when the tests above failed; a higher count,
    // such as 4, stands.
    if (event->type() == QEvent::MouseButtonDblClick)
        count = std::max(count, 2);
    m_clickCount = count;
    m_lastClickTime = time;
    m_lastClickPoint = viewPoint;
    becomeFirstResponder();
    handlePress(event, viewPoint, count);
    event->accept();
}

// Starts one of two gestures that mouseDragged() and mouseUp() later tell apart: m_mayDrag for a
// possible drag of the selected text, m_tracking for selecting with the mouse.
void TextView::handlePress(QMouseEvent *event, const QPointF &viewPoint, int clickCount)
{
    if (!isSelectable() || !textStorage())
        return;
    breakTyping();
    bool atLineEnd = false;
    const qint64 index = characterIndexForViewPoint(viewPoint, &atLineEnd);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const qint64 selectionEnd = m_selection.location + m_selection.length;
    // The end is exclusive: with the selection {5, 3}, indexes 5 to 7 count as inside and 8 does
    // not.
    if (clickCount == 1 && !shift && m_selection.length > 0 && index >= m_selection.location && index < selectionEnd) {
        // A press inside the selection may start a drag; without one the release places the caret.
        m_mayDrag = true;
        m_pressPoint = viewPoint;
        m_tracking = false;
        return;
    }
    // Kept in a member because mouseDragged() goes on with it, so a drag after a double click
    // extends by whole words.
    m_granularity = clickCount >= 3 ? SelectionGranularity::Paragraph
                    : clickCount == 2 ? SelectionGranularity::Word
                                      : SelectionGranularity::Character;
    // With Shift the old anchor stays, so the press extends the selection from there.
    if (!shift)
        m_anchor = index;
    const qint64 start = std::min(m_anchor, index);
    const qint64 end = std::max(m_anchor, index);
    TextRange proposed{start, end - start};
    // A double or triple click without Shift has anchor and index equal, which gives an empty
    // range. It is widened to one character, except at the end of the text, where there is none to
    // take.
    if (m_granularity != SelectionGranularity::Character && proposed.length == 0 && !atLineEnd)
        proposed.length = index < textStorage()->length() ? 1 : 0;  // the character under the pointer
    const TextRange selection = selectionRangeForProposedRange(proposed, m_granularity);
    // Saved and put back around setSelectedRange() so that later moves measure from the anchor of
    // the press, whatever that call does to m_anchor.
    const qint64 anchor = m_anchor;
    setSelectedRange(selection, atLineEnd ? SelectionAffinity::Upstream : SelectionAffinity::Downstream, true);
    m_anchor = anchor;
    m_tracking = true;
}

void TextView::mouseDragged(QMouseEvent *event)
{
    const QPointF viewPoint = convertPointFromWidget(mapFromGlobal(event->globalPosition()));
    if (m_mayDrag) {
        // Turns the distance from view units into widget units by the horizontal scale, but never
        // shrinks it: at scale 2 a move of 5 counts as 10, at scale 0.5 a move of 10 still counts
        // as 10.
        if (QLineF(viewPoint, m_pressPoint).length() * std::max(1.0, m_superviewTransform.m11())
            >= QApplication::startDragDistance()) {
            // Cleared before startDrag(), which returns only once the drag is over, so a move or
            // release arriving meanwhile does not act on it again.
            m_mayDrag = false;
            startDrag(event);
        }
        return;
    }
    if (!m_tracking)
        return;
    bool atLineEnd = false;
    const qint64 index = characterIndexForViewPoint(viewPoint, &atLineEnd);
    // The range is rebuilt from the anchor on each move, so moving back towards it shrinks the
    // selection.
    const qint64 start = std::min(m_anchor, index);
    const qint64 end = std::max(m_anchor, index);
    const qint64 anchor = m_anchor;
    setSelectedRange(selectionRangeForProposedRange({start, end - start}, m_granularity),
                     atLineEnd ? SelectionAffinity::Upstream : SelectionAffinity::Downstream, true);
    m_anchor = anchor;
}

// m_mayDrag is still set here only if the pointer never went far enough to start a drag. After a
// real drag both flags are false and the release does nothing.
void TextView::mouseUp(QMouseEvent *event)
{
    const QPointF viewPoint = convertPointFromWidget(mapFromGlobal(event->globalPosition()));
    if (m_mayDrag) {
        m_mayDrag = false;
        const qint64 index = characterIndexForViewPoint(viewPoint);
        setSelectedRange({index, 0});
        m_anchor = index;
        return;
    }
    if (!m_tracking)
        return;
    m_tracking = false;
    // The gesture is over: tell observers about the selection it made, once.
    const qint64 anchor = m_anchor;
    setSelectedRange(m_selection, m_affinity, false);
    m_anchor = anchor;
}

// --- Focus ------------------------------------------------------------------------------------------

void TextView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Starts a new editing session: focusOutEvent() reports the end of editing only if this flag
    // was set in between.
    m_changedSinceFocus = false;
    restartCaret();
    setNeedsDisplay();
}

void TextView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_caretTimer.stop();
    breakTyping();
    if (m_changedSinceFocus) {
        // Reset before anyone is told, so if an observer's reaction brings another focus-out, the
        // end of editing is not reported twice.
        m_changedSinceFocus = false;
        NotificationCenter::defaultCenter().postNotification(DidEndEditingNotification, this);
        if (m_delegate)
            m_delegate->textDidEndEditing(this);
    }
    setNeedsDisplay();
}

// --- Input methods ----------------------------------------------------------------------------------

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    // Composition is shown by the input method itself; the committed text is typed here.
    if (event->replacementLength() > 0 && m_selection.length == 0) {
        // The replacement start is relative to the caret and may be negative. With the caret at 7,
        // a start of -3 and a length of 3 select {4, 3}, and typeText() below then works on that
        // range.
        const qint64 from = std::max<qint64>(0, m_selection.location + event->replacementStart());
        setSelectedRange({from, event->replacementLength()});
    }
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

// Positions are counted from the start of the paragraph holding the selection's start, to agree
// with the surrounding text, which is that paragraph alone. With the paragraph at 20 and the
// selection at 26, the cursor position is 6.
QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return m_editable;
    case Qt::ImCursorRectangle:
        return viewToWidgetTransform().mapRect(insertionPointRect()).toAlignedRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_selection.location - paragraphBoundary(m_selection.location, false));
    case Qt::ImAnchorPosition:
        return int(m_anchor - paragraphBoundary(m_selection.location, false));
    case Qt::ImSurroundingText: {
        TextStorage *storage = textStorage();
        if (!storage)
            return QString();
        // The paragraph around the caret, read from its block rather than the whole text.
        return storage->document()->findBlock(int(m_selection.location)).text();
    }
    case Qt::ImCurrentSelection: {
        TextStorage *storage = textStorage();
        return storage ? storage->attributedSubstringFromRange(m_selection).string() : QString();
    }
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// --- Dragging out -----------------------------------------------------------------------------------

void TextView::startDrag(QMouseEvent *event)
{
    // The smart pointer frees the data if the selection cannot be written; release() below hands
    // it to dragImage(), whose QDrag takes ownership.
    auto data = std::make_unique<QMimeData>();
    if (!writeSelectionToMimeData(data.get(), m_selection))
        return;
    m_draggedRange = m_selection;
    const QPointF at = convertPointFromWidget(mapFromGlobal(event->globalPosition()));
    dragImage(QImage(), at, QSizeF(), event, data.release(), this, true);
    m_draggedRange = {-1, 0};
}

void TextView::dragImage(const QImage &image, const QPointF &at, const QSizeF &, QMouseEvent *, QMimeData *pasteboard,
                         QObject *, bool)
{
    draggedImage(image, at);
    QPointer<TextView> self(this);
    auto *drag = new QDrag(this);  // owned by this view, deleted by Qt when the drag ends
    drag->setMimeData(pasteboard);
    if (!image.isNull())
        drag->setPixmap(QPixmap::fromImage(image));
    // A copy, because a drop during exec() can change m_selection. concludeDragOperation() reads
    // m_draggedRange and m_dragging meanwhile.
    const TextRange dragged = m_selection;
    m_draggedRange = dragged;
    m_dragging = true;
    m_droppedOnSelf = false;
    // An editable view offers copy and move and prefers move; a read-only one offers only copy, as
    // its text must stay.
    const Qt::DropAction action =
        drag->exec(m_editable ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction, m_editable ? Qt::MoveAction : Qt::CopyAction);
    if (!self)
        return;
    // Set by concludeDragOperation() inside exec(). It has then already dealt with the dragged
    // text, so deleting the old range below would remove other characters.
    const bool droppedHere = m_droppedOnSelf;
    m_dragging = false;
    m_droppedOnSelf = false;
    if (action == Qt::MoveAction && !droppedHere && m_editable) {
        // Moved to another view or program: the text leaves this one.
        replaceCharactersInRangeAsUserEdit(dragged, {}, QStringLiteral("Drag"));
    }
    draggedImageEndedAt(image, at, action);
}

void TextView::draggedImage(const QImage &, const QPointF &)
{
}

void TextView::draggedImageEndedAt(const QImage &, const QPointF &, Qt::DropAction)
{
}

// --- Dropping in ------------------------------------------------------------------------------------

void TextView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_editable || !textStorage() || !TextMimeData::canReadAttributedString(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TextView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_editable || !textStorage() || !TextMimeData::canReadAttributedString(event->mimeData())) {
        event->ignore();
        return;
    }
    m_dropIndex = characterIndexForViewPoint(convertPointFromWidget(event->position()));
    event->acceptProposedAction();
    setNeedsDisplay();
}

void TextView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropIndex = -1;
    setNeedsDisplay();
}

void TextView::dropEvent(QDropEvent *event)
{
    m_dropIndex = -1;
    concludeDragOperation(event);
    setNeedsDisplay();
}

// Takes the text out of its old place first if it was moved within this view, then inserts it and
// selects the result.
void TextView::concludeDragOperation(QDropEvent *event)
{
    TextStorage *storage = textStorage();
    if (!storage || !m_editable) {
        event->ignore();
        return;
    }
    bool ok = false;
    AttributedString text = TextMimeData::readAttributedString(event->mimeData(), &ok);
    if (!ok) {
        event->ignore();
        return;
    }
    if (!m_richText)
        text = AttributedString(text.string(), m_typingAttributes);
    qint64 index = characterIndexForViewPoint(convertPointFromWidget(event->position()));
    const bool fromHere = event->source() == this && m_dragging;
    const bool move = fromHere && event->dropAction() == Qt::MoveAction;
    if (fromHere) {
        // The end is inclusive here: for a dragged {2, 3}, a drop index from 2 to 5 counts as the
        // same place, for a copy as well as a move.
        const qint64 end = m_draggedRange.location + m_draggedRange.length;
        if (index >= m_draggedRange.location && index <= end) {
            // Dropped onto itself: nothing moves.
            m_droppedOnSelf = true;
            event->acceptProposedAction();
            setSelectedRange(m_draggedRange);
            return;
        }
        if (move) {
            // If the removal is refused the drop is given up, as inserting would leave the text
            // there twice.
            if (!replaceCharactersInRangeAsUserEdit(m_draggedRange, {}, QStringLiteral("Drag"))) {
                event->ignore();
                return;
            }
            // The removal shifted everything behind the range: dragging {2, 3} to index 10 inserts
            // at 7, while a drop at 1 stays at 1.
            if (index > end)
                index -= m_draggedRange.length;
        }
        m_droppedOnSelf = true;  // the dragging side must not delete the text again
    }
    if (replaceCharactersInRangeAsUserEdit({index, 0}, text, QStringLiteral("Drag")))
        setSelectedRange({index, text.length()});
    event->acceptProposedAction();
}
