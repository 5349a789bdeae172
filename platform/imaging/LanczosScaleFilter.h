#pragma once
// Scaling with a Lanczos-3 kernel, L(d) = sinc(d) × sinc(d / 3) for |d| < 3, else 0.
// Keys (defaults): "inputScale" (1) scales vertically, "inputAspectRatio" (1) multiplies it for the
// horizontal: sx = scale × aspectRatio, sy = scale; both must be above 0.
// The output extent is the input's scaled about the origin and rounded to whole pixels (at least one
// pixel a side). Each output pixel centre maps back to u = (X + 0.5) / sx in the input; the taps are
// the input pixels within 3 / min(1, sx) of it, weighted L((u − centre) × min(1, sx)) — the kernel
// widens when reducing, so it also filters — and renormalised over the taps inside the input, so
// edges need no padding and a constant image stays constant. Horizontal then vertical. Lanczos lobes
// can overshoot a sharp edge; the result is not clamped (toQImage clamps). Scale 1 copies the image.
#include "ImageFilter.h"

class LanczosScaleFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("LanczosScaleTransform"); }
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
