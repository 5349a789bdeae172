#pragma once
// Crystallize: polygonal cells of one colour each, as documented for a crystallize filter with
// "inputRadius" (default 20) and "inputCenter" (default (150, 150)). The cell points lie one per square
// of side radius on a grid through the centre, each moved within its square by a fixed hash of the
// square (so the result is the same on every run); every pixel takes the input's colour at its
// nearest cell point (a point beyond the edge takes the nearest edge pixel). A radius below 1 counts as 1. The extent is the input's.
#include "ImageFilter.h"

class CrystallizeFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("Crystallize"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
