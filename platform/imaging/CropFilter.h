#pragma once
// Crop: the part of the input inside "inputRectangle" (a QRectF in the y-up pixel space; default a
// rectangle far larger than any image, so nothing is cut). A fractional rectangle keeps every pixel it
// touches (its edges are rounded outward). The output extent is that rectangle's overlap with the
// input, an image without pixels when they do not meet.
#include "ImageFilter.h"

class CropFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("Crop"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
