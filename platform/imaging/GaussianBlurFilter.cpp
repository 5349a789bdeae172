/*
 * Blurs with one of two methods, chosen by comparing the radius with recursiveBlurSigma: an exact
 * kernel up to it, a recursive filter above. The region of interest, the float path in render and
 * the direct bitmap path must agree on that threshold, or a blur would read too small a margin.
 */
#include "GaussianBlurFilter.h"

#include "ImagingKernels.h"

#include <QImage>

#include <cmath>

namespace {

int reach(const QVariantMap &params)
{
    return gaussianHalfWidth(params.value(QStringLiteral("inputRadius")).toDouble());
}

}  // namespace

QVariantMap GaussianBlurFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 10.0}};
}

QString GaussianBlurFilter::checkParameters(const QVariantMap &params) const
{
    if (number(params, QStringLiteral("inputRadius")) > maxRadius)
        return QStringLiteral("inputRadius above %1").arg(maxRadius);
    return {};
}

std::optional<QRect> GaussianBlurFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    const int r = reach(params);
    // Grows by the kernel's reach even when the recursive filter runs, so the extent can be
    // smaller than the margin regionOfInterest asks for.
    return image(inputs, inputImageKey).extent().adjusted(-r, -r, r, r);
}

QRect GaussianBlurFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    // The recursive filter reaches further than the exact kernel; four standard deviations hold all
    // but 1e-4 of it.
    const double sigma = number(params, QStringLiteral("inputRadius"));
    // On the recursive path a sigma of 100 asks for 400 pixels each side, against the kernel's
    // 300.
    const int r = sigma > recursiveBlurSigma ? int(std::ceil(4 * sigma)) : reach(params);
    return outputRect.adjusted(-r, -r, r, r);
}

ImageBuffer GaussianBlurFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                       QString *error) const
{
    const double radius = number(params, QStringLiteral("inputRadius"));
    const ImageBuffer &source = image(inputs, inputImageKey);
    // With no blur to do, the empty function leaves the samples as they are.
    if (radius <= 0)
        return mapPixels(source, area, error, [](float *) {});
    return gaussianBlur(source, radius, area, error);
}

bool GaussianBlurFilter::renderBitmap(const QImage &picture, const QVariantMap &params, const QRect &target,
                                      QImage &bitmap) const
{
    // The recursive filter works on whole columns in place and keeps the band path.
    const double radius = number(params, QStringLiteral("inputRadius"));
    // Returning false declines the direct path before anything is written to bitmap.
    if (radius <= 0 || radius > recursiveBlurSigma)
        return false;
    exactGaussianBlurBitmap(picture, radius, target, bitmap);
    return true;
}
