#include "ASImageDownsampler.h"

#include "ASApplicationContext.h"
#include "ImageDownsampling.h"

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
