#pragma once
// Exposure: every colour sample multiplied by 2^"inputEV" (default 0), alpha kept — the same on
// premultiplied colour as on straight colour, so it works on the samples as they are. One stop (EV 1)
// doubles the light, −1 halves it. The result is not clamped (toQImage clamps); EV beyond ±64 acts as
// ±64.
#include "ImageFilter.h"

class ExposureAdjustFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("ExposureAdjust"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    PixelRowFunction pixelRowFunction(const QVariantMap &params) const override;
};
