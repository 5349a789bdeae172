#pragma once
// Bloom: softens edges and gives the light parts a glow, as documented for a bloom filter with
// "inputRadius" (default 10, the glow's Gaussian standard deviation) and "inputIntensity" (default
// 0.5). Each premultiplied sample o becomes the screen of o and intensity × its blur b: o + i b − o i b.
// Intensity 0 leaves the image as it was. The extent is the input's grown by the blur's reach, where
// the glow spreads.
// "previewOnScreen" (default false), set by a renderer for a picture drawn on screen only, takes a
// wide blur at half resolution (previewGaussianBlur), which reads a few pixels more around its area.
#include "ImageFilter.h"

class BloomFilter : public ImageFilter
{
public:
    static inline const QString previewKey = QStringLiteral("previewOnScreen");
    QString name() const override { return QStringLiteral("Bloom"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    QString checkParameters(const QVariantMap &params) const override;
    // Screen with the blur (bloom) or multiply with it (gloom); the rest of the two is the same.
    virtual bool screensWithBlur() const { return true; }
};
