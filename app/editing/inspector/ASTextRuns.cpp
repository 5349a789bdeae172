/*
 * Walks styled text in runs of equal attributes, to find what a range has in common and to change
 * it while each run keeps its other settings. Two templates do most of the walking, and both clip
 * the range to the text first, so callers may pass one that sticks out. The readers compare later
 * runs with the first and blank or flag what differs. The writers of per-run values gather them
 * during the walk and apply them afterwards, between beginEditing and endEditing, so the walk
 * never reads text it is changing. No state is kept between calls.
 */
#include "ASTextRuns.h"

#include "FontManager.h"
#include "TextAttributes.h"
#include "TextStorage.h"

#include <algorithm>

namespace ASTextRuns {

namespace {

using namespace TextAttributes;

// Cuts a range to the text. The end is counted from the unclipped location: in a text of 10
// characters {-3, 5} becomes {0, 2}, {8, 5} becomes {8, 2}, and {12, 3} becomes the empty {10, 0}.
// A negative length counts as 0.
TextRange clipped(const TextStorage &text, TextRange range)
{
    const qint64 length = text.length();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    const qint64 end = std::clamp<qint64>(range.location + std::max<qint64>(range.length, 0), start, length);
    return {start, end - start};
}

// Calls visit on each run of equal value of the attribute inside the range, in order.
template <class Visit>
void forEachRunOf(const TextStorage &text, const QString &name, TextRange range, Visit visit)
{
    const TextRange r = clipped(text, range);
    for (qint64 i = r.location; i < r.location + r.length;) {
        TextRange run;
        const QVariant value = text.attribute(name, i, &run, r);
        run.location = std::max(run.location, i);
        run.length = std::min(run.location + run.length, r.location + r.length) - run.location;
        // A run has to cover at least one character, or i would stay where it is and the loop
        // would not end.
        if (run.length <= 0)
            run.length = 1;
        // A visitor returns false to end the walk early, as fontValuesForText does.
        if (!visit(value, run))
            return;
        i = run.location + run.length;
    }
}

// The same over runs of all attributes equal.
template <class Visit>
void forEachAttributeRun(const TextStorage &text, TextRange range, Visit visit)
{
    const TextRange r = clipped(text, range);
    for (qint64 i = r.location; i < r.location + r.length;) {
        TextRange run;
        // A run ends here as soon as one attribute changes, so a text in a single font with two
        // kernings gives two runs.
        const QVariantMap attributes = text.attributesAtIndex(i, &run, r);
        run.location = std::max(run.location, i);
        run.length = std::min(run.location + run.length, r.location + r.length) - run.location;
        if (run.length <= 0)
            run.length = 1;
        visit(attributes, run);
        i = run.location + run.length;
    }
}

// HeadIndent leaves the switch together with the count, which is no value of its own. An
// enumerator added without a case here would also be read and written as headIndent.
const char *paragraphKey(ParagraphValue which)
{
    switch (which) {
    case LineMultiple:
        return "lineHeightMultiple";
    case LineSpacing:
        return "lineSpacing";
    case SpaceAfter:
        return "paragraphSpacing";
    case FirstLineIndent:
        return "firstLineHeadIndent";
    case HeadIndent:
    case ParagraphValueCount:
        break;
    }
    return "headIndent";
}

// Sets one key of the paragraph style on every paragraph style run of the range.
void editParagraphStyles(TextStorage &text, TextRange range, const QString &key, const QVariant &value)
{
    QList<std::pair<TextRange, QVariantMap>> runs;
    forEachRunOf(text, ParagraphStyle, range, [&](const QVariant &style, TextRange run) {
        // A run without a style gives an empty map and ends up with a style of just this key. In
        // an existing style insert replaces this key and leaves the rest.
        QVariantMap changed = style.toMap();
        changed.insert(key, value);
        runs.append({run, changed});
        return true;
    });
    if (runs.isEmpty())
        return;
    text.beginEditing();
    // The gathered ranges still fit, since setting an attribute moves no characters.
    for (const auto &[run, style] : runs)
        text.addAttribute(ParagraphStyle, style, run);
    text.endEditing();
}

}  // namespace

QString faceNameForFont(const QFont &font)
{
    return FontManager::sharedFontManager().faceNameForFont(font);
}

FontValues valuesOfFont(const QFont &font)
{
    FontValues values;
    values.family = font.family();
    values.face = faceNameForFont(font);
    // Qt reports -1 for a font sized in pixels; that becomes 0, the blank size.
    values.size = font.pointSizeF() > 0 ? font.pointSizeF() : 0;
    values.font = font;
    return values;
}

std::optional<FontValues> fontValuesForText(const TextStorage &text, TextRange range)
{
    if (clipped(text, range).length == 0)
        return std::nullopt;
    std::optional<FontValues> values;
    forEachRunOf(text, Font, range, [&](const QVariant &font, TextRange) {
        const FontValues run = font.canConvert<QFont>() && font.isValid() ? valuesOfFont(font.value<QFont>()) : FontValues{};
        // The first run seeds the result. Merging it into a default FontValues would leave
        // everything blank, because mergeFontValues never fills a blank in.
        if (!values)
            values = run;
        else
            mergeFontValues(*values, run);
        // Merging only takes values away, so once all four are gone no later run can change the
        // result.
        return !(values->allBlank() && !values->font);
    });
    return values;
}

// Each value is compared on its own: Helvetica Bold 12 followed by Helvetica Regular 12 keeps the
// family and the size, and loses the face and the common font. A blank stays blank whatever comes
// next.
void mergeFontValues(FontValues &into, const FontValues &next)
{
    if (!into.family.isEmpty() && into.family != next.family)
        into.family.clear();
    if (!into.face.isEmpty() && into.face != next.face)
        into.face.clear();
    if (into.size != 0 && into.size != next.size)
        into.size = 0;
    if (into.font && (!next.font || !(*next.font == *into.font)))
        into.font.reset();
}

int resolvedAlignment(const QVariantMap &paragraphStyle)
{
    const int alignment = paragraphStyle.value(QStringLiteral("alignment"), int(ParagraphSettings::Natural)).toInt();
    if (alignment != ParagraphSettings::Natural)
        return alignment;
    // A style without a writing direction reads as -1 here and so counts as left to right.
    const bool rightToLeft = paragraphStyle.value(QStringLiteral("baseWritingDirection"), -1).toInt() == 1;
    return rightToLeft ? ParagraphSettings::Right : ParagraphSettings::Left;
}

int alignmentForText(const TextStorage &text, TextRange range)
{
    const qint64 length = text.length();
    if (length == 0)
        return -1;
    // An insertion point after the last character has no run of its own, so it reads the last
    // character's.
    qint64 index = std::clamp<qint64>(range.location, 0, length - 1);
    const qint64 end = range.location + std::max<qint64>(range.length, 0);
    // -2 means that no run has been read yet; -1 is already taken by the mixed result. It survives
    // the loop when the whole range lies before the text, and is then returned as -1.
    int alignment = -2;
    // The run that starts exactly at the range's end is read too: an insertion point at the start of
    // a paragraph shows that paragraph's alignment.
    while (index <= end && index < length) {
        TextRange run;
        const int a = resolvedAlignment(text.attribute(ParagraphStyle, index, &run, {0, length}).toMap());
        if (alignment == -2)
            alignment = a;
        else if (a != alignment)
            return -1;
        index = std::max(index + 1, run.location + run.length);
    }
    return alignment == -2 ? -1 : alignment;
}

void setAlignment(TextStorage &text, TextRange range, int alignment)
{
    editParagraphStyles(text, range, QStringLiteral("alignment"), alignment);
}

// The value returned is the first run's even where runs differ: spacings of 0 and 6 give 0 with
// mixed set. Flags are only ever set here, so the caller has to pass a fresh ParagraphValues.
bool paragraphValuesForText(const TextStorage &text, TextRange range, ParagraphValues *values)
{
    if (clipped(text, range).length == 0 || !values)
        return false;
    bool first = true;
    forEachRunOf(text, ParagraphStyle, range, [&](const QVariant &style, TextRange) {
        const QVariantMap map = style.toMap();
        std::array<double, ParagraphValueCount> run{};
        for (int i = 0; i < ParagraphValueCount; ++i)
            run[i] = map.value(QString::fromLatin1(paragraphKey(ParagraphValue(i))), 0.0).toDouble();
        // A multiple of 0 or none at all means single height, so such a run does not differ from
        // one that says 1.0.
        if (run[LineMultiple] == 0)
            run[LineMultiple] = 1.0;
        for (int i = 0; i < ParagraphValueCount; ++i) {
            if (first)
                values->values[i] = run[i];
            else if (run[i] != values->values[i])
                values->mixed[i] = true;
        }
        first = false;
        return true;
    });
    return true;
}

void setParagraphValue(TextStorage &text, TextRange range, ParagraphValue which, double value)
{
    editParagraphStyles(text, range, QString::fromLatin1(paragraphKey(which)), value);
}

void adjustKerning(TextStorage &text, int direction)
{
    if (text.length() == 0)
        return;
    // Runs of one kerning and one font: each steps by its own font's size, so a 12-point run moves by
    // a sixth of a point beside a 24-point run moving by a third.
    QList<std::pair<TextRange, double>> changes;
    forEachAttributeRun(text, {0, text.length()}, [&](const QVariantMap &attributes, TextRange run) {
        const QVariant font = attributes.value(Font);
        const QFont f = font.isValid() ? font.value<QFont>() : defaultFont();
        // A font without a point size steps as if it were 12 points. A direction of 0 counts as
        // up.
        const double step = (f.pointSizeF() > 0 ? f.pointSizeF() : 12.0) / 72.0 * (direction < 0 ? -1.0 : 1.0);
        const double old = attributes.value(Kern, 0.0).toDouble();
        // Leaves out runs whose kerning is so large that the step is lost in rounding; if no run
        // is left, no edit is opened.
        if (old + step != old)
            changes.append({run, old + step});
    });
    if (changes.isEmpty())
        return;
    text.beginEditing();
    for (const auto &[run, kern] : changes)
        text.addAttribute(Kern, kern, run);
    text.endEditing();
}

void removeKerning(TextStorage &text)
{
    // Deletes the attribute instead of writing 0; adjustKerning reads a missing one as 0.
    if (text.length() > 0)
        text.removeAttribute(Kern, {0, text.length()});
}

QString changeCase(const QString &text, int caseCode, QChar prevChar)
{
    if (caseCode > 0)
        return text.toUpper();
    if (caseCode < 0)
        return text.toLower();
    QString result;
    result.reserve(text.size());
    QChar prev = prevChar;
    for (QChar c : text) {
        // Digits and both apostrophes continue a word, so "don't STOP 2nd" becomes "Don't Stop
        // 2nd". A null prevChar is none of these and starts a word.
        const bool wordStart = !prev.isLetterOrNumber() && prev != QLatin1Char('\'') && prev != QChar(0x2019);
        result += c.isLetter() ? (wordStart ? QString(c).toUpper() : QString(c).toLower()) : QString(c);
        prev = c;
    }
    return result;
}

AttributedString caseChangedText(const TextStorage &text, TextRange range, int caseCode)
{
    AttributedString result;
    const QString whole = text.string();
    forEachAttributeRun(text, range, [&](const QVariantMap &attributes, TextRange run) {
        // Taken from the whole text, not from the run: if "he" is bold and "llo" plain, the second
        // run sees the "e" before it and gives "Hello", not "HeLlo".
        const QChar prev = run.location > 0 ? whole.at(run.location - 1) : QChar();
        result.append(AttributedString(changeCase(whole.mid(run.location, run.length), caseCode, prev), attributes));
    });
    return result;
}

void forceCase(TextStorage &text, TextRange range, int caseCode)
{
    const TextRange r = clipped(text, range);
    if (r.length == 0)
        return;
    const AttributedString changed = caseChangedText(text, r, caseCode);
    // Text already in the wanted case is left without an edit.
    if (changed == text.attributedSubstringFromRange(r))
        return;
    text.beginEditing();
    text.replaceCharactersInRange(r, changed);
    text.endEditing();
}

}  // namespace ASTextRuns
