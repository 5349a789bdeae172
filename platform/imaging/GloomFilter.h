#pragma once
// Gloom: dulls the highlights, as documented for a gloom filter with "inputRadius" (default 10, the
// Gaussian standard deviation) and "inputIntensity" (default 0.5). Each colour sample o becomes o × (1 −
// i + i b), b the blurred sample: the multiply of the image with its blur, mixed in by the intensity;
// alpha is kept. The extent is the input's grown by the blur's reach.
#include "ImageFilter.h"

class GloomFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("Gloom"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    QString checkParameters(const QVariantMap &params) const override;
};
