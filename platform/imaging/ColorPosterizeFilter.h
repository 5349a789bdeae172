#pragma once
// Posterize: remaps each colour component to a number of brightness levels, as documented for a
// colour-posterize filter with "inputLevels" (default 6). A component c of the straight colour becomes
// round(c × (levels − 1)) / (levels − 1), so 2 levels give only 0 and 1; levels below 2 count as 2.
// Alpha is kept; the extent is the input's.
#include "ImageFilter.h"

class ColorPosterizeFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("ColorPosterize"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
