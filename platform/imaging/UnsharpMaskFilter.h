#pragma once
// Unsharp mask: output = original + intensity × (original − GaussianBlur(original, radius)), sample by
// sample on premultiplied values, over the input's extent. The blur here extends the edge pixels
// outward instead of fading into transparency: a fade would make every border differ from its blur
// and come out as a bright halo around the whole picture.
// Keys (defaults): "inputRadius" (2.5, the blur's standard deviation in pixels, at most
// GaussianBlurFilter::maxRadius), "inputIntensity" (0.5). Intensity 0 or radius 0 leaves the image as
// it was. Not clamped: toQImage clamps.
#include "ImageFilter.h"

class UnsharpMaskFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("UnsharpMask"); }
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
