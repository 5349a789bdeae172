#include "ImageBuffer.h"

#include "ImagingKernels.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <new>

QString ImageBuffer::sizeProblem(qint64 width, qint64 height)
{
    if (width < 0 || height < 0)
        return QStringLiteral("image size %1 × %2 is negative").arg(width).arg(height);
    if (width > maxSide || height > maxSide)
        return QStringLiteral("image size %1 × %2 exceeds %3 pixels a side").arg(width).arg(height).arg(maxSide);
    if (width * height > maxPixels)
        return QStringLiteral("image size %1 × %2 exceeds %3 pixels").arg(width).arg(height).arg(maxPixels);
    return {};
}

ImageBuffer ImageBuffer::create(const QRect &extent, QString *error)
{
    const QString problem = sizeProblem(extent.width(), extent.height());
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    ImageBuffer image;
    try {
        image.m_pixels.assign(std::size_t(extent.width()) * std::size_t(extent.height()) * 4, 0.0f);
    } catch (const std::bad_alloc &) {
        if (error)
            *error = QStringLiteral("not enough memory for an image of %1 × %2").arg(extent.width()).arg(extent.height());
        return {};
    }
    image.m_extent = extent;
    image.m_valid = true;
    return image;
}

ImageBuffer ImageBuffer::fromQImage(const QImage &source, QString *error)
{
    if (source.isNull()) {
        if (error)
            *error = QStringLiteral("no image");
        return {};
    }
    ImageBuffer image = create(source.width(), source.height(), error);
    if (image.isNull())
        return image;
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int w = rgba.width();
    const int h = rgba.height();
    parallelRows(h, w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const uchar *in = rgba.constScanLine(h - 1 - r);
            float *out = image.row(r);
            for (int i = 0; i < w * 4; ++i)
                out[i] = float(in[i]) * (1.0f / 255.0f);
        }
    });
    return image;
}

QImage ImageBuffer::toQImage() const
{
    if (isNull())
        return {};
    QImage result(width(), height(), QImage::Format_RGBA8888_Premultiplied);
    if (result.isNull())
        return result;
    const int w = width();
    const int h = height();
    parallelRows(h, w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const float *in = row(r);
            uchar *out = result.scanLine(h - 1 - r);
            for (int x = 0; x < w; ++x) {
                const float a = std::clamp(in[4 * x + 3], 0.0f, 1.0f);
                for (int c = 0; c < 3; ++c)
                    out[4 * x + c] = uchar(std::lround(std::clamp(in[4 * x + c], 0.0f, a) * 255.0f));
                out[4 * x + 3] = uchar(std::lround(a * 255.0f));
            }
        }
    });
    return result;
}

RgbaPixel ImageBuffer::pixel(int x, int y) const
{
    if (!contains(x, y))
        return {};
    const float *p = row(y - m_extent.y()) + 4 * (x - m_extent.x());
    return {p[0], p[1], p[2], p[3]};
}

void ImageBuffer::setPixel(int x, int y, const RgbaPixel &value)
{
    if (!contains(x, y))
        return;
    float *p = row(y - m_extent.y()) + 4 * (x - m_extent.x());
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

void ImageBuffer::fill(const RgbaPixel &value)
{
    for (std::size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        m_pixels[i] = value.r;
        m_pixels[i + 1] = value.g;
        m_pixels[i + 2] = value.b;
        m_pixels[i + 3] = value.a;
    }
}
