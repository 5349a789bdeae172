/*
 * Builds image operations out of single runs of named platform filters. Nearly every step goes
 * through run(), which makes a fresh filter, applies it and turns a failure into a null buffer.
 * Because the steps also answer null for a null input, calls can be nested and checked once at the
 * end; overBlack is the exception and answers plain black. appendScaledTo instead adds its filters
 * to a caller's chain, which runs them later.
 */
#include "ASImageSteps.h"

#include <cmath>

namespace ImageSteps {

ImageBuffer run(const QString &filter, const ImageInputs &images, const QVariantMap &values, std::optional<QRect> area)
{
    // The filter lives for this one call, so no values carry over from one step to the next.
    const std::unique_ptr<ImageFilter> f = ImageFilter::create(filter);
    if (!f)
        return {};
    FilterResult result = f->apply(images, values, area);
    return result.ok() ? std::move(result.image) : ImageBuffer();
}

ImageBuffer translated(const ImageBuffer &image, double dx, double dy)
{
    if (image.isNull())
        return {};
    // A shift of 3.0 changes only the origin and keeps the pixels exact, while 2.5 has to be
    // resampled. The 1e9 limit keeps the conversion to int in range; larger shifts, and NaN, take
    // the transform instead.
    if (dx == std::floor(dx) && dy == std::floor(dy) && std::abs(dx) < 1e9 && std::abs(dy) < 1e9) {
        ImageBuffer moved = image;
        moved.setOrigin(image.extent().x() + int(dx), image.extent().y() + int(dy));
        return moved;
    }
    return transformed(image, QTransform::fromTranslate(dx, dy));
}

ImageBuffer transformed(const ImageBuffer &image, const QTransform &transform)
{
    if (image.isNull())
        return {};
    return run(QStringLiteral("AffineTransform"), {{ImageFilter::inputImageKey, &image}},
               {{QStringLiteral("inputTransform"), QVariant::fromValue(transform)}});
}

ImageBuffer lanczosScaled(const ImageBuffer &image, double scale, double aspectRatio)
{
    if (image.isNull())
        return {};
    // Scaling by one returns the input as it is, which spares a filter run and any resampling.
    if (scale == 1.0 && aspectRatio == 1.0)
        return image;
    return run(QStringLiteral("LanczosScaleTransform"), {{ImageFilter::inputImageKey, &image}},
               {{QStringLiteral("inputScale"), scale}, {QStringLiteral("inputAspectRatio"), aspectRatio}});
}

namespace {

// The Lanczos inputs that bring `from` to width × height.
QVariantMap scalingTo(const QSize &from, int width, int height)
{
    // The filter takes a vertical scale and a horizontal factor relative to it. From 200 × 100 to
    // 100 × 80, sy is 0.8 and sx is 0.5, so the aspect ratio is 0.625 and the width becomes 200 ×
    // 0.8 × 0.625 = 100. The caller must rule out empty sizes, since both sides divide.
    const double sy = double(height) / from.height();
    const double sx = double(width) / from.width();
    return {{QStringLiteral("inputScale"), sy}, {QStringLiteral("inputAspectRatio"), sx / sy}};
}

}  // namespace

ImageBuffer scaledTo(const ImageBuffer &image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0 || image.width() <= 0 || image.height() <= 0)
        return {};
    ImageBuffer scaled = image;
    if (image.width() != width || image.height() != height) {
        const QVariantMap scaling = scalingTo(image.extent().size(), width, height);
        scaled = run(QStringLiteral("LanczosScaleTransform"), {{ImageFilter::inputImageKey, &image}}, scaling);
        if (scaled.isNull())
            return {};
    }
    // Must come before the crop below, whose rectangle starts at the origin; an image lying
    // elsewhere would be cut in the wrong place.
    scaled.setOrigin(0, 0);
    // The scaled extent is rounded to whole pixels; what rounding added or lost is cut or left clear.
    if (scaled.width() != width || scaled.height() != height)
        return cropped(scaled, QRectF(0, 0, width, height));
    return scaled;
}

bool appendScaledTo(FilterChain &chain, int width, int height)
{
    const QRect from = chain.extent();
    // Unlike scaledTo(), this refuses an output that lies away from the origin.
    if (width <= 0 || height <= 0 || from.width() <= 0 || from.height() <= 0 || from.topLeft() != QPoint(0, 0))
        return false;
    // append() answers an error text, so an empty string means the filter was accepted. A later
    // refusal still returns false with this scale already in the chain.
    if (from.size() != QSize(width, height)
        && !chain.append(ImageFilter::create(QStringLiteral("LanczosScaleTransform")), scalingTo(from.size(), width, height))
                .isEmpty())
        return false;
    // A chain cannot move its result as setOrigin() does; scaling about the origin keeps it there.
    if (chain.extent().topLeft() != QPoint(0, 0))
        return false;
    return chain.extent().size() == QSize(width, height)
        || chain.append(ImageFilter::create(QStringLiteral("Crop")),
                        {{QStringLiteral("inputRectangle"), QRectF(0, 0, width, height)}})
               .isEmpty();
}

ImageBuffer blurred(const ImageBuffer &image, double radius)
{
    if (image.isNull())
        return {};
    return run(QStringLiteral("GaussianBlur"), {{ImageFilter::inputImageKey, &image}},
               {{QStringLiteral("inputRadius"), radius}});
}

ImageBuffer cropped(const ImageBuffer &image, const QRectF &rect)
{
    if (image.isNull())
        return {};
    return run(QStringLiteral("Crop"), {{ImageFilter::inputImageKey, &image}}, {{QStringLiteral("inputRectangle"), rect}});
}

ImageBuffer inverted(const ImageBuffer &image)
{
    if (image.isNull())
        return {};
    return run(QStringLiteral("ColorInvert"), {{ImageFilter::inputImageKey, &image}}, {});
}

ImageBuffer constantColor(const QColor &color, const QRect &area)
{
    // A generator has no input image to take its extent from, so the area alone bounds the result.
    return run(QStringLiteral("ConstantColorGenerator"), {}, {{QStringLiteral("inputColor"), color}}, area);
}

ImageBuffer sourceOver(const ImageBuffer &image, const ImageBuffer &background)
{
    if (image.isNull() || background.isNull())
        return {};
    return run(QStringLiteral("SourceOverCompositing"),
               {{ImageFilter::inputImageKey, &image}, {ImageFilter::backgroundImageKey, &background}}, {});
}

ImageBuffer sourceAtop(const ImageBuffer &image, const ImageBuffer &background)
{
    if (image.isNull() || background.isNull())
        return {};
    return run(QStringLiteral("SourceAtopCompositing"),
               {{ImageFilter::inputImageKey, &image}, {ImageFilter::backgroundImageKey, &background}}, {});
}

ImageBuffer overBlack(const ImageBuffer &image, const QRect &area)
{
    // Made first because it is also the whole answer when there is no image.
    const ImageBuffer black = constantColor(QColor(Qt::black), area);
    if (image.isNull())
        return black;
    const ImageBuffer over = sourceOver(image, black);
    // The composite can reach beyond the area where the image does, so it is cut back to it.
    return over.isNull() ? over : cropped(over, QRectF(area));
}

ImageBuffer clampedOver(const ImageBuffer &image, const QRect &area)
{
    if (image.isNull())
        return {};
    // The identity transform leaves the image in place, so only the carrying out of its edges
    // remains.
    return run(QStringLiteral("AffineClamp"), {{ImageFilter::inputImageKey, &image}},
               {{QStringLiteral("inputTransform"), QVariant::fromValue(QTransform())}}, area);
}

}  // namespace ImageSteps
