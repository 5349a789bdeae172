/*
 * Makes each run of text carrying the merge field attribute behave as one unit in an editable text
 * view. Selection changes come back through a notification and are moved to field boundaries, with
 * flags telling whether a key or a drop caused them. A delete of one character inside a longer
 * field selects the field instead, and typing attributes are kept free of the field attribute.
 * Copy, paste and drop carry the fields along with the styled text, and a drag within the view is
 * carried out here as its own delete and insert.
 */
#include "ASTextView.h"

#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "ASTextEditorView.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TextContainer.h"
#include "TextMimeData.h"
#include "TextStorage.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

const QString &fieldAttribute()
{
    return ASTextArea::MergeFieldAttributeName;
}

bool hasValue(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// The gap between two separate ranges is included: {2,3} and {8,2} give {2,8}.
TextRange unionRange(TextRange a, TextRange b)
{
    const qint64 start = std::min(a.location, b.location);
    const qint64 end = std::max(a.location + a.length, b.location + b.length);
    return {start, end - start};
}

qint64 endOf(TextRange r)
{
    return r.location + r.length;
}

// The styled forms a paste of fields needs (the plain form carries no style to put the fields on).
bool hasStyledText(const QMimeData *data)
{
    return data && (data->hasFormat(TextMimeData::AttributedStringMimeType) || data->hasHtml());
}

}  // namespace

ASTextView::ASTextView(const QRectF &frame, TextContainer *container, QWidget *parent)
    : TextView(frame, container, parent)
{
    initCommon();
}

ASTextView::~ASTextView()
{
    // The observer's callback captures this view, so it must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
}

ASTextView *ASTextView::makeEditor(const QRectF &frame, const QSizeF &containerSize, QWidget *parent)
{
    auto layoutManager = std::make_unique<LayoutManager>();
    TextContainer *container = layoutManager->addTextContainer(std::make_unique<TextContainer>(containerSize));
    auto *view = new ASTextView(frame, container, parent);
    view->adoptLayoutManager(std::move(layoutManager));
    return view;
}

void ASTextView::initCommon()
{
    NotificationCenter::defaultCenter().addObserver(this, DidChangeSelectionNotification, static_cast<TextView *>(this),
                                                    [this](const Notification &n) { updateSelection(n.userInfo()); });
    m_checkSelection = true;
    m_keyWasPressed = false;
    m_doingDrop = false;
}

// ---- Field queries

QList<TextRange> ASTextView::fieldsOverlappingRange(TextRange range) const
{
    // Walks the attribute runs from the range's start and collects those with a value, each as its
    // whole run, even where the range covers only part of it. For a field {5,4}, the range {3,3}
    // yields {5,4}.
    QList<TextRange> fields;
    TextStorage *storage = textStorage();
    const qint64 p = range.location;
    const qint64 e = p + std::max<qint64>(0, range.length);
    // A caret at the very end of the text has no character to look up and so lies in no field.
    if (!storage || p < 0 || p >= storage->length())
        return fields;
    const TextRange all{0, storage->length()};
    TextRange run;
    QVariant value = storage->attribute(fieldAttribute(), p, &run, all);
    for (;;) {
        const qint64 runEnd = endOf(run);
        // A caret counts as in a field only strictly inside it. With a field {5,4}, caret 5 is the
        // run's own start and is left out, caret 7 finds the field, and caret 9 already looks up
        // the run behind it.
        if (run.location != e && runEnd != p && hasValue(value))
            fields.append(run);
        // An empty run would never advance the walk, so it ends the loop as well.
        if (runEnd >= e || runEnd >= all.length || run.length <= 0)
            break;
        value = storage->attribute(fieldAttribute(), runEnd, &run, all);
    }
    return fields;
}

QByteArray ASTextView::fieldRangeDataForPasteboard() const
{
    TextStorage *storage = textStorage();
    const TextRange selection = selectedRange();
    if (!storage || fieldsOverlappingRange(selection).isEmpty())
        return {};
    // The fields are worked out on the selected substring, so their positions count from the
    // selection's start.
    return TextMimeData::mergeFieldData(
        TextMimeData::mergeFieldsInText(storage->attributedSubstringFromRange(selection), fieldAttribute()));
}

// Returns the proposed range moved so that it cuts no field in two. Which way an edge moves
// depends on the old range and on the key and drop flags, so callers must pass the selection as it
// was before the change. The examples below use a field {5,4}.
TextRange ASTextView::adjustRangeToFieldBoundaries(TextRange proposed, TextRange old) const
{
    const QList<TextRange> fields = fieldsOverlappingRange(proposed);
    if (fields.isEmpty())
        return proposed;
    const TextRange first = fields.first();
    const TextRange last = fields.last();
    // A drop point inside a field drops before the field.
    if (m_doingDrop)
        return {first.location, 0};
    // A caret inside a field selects it: {7,0} becomes {5,4}.
    if (proposed.length == 0 && fields.size() == 1)
        return first;
    const qint64 proposedEnd = endOf(proposed);
    const qint64 oldEnd = endOf(old);
    // With a key the selection's moving end is known from how it changed: a start moved right into a
    // field, or an end moved back left into one, gives the field up instead of taking it whole.
    const bool endMovedLeft = proposed.location == old.location && oldEnd > proposedEnd;
    TextRange result;
    // The start moved right into the first field: old {5,10} proposed as {6,9} becomes {9,6}, with
    // the end still at 15.
    if (m_keyWasPressed && proposedEnd == oldEnd && proposed.location > old.location && proposed.location > first.location)
        return {endOf(first), proposedEnd - endOf(first)};
    // The end moved left into the only field: old {2,7} proposed as {2,6} becomes {2,3}, which
    // stops where the field starts. The old and proposed starts are equal here, so either gives
    // the length.
    if (m_keyWasPressed && fields.size() == 1 && endMovedLeft && proposedEnd < endOf(first))
        return {proposed.location, first.location - old.location};
    // Otherwise the selection grows to take the field in: {2,5} becomes {2,7}.
    result = unionRange(proposed, first);
    if (fields.size() == 1)
        return result;
    // The same retreat with several fields gives up only the last one: with a second field {12,3},
    // old {5,10} proposed as {5,9} becomes {5,7}, ending at 12.
    if (m_keyWasPressed && endMovedLeft && endOf(result) < endOf(last))
        return {result.location, last.location - result.location};
    // Both outer fields are taken whole: without a key, {7,6} becomes {5,10}. Fields between them
    // are already inside the range.
    return unionRange(result, last);
}

// ---- Selection and typing

void ASTextView::updateSelection(const QVariantMap &userInfo)
{
    if (m_checkSelection) {
        // The old range comes from the notification, because the view itself already has the new
        // selection.
        const TextRange old = rangeFromString(userInfo.value(OldSelectedCharacterRangeKey).toString());
        const TextRange current = selectedRange();
        const TextRange adjusted = adjustRangeToFieldBoundaries(current, old);
        if (adjusted != current)
            selectWithoutCheck(adjusted);
    }
    removeFieldFromTypingAttributes();
}

void ASTextView::selectWithoutCheck(TextRange range)
{
    // With the check off, a selection notification raised by this call is not adjusted a second
    // time.
    m_checkSelection = false;
    setSelectedRange(range);
    m_checkSelection = true;
}

void ASTextView::removeFieldFromTypingAttributes()
{
    // Only when there is one to take out: setting the typing attributes ends the typing undo step.
    QVariantMap attributes = typingAttributes();
    if (attributes.remove(fieldAttribute()) > 0)
        setTypingAttributes(attributes);
}

void ASTextView::keyDown(QKeyEvent *event)
{
    // The flag covers the base handling, so selection changes made during it are read as keyboard
    // moves. The guarded pointer is there because handling a key may delete the view.
    m_keyWasPressed = true;
    QPointer<ASTextView> self(this);
    TextView::keyDown(event);
    if (self)
        m_keyWasPressed = false;
}

TextRange ASTextView::selectionRangeForProposedRange(TextRange proposedRange, SelectionGranularity granularity)
{
    // The base first applies the granularity; its result is then fitted to the fields against the
    // selection still in force.
    return adjustRangeToFieldBoundaries(TextView::selectionRangeForProposedRange(proposedRange, granularity),
                                        selectedRange());
}

bool ASTextView::shouldChangeTextInRange(TextRange range, const QString &replacement)
{
    if (!TextView::shouldChangeTextInRange(range, replacement))
        return false;
    // For a field {5,4}, a backspace behind it asks for {8,1}: the field gets selected and the
    // change is refused. The next delete covers four characters and passes this test. A field of
    // one character has nothing to split and is deleted at once.
    if (range.length == 1) {
        // One character of a longer field (a delete inside it): the field is selected instead, and the
        // next delete removes it whole.
        const QList<TextRange> fields = fieldsOverlappingRange(range);
        if (!fields.isEmpty() && fields.first().length > 1) {
            selectWithoutCheck(fields.first());
            return false;
        }
    }
    // New characters never take on a field, even at a caret placed without a selection change.
    if (!replacement.isNull())
        removeFieldFromTypingAttributes();
    return true;
}

void ASTextView::didChangeText()
{
    // The base runs first, so a field attribute present in the typing attributes when it returns
    // is still taken out.
    TextView::didChangeText();
    removeFieldFromTypingAttributes();
}

// ---- Clipboard

bool ASTextView::writeSelectionToMimeData(QMimeData *data, TextRange range) const
{
    TextStorage *storage = textStorage();
    if (!storage || !data || range.length <= 0)
        return false;
    // Without fields the base's formats are enough; the field form is written only when there is a
    // field to carry.
    if (fieldsOverlappingRange(range).isEmpty())
        return TextView::writeSelectionToMimeData(data, range);
    TextMimeData::writeAttributedStringWithFields(data, storage->attributedSubstringFromRange(range), fieldAttribute());
    return true;
}

bool ASTextView::textFromMimeData(const QMimeData *data, AttributedString *text) const
{
    bool ok = false;
    *text = TextMimeData::hasMergeFields(data) ? TextMimeData::readAttributedStringWithFields(data, fieldAttribute(), &ok)
                                               : TextMimeData::readAttributedString(data, &ok);
    // A plain-text view keeps only the words, in its own typing style. Replacing the attributes
    // also drops the field attribute, so fields arrive there as ordinary text.
    if (ok && !isRichText()) {
        QVariantMap attributes = typingAttributes();
        attributes.remove(fieldAttribute());
        *text = AttributedString(text->string(), attributes);
    }
    return ok;
}

void ASTextView::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!TextMimeData::hasMergeFields(data))
        return TextView::paste();
    // Field ranges without the styled text they belong to have nothing to stand on.
    if (!hasStyledText(data))
        return;
    // A negative location is taken as no place to paste, and the text is then left as it is.
    const TextRange range = rangeForUserTextChange();
    AttributedString text;
    if (range.location < 0 || !textFromMimeData(data, &text))
        return;
    replaceCharactersInRangeAsUserEdit(range, text, QStringLiteral("Paste"));
}

void ASTextView::pasteAndMatchStyle()
{
    // The pasted words take the style of what they replace, never its field.
    ASTextEditorView::pasteMatchingStyle(this, fieldAttribute());
}

bool ASTextView::validateMenuItem(const QAction *item)
{
    if (item && item->objectName() == QLatin1String("pasteAndMatchStyle:"))
        return ASTextEditorView::pasteboardOffersText();
    return true;
}

// ---- Drawing

void ASTextView::setNeedsDisplayInRect(const QRectF &rect)
{
    TextView::setNeedsDisplayInRect(rect);
    // The editor draws no background: the canvas behind it shows through and is drawn again with it.
    if (QWidget *canvas = parentWidget(); canvas && isVisible())
        canvas->update(viewToWidgetTransform().mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1).translated(pos()));
}

// ---- Drags and drops

void ASTextView::dragImage(const QImage &image, const QPointF &at, const QSizeF &offset, QMouseEvent *event,
                           QMimeData *pasteboard, QObject *source, bool slideBack)
{
    QPointer<ASTextView> self(this);
    m_draggingOut = true;
    // Noted before the drag runs, since the selection may have changed by the time a drop in this
    // view needs the range.
    m_draggedOutRange = selectedRange();
    TextView::dragImage(image, at, offset, event, pasteboard, source, slideBack);
    // The drag may have deleted the view, and its members must not be touched then.
    if (!self)
        return;
    m_draggingOut = false;
    m_draggedOutRange = {-1, 0};
}

void ASTextView::draggedImage(const QImage &image, const QPointF &beganAt)
{
    TextView::draggedImage(image, beganAt);
    NotificationCenter::defaultCenter().postNotification(ASGraphicView::DragStartedInTextViewNotification,
                                                         static_cast<TextView *>(this));
}

void ASTextView::draggedImageEndedAt(const QImage &image, const QPointF &endedAt, Qt::DropAction operation)
{
    TextView::draggedImageEndedAt(image, endedAt, operation);
    NotificationCenter::defaultCenter().postNotification(ASGraphicView::DragEndedInTextViewNotification,
                                                         static_cast<TextView *>(this));
}

void ASTextView::concludeDragOperation(QDropEvent *event)
{
    TextStorage *storage = textStorage();
    AttributedString text;
    if (!storage || !isEditable() || !textFromMimeData(event->mimeData(), &text)) {
        // Field data without text brings nothing either.
        event->ignore();
        return;
    }
    // The drop point, moved out of any field it lies in, to the field's start.
    m_doingDrop = true;
    const qint64 pointed = characterIndexForViewPoint(convertPointFromWidget(event->position()));
    // With the drop flag set, a point inside a field gives the field's start: for {5,4}, index 7
    // becomes 5. The flag is cleared straight after, so the selection changes further down are not
    // treated as drop points.
    qint64 index = adjustRangeToFieldBoundaries({pointed, 0}, selectedRange()).location;
    m_doingDrop = false;

    if (m_draggingOut && event->source() == this) {
        const TextRange dragged = m_draggedOutRange;
        const qint64 end = endOf(dragged);
        // Read before the action is overwritten below, which would lose the difference between a
        // move and a copy.
        const bool move = event->dropAction() == Qt::MoveAction;
        // This view moves its own text here, so the drag is told it was a copy and leaves it alone.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // A drop on the dragged text or at either of its edges changes nothing and only restores
        // the selection.
        if (index >= dragged.location && index <= end) {
            setSelectedRange(dragged);
            return;
        }
        if (move) {
            // The old text is removed before the new is inserted. If the removal is refused,
            // nothing is inserted, so the text is not doubled.
            if (!replaceCharactersInRangeAsUserEdit(dragged, {}, QStringLiteral("Drag"))) {
                event->ignore();
                return;
            }
            // Removing text ahead of the drop point shifts the point: with {2,3} dragged to index
            // 10, the insertion goes to 7. A point before the dragged range stays put.
            if (index > end)
                index -= dragged.length;
        }
    }
    if (replaceCharactersInRangeAsUserEdit({index, 0}, text, QStringLiteral("Drag")))
        setSelectedRange({index, text.length()});
    // A drag from this view is already accepted as a copy; taking the proposed action here could
    // turn it back into a move and have the source remove text again.
    if (!event->isAccepted())
        event->acceptProposedAction();
}

// Swaps text that a drop has already inserted for the same text with its fields. It relies on the
// dropped text being selected or ending at the caret, and returns false with the storage unchanged
// when the data has no readable fields or the range does not fit.
bool ASTextView::replaceDroppedTextWithFields(const QMimeData *data)
{
    TextStorage *storage = textStorage();
    if (!storage || !TextMimeData::hasMergeFields(data))
        return false;
    bool ok = false;
    const AttributedString text = TextMimeData::readAttributedStringWithFields(data, fieldAttribute(), &ok);
    if (!ok)
        return false;
    TextRange range = selectedRange();
    // At a caret the dropped text is taken to lie just before it: caret 12 with 4 characters gives
    // {8,4}.
    if (range.length == 0)
        range = {range.location - text.length(), text.length()};
    if (range.location < 0 || endOf(range) > storage->length())
        return false;
    // The storage is changed directly, not as a user edit, so didChangeText is called by hand
    // afterwards. The new range holds whole fields and is selected without the check.
    storage->replaceCharactersInRange(range, text);
    selectWithoutCheck({range.location, text.length()});
    didChangeText();
    return true;
}
