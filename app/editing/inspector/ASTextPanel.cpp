/*
 * Reads and changes the text that the inspector's text panels act on, either in the editors open
 * in place or in the selected text boxes. Edits are tried on a copy of the text, and only a real
 * difference is written back, so an edit without effect leaves the live text untouched. Font
 * changes take another way: setFontRuns works out the changed runs first and then applies them to
 * the live text through the canvas. The undo helpers keep text and manager in guarded pointers,
 * because a recorded step can outlive either.
 */
#include "ASTextPanel.h"

#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"

#include <QHash>
#include <QPointer>
#include <QSet>

namespace {

// The text of a box in a linked flow is the flow's: it is changed where it is, the old text
// registered as the inverse on the page's undo manager.
void replaceSharedText(UndoManager *manager, TextStorage *text, const AttributedString &now)
{
    const AttributedString old = text->attributedString();
    if (manager) {
        QPointer<UndoManager> guardedManager(manager);
        QPointer<TextStorage> guardedText(text);
        // Going through the same function records the text being replaced in turn, which is what
        // makes redo possible after an undo.
        manager->registerUndo(text, [guardedManager, guardedText, old] {
            if (guardedText)
                replaceSharedText(guardedManager.data(), guardedText.data(), old);
        });
    }
    text->setAttributedString(now);
}

// One end of an editing pair of a text, registered for undo around a change made run by run: undo
// (and redo) then give the runs back inside one pair, so the text is processed once rather than once
// a run. Each end registers the other as its own inverse, as undo runs a step's actions backwards.
void registerEditingBracket(UndoManager *manager, TextStorage *text, bool begin)
{
    if (!manager)
        return;
    QPointer<UndoManager> guardedManager(manager);
    QPointer<TextStorage> guardedText(text);
    manager->registerUndo(text, [guardedManager, guardedText, begin] {
        if (!guardedText)
            return;
        if (begin)
            guardedText->beginEditing();
        else
            guardedText->endEditing();
        registerEditingBracket(guardedManager.data(), guardedText.data(), !begin);
    });
}

}  // namespace

// Closing the event's open group first keeps earlier registrations out of this step. The
// destructor ends the group, so the object must live exactly as long as the action; without a
// manager both ends do nothing.
ASTextPanel::UndoStep::UndoStep(UndoManager *manager) : m_manager(manager)
{
    if (m_manager) {
        m_manager->closeEventGroup();
        m_manager->beginUndoGrouping();
    }
}

ASTextPanel::UndoStep::~UndoStep()
{
    if (m_manager)
        m_manager->endUndoGrouping();
}

QList<TextView *> ASTextPanel::textViews() const
{
    return host() ? host()->textViews() : QList<TextView *>();
}

TextStorage *ASTextPanel::textOf(ASGraphic &graphic, ASTextArea **box)
{
    auto *area = dynamic_cast<ASTextArea *>(&graphic);
    // Written even when the cast fails, so the caller's pointer becomes null for a graphic that is
    // no text box.
    if (box)
        *box = area;
    return area ? area->contents() : nullptr;
}

QList<ASTextPanel::TextGraphic> ASTextPanel::textGraphics() const
{
    QList<TextGraphic> found;
    for (const GraphicPtr &graphic : selectedGraphics()) {
        TextGraphic entry;
        entry.text = textOf(*graphic, &entry.box);
        if (entry.text)
            found.append(entry);
    }
    return found;
}

bool ASTextPanel::editBoxTexts(const QString &actionKey, const std::function<void(TextStorage &)> &edit)
{
    bool any = false;
    // Boxes of one linked flow share their text: it changes once.
    QSet<const TextStorage *> done;
    UndoManager *manager = undoManager();
    applyChange(actionKey, [&](ASGraphic &graphic) {
        ASTextArea *box = nullptr;
        TextStorage *text = textOf(graphic, &box);
        if (!text || done.contains(text))
            return;
        done.insert(text);
        // Set before the comparison, so the answer tells that some box had text, not that a text
        // changed.
        any = true;
        const AttributedString old = text->attributedString();
        // The edit runs on a private copy, so the live text sees one finished replacement or
        // nothing at all.
        TextStorage copy(old);
        edit(copy);
        const AttributedString now = copy.attributedString();
        if (now == old)
            return;
        // A box holding its own text takes the new one through setContents. In a linked flow the
        // storage belongs to the flow, so it is changed in place with its own undo entry.
        if (text == box->ownContents())
            box->setContents(now);
        else
            replaceSharedText(manager, text, now);
    });
    return any;
}

bool ASTextPanel::editViewTexts(const QString &actionKey, const std::function<TextRange(TextView &)> &rangeFor,
                                const std::function<void(TextStorage &, TextRange)> &edit)
{
    bool any = false;
    for (TextView *view : textViews()) {
        TextStorage *text = view->textStorage();
        const TextRange range = rangeFor(*view);
        if (!text || range.location < 0 || range.location > text->length())
            continue;
        any = true;
        TextStorage copy(text->attributedString());
        edit(copy, range);
        // The edit may change the length, but only inside the range, since nothing outside it is
        // copied back. If range 4, 3 grows by two characters, delta is 2 and the characters at 4,
        // 5 replace the old three.
        const qint64 delta = copy.length() - text->length();
        const TextRange changed{range.location, std::max<qint64>(0, range.length + delta)};
        const AttributedString now = copy.attributedSubstringFromRange(changed);
        if (now == text->attributedSubstringFromRange(range))
            continue;
        // Read before the replacement, which may move the selection. The length then grows or
        // shrinks with the text, and never goes below 0.
        const TextRange selection = view->selectedRange();
        if (view->replaceCharactersInRangeAsUserEdit(range, now, actionKey))
            view->setSelectedRange({selection.location, std::max<qint64>(0, selection.length + delta)});
    }
    return any;
}

ASTextPanel::SelectedFont ASTextPanel::selectedFontValues() const
{
    using namespace ASTextRuns;
    SelectedFont found;
    const QList<TextView *> views = textViews();
    if (!views.isEmpty()) {
        bool first = true;
        for (TextView *view : views) {
            TextStorage *text = view->textStorage();
            // An editor skipped here does not use up the role of first, so colour and string come
            // from the first editor with a usable range.
            const TextRange range = view->rangeForUserCharacterAttributeChange();
            if (!text || range.location < 0)
                continue;
            FontValues values;
            QColor color;
            // A real selection is read from the text itself. An insertion point, or a range
            // reaching past the end, falls back on the typing attributes.
            if (range.length > 0 && range.location + range.length <= text->length()) {
                values = fontValuesForText(*text, range).value_or(FontValues{});
                color = text->attribute(TextAttributes::Color, range.location).value<QColor>();
                if (first)
                    found.selectedString = text->string().mid(range.location, range.length);
            } else {
                const QVariantMap typing = view->typingAttributes();
                const QVariant font = typing.value(TextAttributes::Font);
                if (font.isValid())
                    values = valuesOfFont(font.value<QFont>());
                color = typing.value(TextAttributes::Color).value<QColor>();
            }
            if (first) {
                found.values = values;
                found.color = color;
                first = false;
            } else {
                mergeFontValues(found.values, values);
            }
            // Once no common value and no font are left, the remaining texts need not be read.
            if (found.values.allBlank() && !found.values.font)
                break;
        }
        return found;
    }
    bool first = true;
    for (const GraphicPtr &graphic : selectedGraphics()) {
        TextStorage *text = textOf(*graphic);
        // Unlike with the editors, the first graphic counts even without text and then ends the
        // search with blank values. Later graphics without text are just passed over.
        if (first) {
            first = false;
            // A first graphic without text: whatever follows, nothing is common.
            const std::optional<FontValues> values = text ? fontValuesForText(*text, {0, text->length()}) : std::nullopt;
            if (!values)
                return found;
            found.values = *values;
            found.color = text->attribute(TextAttributes::Color, 0).value<QColor>();
            found.selectedString = text->string();
            continue;
        }
        if (!text)
            continue;
        mergeFontValues(found.values, fontValuesForText(*text, {0, text->length()}).value_or(FontValues{}));
        if (found.values.allBlank() && !found.values.font)
            break;
    }
    return found;
}

std::optional<QFont> ASTextPanel::setFontRuns(TextStorage &text, TextRange range,
                                              const std::function<QFont(const QFont &)> &convert)
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas || text.length() == 0)
        return std::nullopt;
    // The range is cut to the text: with 10 characters, location 8 and length 5 give 8 to 10. A
    // location past the end gives an empty stretch and no changes.
    const qint64 start = std::clamp<qint64>(range.location, 0, text.length());
    const qint64 end = std::clamp<qint64>(range.location + range.length, start, text.length());
    // The runs are all found before the first change: reading runs of a text that has just changed
    // costs a walk of the whole text each time.
    struct Change {
        TextRange run;
        QFont font;
    };
    QList<Change> changes;
    // Texts repeat few fonts over many runs: each is converted once.
    QHash<QFont, QFont> converted;
    for (qint64 i = start; i < end;) {
        TextRange run;
        const QVariant value = text.attribute(TextAttributes::Font, i, &run, {start, end - start});
        // The reported run may start before i, so it is trimmed to the part still to be done. The
        // minimum length of 1 makes sure the loop always moves on.
        run.location = std::max(run.location, i);
        run.length = std::max<qint64>(1, std::min(run.location + run.length, end) - run.location);
        const QFont old = value.isValid() ? value.value<QFont>() : TextAttributes::defaultFont();
        auto found = converted.find(old);
        if (found == converted.end())
            found = converted.insert(old, convert(old));
        // Each run on its own, so that its inverse gives back its own font.
        if (!value.isValid() || !(found.value() == old))
            changes.append({run, found.value()});
        i = run.location + run.length;
    }
    if (!changes.isEmpty()) {
        UndoManager *manager = undoManager();
        // The end is registered first and the beginning last, because undo runs backwards: it then
        // begins editing, restores the runs and ends editing.
        registerEditingBracket(manager, &text, false);
        text.beginEditing();
        for (const Change &change : std::as_const(changes))
            canvas->setFontForText(&text, change.run, &change.font);
        text.endEditing();
        registerEditingBracket(manager, &text, true);
    }
    // A start at the very end has no character of its own, so the last one answers: start 10 in a
    // text of 10 reads index 9.
    const QVariant first = text.attribute(TextAttributes::Font, std::min(start, text.length() - 1));
    return first.isValid() ? std::optional<QFont>(first.value<QFont>()) : std::nullopt;
}
