#pragma once
// Motion blur: the blur of a camera moving during the exposure, as documented for a motion-blur filter
// with "inputRadius" (default 20) and "inputAngle" (default 0, radians, the direction of the motion).
// Each pixel is the mean of 2 × ⌈radius⌉ + 1 bilinear samples evenly spaced on the segment of length 2 ×
// radius through it in that direction, with transparent pixels beyond the input, so the total is kept.
// A radius of 0 or less copies the input. The extent is the input's grown by the radius along the
// direction.
#include "ImageFilter.h"

class MotionBlurFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("MotionBlur"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    QString checkParameters(const QVariantMap &params) const override;
};
