#pragma once
// Styled text on the clipboard and in drags. Three forms travel together: the exact styled text in
// the archiver's form (AttributedStringMimeType, read back only by this program), HTML for other
// programs, and plain text. Readers prefer them in that order. Everything read is outside input: the
// archived form is size-checked by the archiver and anything malformed falls back to the next form.
#include <QList>
#include <QString>

#include "AttributedString.h"
#include "StringForms.h"

class QMimeData;

namespace TextMimeData {

inline const QString AttributedStringMimeType = QStringLiteral("application/x-albumora-attributed-string");

void writeAttributedString(QMimeData *data, const AttributedString &text);
bool canReadAttributedString(const QMimeData *data);
// ok is false when the data holds no text in any of the three forms.
AttributedString readAttributedString(const QMimeData *data, bool *ok = nullptr);
// Plain text of the data ("" when none): the plain form, else the text of the styled forms.
QString readPlainText(const QMimeData *data);

AttributedString attributedStringFromHtml(const QString &html);
QString htmlFromAttributedString(const AttributedString &text);
// Outside plain text: "\r\n" becomes one paragraph break.
AttributedString attributedStringFromPlainText(const QString &text, const QVariantMap &attributes = {});
QString plainTextFromAttributedString(const AttributedString &text);

// ---- Merge fields beside styled text ----
// Runs that carry a field attribute (a field dictionary as value) travel with their text as
// MergeFieldsType: the old-style text of an array with one dictionary per field, in text order,
// "ASFieldRangeKey" (the range relative to the text, as a range string) and "ASFieldDictKey" (the
// attribute's value). The styled forms beside it are written without plain text, so that a program
// which pastes plain text never takes a field as ordinary words.
inline const QString MergeFieldsType = QStringLiteral("MRGFieldPboardType");

struct MergeField {
    TextRange range;
    QVariant value;
};
// The fields of text: its runs of fieldAttribute that have a value.
QList<MergeField> mergeFieldsInText(const AttributedString &text, const QString &fieldAttribute);
// Empty when there are no fields.
QByteArray mergeFieldData(const QList<MergeField> &fields);
// Outside input: damaged data gives no fields; an entry that is not a dictionary with both keys, or
// whose range does not lie inside textLength, is left out.
QList<MergeField> readMergeFieldData(const QByteArray &data, qint64 textLength);
// The text without fieldAttribute, then each field applied over its range. The archived styled text
// says more exactly than the old-style field data what a field's value was (that form turns numbers
// into strings): where the text already carries a value at a field's range that reads the same, that
// value is kept.
AttributedString applyMergeFields(const AttributedString &text, const QList<MergeField> &fields,
                                  const QString &fieldAttribute);

// Styled text with its fields: the archived and HTML forms and the field data, no plain text.
void writeAttributedStringWithFields(QMimeData *data, const AttributedString &text, const QString &fieldAttribute);
bool hasMergeFields(const QMimeData *data);
// The text of data's styled form (or, without one, its plain text) with the fields of its field
// data; ok is false when the data holds no text in these forms. Damaged field data leaves the text
// without fields.
AttributedString readAttributedStringWithFields(const QMimeData *data, const QString &fieldAttribute, bool *ok = nullptr);

}  // namespace TextMimeData
