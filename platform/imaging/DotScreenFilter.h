#pragma once
// Dot screen: a monochrome halftone of round dots, as documented for a dot-screen filter with
// "inputCenter" (default (150, 150)), "inputAngle" (default 0, radians), "inputWidth" (default 6, the
// dot spacing) and "inputSharpness" (default 0.7). On the screen grid, turned by the angle about the
// centre, the screen value s = ½ + ¼ (cos 2πu/width + cos 2πv/width) is highest at the dots' middles;
// a pixel is white where its luma exceeds s and black elsewhere, with an edge whose width shrinks as
// the sharpness approaches 1. Alpha is kept (the grey is premultiplied by it); the extent is the
// input's.
#include "ImageFilter.h"

class DotScreenFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("DotScreen"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
