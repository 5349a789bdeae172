#pragma once
// Zoom blur: the streaks of zooming the camera during the exposure, as documented for a zoom-blur
// filter with "inputCenter" (default (150, 150)) and "inputAmount" (default 20). Each pixel is the mean
// of ⌈amount⌉ + 1 bilinear samples evenly spaced on the line from it toward the centre, over a length of
// amount pixels (or up to the centre when that is nearer). Amount 0 copies the input. The extent is the
// input's grown by the amount, since pixels just outside the input reach back into it.
#include "ImageFilter.h"

class ZoomBlurFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("ZoomBlur"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
