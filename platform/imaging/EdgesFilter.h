#pragma once
// Edges: finds the edges of each colour component, as documented for an edges filter with
// "inputIntensity" (default 1). Each component of the output is intensity × the Sobel gradient
// magnitude of that (premultiplied) component, with transparent pixels beyond the input; a flat image
// gives black. The output is opaque. The extent is the input's.
#include "ImageFilter.h"

class EdgesFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("Edges"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
