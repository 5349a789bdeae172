#pragma once
// Property lists: the value model is QVariant holding QString, QByteArray (data), qint64/int (integer),
// double (real), bool, QDateTime (date), QVariantList or QStringList (array) and QVariantMap,
// QVariantHash or PlistDictionary (dictionary). Two text forms: the old-style ASCII form and the XML
// form with the standard DTD.
//
// Old-style writer layout (stable):
//   dictionary: "{\n" + per entry: indent+1 tabs, key, " = ", value, ";\n" + indent tabs + "}"
//   array:      "(\n" + per element: indent+1 tabs, value, ",\n" except "\n" after the last + indent tabs + ")"
//   empty ones: "{}" and "()"
//   strings:    unquoted when non-empty, made only of [A-Za-z0-9_$+/:.-] and holding neither "//" nor
//               "/*"; else quoted, with \" \\ \n \t \r \a \b \f \v escapes and \Uxxxx (four lower-case
//               hex digits, a surrogate pair for characters beyond U+FFFF) for every other character
//               outside printable ASCII; the output is ASCII. Keys are written like strings.
//   data:       <0fbd7788 1234abcd> (hex, lower case, a space every 4 bytes); empty data "<>"
//   numbers and booleans are written as strings ("%lld" or "%llu", reals as stringFromDouble writes
//   them, YES/NO); dates as the quoted string "yyyy-MM-dd HH:mm:ss +0000" in UTC. Reading gives strings
//   back for all of these.
//   QVariantMap and QVariantHash keys come out sorted; PlistDictionary keys in insertion order.
//   Trailing newline: none.
// Old-style reader: quoted strings take the escapes above plus octal \ooo (one to three digits, the
// character of that code) and \U with one to four hex digits; a surrogate pair of \U escapes joins into
// one character, a lone surrogate is an error; any other escaped character stands for itself. Arrays
// accept a trailing comma; every dictionary entry ends in ';'. Input is UTF-8 (a UTF-8 or UTF-16 byte
// order mark is honoured); invalid UTF-8 and NUL bytes are errors.
//
// XML writer: tab-indented, integers in decimal, reals as stringFromDouble writes them ("nan",
// "+infinity", "-infinity" for the others), data in base64, dates "yyyy-MM-ddTHH:mm:ssZ" in UTC
// (seconds; years 1 to 9999). Strings holding characters XML cannot carry (controls other than tab,
// newline and carriage return; unpaired surrogates; U+FFFE, U+FFFF) make the writer fail; a carriage
// return is written as "&#13;" so that it survives the reader's line-end normalisation.
// XML reader: integers become qint64 (quint64 above its range), reals double, dates QDateTime in UTC;
// comments, processing instructions and white space between elements are skipped; unknown elements,
// malformed numbers, dates and base64, text holding characters XML cannot carry, entity declarations
// and entities that cannot be expanded are errors (nothing outside the text is ever fetched).
//
// Readers bound nesting at MaxDepth containers and never recurse on the C++ stack.
//
// The old-style writer also takes a GeneratedArray: written exactly as the QVariantList of its
// elements, each made only when the writer reaches it and dropped once written.
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace PropertyList {

// An array of `count` elements that `element(i)` makes one at a time: a page's graphics are written
// one dictionary after another, none kept once written, rather than all built first. Only
// writeOldStyle takes it (the other writers refuse it as a kind they cannot hold).
// Without `parallel`, element(i) is called on the writing thread, in order. With it, pieces of the
// array are made on the pool's threads at once (each piece on one thread, in order, which also puts
// it into words and drops it): element must then be safe to call from any thread for different i
// while the writer runs, and answer no GeneratedArray itself (one inside is refused). The text is the
// same either way.
struct GeneratedArray {
    qsizetype count = 0;
    std::function<QVariant(qsizetype)> element;
    bool parallel = false;
};

struct Error {
    QString message;      // empty when there was no error
    qsizetype offset = -1;  // byte offset of the fault in the input, -1 when unknown
    int line = 0;         // 1-based, 0 when unknown
    int column = 0;       // 1-based: old-style UTF-8 in bytes, old-style UTF-16 in code units, XML in characters
    bool isError() const { return !message.isEmpty(); }
    QString toString() const;  // "line L, column C: message" (just the message when the line is unknown)
};

inline constexpr int MaxDepth = 512;                     // deeper nesting is refused
inline constexpr qsizetype MaxInputBytes = qsizetype(1) << 30;

// Each reader answers an invalid QVariant and fills error on any fault; a partial value is never answered.
// On success the error is cleared.
QVariant readOldStyle(const QByteArray &text, Error *error = nullptr);
QVariant readXml(const QByteArray &xml, Error *error = nullptr);
// Chooses by content, after a byte order mark and white space: "<?xml" or "<!DOCTYPE plist" or
// "<plist" is XML, else old-style. Binary property lists are refused with an error.
QVariant read(const QByteArray &bytes, Error *error = nullptr);
QVariant readFile(const QString &path, Error *error = nullptr);
// A .strings table: a brace-less dictionary of "key" = "value"; pairs (UTF-8, or UTF-16 with a BOM),
// with /* */ and // comments. A bare "key"; means key = key. A table written as one braced dictionary
// is accepted too. An empty table is not an error.
QVariantMap readStringsTable(const QByteArray &bytes, Error *error = nullptr);

QByteArray writeOldStyle(const QVariant &value, Error *error = nullptr);  // error for unsupported kinds
QByteArray writeXml(const QVariant &value, Error *error = nullptr);
// Both write through QSaveFile: the previous file stays whole until the new one is complete.
bool writeXmlFile(const QString &path, const QVariant &value, QString *errorMessage = nullptr);
bool writeOldStyleFile(const QString &path, const QVariant &value, QString *errorMessage = nullptr);

namespace detail {
// An error at a byte offset of input, with its line and byte column worked out.
Error errorAt(const QByteArray &input, qsizetype offset, const QString &message);
// For both writers: a hash's entries in the order of their keys, as they are written, and the message
// that refuses a value of none of the kinds above (the empty QVariant included).
std::vector<QVariantHash::const_iterator> sortedEntries(const QVariantHash &hash);
QString cannotHoldMessage(const QVariant &value);
}  // namespace detail

}  // namespace PropertyList

Q_DECLARE_METATYPE(PropertyList::GeneratedArray)
