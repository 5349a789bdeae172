#include "ImageDownsampling.h"

#include "ImageBuffer.h"
#include "LanczosScaleFilter.h"

#include <algorithm>
#include <cmath>

QSize downsampledImageSize(const QSize &pixels, const QSizeF &drawingSize, int dpi)
{
    const double w = drawingSize.width(), h = drawingSize.height();
    if (pixels.isEmpty() || dpi <= 0 || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return {};
    // Computed in the order the rule states, so the integer part falls where it always has: 166 pixels
    // on 72.3 points is 165.3 dpi, which counts as 165.
    const double r = std::min(pixels.width() / w, pixels.height() / h);
    const double effective = std::floor(r * 72);
    // q = effective / dpi > 1.1, compared in whole numbers so that exactly 1.1 is never reduced.
    if (!(10 * effective > 11.0 * dpi))
        return {};
    const double s = dpi / 72.0;
    // The sides are below the picture's own (q > 1.1 on the limiting side, more on the other), so
    // they fit in an int.
    const auto side = [](double v) { return std::max(1, int(std::lround(v))); };
    return QSize(side(w * s), side(h * s));
}

QImage downsampleImage(const QImage &image, const QSizeF &drawingSize, int dpi, QString *error)
{
    if (error)
        error->clear();
    const QSize target = downsampledImageSize(image.size(), drawingSize, dpi);
    if (target.isEmpty())
        return image;
    return scaleImageToSize(image, target, error);
}

QImage scaleImageToSize(const QImage &image, const QSize &target, QString *error)
{
    if (error)
        error->clear();
    if (image.isNull() || target.isEmpty() || target == image.size())
        return image;
    QString problem;
    const ImageBuffer source = ImageBuffer::fromQImage(image, &problem);
    if (source.isNull()) {
        if (error)
            *error = problem;
        return image;
    }
    const double sy = double(target.height()) / image.height();
    const double sx = double(target.width()) / image.width();
    const LanczosScaleFilter lanczos;
    const FilterResult scaled =
        lanczos.apply({{ImageFilter::inputImageKey, &source}},
                      {{QStringLiteral("inputScale"), sy}, {QStringLiteral("inputAspectRatio"), sx / sy}},
                      QRect(QPoint(0, 0), target));
    if (!scaled.ok()) {
        if (error)
            *error = scaled.error;
        return image;
    }
    return scaled.image.toQImage().convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                             : QImage::Format_RGB32);
}
