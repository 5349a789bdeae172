#include "KVBrowserPictureCache.h"

#include <QBuffer>
#include <QImageReader>

QImage KVBrowserPictureCache::decode(const QByteArray &bytes, int maxSide)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(AllocationLimitMiB);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && maxSide > 0 && qMax(size.width(), size.height()) > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull() && maxSide > 0 && qMax(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage KVBrowserPictureCache::picture(const QString &uid, int version, const std::function<QByteArray()> &bytes, int maxSide)
{
    const QString key = uid + QLatin1Char('#') + QString::number(version) + QLatin1Char('#') + QString::number(maxSide);
    if (const QImage *cached = m_cache.object(key))
        return *cached;
    ++m_decodes;
    const QImage image = decode(bytes ? bytes() : QByteArray(), maxSide);
    m_cache.insert(key, new QImage(image), qMax(1, int(image.sizeInBytes() / 1024)));
    return image;
}
