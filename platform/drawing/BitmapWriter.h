#pragma once
// Writes page bitmaps as TIFF (uncompressed, LZW or PackBits, through libtiff), JPEG (with a quality
// from 0.0, smallest, to 1.0, best) or PNG, each carrying the image's resolution. Files are written
// beside their destination and put in its place only once complete, so a failed write never destroys
// the file that stood there.
#include "IoError.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace BitmapWriter {

enum class Format { Tiff, Jpeg, Png };

// The TIFF compression codes the writer takes.
constexpr int TiffNone = 1;
constexpr int TiffLzw = 5;
constexpr int TiffPackBits = 32773;

// The encoded image; empty (with the error) when it cannot be encoded. An unknown TIFF compression is
// refused.
QByteArray encode(const QImage &image, Format format, int tiffCompression, double jpegQuality, IoError *error = nullptr);
// Encodes and writes the file, replacing what is there.
bool writeImage(const QString &path, const QImage &image, Format format, int tiffCompression, double jpegQuality,
                IoError *error = nullptr);
// Writes the bytes the same way.
bool writeFileSafely(const QString &path, const QByteArray &data, IoError *error = nullptr);

}  // namespace BitmapWriter
