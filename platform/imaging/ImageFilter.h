#pragma once
// An image filter: a stateless function of its input images, a parameter dictionary and the rectangle
// of the output wanted. Each filter documents its keys and defaults (defaults()); apply() fills in the
// defaults for missing keys, checks the images and numbers it is given, and answers either an image or
// the reason it could not make one — never a partial result.
//
//     auto blur = ImageFilter::create(QStringLiteral("GaussianBlur"));
//     FilterResult r = blur->apply({{ImageFilter::inputImageKey, &picture}}, {{"inputRadius", 4.0}});
//     if (!r.ok()) qWarning() << r.error;
//
// Space: the y-up integer pixel grid of ImageBuffer. Each filter says which rectangle it changes
// (outputExtent(): std::nullopt for an output without bounds, such as a constant colour) and which part of
// each input it reads to make a given output rectangle (regionOfInterest()). Pixels outside an input's
// extent are transparent black.
//
// Numbers may be given as any QVariant that converts to double; a value that does not convert, or is
// not finite, is refused. Images are keyed by name ("inputImage", "inputBackgroundImage",
// "inputMaskImage") and not owned.
#include "ImageBuffer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

using ImageInputs = QHash<QString, const ImageBuffer *>;

struct FilterResult
{
    ImageBuffer image;
    QString error;  // empty on success
    bool ok() const { return error.isEmpty() && !image.isNull(); }
};

class ImageFilter
{
public:
    static inline const QString inputImageKey = QStringLiteral("inputImage");
    static inline const QString backgroundImageKey = QStringLiteral("inputBackgroundImage");
    static inline const QString maskImageKey = QStringLiteral("inputMaskImage");

    virtual ~ImageFilter() = default;

    // A new filter of the given name (see names()), or null for an unknown name.
    static std::unique_ptr<ImageFilter> create(const QString &name);
    static QStringList names();

    virtual QString name() const = 0;
    // Every non-image key the filter reads, with the value it takes when the key is missing.
    virtual QVariantMap defaults() const = 0;
    // The image keys the filter requires.
    virtual QStringList imageKeys() const { return {inputImageKey}; }

    // The rectangle the output covers for these inputs and (complete) parameters; std::nullopt when it
    // has no bounds, in which case apply() needs an area.
    virtual std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const = 0;
    // The rectangle of image `key` read to make `outputRect`.
    virtual QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const;

    // The filter's output over `area` (default: the output extent). Parameters missing from `params`
    // take their defaults; keys the filter does not know are ignored.
    FilterResult apply(const ImageInputs &inputs, const QVariantMap &params = {},
                       std::optional<QRect> area = std::nullopt) const;

    // The filter over an 8-bit picture as its input image (at the origin, turned over as
    // ImageBuffer::fromQImage does), answered as a bitmap of the form of ImageBuffer::toQImage() over
    // the output extent clipped to the picture's rectangle: the picture's size for a blur (whose spread
    // beyond the picture is left out) or a distortion, a quarter of it for a Lanczos quarter. Works in bands of rows: each band of the picture, with the rows around
    // it that the filter reads, is converted to the working format, filtered and converted back, so
    // the whole picture is never held in floats. A filter that reads its whole input for every output
    // pixel (a distortion) takes the picture in one band. Refused for a filter that needs other images.
    // A band holds about bandPixels pixels: a million keeps each band's float buffers to some tens of
    // megabytes.
    //
    // For work that overlaps reading the picture and writing the bitmap, `progress` makes the bitmap a
    // band of rows at a time from its top: before reading the picture's top n rows it calls
    // waitForRows(n), which answers once they are there (false gives up: the call then fails), and
    // as each band of the bitmap is complete it calls rowsReady(bitmap, first, count) with the bitmap
    // being made and the band's rows, top down. Both are called on the calling thread; the bitmap's
    // rows are valid there only for the length of the call (copy them to keep them).
    struct BitmapProgress
    {
        std::function<bool(int rows)> waitForRows;
        std::function<void(const QImage &bitmap, int first, int count)> rowsReady;
    };
    QImage applyToBitmap(const QImage &picture, const QVariantMap &params, QString *error = nullptr,
                         int bandPixels = 1 << 20, const BitmapProgress *progress = nullptr) const;

protected:
    // `params` is complete and checked; `area` has passed the size check.
    virtual ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                               QString *error) const = 0;
    // Extra checks of parameter values; answers the problem or an empty string.
    virtual QString checkParameters(const QVariantMap &params) const;

    // For a filter whose output pixel depends only on the same input pixel, over the input's extent:
    // the function mapping `count` premultiplied RGBA pixels in place, which applyToBitmap runs on each
    // row between reading and writing it, with no image buffer at all. Empty for the others.
    // For a filter that can work straight from the picture's bytes to the bitmap's, without the band
    // path's buffers: renders the output over `target` (within the picture) into `bitmap`, which has
    // target's size, and answers true; false leaves the work to the band path. `params` is complete.
    virtual bool renderBitmap(const QImage &picture, const QVariantMap &params, const QRect &target,
                              QImage &bitmap) const;

    using PixelRowFunction = std::function<void(float *rgba, int count)>;
    virtual PixelRowFunction pixelRowFunction(const QVariantMap &params) const;
    // The render of such a filter on an image buffer: the input copied over the area, then the row
    // function run on every row.
    ImageBuffer renderByRows(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                             QString *error) const;

    static double number(const QVariantMap &params, const QString &key) { return params.value(key).toDouble(); }

    static const ImageBuffer &image(const ImageInputs &inputs, const QString &key) { return *inputs.value(key); }

private:
    // Runs steps of its own through the protected and private parts below, as applyToBitmap does.
    friend class FilterChain;

    // The defaults with `params` laid over them, checked; answers the problem or an empty string.
    QString completeParameters(const QVariantMap &params, QVariantMap *complete) const;
};

// The smallest rectangle holding both; an empty rectangle counts as nothing.
QRect unitedExtent(const QRect &a, const QRect &b);
// The overlap, or an empty rectangle at a's origin.
QRect intersectedExtent(const QRect &a, const QRect &b);
