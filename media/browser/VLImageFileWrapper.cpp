/*
 * Puts a 16-byte header in front of a byte array, checks and strips it again, and separately
 * encodes a picture as TIFF bytes that a caller can wrap.
 */
#include "VLImageFileWrapper.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <cstring>

namespace VLImageFileWrapper {

QByteArray wrap(const QByteArray &contents)
{
    QByteArray data(HeaderBytes, '\0');
    std::memcpy(data.data(), "VLFW", 4);
    qToBigEndian<quint32>(Version, data.data() + 4);
    qToBigEndian<quint64>(quint64(contents.size()), data.data() + 8);
    return data + contents;
}

std::optional<QByteArray> unwrap(const QByteArray &data)
{
    if (data.size() < HeaderBytes || !data.startsWith("VLFW"))
        return std::nullopt;
    if (qFromBigEndian<quint32>(data.constData() + 4) != Version)
        return std::nullopt;
    const quint64 length = qFromBigEndian<quint64>(data.constData() + 8);
    // The size test above keeps this subtraction from going negative. With 20 bytes in all the
    // header must say 4; 3 and 5 are both refused, so neither truncated nor overlong data passes.
    if (length != quint64(data.size() - HeaderBytes))
        return std::nullopt;
    return data.mid(HeaderBytes);
}

QByteArray lzwTiff(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1);  // LZW in Qt's TIFF writer
    if (!writer.write(image))
        return {};
    return bytes;
}

}  // namespace VLImageFileWrapper
