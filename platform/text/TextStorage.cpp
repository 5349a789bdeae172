/*
 * Keeps styled text in a QTextDocument and translates between its blocks and fragments and the
 * runs of an AttributedString. Character changes go through replaceRaw and attribute changes
 * through transformAttributes; both write to the document, let refreshBlockFormats bring the
 * paragraph formats into line, and end in edited. There the cached value is dropped, the change is
 * merged into the open batch and the layout managers are told. processEditing announces the batch
 * when no editing pair is open. Most reads use the cached value, which forEachPiece rebuilds after
 * an edit, while single-character lookups go straight to the document. The primitives expect
 * positions already clipped to the text, so public callers pass their ranges through clip first.
 */
#include "TextStorage.h"

#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using namespace TextAttributes;

const QString TextStorage::WillProcessEditingNotification = QStringLiteral("NSTextStorageWillProcessEditingNotification");
const QString TextStorage::DidProcessEditingNotification = QStringLiteral("NSTextStorageDidProcessEditingNotification");

namespace {

// A stretch of the document with one format, covering positions start up to but not including end.
struct Piece {
    qint64 start;
    qint64 end;
    QTextCharFormat format;
    QChar terminator;  // the separator's character for a paragraph separator, null otherwise
    QString text;      // the piece's characters
};

// Only separators other than '\n' carry the property, so a format without it means a plain
// newline. Code that builds a separator's format has to keep to this, or the string will not come
// back as it went in.
QChar terminatorOf(const QTextCharFormat &format)
{
    if (format.hasProperty(TerminatorProperty))
        return QChar(char16_t(format.intProperty(TerminatorProperty)));
    return QLatin1Char('\n');
}

// Every stretch of equal format in [from, to), paragraph separators as pieces of their own. The
// separator that ends a block carries the format the next block reports as its block character
// format: QTextDocument keeps the two in one place.
template <class Visit>
void forEachPiece(const QTextDocument *document, qint64 from, qint64 to, Visit visit)
{
    // Without this check an empty range in the middle of a block could still enter the loop,
    // because findBlock returns the block around the position.
    if (from >= to)
        return;
    for (QTextBlock block = document->findBlock(int(from)); block.isValid() && block.position() < to;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const qint64 start = fragment.position();
            const qint64 end = start + fragment.length();
            if (end <= from)
                continue;
            if (start >= to)
                break;
            // A fragment may reach over either end of the range, so the piece is cut to the
            // overlap. For a fragment at 4 to 10 and a range of 6 to 20, the piece is 6 to 10 and
            // its text starts 2 characters into the fragment.
            const qint64 pieceStart = std::max(start, from);
            const qint64 pieceEnd = std::min(end, to);
            visit(Piece{pieceStart, pieceEnd, fragment.charFormat(), QChar(),
                        fragment.text().mid(int(pieceStart - start), int(pieceEnd - pieceStart))});
        }
        // The last block's end is the document's own closing mark and not a character of the text,
        // so it gives no piece.
        const QTextBlock next = block.next();
        if (!next.isValid())
            break;
        // A block's length counts its separator. A block at 0 holding "abc" has length 4, which
        // puts the separator at position 3.
        const qint64 separator = block.position() + block.length() - 1;
        if (separator >= from && separator < to) {
            const QTextCharFormat format = next.charFormat();
            const QChar terminator = terminatorOf(format);
            visit(Piece{separator, separator + 1, format, terminator, QString(terminator)});
        }
    }
}

// Replaces one character by one, so the run offsets of the attributed string still fit the result.
QString storable(QString text)
{
    for (QChar &c : text)
        if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
            c = QChar::ReplacementCharacter;
    return text;
}

}  // namespace

TextStorage::TextStorage(QObject *parent) : QObject(parent), m_document(new QTextDocument(this))
{
    m_document->setUndoRedoEnabled(false);
    // The default-constructed cache is an empty text, which matches the new document.
    m_cacheValid = true;
}

TextStorage::TextStorage(const AttributedString &text, QObject *parent) : TextStorage(parent)
{
    replaceRaw({0, 0}, text);
}

TextStorage::TextStorage(const QString &text, const QVariantMap &attributes, QObject *parent)
    : TextStorage(AttributedString(text, attributes), parent)
{
}

// The list is emptied before the managers are told, so one that calls removeLayoutManager in
// response is no longer found and is not told twice. The document is a child object and outlives
// this body, so it still exists during these calls.
TextStorage::~TextStorage()
{
    const QList<LayoutManager *> managers = m_layoutManagers;
    m_layoutManagers.clear();
    for (LayoutManager *manager : managers)
        manager->storageWillGo(this);
}

qint64 TextStorage::length() const
{
    // QTextDocument counts the end of its last block as a character; an empty document reports 1,
    // which gives length 0 here.
    return m_document->characterCount() - 1;
}

QString TextStorage::string() const
{
    return cached().string();
}

AttributedString TextStorage::attributedString() const
{
    return cached();
}

void TextStorage::setAttributedString(const AttributedString &text)
{
    replaceRaw({0, length()}, text);
}

AttributedString TextStorage::attributedSubstringFromRange(TextRange range) const
{
    const TextRange r = clip(range);
    return cached().substring(r.location, r.length);
}

// With a text of 10 characters, {8, 5} becomes {8, 2}, {-3, 5} becomes {0, 2}, {-5, 3} becomes {0,
// 0} and {12, 4} becomes {10, 0}.
TextRange TextStorage::clip(TextRange range) const
{
    // The part of the range inside the text, as AttributedString clips; the sum cannot overflow.
    const qint64 size = length();
    if (range.location >= size)
        return {size, 0};
    const qint64 start = std::max<qint64>(range.location, 0);
    if (range.length <= 0)
        return {start, 0};
    // A negative location is added to a positive length, which cannot overflow; otherwise the
    // length is compared with the room left before anything is added.
    const qint64 last = range.location < 0 ? range.location + range.length
                                           : (range.length > size - range.location ? size : range.location + range.length);
    return {start, std::clamp<qint64>(last, start, size) - start};
}

// Rebuilds the value on the first read after an edit. The returned reference is to the member
// itself, so its content changes with the next rebuild; callers that keep the text across an edit
// need a copy.
const AttributedString &TextStorage::cached() const
{
    if (m_cacheValid)
        return m_cache;
    QString text;
    text.reserve(qsizetype(length()));
    QList<AttributedString::Run> runs;
    forEachPiece(m_document, 0, length(), [&](const Piece &piece) {
        text += piece.text;
        runs.append(AttributedString::Run{piece.start, piece.end - piece.start, attributes(piece.format)});
    });
    AttributedString result;
    if (!AttributedString::fromRuns(text, runs, &result))
        result = AttributedString(text);  // cannot happen: the pieces tile the text
    m_cache = std::move(result);
    m_cacheValid = true;
    return m_cache;
}

QChar TextStorage::characterAtIndex(qint64 index) const
{
    if (index < 0 || index >= length())
        return {};
    // The document reports a block break as U+2029 whatever character it was made from, so the
    // real one is looked up in the format kept with the following block.
    const QChar c = m_document->characterAt(int(index));
    if (c != QChar::ParagraphSeparator)
        return c;
    // A block break: the character it was made from.
    const QTextBlock block = m_document->findBlock(int(index));
    return terminatorOf(block.next().isValid() ? block.next().charFormat() : QTextCharFormat());
}

// Finds the format at one position by walking the fragments of its block, which spares building
// the whole cached value. A separator belongs to no fragment, so its format is read from the next
// block.
QTextCharFormat TextStorage::formatAt(qint64 index) const
{
    const QTextBlock block = m_document->findBlock(int(index));
    if (!block.isValid())
        return {};
    if (index == block.position() + block.length() - 1)
        return block.next().isValid() ? block.next().charFormat() : QTextCharFormat();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragments come in text order, so the first one that ends beyond the index is the one
        // that holds it.
        if (index < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return {};
}

QVariantMap TextStorage::attributesAtIndex(qint64 index, TextRange *effectiveRange) const
{
    if (!effectiveRange) {
        if (index < 0 || index >= length())
            return {};
        return attributes(formatAt(index));
    }
    qsizetype location = 0, runLength = 0;
    const QVariantMap result = cached().attributesAt(qsizetype(index), &location, &runLength);
    if (effectiveRange)
        *effectiveRange = {location, runLength};
    return result;
}

QVariantMap TextStorage::attributesAtIndex(qint64 index, TextRange *longestEffectiveRange, TextRange inRange) const
{
    TextRange run;
    const QVariantMap result = attributesAtIndex(index, &run);
    if (longestEffectiveRange) {
        const TextRange limit = clip(inRange);
        // The run is cut to the requested range: a run of {2, 6} asked for inside {4, 10} gives
        // {4, 4}. A run wholly outside gives length 0 instead of a negative one.
        const qint64 start = std::max(run.location, limit.location);
        const qint64 end = std::min(run.location + run.length, limit.location + limit.length);
        *longestEffectiveRange = {start, std::max<qint64>(0, end - start)};
    }
    return result;
}

QVariant TextStorage::attribute(const QString &name, qint64 index, TextRange *effectiveRange) const
{
    return attribute(name, index, effectiveRange, {0, length()});
}

QVariant TextStorage::attribute(const QString &name, qint64 index, TextRange *longestEffectiveRange,
                                TextRange inRange) const
{
    const AttributedString &text = cached();
    // An index outside the text gives an invalid value and an empty range at the nearest end of
    // the text.
    if (index < 0 || index >= text.length()) {
        if (longestEffectiveRange)
            *longestEffectiveRange = {std::clamp<qint64>(index, 0, text.length()), 0};
        return {};
    }
    const QVariant value = text.attributeAt(name, qsizetype(index));
    if (longestEffectiveRange) {
        // Neighbouring runs that differ in other attributes still share this one's value.
        const TextRange limit = clip(inRange);
        const QList<AttributedString::Run> &runs = text.runs();
        // upper_bound finds the first run that starts after the index, and the one before it holds
        // the index. With runs starting at 0, 4 and 9, index 5 finds the run at 9 and steps back
        // to the one at 4.
        const auto containing = std::upper_bound(runs.cbegin(), runs.cend(), qsizetype(index),
                                                 [](qsizetype v, const AttributedString::Run &r) { return v < r.location; }) - 1;
        auto first = containing;
        // The walk stops once the run reaches the limit, so a small inRange keeps the search short
        // in a text of many runs.
        while (first != runs.cbegin() && first->location > limit.location
               && (first - 1)->attributes.value(name) == value)
            --first;
        auto last = containing;
        while (last + 1 != runs.cend() && last->location + last->length < limit.location + limit.length
               && (last + 1)->attributes.value(name) == value)
            ++last;
        const qint64 start = std::max<qint64>(first->location, limit.location);
        const qint64 end = std::min<qint64>(last->location + last->length, limit.location + limit.length);
        *longestEffectiveRange = {start, std::max<qint64>(0, end - start)};
    }
    return value;
}

// Expects a clipped range, since it picks the branch by the location alone. An empty text has
// nothing to inherit and gives an empty map.
QVariantMap TextStorage::inheritedAttributes(TextRange range) const
{
    if (range.length > 0)
        return attributesAtIndex(range.location);
    if (range.location > 0)
        return attributesAtIndex(range.location - 1);
    return length() > 0 ? attributesAtIndex(0) : QVariantMap();
}

void TextStorage::replaceCharactersInRange(TextRange range, const QString &text)
{
    const TextRange r = clip(range);
    // The inherited attributes are read before replaceRaw runs, because the replaced characters
    // that supply them are then gone.
    replaceRaw(r, AttributedString(text, inheritedAttributes(r)));
}

void TextStorage::replaceCharactersInRange(TextRange range, const AttributedString &text)
{
    replaceRaw(clip(range), text);
}

void TextStorage::insertAttributedString(const AttributedString &text, qint64 index)
{
    replaceRaw(clip({index, 0}), text);
}

void TextStorage::appendAttributedString(const AttributedString &text)
{
    replaceRaw({length(), 0}, text);
}

void TextStorage::deleteCharactersInRange(TextRange range)
{
    const TextRange r = clip(range);
    if (r.length > 0)
        replaceRaw(r, AttributedString());
}

void TextStorage::setAttributes(const QVariantMap &attributes, TextRange range)
{
    transformAttributes(range, [&](const QVariantMap &) { return attributes; });
}

void TextStorage::addAttribute(const QString &name, const QVariant &value, TextRange range)
{
    // An invalid value stands for having no attribute, so no key with an invalid value is stored.
    if (!value.isValid()) {
        removeAttribute(name, range);
        return;
    }
    transformAttributes(range, [&](const QVariantMap &old) {
        QVariantMap result = old;
        result.insert(name, value);
        return result;
    });
}

void TextStorage::addAttributes(const QVariantMap &attributes, TextRange range)
{
    // Given values win over existing ones of the same name; other attributes stay.
    transformAttributes(range, [&](const QVariantMap &old) {
        QVariantMap result = old;
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            result.insert(it.key(), it.value());
        return result;
    });
}

void TextStorage::removeAttribute(const QString &name, TextRange range)
{
    transformAttributes(range, [&](const QVariantMap &old) {
        QVariantMap result = old;
        result.remove(name);
        return result;
    });
}

// Pairs nest: only the depth is counted, and the batch stays open until it returns to 0.
void TextStorage::beginEditing()
{
    ++m_editingDepth;
}

void TextStorage::endEditing()
{
    if (m_editingDepth == 0)
        return;  // unbalanced: nothing is open
    // A pair in which nothing was edited leaves the mask at 0 and announces nothing.
    if (--m_editingDepth == 0 && m_editedMask != 0)
        processEditing();
}

void TextStorage::addLayoutManager(LayoutManager *layoutManager)
{
    if (!layoutManager || m_layoutManagers.contains(layoutManager))
        return;
    // Detaching comes first, so the old storage stops sending edits to this manager before the new
    // one attaches it.
    if (TextStorage *old = layoutManager->textStorage())
        old->removeLayoutManager(layoutManager);
    m_layoutManagers.append(layoutManager);
    layoutManager->storageAttached(this);
}

void TextStorage::removeLayoutManager(LayoutManager *layoutManager)
{
    if (!layoutManager || !m_layoutManagers.removeOne(layoutManager))
        return;
    // By now the manager is off the list, so a repeated removal from inside this call does
    // nothing.
    layoutManager->storageWillGo(this);
}

// Removes the old characters, then inserts the new ones run by run at the cursor, which moves on
// with each insertion. Ordinary stretches go in as text and separators as block breaks: "a\rb" in
// one run inserts "a", a block that remembers '\r', then "b". The range must already be clipped.
void TextStorage::replaceRaw(TextRange range, const AttributedString &text)
{
    if (range.length == 0 && text.isEmpty())
        return;
    QTextCursor cursor(m_document);
    cursor.setPosition(int(range.location));
    if (range.length > 0) {
        cursor.setPosition(int(range.location + range.length), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    const QString characters = storable(text.string());
    for (const AttributedString::Run &run : text.runs()) {
        const QTextCharFormat format = charFormat(run.attributes);
        qsizetype pieceStart = run.location;
        const qsizetype runEnd = run.location + run.length;
        for (qsizetype i = run.location; i < runEnd; ++i) {
            const QChar c = characters.at(i);
            if (!isParagraphSeparator(c))
                continue;
            if (i > pieceStart)
                cursor.insertText(characters.mid(pieceStart, i - pieceStart), format);
            QTextCharFormat separatorFormat = format;
            if (c != QLatin1Char('\n'))
                separatorFormat.setProperty(TerminatorProperty, int(c.unicode()));
            // The new block starts with a plain block format, so it does not take over that of the
            // paragraph being split; refreshBlockFormats sets the right one afterwards. The
            // separator's format becomes the new block's character format, where forEachPiece and
            // formatAt look for it.
            cursor.insertBlock(QTextBlockFormat(), separatorFormat);
            pieceStart = i + 1;
        }
        if (runEnd > pieceStart)
            cursor.insertText(characters.mid(pieceStart, runEnd - pieceStart), format);
    }
    // Runs even after a pure deletion, since joining two paragraphs can leave the block with a
    // different first character.
    refreshBlockFormats(range.location, range.location + text.length());
    edited(EditedCharacters | EditedAttributes, {range.location, text.length()}, text.length() - range.length);
}

// Applies change to the attributes of each piece in the range and writes back those that differ.
// If none does, nothing is recorded and no one is notified.
void TextStorage::transformAttributes(TextRange range, const std::function<QVariantMap(const QVariantMap &)> &change)
{
    const TextRange r = clip(range);
    if (r.length == 0)
        return;
    // Collected first: writing a format splits and merges the fragments being walked.
    QList<Piece> pieces;
    forEachPiece(m_document, r.location, r.location + r.length, [&](const Piece &piece) { pieces.append(piece); });
    bool changed = false;
    // Inside an edit block a cursor does not lay its paragraph out to find its x position, which
    // costs a walk of the whole paragraph for every piece written.
    QTextCursor batch(m_document);
    batch.beginEditBlock();
    for (const Piece &piece : pieces) {
        const QVariantMap old = attributes(piece.format);
        const QVariantMap updated = change(old);
        // Equal attributes are not enough to skip a piece: the format must also carry the
        // attribute map exactly when there are attributes, otherwise it is written anew.
        if (updated == old && piece.format.hasProperty(AttributeMapProperty) == !old.isEmpty())
            continue;
        QTextCharFormat format = charFormat(updated);
        // charFormat builds the format from the attributes alone, so the separator's character has
        // to be put back. Without this, restyling a '\r' would make it read as '\n'.
        if (!piece.terminator.isNull() && piece.terminator != QLatin1Char('\n'))
            format.setProperty(TerminatorProperty, int(piece.terminator.unicode()));
        QTextCursor cursor(m_document);
        cursor.setPosition(int(piece.start));
        cursor.setPosition(int(piece.end), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
        changed = true;
    }
    // The edit block closes before the paragraph formats are refreshed and the layout managers
    // told.
    batch.endEditBlock();
    if (!changed)
        return;
    refreshBlockFormats(r.location, r.location + r.length);
    // Reports the whole clipped range, including pieces that needed no change.
    edited(EditedAttributes, r, 0);
}

// Both ends count: a block that starts exactly at to is visited too, as its first character may
// follow a separator just written.
void TextStorage::refreshBlockFormats(qint64 from, qint64 to)
{
    // The paragraph style of a paragraph is that of its first character (of its separator's for an
    // empty one); the block format mirrors it for HTML export and for the layout managers.
    for (QTextBlock block = m_document->findBlock(int(from)); block.isValid() && block.position() <= to;
         block = block.next()) {
        QTextCharFormat first = block.charFormat();
        if (block.length() > 1) {
            const QTextBlock::iterator it = block.begin();
            if (!it.atEnd())
                first = it.fragment().charFormat();
        }
        const QVariantMap style = attributes(first).value(ParagraphStyle).toMap();
        const QTextBlockFormat current = block.blockFormat();
        // Blocks that already mirror the style are left alone. The second test tells a missing map
        // from an empty one, which compare equal as maps.
        if (current.property(ParagraphMapProperty).toMap() == style
            && current.hasProperty(ParagraphMapProperty) == !style.isEmpty())
            continue;
        QTextCursor cursor(block);
        cursor.setBlockFormat(blockFormat(style));
    }
}

// Takes the range in coordinates after the edit, with delta as new length minus old. Inserting 3
// characters at 10 and then 2 at 4 in one batch first records {10, 3}; the second edit shifts that
// to 12 to 15 and joins it with 4 to 6, giving {4, 11} and a total change of 5.
void TextStorage::edited(int mask, TextRange newRange, qint64 delta)
{
    // Must come before the managers are told, so that one reading the text in response gets the
    // new content.
    m_cacheValid = false;
    if (m_editedMask == 0) {
        m_editedRange = newRange;
        m_changeInLength = delta;
    } else {
        // Carry the range edited so far over this edit, then take the union.
        const qint64 originalStart = newRange.location;
        // The end of the replaced stretch as it was before this edit, the coordinates in which the
        // earlier range is still recorded.
        const qint64 originalEnd = newRange.location + newRange.length - delta;
        const qint64 newEnd = newRange.location + newRange.length;
        // Positions before the edit stay, those behind it shift by delta, and those inside the
        // replaced stretch move to its new start or end. If 7 to 12 is replaced by one character,
        // an earlier end at 9 becomes 8.
        auto map = [&](qint64 p, bool isEnd) {
            if (p < originalStart || (isEnd && p == originalStart))
                return p;
            if (p >= originalEnd)
                return p + delta;
            return isEnd ? newEnd : newRange.location;
        };
        const qint64 start = std::min(map(m_editedRange.location, false), newRange.location);
        const qint64 end = std::max(map(m_editedRange.location + m_editedRange.length, true), newEnd);
        m_editedRange = {start, end - start};
        m_changeInLength += delta;
    }
    m_editedMask |= mask;
    // A copy is walked, so a manager may attach or detach during the loop without upsetting it.
    const QList<LayoutManager *> managers = m_layoutManagers;
    for (LayoutManager *manager : managers)
        manager->textStorageEdited(mask, newRange, delta);
    if (m_editingDepth == 0)
        processEditing();
}

// Announces the batch and then clears it. The values are copied first because an observer may edit
// in response; outside a pair, that edit runs this method again and resets the members before the
// outer call goes on.
void TextStorage::processEditing()
{
    const int mask = m_editedMask;
    const TextRange range = m_editedRange;
    const qint64 delta = m_changeInLength;
    // Numbers this run. A nested run raises the counter, so the outer one sees a different number
    // at the end and leaves the members as they are.
    const quint64 generation = ++m_processGeneration;
    emit willProcessEditing();
    NotificationCenter::defaultCenter().postNotification(WillProcessEditingNotification, this);
    emit didProcessEditing(mask, range, delta);
    NotificationCenter::defaultCenter().postNotification(DidProcessEditingNotification, this);
    // An observer that edited again has processed its own batch already.
    if (generation == m_processGeneration) {
        m_editedMask = 0;
        m_editedRange = {};
        m_changeInLength = 0;
    }
}
