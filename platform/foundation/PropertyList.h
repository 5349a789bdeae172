#pragma once
// Property lists: the value model is QVariant holding QString, QByteArray (data), qint64/int (integer),
// double (real), bool, QDateTime (date), QVariantList (array) and QVariantMap or PlistDictionary
// (dictionary). Two text forms: the old-style ASCII form and the XML form with the standard DTD.
//
// Old-style writer layout (stable):
//   dictionary: "{\n" + per entry: indent+1 tabs, key, " = ", value, ";\n" + indent tabs + "}"
//   array:      "(\n" + per element: indent+1 tabs, value, ",\n" except no comma after the last + indent tabs + ")"
//   empty ones: "{}" and "()"
//   strings:    unquoted when non-empty and made only of [A-Za-z0-9_$+/:.-], else quoted with \" \\ \n \t
//               \r \a \b \f \v escapes and \Uxxxx for characters outside printable ASCII; the output is ASCII.
//   data:       <0fbd7788 1234abcd> (hex, lower case, a space every 4 bytes)
//   numbers and booleans are written as strings ("%lld", shortest round-trip real, YES/NO); dates as strings.
//   QVariantMap keys come out sorted; PlistDictionary keys in insertion order. Trailing newline: none.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace PropertyList {

struct Error {
    QString message;      // empty when there was no error
    qsizetype offset = -1;  // byte offset of the fault in the input
    int line = 0;         // 1-based, 0 when unknown
    int column = 0;
    bool isError() const { return !message.isEmpty(); }
    QString toString() const;  // "line L, column C: message"
};

inline constexpr int MaxDepth = 512;                     // deeper nesting is refused
inline constexpr qsizetype MaxInputBytes = qsizetype(1) << 30;

// Each reader answers an invalid QVariant and fills error on any fault; a partial value is never answered.
QVariant readOldStyle(const QByteArray &text, Error *error = nullptr);
QVariant readXml(const QByteArray &xml, Error *error = nullptr);
// Chooses by content: "<?xml" or "<!DOCTYPE plist" or "<plist" is XML, else old-style.
QVariant read(const QByteArray &bytes, Error *error = nullptr);
QVariant readFile(const QString &path, Error *error = nullptr);
// A .strings table: a brace-less dictionary of "key" = "value"; pairs (UTF-8, or UTF-16 with a BOM),
// with /* */ and // comments. A bare "key"; means key = key.
QVariantMap readStringsTable(const QByteArray &bytes, Error *error = nullptr);

QByteArray writeOldStyle(const QVariant &value, Error *error = nullptr);  // error for unsupported kinds
QByteArray writeXml(const QVariant &value, Error *error = nullptr);
// Both write through QSaveFile: the previous file stays whole until the new one is complete.
bool writeXmlFile(const QString &path, const QVariant &value, QString *errorMessage = nullptr);
bool writeOldStyleFile(const QString &path, const QVariant &value, QString *errorMessage = nullptr);

}  // namespace PropertyList
