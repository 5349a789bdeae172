#pragma once
// Lenticular halo: a generated halo like a lens flare's, as documented for a lenticular-halo generator
// with "inputCenter" (default (150, 150)), "inputColor" (default (1, 0.9, 0.8)), "inputHaloRadius"
// (default 70), "inputHaloWidth" (default 87), "inputHaloOverlap" (default 0.77: how far the red, green
// and blue rings coincide), "inputStriationStrength" (default 0.5), "inputStriationContrast" (default
// 1) and "inputTime" (default 0, turns the striations). Each colour component is a soft ring,
// exp(−((d − R) / (width / 2))²) at distance d, around radius R for green, R × (1 + (1 − overlap) / 4)
// for red and R × (1 − (1 − overlap) / 4) for blue, scaled by the colour's component, and modulated by
// radial striations 1 + strength × contrast × (a fixed sum of sines of the polar angle); the output
// is premultiplied, its alpha the largest component (at most 1). It takes no input image and has no
// bounds.
#include "ImageFilter.h"

class LenticularHaloGenerator : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("LenticularHaloGenerator"); }
    QVariantMap defaults() const override;
    QStringList imageKeys() const override { return {}; }
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
