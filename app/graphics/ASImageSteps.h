#pragma once
// The small steps the effects renderer, the mask effects and the colour mask take between their
// filters: moving, scaling, blurring, cutting and compositing whole images, each through a platform
// filter made for the one step. A step that fails answers a null buffer; callers treat that as "leave
// the image as it was".
//
// All images are y-up ImageBuffers. An image "without bounds" (a constant colour, a tiling) is made
// over the area the caller names.
#include "FilterChain.h"
#include "ImageBuffer.h"
#include "ImageFilter.h"

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <optional>

namespace ImageSteps {

// The named filter over the images, with the values; `area` for an output without bounds.
ImageBuffer run(const QString &filter, const ImageInputs &images, const QVariantMap &values,
                std::optional<QRect> area = std::nullopt);

// Moves the image; whole pixels move its extent only, fractions resample.
ImageBuffer translated(const ImageBuffer &image, double dx, double dy);
ImageBuffer transformed(const ImageBuffer &image, const QTransform &transform);
// Lanczos scale about the origin: vertical `scale`, horizontal scale × aspectRatio.
ImageBuffer lanczosScaled(const ImageBuffer &image, double scale, double aspectRatio);
// The image scaled to exactly width × height pixels and moved to the origin.
ImageBuffer scaledTo(const ImageBuffer &image, int width, int height);
// The filters of scaledTo() added to a chain whose output lies at the origin, so that the chain
// scales as scaledTo() would; false when one is refused or the result would need moving.
bool appendScaledTo(FilterChain &chain, int width, int height);
ImageBuffer blurred(const ImageBuffer &image, double radius);
ImageBuffer cropped(const ImageBuffer &image, const QRectF &rect);
ImageBuffer inverted(const ImageBuffer &image);
// The colour over the area.
ImageBuffer constantColor(const QColor &color, const QRect &area);
// Source over and source atop the background.
ImageBuffer sourceOver(const ImageBuffer &image, const ImageBuffer &background);
ImageBuffer sourceAtop(const ImageBuffer &image, const ImageBuffer &background);
// The image over opaque black, made over the area.
ImageBuffer overBlack(const ImageBuffer &image, const QRect &area);
// The image's edge pixels carried out over the area.
ImageBuffer clampedOver(const ImageBuffer &image, const QRect &area);

}  // namespace ImageSteps
