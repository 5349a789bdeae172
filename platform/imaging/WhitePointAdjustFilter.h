#pragma once
// White point: maps the image's white to "inputColor" (default opaque white, which changes nothing),
// following the documented white-point adjustment that re-references every colour to the new white:
// each colour component is multiplied by the colour's component (its straight RGB; the colour's
// alpha is not used). The extent is the input's.
#include "ImageFilter.h"

class WhitePointAdjustFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("WhitePointAdjust"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
