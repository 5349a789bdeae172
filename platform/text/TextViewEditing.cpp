// TextView: edits, their undo, attribute changes, commands and the clipboard.
#include "TextView.h"

#include "Beep.h"
#include "LayoutManager.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextMimeData.h"
#include "TextStorage.h"
#include "TextViewDelegate.h"
#include "UndoManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>

using namespace TextAttributes;

// The undo step that consecutive typing extends: the range typed so far and what it replaced.
struct TextView::TypingRun {
    // Shared between m_typing and the undo closure that typeText registers, so growing the range
    // here also grows what that already registered step will take back.
    QPointer<TextStorage> storage;
    QPointer<UndoManager> undoManager;
    // Where the typed characters stand now. The length grows with each keystroke that extends the
    // run, while the location stays.
    TextRange range;
    // Captured once, when the run starts. Later keystrokes of the run insert at a bare caret and
    // so replace nothing more.
    AttributedString replaced;
    // Cleared when the run is broken or undone; typeText extends a run while this is still set.
    bool open = true;
};

namespace {

// Action names such as "Typing" or "Set Font" are keys into the UndoStrings table; what the undo
// manager gets is the localized text.
QString undoName(const QString &name)
{
    return LocalizedString(name, QStringLiteral("UndoStrings"));
}

// Fits a range into the storage, which must not be null. With 10 characters, {8, 5} becomes {8, 2}
// and {12, 3} becomes {10, 0}. A negative location moves to 0 and the length is not shortened for
// it: {-1, 4} becomes {0, 4}.
TextRange clipped(const TextStorage *storage, TextRange range)
{
    const qint64 length = storage->length();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    return {start, std::clamp<qint64>(range.length, 0, length - start)};
}

// Registers the undo of an edit that left newRange holding what replaced stood for. The closures
// hold guarded pointers: the storage or the view may be gone by the time the step is undone.
void registerReplacement(UndoManager *undoManager, TextStorage *storage, TextRange newRange,
                         const AttributedString &replaced, QPointer<TextView> view)
{
    // Example: "abc" was typed over "xy" at 4, so newRange is {4, 3} and replaced is "xy". Running
    // the step puts "xy" back, selects {4, 2} and registers the opposite step, which holds "abc".
    undoManager->registerUndo(storage, [manager = QPointer<UndoManager>(undoManager),
                                        store = QPointer<TextStorage>(storage), newRange, replaced, view] {
        if (!manager || !store)
            return;
        // The text may have become shorter since the step was registered, so the stored range is
        // fitted to the present length first.
        const TextRange range = clipped(store, newRange);
        // Has to be read before the replacement below, because it becomes the content of the
        // opposite step.
        const AttributedString current = store->attributedSubstringFromRange(range);
        store->replaceCharactersInRange(range, replaced);
        const TextRange restored{range.location, replaced.length()};
        // Registers the same kind of step with old and new swapped, which is what lets the
        // reversal be reversed in turn, as often as wanted.
        registerReplacement(manager, store, restored, current, view);
        // The view may have been given another storage in the meantime. The text is still restored
        // then, but the selection and the change messages of that view are left alone.
        if (view && view->textStorage() == store) {
            view->setSelectedRange(restored);
            view->didChangeText();
        }
    });
}

}  // namespace

// --- Edits ----------------------------------------------------------------------------------------------

bool TextView::shouldChangeTextInRange(TextRange range, const QString &replacement)
{
    // A view that is not editable or has no storage refuses by itself; the delegate is not asked
    // in that case.
    if (!m_editable || !textStorage())
        return false;
    if (m_delegate && !m_delegate->textViewShouldChangeTextInRange(this, range, replacement))
        return false;
    return true;
}

// Every editing path ends here, after the storage and the selection are in their new state, so
// that listeners see the finished edit. Attribute changes made through applyAttributeChange report
// here as well.
void TextView::didChangeText()
{
    // The begin message goes out once, ahead of the change message for the same edit. The flag is
    // set before posting, so an edit made by a listener does not announce the beginning a second
    // time.
    if (!m_changedSinceFocus) {
        m_changedSinceFocus = true;
        NotificationCenter::defaultCenter().postNotification(DidBeginEditingNotification, this);
        if (m_delegate)
            m_delegate->textDidBeginEditing(this);
    }
    NotificationCenter::defaultCenter().postNotification(DidChangeNotification, this);
    emit textChanged();
    if (m_delegate)
        m_delegate->textDidChange(this);
}

// Ends the current undo step for typing, so that the next typed character starts a new one. Call
// it before anything that is not plain continued typing.
void TextView::breakTyping()
{
    if (m_typing)
        m_typing->open = false;
    // Drops just the view's share of the run. The undo closure keeps its own share and still needs
    // the range and the replaced text.
    m_typing.reset();
}

// newRange is where the new text will stand after the edit, and replaced is what stood there
// before it. The storage must exist; the callers check that first.
void TextView::registerReplacementUndo(TextRange newRange, const AttributedString &replaced, const QString &actionName)
{
    UndoManager *manager = m_allowsUndo ? undoManager() : nullptr;
    // Without a manager, or with registration switched off, the edit itself still goes ahead; it
    // just leaves no step behind.
    if (!manager || !manager->isUndoRegistrationEnabled())
        return;
    registerReplacement(manager, textStorage(), newRange, replaced, this);
    manager->setActionName(undoName(actionName));
}

// The common path for edits other than typing: deleting, cutting, pasting and inserting attributed
// text. Returns false, with nothing changed, when the view or its delegate refuses. Replacing {5,
// 3} with "ab" registers {5, 2} for undo and leaves the caret at 7.
bool TextView::replaceCharactersInRangeAsUserEdit(TextRange range, const AttributedString &text, const QString &actionName)
{
    TextStorage *storage = textStorage();
    if (!storage || !m_editable)
        return false;
    const TextRange r = clipped(storage, range);
    if (!shouldChangeTextInRange(r, text.string()))
        return false;
    // Comes after the delegate's consent, so a refused edit does not split the typing step.
    breakTyping();
    // Must run before the storage changes, since it reads the old characters and attributes out of
    // it.
    registerReplacementUndo({r.location, text.length()}, storage->attributedSubstringFromRange(r), actionName);
    storage->replaceCharactersInRange(r, text);
    setSelectedRange({r.location + text.length(), 0});
    didChangeText();
    return true;
}

// Plain text counts as typing and may join the current typing step, whereas the attributed
// overload below makes a step of its own.
void TextView::insertText(const QString &text)
{
    typeText(text);
}

void TextView::insertText(const AttributedString &text)
{
    const TextRange range = rangeForUserTextChange();
    // A negative location from rangeForUserTextChange means that there is no range the user may
    // change.
    if (range.location < 0) {
        Beep();
        return;
    }
    replaceCharactersInRangeAsUserEdit(range, text, QStringLiteral("Typing"));
}

// Inserts text with the typing attributes over the user's range. A key that directly continues the
// last one enlarges the open typing step; otherwise a new step is registered. Typing "a", "b", "c"
// in a row is therefore undone in one go.
void TextView::typeText(const QString &text)
{
    TextStorage *storage = textStorage();
    const TextRange range = rangeForUserTextChange();
    if (!storage || range.location < 0) {
        Beep();
        return;
    }
    // Empty text leaves at once, so it does not delete a selection either.
    if (text.isEmpty() || !shouldChangeTextInRange(range, text))
        return;
    UndoManager *manager = m_allowsUndo ? undoManager() : nullptr;
    // From here on a null manager means "no undo": no run is created and none is extended.
    if (manager && !manager->isUndoRegistrationEnabled())
        manager = nullptr;
    // A run goes on only in the same storage, with the same undo manager and with a bare caret
    // exactly at its end. With a run of {10, 3} the caret must be at 13; at 12, or with characters
    // selected, a new run starts.
    const bool extends = manager && m_typing && m_typing->open && m_typing->storage == storage
                         && m_typing->undoManager == manager && range.length == 0
                         && range.location == m_typing->range.location + m_typing->range.length;
    if (extends) {
        // No new registration is needed, because the closure registered at the start of the run
        // reads this range when it is undone.
        m_typing->range.length += text.size();
    } else {
        breakTyping();
        if (manager) {
            auto run = std::make_shared<TypingRun>();
            run->storage = storage;
            run->undoManager = manager;
            run->range = {range.location, text.size()};
            // Taken before the replacement below, while the selected characters are still in the
            // storage.
            run->replaced = storage->attributedSubstringFromRange(range);
            QPointer<TextView> view(this);
            manager->registerUndo(storage, [run, view] {
                // The manager can be asked to undo without going through TextView::undo. Closing
                // the run here keeps later typing from extending a step that has already been
                // taken back.
                run->open = false;
                if (!run->storage || !run->undoManager)
                    return;
                // Read at undo time rather than at registration, so it covers every character the
                // run has gathered by then.
                const TextRange typed = clipped(run->storage, run->range);
                const AttributedString current = run->storage->attributedSubstringFromRange(typed);
                run->storage->replaceCharactersInRange(typed, run->replaced);
                const TextRange restored{typed.location, run->replaced.length()};
                // By now the run is complete, so the opposite step is an ordinary replacement with
                // a fixed range.
                registerReplacement(run->undoManager, run->storage, restored, current, view);
                if (view && view->textStorage() == run->storage) {
                    view->setSelectedRange(restored);
                    view->didChangeText();
                }
            });
            manager->setActionName(undoName(QStringLiteral("Typing")));
            m_typing = run;
        }
    }
    // Raised just around the storage call, so that code reached from within it can tell typing
    // from other edits.
    m_typingInProgress = true;
    storage->replaceCharactersInRange(range, AttributedString(text, m_typingAttributes));
    m_typingInProgress = false;
    // Puts the caret behind the new text, which is also the position the next key must have to
    // extend the run.
    setSelectedRange({range.location + text.size(), 0});
    didChangeText();
}

// --- Attributes ------------------------------------------------------------------------------------------

QFont TextView::font() const
{
    // The typing attributes win, then the font of the first character, then the default. A missing
    // attribute is an invalid variant, which does not convert to a font and falls through.
    const QVariant typing = m_typingAttributes.value(Font);
    if (typing.canConvert<QFont>())
        return typing.value<QFont>();
    TextStorage *storage = textStorage();
    if (storage && storage->length() > 0) {
        const QVariant first = storage->attribute(Font, 0);
        if (first.canConvert<QFont>())
            return first.value<QFont>();
    }
    return defaultFont();
}

// Sets the font of the whole text directly: the delegate is not asked and no undo step is
// registered, unlike in changeFont.
void TextView::setFont(const QFont &font)
{
    if (TextStorage *storage = textStorage())
        storage->addAttribute(Font, font, {0, storage->length()});
    // Done even without storage or text, so that what is typed later has this font and font()
    // reports it.
    m_typingAttributes.insert(Font, font);
    breakTyping();
    setNeedsDisplay();
}

// Changes just these characters. The range is passed on as given, and the typing attributes keep
// their font.
void TextView::setFont(const QFont &font, TextRange range)
{
    if (TextStorage *storage = textStorage())
        storage->addAttribute(Font, font, range);
}

void TextView::setTextColor(const QColor &color, TextRange range)
{
    TextStorage *storage = textStorage();
    if (!storage)
        return;
    // An invalid color stands for "no color of its own" and removes the attribute instead of
    // storing the invalid value.
    if (color.isValid())
        storage->addAttribute(Color, color, range);
    else
        storage->removeAttribute(Color, range);
}

void TextView::setAlignment(int alignment, TextRange range)
{
    TextStorage *storage = textStorage();
    if (!storage || range.location < 0)
        return;
    auto withAlignment = [alignment](QVariantMap attributes) {
        // Only the alignment entry is replaced, so other paragraph settings survive. Without a
        // paragraph style this starts from an empty map.
        QVariantMap style = attributes.value(ParagraphStyle).toMap();
        style.insert(QStringLiteral("alignment"), alignment);
        attributes.insert(ParagraphStyle, style);
        return attributes;
    };
    // Brackets the loop, so that the storage can treat the changes of all runs as one edit.
    storage->beginEditing();
    const TextRange r = clipped(storage, range);
    // Goes run by run because each run may have different attributes to preserve. With runs {0, 4}
    // and {4, 6} in a range of 10 characters, i goes 0, 4, 10.
    for (qint64 i = r.location; i < r.location + r.length;) {
        TextRange run;
        const QVariantMap attributes = storage->attributesAtIndex(i, &run, r);
        storage->setAttributes(withAlignment(attributes), run);
        // Advancing by at least one character guarantees that the loop ends even if an empty run
        // is reported.
        i = std::max(i + 1, run.location + run.length);
    }
    storage->endEditing();
    // Text typed next gets the alignment too, including when the range was empty.
    m_typingAttributes = withAlignment(m_typingAttributes);
    setNeedsDisplay();
}

// Frame for attribute changes made by the user: asks the delegate, registers undo, then lets
// change do the work. The callback runs before this returns, so it may capture locals by
// reference. It must not alter the number of characters, because the undo step is registered for
// the same range.
void TextView::applyAttributeChange(TextRange range, const QString &actionName,
                                    const std::function<void(TextStorage *, TextRange)> &change)
{
    TextStorage *storage = textStorage();
    // An empty range has no characters to change; the callers still update the typing attributes
    // afterwards.
    if (!storage || range.location < 0 || range.length <= 0)
        return;
    const TextRange r = clipped(storage, range);
    // The null string tells the delegate that attributes change and characters do not.
    if (!shouldChangeTextInRange(r, QString()))
        return;
    breakTyping();
    // Undo puts back the attributed text as a whole, so the old attributes need not be recorded
    // separately.
    registerReplacementUndo(r, storage->attributedSubstringFromRange(r), actionName);
    storage->beginEditing();
    change(storage, r);
    storage->endEditing();
    didChangeText();
}

void TextView::changeFont(const QFont &font)
{
    const TextRange range = rangeForUserCharacterAttributeChange();
    if (range.location < 0)
        return;
    applyAttributeChange(range, QStringLiteral("Set Font"),
                         [&](TextStorage *storage, TextRange r) { storage->addAttribute(Font, font, r); });
    // With a bare caret this is the whole effect: the next typed character takes the new font.
    m_typingAttributes.insert(Font, font);
}

void TextView::changeColor(const QColor &color)
{
    const TextRange range = rangeForUserCharacterAttributeChange();
    if (range.location < 0)
        return;
    applyAttributeChange(range, QStringLiteral("Set Color"), [&](TextStorage *storage, TextRange r) {
        if (color.isValid())
            storage->addAttribute(Color, color, r);
        else
            storage->removeAttribute(Color, r);
    });
    // Mirrors the change to the text: an invalid color clears the typing color as well.
    if (color.isValid())
        m_typingAttributes.insert(Color, color);
    else
        m_typingAttributes.remove(Color);
}

// Adds step to the kerning each run already has, instead of giving all of them one value. With
// step 1, runs at 0 and 2 become 1 and 3.
void TextView::adjustKerning(double step)
{
    const TextRange range = rangeForUserCharacterAttributeChange();
    if (range.location < 0)
        return;
    applyAttributeChange(range, QStringLiteral("Kern"), [&](TextStorage *storage, TextRange r) {
        for (qint64 i = r.location; i < r.location + r.length;) {
            TextRange run;
            const QVariant kern = storage->attribute(Kern, i, &run, r);
            storage->addAttribute(Kern, kern.toDouble() + step, run);
            i = std::max(i + 1, run.location + run.length);
        }
    });
    m_typingAttributes.insert(Kern, m_typingAttributes.value(Kern).toDouble() + step);
}

// Removes the attribute altogether, which is not the same as the explicit 0.0 that turnOffKerning
// stores.
void TextView::useStandardKerning()
{
    const TextRange range = rangeForUserCharacterAttributeChange();
    if (range.location < 0)
        return;
    applyAttributeChange(range, QStringLiteral("Kern"),
                         [](TextStorage *storage, TextRange r) { storage->removeAttribute(Kern, r); });
    m_typingAttributes.remove(Kern);
}

void TextView::turnOffKerning()
{
    const TextRange range = rangeForUserCharacterAttributeChange();
    if (range.location < 0)
        return;
    applyAttributeChange(range, QStringLiteral("Kern"),
                         [](TextStorage *storage, TextRange r) { storage->addAttribute(Kern, 0.0, r); });
    // Stored as a value rather than removed, so that typed text carries the explicit zero too.
    m_typingAttributes.insert(Kern, 0.0);
}

// --- Selection helpers -----------------------------------------------------------------------------------

qint64 TextView::paragraphBoundary(qint64 index, bool end) const
{
    // A paragraph is a block of the storage's document; its separator belongs to it.
    TextStorage *storage = textStorage();
    if (!storage)
        return 0;
    // The text length itself is allowed, as a caret may stand behind the last character.
    index = std::clamp<qint64>(index, 0, storage->length());
    const QTextBlock block = storage->document()->findBlock(int(index));
    if (!block.isValid())
        return index;
    if (!end)
        return block.position();
    // Qt counts a separator in every block's length, also in the last one, where the text has
    // none. In "ab\ncd" the second block starts at 3 with length 3, and the limit turns 6 into 5.
    // For the first block the result is 3, behind its separator.
    return std::min<qint64>(block.position() + block.length(), storage->length());
}

// Moves an index inside a word outwards to its start or end; an index already on a boundary stays.
// In "one two", index 1 gives 0 or 3, and index 3 stays 3 either way.
qint64 TextView::wordBoundary(qint64 index, bool end) const
{
    TextStorage *storage = textStorage();
    if (!storage)
        return 0;
    const QString text = storage->string();
    index = std::clamp<qint64>(index, 0, text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(int(index));
    if (finder.isAtBoundary())
        return index;
    const qsizetype found = end ? finder.toNextBoundary() : finder.toPreviousBoundary();
    // The finder answers -1 when there is no further boundary, which stands here for the end or
    // the start of the text.
    return found < 0 ? (end ? text.size() : 0) : found;
}

TextRange TextView::selectionRangeForProposedRange(TextRange proposedRange, SelectionGranularity granularity)
{
    TextStorage *storage = textStorage();
    if (!storage)
        return {0, 0};
    const TextRange proposed = clipped(storage, proposedRange);
    const qint64 length = storage->length();
    qint64 start = proposed.location;
    qint64 end = proposed.location + proposed.length;
    switch (granularity) {
    case SelectionGranularity::Character:
        return proposed;
    case SelectionGranularity::Word: {
        start = wordBoundary(start, false);
        end = wordBoundary(end, true);
        // A caret on a boundary gives an empty result, so the piece after it is taken. In "one
        // two", a caret at 4 selects {4, 3}, and one at 3 selects the space. At the end of the
        // text the range stays empty.
        if (end == start && start < length) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, storage->string());
            finder.setPosition(int(start));
            const qsizetype next = finder.toNextBoundary();
            end = next < 0 ? length : next;
        }
        break;
    }
    case SelectionGranularity::Paragraph:
        start = paragraphBoundary(start, false);
        // A range that ends just behind a separator must not draw in the next paragraph. In
        // "ab\ncd", {0, 3} looks up index 2 and ends at 3; looking up 3 would end at 5.
        end = paragraphBoundary(proposed.length > 0 ? end - 1 : end, true);
        break;
    }
    return {start, std::max<qint64>(0, end - start)};
}

void TextView::selectAll()
{
    if (TextStorage *storage = textStorage())
        setSelectedRange({0, storage->length()});
}

// --- Caret movement -------------------------------------------------------------------------------------

void TextView::extendSelectionTo(qint64 index, bool upstream)
{
    // The index may lie on either side of the anchor. With the anchor at 5, index 2 selects {2, 3}
    // and index 8 selects {5, 3}.
    const qint64 start = std::min(m_anchor, index);
    const qint64 end = std::max(m_anchor, index);
    const qint64 anchor = m_anchor;
    setSelectedRange({start, end - start}, upstream ? SelectionAffinity::Upstream : SelectionAffinity::Downstream, false);
    // Put back after the call, so that the fixed end stays the same whatever setting the selection
    // does to it.
    m_anchor = anchor;
}

// Single way for the movement commands to set the caret or extend the selection. It ends the
// typing step, so text typed after a move is undone separately.
void TextView::moveCaret(qint64 index, bool extend, SelectionAffinity affinity)
{
    breakTyping();
    if (extend) {
        extendSelectionTo(index, affinity == SelectionAffinity::Upstream);
    } else {
        setSelectedRange({index, 0}, affinity, false);
        // Read back from the selection instead of using index, because the selection actually
        // taken may differ from the one asked for.
        m_anchor = m_selection.location;
    }
    handOnToContainerOf(index);
}

qint64 TextView::caretIndexForMove(bool forward) const
{
    // The end of the selection that moves: the one away from the anchor.
    const qint64 start = m_selection.location;
    const qint64 end = m_selection.location + m_selection.length;
    if (m_selection.length == 0)
        return start;
    // With {3, 4} selected and the anchor at 3, the moving end is 7; with the anchor at 7 it is 3.
    if (m_anchor == start)
        return end;
    if (m_anchor == end)
        return start;
    // The anchor matches neither end, so the direction of the move decides.
    return forward ? end : start;
}

qint64 TextView::lineBoundary(bool end) const
{
    LayoutManager *manager = layoutManager();
    const qint64 at = caretIndexForMove(end);
    if (!manager)
        return at;
    // At a soft line break one index is both the end of a line and the start of the next; the
    // affinity says which line the caret is on.
    const int line = manager->lineFragmentIndexForCharacterIndex(at, m_affinity == SelectionAffinity::Upstream);
    if (line < 0)
        return at;
    const LayoutManager::LineFragmentInfo info = manager->lineFragmentAtIndex(line);
    if (!end)
        return info.characterRange.location;
    const qint64 last = info.characterRange.location + info.characterRange.length;
    TextStorage *storage = textStorage();
    // The end of a line lies before its separator, as behind it the caret would be on the next
    // line. For a line {10, 6} with a separator at 15 the answer is 15; for a soft-wrapped line it
    // is 16, which callers combine with upstream affinity.
    if (last > info.characterRange.location && storage) {
        const QChar c = storage->characterAtIndex(last - 1);
        if (isParagraphSeparator(c) || c == QChar::LineSeparator)
            return last - 1;
    }
    return last;
}

void TextView::moveVertically(int lines, bool extend)
{
    LayoutManager *manager = layoutManager();
    TextStorage *storage = textStorage();
    if (!manager || !storage)
        return;
    const qint64 at = caretIndexForMove(lines > 0);
    const int line = manager->lineFragmentIndexForCharacterIndex(at, m_affinity == SelectionAffinity::Upstream);
    if (line < 0)
        return;
    // A negative m_goalX means no column is remembered. Otherwise it is reused, so passing through
    // a short line does not lose the original column.
    const qreal goal = m_goalX >= 0 ? m_goalX : manager->xForCharacterIndex(at, line);
    const int target = line + lines;
    qint64 index;
    bool upstream = false;
    // Moving above the first line goes to the start of the text, and moving below the last line
    // goes to its end.
    if (target < 0) {
        index = 0;
    } else if (target >= manager->numberOfLineFragments()) {
        index = storage->length();
    } else {
        index = manager->characterIndexForX(goal, target);
        const LayoutManager::LineFragmentInfo info = manager->lineFragmentAtIndex(target);
        // An index at the end of the target line can also be the start of the line after it.
        // Upstream affinity keeps the caret on the target line.
        upstream = index == info.characterRange.location + info.characterRange.length;
    }
    moveCaret(index, extend, upstream ? SelectionAffinity::Upstream : SelectionAffinity::Downstream);
    // Stored after moveCaret, so that the remembered column outlasts whatever the selection change
    // does to it.
    m_goalX = goal;
}

void TextView::handOnToContainerOf(qint64 index)
{
    // In a linked flow the caret may move into the text of another box: that box's view takes over.
    LayoutManager *manager = layoutManager();
    // A view without focus has nothing to hand over.
    if (!manager || !hasFocus())
        return;
    const int line = manager->lineFragmentIndexForCharacterIndex(index, m_affinity == SelectionAffinity::Upstream);
    const TextContainer *container = line >= 0 ? manager->lineFragmentAtIndex(line).container : nullptr;
    if (!container || container == m_container)
        return;
    if (TextView *other = container->textView()) {
        // Selection, affinity and anchor are in place before the other view takes the focus, so
        // extending the selection can go on there. The anchor follows the selection call for the
        // same reason as in extendSelectionTo.
        other->setSelectedRange(m_selection, m_affinity, false);
        other->m_anchor = m_anchor;
        other->becomeFirstResponder();
    }
}

// --- Commands -----------------------------------------------------------------------------------------------

void TextView::deleteBackward()
{
    TextStorage *storage = textStorage();
    if (!storage)
        return;
    TextRange range = rangeForUserTextChange();
    if (range.location < 0) {
        Beep();
        return;
    }
    if (range.length == 0) {
        // Nothing stands before the caret, so this returns without a beep.
        if (range.location == 0)
            return;
        LayoutManager *manager = layoutManager();
        // The layout manager decides how far one step reaches, which may be more than one code
        // unit; without it exactly one unit is removed.
        const qint64 previous = manager ? manager->previousCursorPosition(range.location, false) : range.location - 1;
        range = {previous, range.location - previous};
    }
    replaceCharactersInRangeAsUserEdit(range, AttributedString(), QStringLiteral("Delete"));
}

void TextView::deleteForward()
{
    TextStorage *storage = textStorage();
    if (!storage)
        return;
    TextRange range = rangeForUserTextChange();
    if (range.location < 0) {
        Beep();
        return;
    }
    if (range.length == 0) {
        if (range.location >= storage->length())
            return;
        LayoutManager *manager = layoutManager();
        const qint64 next = manager ? manager->nextCursorPosition(range.location, false) : range.location + 1;
        range = {range.location, next - range.location};
    }
    replaceCharactersInRangeAsUserEdit(range, AttributedString(), QStringLiteral("Delete"));
}

void TextView::undo()
{
    // Closes the typing step first, so that text typed after the undo begins a step of its own.
    breakTyping();
    if (UndoManager *manager = undoManager(); manager && manager->canUndo())
        manager->undo();
    else
        Beep();
}

void TextView::redo()
{
    breakTyping();
    if (UndoManager *manager = undoManager(); manager && manager->canRedo())
        manager->redo();
    else
        Beep();
}

// The delegate sees every command first and can take it over, including ones unknown here. What it
// leaves is looked up in the table and run, and an unknown name beeps.
void TextView::doCommandBySelector(const QString &selector)
{
    if (m_delegate && m_delegate->textViewDoCommandBySelector(this, selector))
        return;
    LayoutManager *manager = layoutManager();
    TextStorage *storage = textStorage();
    const qint64 length = storage ? storage->length() : 0;
    // Deletes the selection if there is one, and otherwise everything between the caret and
    // target, on whichever side target lies. If both are at the same place nothing happens.
    auto deleteTo = [&](qint64 target) {
        const TextRange range = rangeForUserTextChange();
        if (range.location < 0)
            return Beep();
        if (range.length > 0)
            return void(replaceCharactersInRangeAsUserEdit(range, {}, QStringLiteral("Delete")));
        const qint64 a = std::min(range.location, target), b = std::max(range.location, target);
        if (b > a)
            replaceCharactersInRangeAsUserEdit({a, b - a}, {}, QStringLiteral("Delete"));
    };
    auto horizontal = [&](bool forward, bool byWord, bool extend) {
        if (!manager)
            return;
        // A plain step with a selection just collapses it to the edge in that direction. With {3,
        // 4} selected, left goes to 3 and right to 7.
        if (!extend && !byWord && m_selection.length > 0)
            return moveCaret(forward ? m_selection.location + m_selection.length : m_selection.location, false);
        const qint64 from = caretIndexForMove(forward);
        moveCaret(forward ? manager->nextCursorPosition(from, byWord) : manager->previousCursorPosition(from, byWord), extend);
    };
    // The numbers serve only to link this table to the switch below, so an entry and its case must
    // change together. 0 is kept free for names that are not found.
    static const QHash<QString, int> commands = {
        {QStringLiteral("moveLeft:"), 1}, {QStringLiteral("moveRight:"), 2},
        {QStringLiteral("moveLeftAndModifySelection:"), 3}, {QStringLiteral("moveRightAndModifySelection:"), 4},
        {QStringLiteral("moveWordLeft:"), 5}, {QStringLiteral("moveWordRight:"), 6},
        {QStringLiteral("moveWordLeftAndModifySelection:"), 7}, {QStringLiteral("moveWordRightAndModifySelection:"), 8},
        {QStringLiteral("moveUp:"), 9}, {QStringLiteral("moveDown:"), 10},
        {QStringLiteral("moveUpAndModifySelection:"), 11}, {QStringLiteral("moveDownAndModifySelection:"), 12},
        {QStringLiteral("moveToBeginningOfLine:"), 13}, {QStringLiteral("moveToEndOfLine:"), 14},
        {QStringLiteral("moveToBeginningOfLineAndModifySelection:"), 15},
        {QStringLiteral("moveToEndOfLineAndModifySelection:"), 16},
        {QStringLiteral("moveToBeginningOfParagraph:"), 17}, {QStringLiteral("moveToEndOfParagraph:"), 18},
        {QStringLiteral("moveToBeginningOfDocument:"), 19}, {QStringLiteral("moveToEndOfDocument:"), 20},
        {QStringLiteral("moveToBeginningOfDocumentAndModifySelection:"), 21},
        {QStringLiteral("moveToEndOfDocumentAndModifySelection:"), 22},
        {QStringLiteral("pageUp:"), 23}, {QStringLiteral("pageDown:"), 24},
        {QStringLiteral("deleteBackward:"), 30}, {QStringLiteral("deleteForward:"), 31},
        {QStringLiteral("deleteWordBackward:"), 32}, {QStringLiteral("deleteWordForward:"), 33},
        {QStringLiteral("deleteToBeginningOfLine:"), 34}, {QStringLiteral("deleteToEndOfLine:"), 35},
        {QStringLiteral("insertNewline:"), 40}, {QStringLiteral("insertLineBreak:"), 41},
        {QStringLiteral("insertTab:"), 42}, {QStringLiteral("insertBacktab:"), 43},
        {QStringLiteral("selectAll:"), 50}, {QStringLiteral("selectWord:"), 51}, {QStringLiteral("selectParagraph:"), 52},
        {QStringLiteral("copy:"), 60}, {QStringLiteral("cut:"), 61}, {QStringLiteral("paste:"), 62},
        {QStringLiteral("pasteAndMatchStyle:"), 63}, {QStringLiteral("undo:"), 64}, {QStringLiteral("redo:"), 65},
        {QStringLiteral("cancelOperation:"), 70},
    };
    // A page is the frame height divided by 14, rounded down but at least one line: a height of
    // 300 gives 21 lines.
    const int pageLines = std::max(1, int(m_frame.height() / 14.0));
    switch (commands.value(selector, 0)) {
    case 1: return horizontal(false, false, false);
    case 2: return horizontal(true, false, false);
    case 3: return horizontal(false, false, true);
    case 4: return horizontal(true, false, true);
    case 5: return horizontal(false, true, false);
    case 6: return horizontal(true, true, false);
    case 7: return horizontal(false, true, true);
    case 8: return horizontal(true, true, true);
    case 9: return moveVertically(-1, false);
    case 10: return moveVertically(1, false);
    case 11: return moveVertically(-1, true);
    case 12: return moveVertically(1, true);
    case 13: return moveCaret(lineBoundary(false), false);
    // Upstream keeps the caret at the end of this line when it is soft-wrapped; otherwise it would
    // show at the start of the next one.
    case 14: return moveCaret(lineBoundary(true), false, SelectionAffinity::Upstream);
    case 15: return moveCaret(lineBoundary(false), true);
    case 16: return moveCaret(lineBoundary(true), true, SelectionAffinity::Upstream);
    case 17: return moveCaret(paragraphBoundary(caretIndexForMove(false), false), false);
    case 18: {
        const qint64 end = paragraphBoundary(caretIndexForMove(true), true);
        // paragraphBoundary answers the position behind the separator, which already belongs to
        // the next paragraph. In "ab\ncd", starting from 1, it gives 3 and the caret goes to 2.
        const bool separator = end > 0 && storage && isParagraphSeparator(storage->characterAtIndex(end - 1));
        return moveCaret(separator ? end - 1 : end, false);
    }
    case 19: return moveCaret(0, false);
    case 20: return moveCaret(length, false);
    case 21: return moveCaret(0, true);
    case 22: return moveCaret(length, true);
    case 23: return moveVertically(-pageLines, false);
    case 24: return moveVertically(pageLines, false);
    case 30: return deleteBackward();
    case 31: return deleteForward();
    case 32: return deleteTo(manager ? manager->previousCursorPosition(m_selection.location, true) : 0);
    case 33: return deleteTo(manager ? manager->nextCursorPosition(m_selection.location, true) : length);
    case 34: return deleteTo(lineBoundary(false));
    case 35: return deleteTo(lineBoundary(true));
    // Line breaks and tabs go through typeText, so they can belong to the same undo step as the
    // letters around them.
    case 40: return typeText(QStringLiteral("\n"));
    case 41: return typeText(QString(QChar::LineSeparator));
    case 42: return typeText(QStringLiteral("\t"));
    // Accepted without effect, and without the beep an unknown command gets.
    case 43: return;
    case 50: return selectAll();
    case 51: return setSelectedRange(selectionRangeForProposedRange(m_selection, SelectionGranularity::Word));
    case 52: return setSelectedRange(selectionRangeForProposedRange(m_selection, SelectionGranularity::Paragraph));
    case 60: return copy();
    case 61: return cut();
    case 62: return paste();
    case 63: return pasteAndMatchStyle();
    case 64: return undo();
    case 65: return redo();
    // Cancelling has no meaning for the view itself; a delegate that wants to act on it has had
    // its chance above.
    case 70: return;
    default: Beep();
    }
}

// --- Clipboard ---------------------------------------------------------------------------------------------

bool TextView::writeSelectionToMimeData(QMimeData *data, TextRange range) const
{
    TextStorage *storage = textStorage();
    if (!storage || !data || range.length <= 0)
        return false;
    TextMimeData::writeAttributedString(data, storage->attributedSubstringFromRange(range));
    return true;
}

bool TextView::readSelectionFromMimeData(const QMimeData *data)
{
    // False covers each way this can fail: no range to change, unreadable data, or an edit refused
    // by the view or its delegate.
    const TextRange range = rangeForUserTextChange();
    if (range.location < 0 || !TextMimeData::canReadAttributedString(data))
        return false;
    bool ok = false;
    AttributedString text = TextMimeData::readAttributedString(data, &ok);
    if (!ok)
        return false;
    // A plain text view keeps just the characters and gives them its typing attributes.
    if (!m_richText)
        text = AttributedString(text.string(), m_typingAttributes);
    return replaceCharactersInRangeAsUserEdit(range, text, QStringLiteral("Paste"));
}

void TextView::copy()
{
    // With nothing selected the clipboard keeps its present content.
    if (m_selection.length <= 0)
        return;
    // If nothing could be written, the unique_ptr deletes the data; release gives it up only on
    // success.
    auto data = std::make_unique<QMimeData>();
    if (writeSelectionToMimeData(data.get(), m_selection))
        QGuiApplication::clipboard()->setMimeData(data.release());  // the clipboard owns it
}

void TextView::cut()
{
    const TextRange range = rangeForUserTextChange();
    if (range.location < 0 || range.length <= 0)
        return;
    // Must come before the removal, which leaves just a caret and nothing to copy.
    copy();
    replaceCharactersInRangeAsUserEdit(range, {}, QStringLiteral("Cut"));
}

void TextView::paste()
{
    if (!readSelectionFromMimeData(QGuiApplication::clipboard()->mimeData()))
        Beep();
}

void TextView::pasteAndMatchStyle()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const TextRange range = rangeForUserTextChange();
    // paste() tests the same two conditions, so it fails as well and gives the beep.
    if (range.location < 0 || !TextMimeData::canReadAttributedString(data))
        return paste();
    const QString plain = TextMimeData::readPlainText(data);
    // The pasted characters take on the style of the text they replace.
    replaceCharactersInRangeAsUserEdit(range, TextMimeData::attributedStringFromPlainText(plain, m_typingAttributes),
                                       QStringLiteral("Paste"));
}
