#include "KVBrowserPictureCache.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

namespace {

// Four bytes a pixel: what the readers allocate for a picture with colour and alpha.
constexpr double BytesPerPixel = 4;

}  // namespace

QSize KVBrowserPictureCache::decodedSize(const QSize &size, int maxSide, int allocationLimitMiB)
{
    if (size.isEmpty())
        return size;
    double scale = 1;
    if (maxSide > 0 && qMax(size.width(), size.height()) > maxSide)
        scale = double(maxSide) / qMax(size.width(), size.height());
    // A whole pixel short of the limit, so rounding never takes the read over it.
    const double limit = double(allocationLimitMiB) * 1024 * 1024 / BytesPerPixel;
    const double pixels = double(size.width()) * size.height() * scale * scale;
    if (pixels > limit)
        scale *= std::sqrt((limit - 1) / pixels);
    if (scale >= 1)
        return size;
    // A long thin picture keeps at least one pixel across.
    return QSize(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale)));
}

QImage KVBrowserPictureCache::decode(const QByteArray &bytes, int maxSide, int allocationLimitMiB)
{
    if (bytes.isEmpty())
        return QImage();
    auto readAt = [&](const QSize &scaled) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(allocationLimitMiB);
        reader.setAutoTransform(true);
        if (scaled.isValid() && scaled != reader.size())
            reader.setScaledSize(scaled);
        return reader.read();
    };
    QSize size;
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        size = QImageReader(&buffer).size();
    }
    QSize target = decodedSize(size, maxSide, allocationLimitMiB);
    QImage image = readAt(target);
    // Some readers decode at a coarser step than asked (a JPEG at a half, a quarter or an eighth of
    // its size) before they scale, so a picture over the limit can be refused at the size that fits;
    // it is asked for again at half the size, a few times. A reader that decodes only at full size
    // still refuses it: the cell stays empty.
    const bool overTheLimit = size.isValid()
                              && double(size.width()) * size.height() * BytesPerPixel > double(allocationLimitMiB) * 1024 * 1024;
    for (int retry = 0; image.isNull() && overTheLimit && retry < 3 && target.width() > 1 && target.height() > 1; ++retry) {
        target = QSize(qMax(1, target.width() / 2), qMax(1, target.height() / 2));
        image = readAt(target);
    }
    if (!image.isNull() && maxSide > 0 && qMax(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage KVBrowserPictureCache::picture(const QString &uid, int version, const std::function<QByteArray()> &bytes, int maxSide)
{
    const QString key = keyFor(uid, version, maxSide);
    if (const QImage *cached = m_cache.object(key))
        return *cached;
    const QImage image = decode(bytes ? bytes() : QByteArray(), maxSide);
    insert(uid, version, maxSide, image);
    return image;
}

QString KVBrowserPictureCache::keyFor(const QString &uid, int version, int maxSide)
{
    return uid + QLatin1Char('#') + QString::number(version) + QLatin1Char('#') + QString::number(maxSide);
}

void KVBrowserPictureCache::insert(const QString &uid, int version, int maxSide, const QImage &image)
{
    ++m_decodes;
    m_cache.insert(keyFor(uid, version, maxSide), new QImage(image), qMax(1, int(image.sizeInBytes() / 1024)));
}
