#pragma once
// Kaleidoscope: a wedge of the image repeated and mirrored around a point, as documented for a
// kaleidoscope filter with "inputCount" (default 6, the number of reflections), "inputCenter" (default
// (150, 150)) and "inputAngle" (default 0, radians). A point at polar angle φ from the centre, measured
// from the given angle, is folded into the wedge [0, π / count): every second wedge of the 2 × count
// around the centre is mirrored, so the pattern meets itself without seams; the distance is kept. The
// pattern fills the plane: the output has no bounds. A count below 1 counts as 1.
#include "ImageFilter.h"

class KaleidoscopeFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("Kaleidoscope"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
