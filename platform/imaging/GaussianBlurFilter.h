#pragma once
// Gaussian blur. "inputRadius" (default 10) is the standard deviation in pixels; the kernel reaches
// ceil(3 × radius) pixels either side and is normalised, so the total of every sample (alpha included)
// is kept. Pixels outside the input are transparent, so the output extent is the input's grown by the
// kernel's reach on every side. A radius of 0 or less copies the input; a radius above maxRadius is
// refused.
#include "ImageFilter.h"

class GaussianBlurFilter : public ImageFilter
{
public:
    static constexpr double maxRadius = 5000.0;

    QString name() const override { return QStringLiteral("GaussianBlur"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    QString checkParameters(const QVariantMap &params) const override;
    bool renderBitmap(const QImage &picture, const QVariantMap &params, const QRect &target,
                      QImage &bitmap) const override;
};
