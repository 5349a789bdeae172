#include "PsdReader.h"

#include <QRgba64>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The file, in order: a 26-byte header; colour-mode data, image resources and layer-and-mask
// information, each a 4-byte length and that many bytes; then the composite: a 2-byte compression
// kind and the channels one after the other, each row by row. All numbers are big-endian.
constexpr qint64 headerSize = 26;
constexpr int maxChannels = 56;

enum ColorMode : int { Bitmap = 0, Grayscale = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Multichannel = 7, Duotone = 8, Lab = 9 };
enum Compression : int { Raw = 0, PackBits = 1, Zip = 2, ZipPrediction = 3 };

// Reads forward through the bytes; every read says whether the bytes were there.
class Cursor
{
public:
    Cursor(const uchar *data, qint64 size) : m_data(data), m_size(size) {}

    qint64 position() const { return m_pos; }
    qint64 remaining() const { return m_size - m_pos; }
    const uchar *here() const { return m_data + m_pos; }

    bool skip(qint64 count)
    {
        if (count < 0 || count > remaining())
            return false;
        m_pos += count;
        return true;
    }
    bool u8(quint32 *value) { return number(1, value); }
    bool u16(quint32 *value) { return number(2, value); }
    bool u32(quint32 *value) { return number(4, value); }

private:
    bool number(int bytes, quint32 *value)
    {
        if (remaining() < bytes)
            return false;
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | m_data[m_pos + i];
        m_pos += bytes;
        *value = v;
        return true;
    }

    const uchar *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
};

QString modeName(quint32 mode)
{
    switch (mode) {
    case Bitmap: return QStringLiteral("bitmap (1-bit)");
    case Indexed: return QStringLiteral("indexed colour");
    case Multichannel: return QStringLiteral("multichannel");
    case Duotone: return QStringLiteral("duotone");
    case Lab: return QStringLiteral("Lab colour");
    default: return QStringLiteral("colour mode %1").arg(mode);
    }
}

// PackBits: a count byte n, then n + 1 literal bytes for n in 0…127, or one byte repeated 1 − n
// times for n in −127…−1; −128 is padding. A row must fill exactly from exactly its own bytes:
// anything else means the file is damaged.
bool unpackBits(const uchar *in, qint64 inLength, uchar *out, qint64 outLength)
{
    qint64 i = 0, o = 0;
    while (i < inLength) {
        const int n = int(static_cast<signed char>(in[i++]));
        if (n >= 0) {
            const qint64 length = n + 1;
            if (length > inLength - i || length > outLength - o)
                return false;
            std::memcpy(out + o, in + i, std::size_t(length));
            i += length;
            o += length;
        } else if (n != -128) {
            const qint64 length = 1 - n;
            if (i >= inLength || length > outLength - o)
                return false;
            std::memset(out + o, in[i++], std::size_t(length));
            o += length;
        }
    }
    return o == outLength;
}

// The fewest and the most bytes a PackBits row of `rowBytes` bytes can take without padding: all runs
// of 128 (two bytes each), or, from a careless encoder, every byte a literal of its own (two bytes).
qint64 fewestPackedBytes(qint64 rowBytes)
{
    return 2 * ((rowBytes + 127) / 128);
}
qint64 mostPackedBytes(qint64 rowBytes)
{
    return 2 * rowBytes;
}

// Resolution information (image resource 1005): horizontal resolution as 16.16 fixed point, its unit
// (1 pixels per inch, 2 pixels per centimetre), the width unit, then the same three for vertical.
// Answers dots per metre, or 0 when the block is absent or makes no sense.
struct Resolution
{
    int x = 0, y = 0;
};

int dotsPerMetre(quint32 fixed, quint32 unit)
{
    const double perUnit = fixed / 65536.0;
    double perMetre = 0;
    if (unit == 1)
        perMetre = perUnit / 0.0254;
    else if (unit == 2)
        perMetre = perUnit * 100;
    // From one dot per inch to a hundred thousand: anything else is noise, not a resolution.
    if (!(perMetre >= 1 / 0.0254) || perMetre > 1e5 / 0.0254)
        return 0;
    return int(perMetre + 0.5);
}

// Each resource block: "8BIM", a 2-byte id, a Pascal name padded to an even length (the length byte
// included), a 4-byte size and that many bytes, padded to even. A damaged block ends the walk: the
// resources only add the resolution, so they never make a file unreadable.
Resolution readResolution(const uchar *data, qint64 size)
{
    Resolution result;
    Cursor c(data, size);
    while (c.remaining() >= 12) {
        if (std::memcmp(c.here(), "8BIM", 4) != 0)
            break;
        c.skip(4);
        quint32 id = 0, nameLength = 0, length = 0;
        if (!c.u16(&id) || !c.u8(&nameLength))
            break;
        // The name with its length byte is padded to an even count; one byte is already read.
        if (!c.skip(qint64(nameLength) + ((nameLength + 1) % 2)) || !c.u32(&length))
            break;
        if (qint64(length) > c.remaining())
            break;
        if (id == 1005 && length >= 16) {
            Cursor block(c.here(), length);
            quint32 hRes = 0, hUnit = 0, widthUnit = 0, vRes = 0, vUnit = 0;
            block.u32(&hRes);
            block.u16(&hUnit);
            block.u16(&widthUnit);
            block.u32(&vRes);
            block.u16(&vUnit);
            result.x = dotsPerMetre(hRes, hUnit);
            result.y = dotsPerMetre(vRes, vUnit);
        }
        if (!c.skip(qint64(length) + (length % 2)))
            break;
    }
    return result;
}

struct Header
{
    quint32 channels = 0, height = 0, width = 0, depth = 0, mode = 0;
};

QString readHeader(Cursor &c, Header *h)
{
    if (c.remaining() < headerSize)
        return QStringLiteral("the file is too short for a PSD header (%1 bytes)").arg(c.remaining());
    if (std::memcmp(c.here(), "8BPS", 4) != 0)
        return QStringLiteral("not a PSD file (no 8BPS signature)");
    c.skip(4);
    quint32 version = 0;
    c.u16(&version);
    if (version == 2)
        return QStringLiteral("the large-document variant of PSD (version 2) is not read");
    if (version != 1)
        return QStringLiteral("unknown PSD version %1").arg(version);
    c.skip(6);  // reserved
    c.u16(&h->channels);
    c.u32(&h->height);
    c.u32(&h->width);
    c.u16(&h->depth);
    c.u16(&h->mode);
    if (h->channels < 1 || h->channels > quint32(maxChannels))
        return QStringLiteral("damaged PSD header: %1 channels (1 to %2 allowed)").arg(h->channels).arg(maxChannels);
    if (h->width < 1 || h->height < 1)
        return QStringLiteral("damaged PSD header: image size %1 × %2").arg(h->width).arg(h->height);
    if (h->width > quint32(PsdReader::maxSide) || h->height > quint32(PsdReader::maxSide))
        return QStringLiteral("image size %1 × %2 exceeds %3 pixels a side").arg(h->width).arg(h->height).arg(PsdReader::maxSide);
    if (h->depth != 8 && h->depth != 16)
        return QStringLiteral("%1 bits per channel are not read (only 8 and 16)").arg(h->depth);
    if (h->mode != Grayscale && h->mode != Rgb && h->mode != Cmyk)
        return QStringLiteral("%1 PSD files are not read (only greyscale, RGB and CMYK)").arg(modeName(h->mode));
    const quint32 needed = h->mode == Grayscale ? 1 : h->mode == Rgb ? 3 : 4;
    if (h->channels < needed)
        return QStringLiteral("damaged PSD header: %1 channels for a mode that needs %2").arg(h->channels).arg(needed);
    return {};
}

// The sample at column x of a channel row: 8-bit as is, 16-bit big-endian.
inline quint32 sample8(const uchar *row, int x)
{
    return row[x];
}
inline quint32 sample16(const uchar *row, int x)
{
    return (quint32(row[2 * x]) << 8) | row[2 * x + 1];
}

// Stored CMYK values are inverted (the maximum is no ink), so each colour is its channel times the
// black channel, scaled back to the range.
inline quint32 inkProduct(quint32 colour, quint32 black, quint32 maximum)
{
    return (colour * black + maximum / 2) / maximum;
}

struct Layout
{
    int colourChannels = 0;
    bool alpha = false;
    int bytesPerSample = 1;
    QImage::Format format = QImage::Format_Invalid;
    int bytesPerPixel = 0;
};

void composeRow(const Header &h, const Layout &layout, const std::vector<const uchar *> &rows, uchar *out)
{
    const int width = int(h.width);
    const bool deep = layout.bytesPerSample == 2;
    const quint32 maximum = deep ? 65535 : 255;
    const auto at = [deep](const uchar *row, int x) { return deep ? sample16(row, x) : sample8(row, x); };
    for (int x = 0; x < width; ++x) {
        quint32 r = 0, g = 0, b = 0;
        if (h.mode == Grayscale) {
            r = g = b = at(rows[0], x);
        } else if (h.mode == Rgb) {
            r = at(rows[0], x);
            g = at(rows[1], x);
            b = at(rows[2], x);
        } else {
            const quint32 k = at(rows[3], x);
            r = inkProduct(at(rows[0], x), k, maximum);
            g = inkProduct(at(rows[1], x), k, maximum);
            b = inkProduct(at(rows[2], x), k, maximum);
        }
        const quint32 a = layout.alpha ? at(rows[std::size_t(layout.colourChannels)], x) : maximum;
        switch (layout.format) {
        case QImage::Format_Grayscale8:
            out[x] = uchar(r);
            break;
        case QImage::Format_Grayscale16: {
            const quint16 v = quint16(r);
            std::memcpy(out + 2 * x, &v, 2);
            break;
        }
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32: {
            const QRgb v = qRgba(int(r), int(g), int(b), int(a));
            std::memcpy(out + 4 * x, &v, 4);
            break;
        }
        default: {  // Format_RGBX64, Format_RGBA64
            const QRgba64 v = QRgba64::fromRgba64(quint16(r), quint16(g), quint16(b), quint16(a));
            std::memcpy(out + 8 * x, &v, 8);
            break;
        }
        }
    }
}

QImage fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return {};
}

}  // namespace

bool PsdReader::canRead(const QByteArray &head)
{
    return head.startsWith("8BPS");
}

QImage PsdReader::read(const QByteArray &data, QString *error)
{
    if (error)
        error->clear();
    Cursor c(reinterpret_cast<const uchar *>(data.constData()), data.size());
    Header h;
    if (const QString problem = readHeader(c, &h); !problem.isEmpty())
        return fail(error, problem);

    quint32 length = 0;
    if (!c.u32(&length) || !c.skip(length))
        return fail(error, QStringLiteral("damaged PSD file: the colour-mode data runs past the end of the file"));

    const qint64 resourcesStart = c.position() + 4;
    if (!c.u32(&length) || !c.skip(length))
        return fail(error, QStringLiteral("damaged PSD file: the image resources run past the end of the file"));
    const Resolution resolution =
        readResolution(reinterpret_cast<const uchar *>(data.constData()) + resourcesStart, length);

    // Only the layer count matters here: negative means the first extra channel is the composite's
    // transparency.
    bool compositeHasAlpha = false;
    if (!c.u32(&length) || qint64(length) > c.remaining())
        return fail(error, QStringLiteral("damaged PSD file: the layer information runs past the end of the file"));
    {
        Cursor layers(c.here(), length);
        quint32 layerInfoLength = 0, layerCount = 0;
        if (layers.u32(&layerInfoLength) && layerInfoLength >= 2 && qint64(layerInfoLength) <= layers.remaining()
            && layers.u16(&layerCount))
            compositeHasAlpha = static_cast<qint16>(quint16(layerCount)) < 0;
        c.skip(length);
    }

    quint32 compression = 0;
    if (!c.u16(&compression))
        return fail(error, QStringLiteral("damaged PSD file: it ends before the image data"));
    if (compression == Zip || compression == ZipPrediction)
        return fail(error, QStringLiteral("PSD image data compressed with ZIP is not read (only raw and PackBits)"));
    if (compression != Raw && compression != PackBits)
        return fail(error, QStringLiteral("damaged PSD file: unknown compression %1").arg(compression));

    Layout layout;
    layout.colourChannels = h.mode == Grayscale ? 1 : h.mode == Rgb ? 3 : 4;
    layout.alpha = compositeHasAlpha && h.channels > quint32(layout.colourChannels);
    layout.bytesPerSample = int(h.depth / 8);
    const bool grey = h.mode == Grayscale && !layout.alpha;
    if (layout.bytesPerSample == 1) {
        layout.format = grey ? QImage::Format_Grayscale8 : layout.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        layout.bytesPerPixel = grey ? 1 : 4;
    } else {
        layout.format = grey ? QImage::Format_Grayscale16 : layout.alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
        layout.bytesPerPixel = grey ? 2 : 8;
    }
    const qint64 width = h.width, height = h.height, channels = h.channels;
    if (width * height * layout.bytesPerPixel > maxImageBytes)
        return fail(error, QStringLiteral("image size %1 × %2 exceeds %3 MiB of pixels")
                               .arg(width).arg(height).arg(maxImageBytes >> 20));

    // Where each row of each channel used starts, and how many bytes it takes; all checked against
    // the file before the picture is allocated.
    const qint64 rowBytes = width * layout.bytesPerSample;
    const int used = layout.colourChannels + (layout.alpha ? 1 : 0);
    std::vector<qint64> rowStart(std::size_t(used * height)), rowLength(std::size_t(used * height));
    if (compression == Raw) {
        if (channels * height * rowBytes > c.remaining())
            return fail(error, QStringLiteral("damaged PSD file: the image data is cut short (%1 of %2 bytes)")
                                   .arg(c.remaining()).arg(channels * height * rowBytes));
        for (qint64 i = 0; i < used * height; ++i) {
            rowStart[std::size_t(i)] = c.position() + i * rowBytes;
            rowLength[std::size_t(i)] = rowBytes;
        }
    } else {
        const qint64 tableBytes = channels * height * 2;
        if (tableBytes > c.remaining())
            return fail(error, QStringLiteral("damaged PSD file: the table of row lengths is cut short"));
        Cursor table(c.here(), tableBytes);
        qint64 offset = c.position() + tableBytes;
        for (qint64 i = 0; i < channels * height; ++i) {
            quint32 n = 0;
            table.u16(&n);
            if (qint64(n) < fewestPackedBytes(rowBytes) || qint64(n) > mostPackedBytes(rowBytes))
                return fail(error, QStringLiteral("damaged PSD file: row %1 of channel %2 is %3 bytes long, which no "
                                                  "row of %4 bytes can be")
                                       .arg(i % height).arg(i / height).arg(n).arg(rowBytes));
            if (i < used * height) {
                rowStart[std::size_t(i)] = offset;
                rowLength[std::size_t(i)] = n;
            }
            offset += n;
        }
        if (offset > qint64(data.size()))
            return fail(error, QStringLiteral("damaged PSD file: the image data is cut short (%1 of %2 bytes)")
                                   .arg(data.size()).arg(offset));
    }

    QImage image(int(width), int(height), layout.format);
    if (image.isNull())
        return fail(error, QStringLiteral("not enough memory for a picture of %1 × %2").arg(width).arg(height));
    if (resolution.x > 0 && resolution.y > 0) {
        image.setDotsPerMeterX(resolution.x);
        image.setDotsPerMeterY(resolution.y);
    }

    const uchar *bytes = reinterpret_cast<const uchar *>(data.constData());
    std::vector<uchar> unpacked(compression == PackBits ? std::size_t(used * rowBytes) : 0);
    std::vector<const uchar *> rows(static_cast<std::size_t>(used));
    for (qint64 y = 0; y < height; ++y) {
        for (int ch = 0; ch < used; ++ch) {
            const std::size_t i = std::size_t(ch * height + y);
            if (compression == Raw) {
                rows[std::size_t(ch)] = bytes + rowStart[i];
                continue;
            }
            uchar *out = unpacked.data() + ch * rowBytes;
            if (!unpackBits(bytes + rowStart[i], rowLength[i], out, rowBytes))
                return fail(error, QStringLiteral("damaged PSD file: row %1 of channel %2 does not unpack to %3 bytes")
                                       .arg(y).arg(ch).arg(rowBytes));
            rows[std::size_t(ch)] = out;
        }
        composeRow(h, layout, rows, image.scanLine(int(y)));
    }
    return image;
}
