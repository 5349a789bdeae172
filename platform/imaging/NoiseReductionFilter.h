#pragma once
// Noise reduction: smooths small changes and sharpens the rest, as documented for a noise-reduction
// filter with "inputNoiseLevel" (default 0.02) and "inputSharpness" (default 0.4). Each pixel becomes
// the mean of the pixels of its 3 × 3 neighbourhood whose luma differs from its own by at most the
// noise level (itself always among them); where the neighbourhood's luma range is above the noise
// level (an edge) the result is then sharpened by sharpness × (pixel − 3 × 3 mean). A flat image is
// unchanged. Pixels beyond the input repeat its edge. The extent is the input's.
#include "ImageFilter.h"

class NoiseReductionFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("NoiseReduction"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
