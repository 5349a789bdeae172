#pragma once
// Our small wrapper around the bytes of one file, in which a picture that came without a file (a
// dragged image, a pasted one) is stored as the attachment's data: a TIFF with LZW compression,
// wrapped so that the stored data says what it is.
//
//   offset  size  content
//   0       4     tag "VLFW"
//   4       4     version, big-endian, 1
//   8       8     length of the contents in bytes, big-endian
//   16      n     the contents
//
// Stored data is outside input: unwrap() answers nothing for another tag or version, or a length
// that is not exactly what follows (never more is allocated than the data holds).
#include <QByteArray>
#include <QImage>

#include <optional>

namespace VLImageFileWrapper {
inline constexpr quint32 Version = 1;
inline constexpr int HeaderBytes = 16;

QByteArray wrap(const QByteArray &contents);
std::optional<QByteArray> unwrap(const QByteArray &data);
// The picture as TIFF with LZW compression; empty for a null picture or when it cannot be encoded.
QByteArray lzwTiff(const QImage &image);
}
