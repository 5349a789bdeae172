#pragma once
// Star shine: a generated star like a supernova or lens flare, as documented for a star-shine
// generator with "inputCenter" (default (150, 150)), "inputColor" (default orange (1, 0.8, 0.6)),
// "inputRadius" (default 50, the round centre), "inputCrossScale" (default 15, the spikes' length
// relative to the radius), "inputCrossAngle" (default 0.6, radians), "inputCrossOpacity" (default −2,
// the spikes' strength as a power of ten: −2 is faint, 0 full), "inputCrossWidth" (default 2.5, the
// spikes' half width) and "inputEpsilon" (default −2, how fast the spikes thin toward their tips, as a
// power of ten). The brightness at distance d is exp(−(d / radius)²) for the core plus, along each
// of the four spikes (two crossed lines at the angle), 10^opacity × exp(−|across| / width) × exp(−|along|
// / (crossScale × radius)) thinned by 1 / (1 + 10^epsilon × |along|); the output is the colour
// premultiplied by that brightness (at most 1). It takes no input image and has no bounds.
#include "ImageFilter.h"

class StarShineGenerator : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("StarShineGenerator"); }
    QVariantMap defaults() const override;
    QStringList imageKeys() const override { return {}; }
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
