#pragma once
// A colour without bounds: every pixel is "inputColor" (a QColor, default opaque black), premultiplied.
// It has no extent of its own, so apply() must be given the rectangle wanted.
#include "ImageFilter.h"

class ConstantColorGenerator : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("ConstantColorGenerator"); }
    QVariantMap defaults() const override;
    QStringList imageKeys() const override { return {}; }
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
