#pragma once
// The archiver: one documented, versioned, self-describing binary form for the values the program
// archives (colours, fonts, attributed text, arrays, dictionaries, numbers, strings, data, dates).
//
// Format, all integers little-endian:
//   header  "ALBA" (4 bytes), version u8 (currently 1)
//   value   tag u8, then
//     0 null | 1 false | 2 true | 3 int64 (8) | 4 double (8, IEEE) | 5 string (u32 length, UTF-8 bytes)
//     6 data (u32 length, bytes) | 7 array (u32 count, values) | 8 dictionary (u32 count, string key
//     as u32 length + UTF-8, value; insertion order kept) | 9 colour (u8 spec: 1 rgb, 2 gray; four
//     doubles r g b a, or two: white a) | 10 font (family string, double point size, i32 weight,
//     u8 italic) | 11 attributed string (string, u32 run count, runs as i64 location, i64 length,
//     dictionary value) | 12 date (i64 milliseconds since the epoch, UTC)
// Unarchiving checks every length against the bytes left and bounds nesting to 256; bad data answers
// an invalid QVariant and an error message, never a partial value.
#include <QByteArray>
#include <QString>
#include <QColor>
#include <QVariant>

namespace Archiver {

inline constexpr quint8 CurrentVersion = 1;
inline constexpr int MaxDepth = 256;

// Unsupported kinds inside the value make archive() answer an empty QByteArray and set the error.
QByteArray archive(const QVariant &value, QString *errorMessage = nullptr);
QVariant unarchive(const QByteArray &data, QString *errorMessage = nullptr);

// Conveniences for the common stored kinds; a null value archives to an empty QByteArray.
QByteArray archiveColor(const QColor &color);
QColor unarchiveColor(const QByteArray &data);  // invalid QColor on bad data

}  // namespace Archiver
