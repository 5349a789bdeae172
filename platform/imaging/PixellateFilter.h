#pragma once
// Pixellate: the image as squares of one colour, as documented for a pixellate filter with
// "inputScale" (default 8, the side of a square) and "inputCenter" (default (150, 150)). The squares lie
// on a grid through the centre; each takes the input's colour at its middle. A scale below 1 counts
// as 1. The extent is the input's grown outward to whole squares.
#include "ImageFilter.h"

class PixellateFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("Pixellate"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
