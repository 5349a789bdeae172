#pragma once
// Reading and changing styled text run by run, for the inspector's text panels: the font values a
// text shares, the paragraph alignment and paragraph values of a range, kerning steps and case
// changes. Pure functions of the text they are given; the panels decide which texts (the editors' or
// the selected boxes') and how a change is recorded for undo.
//
// Alignment codes are the paragraph style's: 0 left, 1 right, 2 centre, 3 justified, 4 natural (read
// as left, or right in right-to-left text); -1 is empty or mixed. Case codes: -1 lower, 1 upper,
// 0 capitalised (every word's first letter upper case, the others lower case).
#include "AttributedString.h"
#include "StringForms.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

class TextStorage;

namespace ASTextRuns {

// The font values of some text: the family, the face and the size it has throughout, each blank
// (empty, 0) when they differ; the one font of all of it, none when fonts differ.
struct FontValues {
    QString family;
    QString face;
    double size = 0;
    std::optional<QFont> font;
    bool allBlank() const { return family.isEmpty() && face.isEmpty() && size == 0; }
};

// The face name of a font within its family (the family's first face when its own is not listed).
QString faceNameForFont(const QFont &font);
// The values of a font as one text run has it.
FontValues valuesOfFont(const QFont &font);
// The font values of a range of a text, walked by font runs; none for an empty range. A run without
// a font counts as blank.
std::optional<FontValues> fontValuesForText(const TextStorage &text, TextRange range);
// Folds the values of one more text into those of the texts before it: what differs is blanked, and
// the common font goes once fonts differ.
void mergeFontValues(FontValues &into, const FontValues &next);

// The alignment of the paragraphs a range touches (the run starting exactly at the range's end is
// still read), -1 when they differ or the text is empty.
int alignmentForText(const TextStorage &text, TextRange range);
// One paragraph style's alignment as the buttons read it (natural resolved).
int resolvedAlignment(const QVariantMap &paragraphStyle);
// Sets the alignment on every paragraph style run of the range.
void setAlignment(TextStorage &text, TextRange range, int alignment);

// The five paragraph values of the typography panel, and whether each differs within a range.
enum ParagraphValue { LineMultiple = 0, LineSpacing, SpaceAfter, FirstLineIndent, HeadIndent, ParagraphValueCount };
struct ParagraphValues {
    std::array<double, ParagraphValueCount> values{1.0, 0, 0, 0, 0};
    std::array<bool, ParagraphValueCount> mixed{};
};
// The values of the paragraph style runs of a range; false (values untouched) for an empty range.
bool paragraphValuesForText(const TextStorage &text, TextRange range, ParagraphValues *values);
// Sets one value on every paragraph style run of the range, keeping the runs' other settings.
void setParagraphValue(TextStorage &text, TextRange range, ParagraphValue which, double value);

// Moves the kerning of every run of the text by its font size / 72 points, down for direction -1.
void adjustKerning(TextStorage &text, int direction);
// Removes all kerning.
void removeKerning(TextStorage &text);

// The text of a range in the case asked for, keeping every run's attributes; word starts are found
// with the character before the range.
AttributedString caseChangedText(const TextStorage &text, TextRange range, int caseCode);
// Replaces the range by caseChangedText.
void forceCase(TextStorage &text, TextRange range, int caseCode);

// Case conversion of a string: prevChar is the character before it, for word starts.
QString changeCase(const QString &text, int caseCode, QChar prevChar);

}  // namespace ASTextRuns
