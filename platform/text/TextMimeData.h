#pragma once
// Styled text on the clipboard and in drags. Three forms travel together: the exact styled text in
// the archiver's form (AttributedStringMimeType, read back only by this program), HTML for other
// programs, and plain text. Readers prefer them in that order. Everything read is outside input: the
// archived form is size-checked by the archiver and anything malformed falls back to the next form.
#include <QString>

#include "AttributedString.h"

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

}  // namespace TextMimeData
