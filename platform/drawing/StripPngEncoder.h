#pragma once
// PNG files of opaque page bitmaps, encoded in strips at once. A page exported at 300 dpi is tens of
// millions of pixels: Qt's PNG writer tries every row filter on every row and deflates the whole on one
// thread, which takes longer than drawing the page. Here each strip of rows is filtered with the "sub"
// filter (which suits photos and flat colour alike) and deflated on its own thread into a piece of one
// zlib stream (each piece ends on a byte boundary with a sync flush, so the pieces join as they are),
// the Adler-32 checksums of the pieces combined. The file is an ordinary PNG: 8-bit RGB, not
// interlaced, its resolution in a pHYs chunk, lossless; any reader reads it.
//
// Only what it writes exactly as the image holds it is taken (canEncode): an opaque 32-bit RGB image
// without text or a colour space. Anything else is left to Qt's writer.
#include "IoError.h"

#include <QByteArray>
#include <QImage>

namespace StripPngEncoder {

bool canEncode(const QImage &image);
// The PNG file of the image; empty (with the error) when it cannot be encoded.
QByteArray encode(const QImage &image, IoError *error = nullptr);

}  // namespace StripPngEncoder
