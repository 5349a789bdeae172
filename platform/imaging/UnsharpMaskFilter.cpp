/*
 * Sharpens by way of a Gaussian blur, with one path for float buffers and one for whole bitmaps.
 * Both take the same radius and intensity, and both give no-effect settings separate treatment.
 * regionOfInterest has to ask for as much margin as the blur reads, so it must change together
 * with the choice of blur.
 */
#include "UnsharpMaskFilter.h"

#include "GaussianBlurFilter.h"
#include "ImagingKernels.h"

#include <cmath>

QVariantMap UnsharpMaskFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 2.5}, {QStringLiteral("inputIntensity"), 0.5}};
}

QString UnsharpMaskFilter::checkParameters(const QVariantMap &params) const
{
    if (number(params, QStringLiteral("inputRadius")) > GaussianBlurFilter::maxRadius)
        return QStringLiteral("inputRadius above %1").arg(GaussianBlurFilter::maxRadius);
    return {};
}

std::optional<QRect> UnsharpMaskFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect UnsharpMaskFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    const double sigma = number(params, QStringLiteral("inputRadius"));
    // Above the threshold the recursive blur has no fixed window, so its reach is taken as four
    // standard deviations, rounded up; below it the kernel's own half width is exact.
    const int r = sigma > recursiveBlurSigma ? int(std::ceil(4 * sigma)) : gaussianHalfWidth(sigma);
    return outputRect.adjusted(-r, -r, r, r);
}

ImageBuffer UnsharpMaskFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                      QString *error) const
{
    const double radius = number(params, QStringLiteral("inputRadius"));
    const float intensity = float(number(params, QStringLiteral("inputIntensity")));
    const ImageBuffer &source = image(inputs, inputImageKey);
    // The empty function changes no pixel, so the source passes through over the area. A negative
    // intensity is not caught here and moves the image toward its blur.
    if (radius <= 0 || intensity == 0.0f)
        return mapPixels(source, area, error, [](float *) {});
    return unsharpMask(source, radius, intensity, area, error);
}

bool UnsharpMaskFilter::renderBitmap(const QImage &picture, const QVariantMap &params, const QRect &target,
                                     QImage &bitmap) const
{
    // The recursive filter (a large radius) works on whole columns in place and keeps the band path.
    const double radius = number(params, QStringLiteral("inputRadius"));
    const float intensity = float(number(params, QStringLiteral("inputIntensity")));
    // Returning false leaves the bitmap untouched, so these settings must stay ones that render
    // can handle.
    if (radius <= 0 || intensity == 0.0f || radius > recursiveBlurSigma)
        return false;
    unsharpMaskBitmap(picture, radius, intensity, target, bitmap);
    return true;
}
