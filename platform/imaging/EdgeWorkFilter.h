#pragma once
// Edge work: a black-and-white rendition like a woodblock cutout, as documented for an edge-work
// filter with "inputRadius" (default 3). The luma is blurred with standard deviations radius / 2 and
// radius; where the finer blur is darker than the coarser by more than a hundredth (the dark side of
// an edge) the output is transparent, elsewhere opaque white, with a soft step between, so the
// strokes show whatever backdrop is put behind. A flat image gives all white. A radius below 0.5
// counts as 0.5. The extent is the input's grown by the coarser blur's reach.
#include "ImageFilter.h"

class EdgeWorkFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("EdgeWork"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
