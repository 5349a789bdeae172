#include "StripPngEncoder.h"

#include "ParallelWork.h"

#include <QColorSpace>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Deflate's level: the files come out about the size Qt's writer makes them at its default (smaller
// for photos, a little larger for flat colour), in a fraction of the time.
constexpr int kLevel = 4;
// Rows are handed out in strips of at least this many, so that a strip's piece is worth a thread and
// the restart of deflate at each strip boundary costs next to nothing in size.
constexpr int kMinRowsPerStrip = 32;
// A strip's bytes are given to zlib in one call, whose counts are 32-bit.
constexpr qsizetype kMaxStripBytes = qsizetype(1) << 30;
// Below this many bytes of rows the picture is one strip, encoded on the calling thread.
constexpr qsizetype kParallelFromBytes = qsizetype(1) << 20;
constexpr int kBytesPerPixel = 3;  // 8-bit RGB

void appendUInt32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// A chunk whose data is prefix, data and suffix in turn (IDAT pieces carry the stream's header and
// checksum this way without a copy of their bytes).
void appendChunk(QByteArray &out, const char (&type)[5], QByteArrayView prefix, QByteArrayView data = {},
                 QByteArrayView suffix = {})
{
    appendUInt32(out, quint32(prefix.size() + data.size() + suffix.size()));
    out.append(type, 4);
    out.append(prefix);
    out.append(data);
    out.append(suffix);
    uLong crc = crc32_z(0, reinterpret_cast<const Bytef *>(type), 4);
    for (QByteArrayView part : {prefix, data, suffix}) {
        // An empty part is skipped: zlib answers its starting value for a null pointer.
        if (!part.isEmpty())
            crc = crc32_z(crc, reinterpret_cast<const Bytef *>(part.data()), size_t(part.size()));
    }
    appendUInt32(out, quint32(crc));
}

struct Piece {
    QByteArray deflated;
    uLong adler = 1;
    qsizetype rawBytes = 0;
    bool ok = false;
};

// Rows [first, last) filtered with "sub" and deflated; the last strip ends the stream, the others end
// with a sync flush so that the next piece follows on a byte boundary.
void encodeStrip(const QImage &image, int first, int last, bool final, Piece *piece)
{
    const int width = image.width();
    const qsizetype rowBytes = 1 + qsizetype(width) * kBytesPerPixel;
    std::vector<unsigned char> filtered(size_t(rowBytes) * size_t(last - first));
    unsigned char *out = filtered.data();
    for (int y = first; y < last; ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        *out++ = 1;  // the row's filter: sub, each byte less the byte of the pixel before it
        unsigned char r0 = 0, g0 = 0, b0 = 0;
        for (int x = 0; x < width; ++x) {
            const unsigned char r = static_cast<unsigned char>(qRed(pixels[x]));
            const unsigned char g = static_cast<unsigned char>(qGreen(pixels[x]));
            const unsigned char b = static_cast<unsigned char>(qBlue(pixels[x]));
            out[0] = static_cast<unsigned char>(r - r0);
            out[1] = static_cast<unsigned char>(g - g0);
            out[2] = static_cast<unsigned char>(b - b0);
            out += kBytesPerPixel;
            r0 = r;
            g0 = g;
            b0 = b;
        }
    }
    piece->rawBytes = qsizetype(filtered.size());
    piece->adler = adler32_z(1, filtered.data(), filtered.size());

    z_stream z{};
    // Raw deflate: the zlib header and checksum are written once, around all the pieces.
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // Room for the worst case, and the few bytes of the flush's empty block.
    piece->deflated.resize(qsizetype(deflateBound(&z, uLong(filtered.size()))) + 16);
    z.next_in = filtered.data();
    z.avail_in = uInt(filtered.size());
    z.next_out = reinterpret_cast<Bytef *>(piece->deflated.data());
    z.avail_out = uInt(piece->deflated.size());
    const int result = deflate(&z, final ? Z_FINISH : Z_SYNC_FLUSH);
    piece->ok = (final ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0 && z.avail_out > 0;
    piece->deflated.resize(qsizetype(z.total_out));
    deflateEnd(&z);
}

}  // namespace

bool StripPngEncoder::canEncode(const QImage &image)
{
    return !image.isNull() && image.format() == QImage::Format_RGB32 && image.textKeys().isEmpty()
           && !image.colorSpace().isValid()
           && qsizetype(image.width()) * kBytesPerPixel + 1 <= kMaxStripBytes / kMinRowsPerStrip;
}

QByteArray StripPngEncoder::encode(const QImage &image, IoError *error)
{
    if (!canEncode(image)) {
        IoError::fail(error, QStringLiteral("The image cannot be written as an opaque RGB PNG"));
        return {};
    }
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = 1 + qsizetype(width) * kBytesPerPixel;
    int rowsPerStrip = height;
    if (rowBytes * height >= kParallelFromBytes) {
        // A few strips a thread, so that threads that started late or run slow share the work out.
        const int strips = std::max(1, ParallelWork::threadCount() * 4);
        rowsPerStrip = std::max(kMinRowsPerStrip, (height + strips - 1) / strips);
    }
    rowsPerStrip = int(std::min<qsizetype>(rowsPerStrip, kMaxStripBytes / rowBytes));
    const int stripCount = (height + rowsPerStrip - 1) / rowsPerStrip;
    std::vector<Piece> pieces(static_cast<size_t>(stripCount));
    const auto strip = [&](int i) {
        const int first = i * rowsPerStrip;
        encodeStrip(image, first, std::min(height, first + rowsPerStrip), i + 1 == stripCount, &pieces[size_t(i)]);
    };
    if (stripCount == 1)
        strip(0);
    else
        ParallelWork::forEach(stripCount, strip);

    uLong adler = 1;
    qsizetype deflatedBytes = 0;
    for (const Piece &piece : pieces) {
        if (!piece.ok) {
            IoError::fail(error, QStringLiteral("The image could not be compressed"));
            return {};
        }
        adler = adler32_combine(adler, piece.adler, z_off_t(piece.rawBytes));
        deflatedBytes += piece.deflated.size();
    }

    QByteArray png;
    png.reserve(deflatedBytes + qsizetype(pieces.size()) * 12 + 128);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendUInt32(header, quint32(width));
    appendUInt32(header, quint32(height));
    header.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filtering, not interlaced
    appendChunk(png, "IHDR", header);
    // The resolution, as Qt's writer gives it: dots per metre, when the image has one.
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        QByteArray physical;
        appendUInt32(physical, quint32(std::max(0, image.dotsPerMeterX())));
        appendUInt32(physical, quint32(std::max(0, image.dotsPerMeterY())));
        physical.append(char(1));  // the unit is the metre
        appendChunk(png, "pHYs", physical);
    }
    // The zlib stream: its header (32K window, the level's hint), the pieces, the Adler-32 of all rows.
    constexpr int cmf = 0x78;
    int flg = 1 << 6;  // levels 2 to 5
    flg += (31 - (cmf * 256 + flg) % 31) % 31;
    const char streamHeader[2] = {char(cmf), char(flg)};
    QByteArray checksum;
    appendUInt32(checksum, quint32(adler));
    for (size_t i = 0; i < pieces.size(); ++i)
        appendChunk(png, "IDAT", i == 0 ? QByteArrayView(streamHeader, 2) : QByteArrayView(), pieces[i].deflated,
                    i + 1 == pieces.size() ? QByteArrayView(checksum) : QByteArrayView());
    appendChunk(png, "IEND", QByteArrayView());
    return png;
}
