#pragma once
// Sepia tone: maps the colours to the browns of an old photograph, as documented for a sepia-tone
// filter with one "inputIntensity" (default 1: full sepia; 0 leaves the image unchanged; values
// between mix the two). The sepia colour is the usual sepia matrix applied to the straight colour,
// clamped to [0, 1] and premultiplied again. The extent is the input's.
#include "ImageFilter.h"

class SepiaToneFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("SepiaTone"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    PixelRowFunction pixelRowFunction(const QVariantMap &params) const override;
};
