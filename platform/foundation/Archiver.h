#pragma once
// The archiver: one documented, versioned, self-describing binary form for the values the program
// archives (colours, fonts, attributed text, arrays, dictionaries, numbers, strings, data, dates).
//
// Format, all integers little-endian, doubles as IEEE 754 binary64 bit patterns:
//   archive  "ALBA" (4 bytes), version u8 (currently 1), exactly one value, nothing after it
//   str      u32 byte length, then that many bytes of UTF-8 (no terminator, no byte-order mark added)
//   dict     u32 count, then count entries of (str key, value); keys unique, order as written
//   value    tag u8, then
//     0 null | 1 false | 2 true | 3 int64 (i64) | 4 double (8) | 5 string (str) | 6 data (u32 length,
//     bytes) | 7 array (u32 count, values) | 8 dictionary (dict) | 9 colour (u8 space: 1 rgb, then four
//     doubles r g b a; 2 gray, then two doubles white a) | 10 font (str family, the first of the
//     font's families; double size; i32 weight 1..1000; u8 flags: 1 italic, 2 underline, 4 strikeout,
//     8 size is in pixels rather than points) | 11 attributed string (str text, u32 run count, runs of
//     i64 location, i64 length, dict attributes; the runs tile the text) | 12 date (i64 milliseconds
//     since the epoch, UTC)
//
// What archives to what:
//   invalid QVariant, std::nullptr_t, invalid QColor, invalid QDateTime → null
//   every Qt integer kind → int64 (an unsigned value above the int64 range is refused); float → double
//   QStringList → array of strings; QVariantMap and QVariantHash (sorted keys) and PlistDictionary
//   (its order) → dictionary; QColor in any colour model other than extended rgb is converted to rgb first and
//   written as gray when its three components are equal; components are the colour's own float values.
// What unarchives to what: null → invalid QVariant; int64 → qint64; dictionary → QVariantMap (the
//   order is not kept: every reader of the program looks values up by key); array → QVariantList;
//   colour → QColor (rgb, or extended rgb for components outside 0..1); date → QDateTime in UTC;
//   font → QFont; attributed string → AttributedString; the others to their Qt type.
//
// Unarchiving checks every length and count against the bytes left, bounds nesting of arrays,
// dictionaries and attributed strings (whose attribute dictionaries count as one more level) to
// MaxDepth, refuses unknown tags, invalid UTF-8, duplicate keys, out-of-range numbers and versions newer
// than CurrentVersion; bad data answers an invalid QVariant and an error message, never a partial value.
// archive() refuses what unarchive() would refuse, so whatever it writes reads back.
#include <QByteArray>
#include <QString>
#include <QColor>
#include <QVariant>

namespace Archiver {

inline constexpr quint8 CurrentVersion = 1;
inline constexpr int MaxDepth = 256;

// Unsupported kinds inside the value make archive() answer an empty QByteArray and set the error.
QByteArray archive(const QVariant &value, QString *errorMessage = nullptr);
// An archived null answers an invalid QVariant with an empty error message; the message is cleared
// on success.
QVariant unarchive(const QByteArray &data, QString *errorMessage = nullptr);

// Conveniences for the common stored kinds; a null value archives to an empty QByteArray.
QByteArray archiveColor(const QColor &color);
QColor unarchiveColor(const QByteArray &data);  // invalid QColor on bad data or data of another kind

}  // namespace Archiver
