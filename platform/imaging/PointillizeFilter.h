#pragma once
// Pointillize: the image as round dots of one colour each, as documented for a pointillize filter with
// "inputRadius" (default 20, the dots' radius) and "inputCenter" (default (150, 150)). The dots are
// the circles inscribed in the squares of side 2 × radius of a grid through the centre; a pixel inside
// a dot takes the input's colour at the dot's centre, and between the dots the output is transparent. A radius below 1 counts
// as 1. The extent is the input's.
#include "ImageFilter.h"

class PointillizeFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("Pointillize"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
