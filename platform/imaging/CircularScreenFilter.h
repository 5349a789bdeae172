#pragma once
// Circular screen: a monochrome halftone of rings around "inputCenter" (default (150, 150)), as
// documented for a circular-screen filter with "inputWidth" (default 6, the ring spacing) and
// "inputSharpness" (default 0.7). The screen value is s = ½ + ½ cos(2π d / width) for the distance d
// from the centre, and the grey is made as the dot screen's: white where the luma exceeds s. Alpha is
// kept; the extent is the input's.
#include "ImageFilter.h"

class CircularScreenFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("CircularScreen"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
