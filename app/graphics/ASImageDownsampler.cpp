#include "ASImageDownsampler.h"

#include "ASApplicationContext.h"
#include "ImageDownsampling.h"
#include "JpegReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtDebug>

#include <cmath>

QImage ASImageDownsampler::downsampleImage(const QImage &image, const QSizeF &drawingSize, double dpi, bool isVector)
{
    if (image.isNull() || isVector || !(dpi >= 1.0) || !std::isfinite(dpi))
        return image;
    QString error;
    const QImage reduced = ::downsampleImage(image, drawingSize, int(dpi), &error);
    // A reduction that could not be made leaves the full picture, which draws the same with more memory.
    if (!error.isEmpty())
        qWarning("A picture could not be reduced to the display resolution: %s", qPrintable(error));
    if (reduced.cacheKey() != image.cacheKey())
        return reduced;
    return image;
}

QImage ASImageDownsampler::downsampleImage(const QImage &image, const QSizeF &drawingSize, bool isVector)
{
    return downsampleImage(image, drawingSize, ASApplicationContext::current().ASImageDisplayDPI, isVector);
}

namespace {

// Larger files are left to the caller's reader, which streams them.
constexpr qint64 MaxPlainFileBytes = qint64(256) << 20;

enum class Plain { No, Jpeg, Png };

Plain plainKind(const QByteArray &head)
{
    if (JpegReader::looksLikeJpeg(head))
        return Plain::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return Plain::Png;
    return Plain::No;
}

bool readPlainBytes(const QString &path, QByteArray *bytes, Plain *kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPlainFileBytes)
        return false;
    *kind = plainKind(file.peek(8));
    if (*kind == Plain::No)
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError && !bytes->isEmpty();
}

// As the whole-file reader reads it: turned as its orientation says, within the allocation limit.
QImage readWhole(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace

bool ASImageDownsampler::isPlainPictureFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && plainKind(file.peek(8)) != Plain::No;
}

QImage ASImageDownsampler::readPlainPictureFile(const QString &path)
{
    QByteArray bytes;
    Plain kind = Plain::No;
    if (!readPlainBytes(path, &bytes, &kind))
        return QImage();
    return readWhole(bytes);
}

QImage ASImageDownsampler::readPlainPictureFile(const QString &path, const QSizeF &drawingSize, double dpi, bool *reduced)
{
    if (reduced)
        *reduced = false;
    QByteArray bytes;
    Plain kind = Plain::No;
    if (!readPlainBytes(path, &bytes, &kind))
        return QImage();
    if (kind == Plain::Jpeg && dpi >= 1.0 && std::isfinite(dpi)) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader orientation(&buffer);
        // A turned or mirrored photo goes the whole way, where the turn is applied.
        if (orientation.transformation() == QImageIOHandler::TransformationNone) {
            JpegReader reader(bytes);
            QString error;
            if (reader.readHeader(&error)) {
                const QSize target = downsampledImageSize(reader.size(), drawingSize, int(dpi));
                if (!target.isEmpty()) {
                    // Only a reduction that divides both sides: the decoder's reduction of a side it
                    // does not divide ends in a part block, which does not line up with the whole picture.
                    int reduction = JpegReader::reductionFor(reader.size(), target);
                    while (reduction > 1
                           && (reader.size().width() % reduction != 0 || reader.size().height() % reduction != 0))
                        reduction /= 2;
                    reader.setReduction(reduction);
                    const QImage decoded = reader.read(&error);
                    if (!decoded.isNull()) {
                        QImage scaled = scaleImageToSize(decoded, target, &error);
                        if (error.isEmpty() && scaled.size() == target) {
                            if (scaled.format() != QImage::Format_RGB32)
                                scaled = scaled.convertToFormat(QImage::Format_RGB32);
                            if (reduced)
                                *reduced = true;
                            return scaled;
                        }
                    }
                }
            }
        }
    }
    const QImage whole = readWhole(bytes);
    const QImage prepared = downsampleImage(whole, drawingSize, dpi, false);
    if (reduced)
        *reduced = prepared.cacheKey() != whole.cacheKey();
    return prepared;
}
