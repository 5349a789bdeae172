/*
 * Finds image filters by name, completes and checks their parameters, and runs them over float
 * buffers or over a whole QImage. apply() is the single-pass route: inputs, parameters, area and
 * size are checked in that order before render() is called, and the first problem ends up in the
 * result's error. applyToBitmap() handles a picture that may be large or still arriving, and tries
 * three routes from cheapest to most general: a row function on the bytes, renderBitmap(), then
 * bands sent through apply(). What a filter does differently comes from the virtual methods, whose
 * defaults here choose the plain behaviour. Rectangles are y-up throughout, while bitmap lines
 * count from the top, so the bitmap code keeps converting between the two.
 */
#include "ImageFilter.h"

#include "ImagingKernels.h"

#include "ParallelWork.h"

#include "AffineClampFilter.h"
#include "AffineTransformFilter.h"
#include "BlendWithMaskFilter.h"
#include "BloomFilter.h"
#include "BumpDistortionFilter.h"
#include "CircleSplashDistortionFilter.h"
#include "CircularScreenFilter.h"
#include "CircularWrapFilter.h"
#include "ColorControlsFilter.h"
#include "ColorInvertFilter.h"
#include "ColorPosterizeFilter.h"
#include "CompositingFilter.h"
#include "ConstantColorGenerator.h"
#include "CropFilter.h"
#include "CrystallizeFilter.h"
#include "DotScreenFilter.h"
#include "EdgeWorkFilter.h"
#include "EdgesFilter.h"
#include "ExposureAdjustFilter.h"
#include "GaussianBlurFilter.h"
#include "GloomFilter.h"
#include "HoleDistortionFilter.h"
#include "HueAdjustFilter.h"
#include "KaleidoscopeFilter.h"
#include "LanczosScaleFilter.h"
#include "LenticularHaloGenerator.h"
#include "MotionBlurFilter.h"
#include "NoiseReductionFilter.h"
#include "OpTileFilter.h"
#include "PerspectiveTransformFilter.h"
#include "PinchDistortionFilter.h"
#include "PixellateFilter.h"
#include "PointillizeFilter.h"
#include "SepiaToneFilter.h"
#include "StarShineGenerator.h"
#include "TriangleTileFilter.h"
#include "TwirlDistortionFilter.h"
#include "UnsharpMaskFilter.h"
#include "VortexDistortionFilter.h"
#include "WhitePointAdjustFilter.h"
#include "ZoomBlurFilter.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Maker = std::function<std::unique_ptr<ImageFilter>()>;

// The one list of known filters, used by both create() and names(). Each entry holds a function,
// not a filter, so listing the names constructs no filter. A new filter has to be added here to be
// found by name.
const std::vector<std::pair<QString, Maker>> &makers()
{
    // A local static is built on the first call, and the language guarantees that this happens
    // once even when threads race for it. It lives until the program ends, so the reference
    // returned stays valid.
    static const std::vector<std::pair<QString, Maker>> all = {
        {QStringLiteral("ColorControls"), [] { return std::make_unique<ColorControlsFilter>(); }},
        {QStringLiteral("HueAdjust"), [] { return std::make_unique<HueAdjustFilter>(); }},
        {QStringLiteral("ExposureAdjust"), [] { return std::make_unique<ExposureAdjustFilter>(); }},
        {QStringLiteral("ColorInvert"), [] { return std::make_unique<ColorInvertFilter>(); }},
        {QStringLiteral("GaussianBlur"), [] { return std::make_unique<GaussianBlurFilter>(); }},
        {QStringLiteral("UnsharpMask"), [] { return std::make_unique<UnsharpMaskFilter>(); }},
        {QStringLiteral("ConstantColorGenerator"), [] { return std::make_unique<ConstantColorGenerator>(); }},
        {QStringLiteral("Crop"), [] { return std::make_unique<CropFilter>(); }},
        {QStringLiteral("SourceOverCompositing"),
         [] { return std::make_unique<CompositingFilter>(CompositingFilter::Mode::SourceOver); }},
        {QStringLiteral("SourceAtopCompositing"),
         [] { return std::make_unique<CompositingFilter>(CompositingFilter::Mode::SourceAtop); }},
        {QStringLiteral("LanczosScaleTransform"), [] { return std::make_unique<LanczosScaleFilter>(); }},
        {QStringLiteral("AffineTransform"), [] { return std::make_unique<AffineTransformFilter>(); }},
        {QStringLiteral("BlendWithMask"), [] { return std::make_unique<BlendWithMaskFilter>(); }},
        {QStringLiteral("SepiaTone"), [] { return std::make_unique<SepiaToneFilter>(); }},
        {QStringLiteral("ColorPosterize"), [] { return std::make_unique<ColorPosterizeFilter>(); }},
        {QStringLiteral("WhitePointAdjust"), [] { return std::make_unique<WhitePointAdjustFilter>(); }},
        {QStringLiteral("CircleSplashDistortion"), [] { return std::make_unique<CircleSplashDistortionFilter>(); }},
        {QStringLiteral("BumpDistortion"), [] { return std::make_unique<BumpDistortionFilter>(); }},
        {QStringLiteral("HoleDistortion"), [] { return std::make_unique<HoleDistortionFilter>(); }},
        {QStringLiteral("PinchDistortion"), [] { return std::make_unique<PinchDistortionFilter>(); }},
        {QStringLiteral("TwirlDistortion"), [] { return std::make_unique<TwirlDistortionFilter>(); }},
        {QStringLiteral("VortexDistortion"), [] { return std::make_unique<VortexDistortionFilter>(); }},
        {QStringLiteral("CircularWrap"), [] { return std::make_unique<CircularWrapFilter>(); }},
        {QStringLiteral("Crystallize"), [] { return std::make_unique<CrystallizeFilter>(); }},
        {QStringLiteral("Pointillize"), [] { return std::make_unique<PointillizeFilter>(); }},
        {QStringLiteral("Pixellate"), [] { return std::make_unique<PixellateFilter>(); }},
        {QStringLiteral("DotScreen"), [] { return std::make_unique<DotScreenFilter>(); }},
        {QStringLiteral("CircularScreen"), [] { return std::make_unique<CircularScreenFilter>(); }},
        {QStringLiteral("Edges"), [] { return std::make_unique<EdgesFilter>(); }},
        {QStringLiteral("EdgeWork"), [] { return std::make_unique<EdgeWorkFilter>(); }},
        {QStringLiteral("Bloom"), [] { return std::make_unique<BloomFilter>(); }},
        {QStringLiteral("Gloom"), [] { return std::make_unique<GloomFilter>(); }},
        {QStringLiteral("NoiseReduction"), [] { return std::make_unique<NoiseReductionFilter>(); }},
        {QStringLiteral("MotionBlur"), [] { return std::make_unique<MotionBlurFilter>(); }},
        {QStringLiteral("ZoomBlur"), [] { return std::make_unique<ZoomBlurFilter>(); }},
        {QStringLiteral("OpTile"), [] { return std::make_unique<OpTileFilter>(); }},
        {QStringLiteral("Kaleidoscope"), [] { return std::make_unique<KaleidoscopeFilter>(); }},
        {QStringLiteral("TriangleTile"), [] { return std::make_unique<TriangleTileFilter>(); }},
        {QStringLiteral("StarShineGenerator"), [] { return std::make_unique<StarShineGenerator>(); }},
        {QStringLiteral("LenticularHaloGenerator"), [] { return std::make_unique<LenticularHaloGenerator>(); }},
        {QStringLiteral("PerspectiveTransform"), [] { return std::make_unique<PerspectiveTransformFilter>(); }},
        {QStringLiteral("AffineClamp"), [] { return std::make_unique<AffineClampFilter>(); }},
    };
    return all;
}

// Whether `given` can stand for a parameter whose default is `model`.
QString checkType(const QString &key, const QVariant &model, const QVariant &given)
{
    // The type of the default decides what is accepted; an empty answer means the value passes.
    // The tests look at type and finiteness only, and ranges are left to checkParameters().
    const int type = model.metaType().id();
    // Numbers are the lenient case: whatever QVariant can turn into a double passes, so the
    // integer 3 and the string "2.5" are accepted while "abc" is refused. NaN and infinity convert
    // but are stopped by isfinite.
    if (type == QMetaType::Double) {
        bool ok = false;
        const double v = given.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return QStringLiteral("%1 is not a finite number").arg(key);
        return {};
    }
    // No conversion is tried for colours: a string such as "red" is refused although QColor could
    // parse it. An invalid QColor is refused too.
    if (type == QMetaType::QColor) {
        if (given.metaType().id() != QMetaType::QColor || !given.value<QColor>().isValid())
            return QStringLiteral("%1 is not a colour").arg(key);
        return {};
    }
    // The integer QRect is accepted beside QRectF because toRectF() reads both.
    if (type == QMetaType::QRectF) {
        if (given.metaType().id() != QMetaType::QRectF && given.metaType().id() != QMetaType::QRect)
            return QStringLiteral("%1 is not a rectangle").arg(key);
        const QRectF r = given.toRectF();
        // Only finiteness is required; an empty rectangle or one with a negative size passes.
        if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) || !std::isfinite(r.height()))
            return QStringLiteral("%1 is not a finite rectangle").arg(key);
        return {};
    }
    // As with rectangles, the integer form QPoint is accepted as well.
    if (type == QMetaType::QPointF) {
        if (given.metaType().id() != QMetaType::QPointF && given.metaType().id() != QMetaType::QPoint)
            return QStringLiteral("%1 is not a point").arg(key);
        const QPointF p = given.toPointF();
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return QStringLiteral("%1 is not a finite point").arg(key);
        return {};
    }
    if (type == QMetaType::QTransform) {
        if (given.metaType().id() != QMetaType::QTransform)
            return QStringLiteral("%1 is not a transform").arg(key);
        const QTransform t = given.value<QTransform>();
        // All nine entries are tested, the projective ones included. A transform that cannot be
        // inverted still passes.
        for (double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            if (!std::isfinite(v))
                return QStringLiteral("%1 is not a finite transform").arg(key);
        return {};
    }
    // A default of another type puts no condition on the given value at this stage.
    return {};
}

}  // namespace

// The comparison is exact, including upper and lower case. Each call makes a new filter owned by
// the caller, and an unknown name gives nullptr, so the result must be tested before use.
std::unique_ptr<ImageFilter> ImageFilter::create(const QString &name)
{
    for (const auto &[known, make] : makers())
        if (known == name)
            return make();
    return nullptr;
}

// The names come in the order of the table, not sorted.
QStringList ImageFilter::names()
{
    QStringList result;
    for (const auto &entry : makers())
        result << entry.first;
    return result;
}

// By default an output pixel needs just the input pixel at the same place. A filter that reads
// neighbours or moves pixels must override this: applyToBitmap() loads only the region answered
// here for a band, and waits only for those rows.
QRect ImageFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &) const
{
    return outputRect;
}

// The default adds no conditions. An override receives the completed map after the type checks,
// and a non-empty answer stops the filter from running.
QString ImageFilter::checkParameters(const QVariantMap &) const
{
    return {};
}

// Starting from the defaults means the completed map has exactly the filter's own keys: an unknown
// key in params is dropped without an error. When a problem is returned, *complete may hold a
// mixture of defaults and given values and must not be used.
QString ImageFilter::completeParameters(const QVariantMap &params, QVariantMap *complete) const
{
    *complete = defaults();
    for (auto it = complete->begin(); it != complete->end(); ++it) {
        // A key that was not given keeps its default, which does not go through checkType().
        if (!params.contains(it.key()))
            continue;
        const QVariant given = params.value(it.key());
        const QString problem = checkType(it.key(), it.value(), given);
        if (!problem.isEmpty())
            return QStringLiteral("%1: %2").arg(name(), problem);
        // Numbers are stored as doubles so render() can read every form the same way.
        const int type = it.value().metaType().id();
        // checkType() has already accepted the value, so these conversions cannot fail: the
        // integer 3 becomes 3.0 and a QPoint becomes a QPointF. Other types are stored as given,
        // so a QRect stays a QRect and is best read with toRectF().
        it.value() = type == QMetaType::Double    ? QVariant(given.toDouble())
                     : type == QMetaType::QPointF ? QVariant(given.toPointF())
                                                  : given;
    }
    // This comes last because a check may compare several parameters, and by now each key is
    // present in its stored form.
    if (const QString problem = checkParameters(*complete); !problem.isEmpty())
        return QStringLiteral("%1: %2").arg(name(), problem);
    return {};
}

ImageBuffer ImageFilter::renderByRows(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                      QString *error) const
{
    // The function passed here changes nothing: this step only supplies the output buffer for
    // `area`, which the loop below then alters in place.
    ImageBuffer output = mapPixels(image(inputs, inputImageKey), area, error, [](float *) {});
    if (output.isNull())
        return output;
    // A filter that renders this way must override pixelRowFunction(), since the function is
    // called below without testing whether there is one. The same function serves all the row
    // ranges, so it must not keep changing state between rows.
    const PixelRowFunction row = pixelRowFunction(params);
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r)
            row(output.row(r), area.width());
    });
    return output;
}

// An empty function says that the filter cannot work on one row at a time in place;
// applyToBitmap() then goes on to its other routes.
ImageFilter::PixelRowFunction ImageFilter::pixelRowFunction(const QVariantMap &) const
{
    return {};
}

// The input buffers are borrowed and must outlive the call. Failure is reported through the
// result's error, with the filter's name in front.
FilterResult ImageFilter::apply(const ImageInputs &inputs, const QVariantMap &params, std::optional<QRect> area) const
{
    FilterResult result;
    for (const QString &key : imageKeys()) {
        // A key that is absent, a null pointer and a null buffer are all treated as missing. A
        // valid buffer with an empty extent is let through.
        const ImageBuffer *input = inputs.value(key);
        if (!input || input->isNull()) {
            result.error = QStringLiteral("%1: %2 is missing").arg(name(), key);
            return result;
        }
    }
    QVariantMap complete;
    if (const QString problem = completeParameters(params, &complete); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    // A rectangle from the caller wins and is not cut to the filter's own extent. Without one the
    // extent is asked of the filter, which needs the completed parameters; no answer means the
    // output has no bounds, so there is nothing to size a buffer by.
    if (!area) {
        area = outputExtent(inputs, complete);
        if (!area) {
            result.error = QStringLiteral("%1: an output without bounds needs a rectangle").arg(name());
            return result;
        }
    }
    // Checked before render() so that an enlarged extent or a huge requested area is refused with
    // a reason before the filter starts work.
    if (const QString problem = ImageBuffer::sizeProblem(area->width(), area->height()); !problem.isEmpty()) {
        result.error = QStringLiteral("%1: %2").arg(name(), problem);
        return result;
    }
    QString error;
    result.image = render(inputs, complete, *area, &error);
    // A null buffer is the sign of failure. An empty area can still give a valid image without
    // pixels, which is not an error.
    if (result.image.isNull())
        result.error = QStringLiteral("%1: %2").arg(name(), error.isEmpty() ? QStringLiteral("failed") : error);
    return result;
}

// Answering false means that the filter does not work straight from the bytes, and sends
// applyToBitmap() on to float buffers.
bool ImageFilter::renderBitmap(const QImage &, const QVariantMap &, const QRect &, QImage &) const
{
    return false;
}

// Returns a bitmap the size of the filter's output within the picture, or a null QImage with
// *error set. With `progress` the work runs from the top of the picture down, waiting for source
// rows and reporting finished ones; without it, rows may be made in another order. `bandPixels`
// steers memory use and is a target, not a strict limit.
QImage ImageFilter::applyToBitmap(const QImage &picture, const QVariantMap &params, QString *error, int bandPixels,
                                  const BitmapProgress *progress) const
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name(), why);
        return QImage();
    };
    if (picture.isNull())
        return fail(QStringLiteral("no picture"));
    // The list must be exactly the one picture: a generator without inputs is refused just like a
    // filter that combines two images.
    if (imageKeys() != QStringList{inputImageKey})
        return fail(QStringLiteral("needs other images than the picture"));
    const int w = picture.width(), h = picture.height();
    const QRect whole(0, 0, w, h);
    QVariantMap complete;
    if (const QString problem = completeParameters(params, &complete); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    // The output's rectangle within the picture's; asking for it needs an input of the picture's
    // extent, whose memory is never touched.
    QRect target = whole;
    {
        // The inner block gives this buffer up before the bitmap and the bands are allocated, so
        // they do not all have to fit at once.
        const ImageBuffer shape = ImageBuffer::createUninitialized(whole);
        if (shape.isNull())
            return fail(QStringLiteral("not enough memory for a picture of %1 × %2").arg(w).arg(h));
        // Output beyond the picture, such as the spread of a blur, is cut off. A filter without
        // bounds leaves the target at the whole picture.
        if (const std::optional<QRect> extent = outputExtent({{inputImageKey, &shape}}, complete))
            target = intersectedExtent(*extent, whole);
    }
    if (target.isEmpty())
        return fail(QStringLiteral("the result lies outside the picture"));
    // QImage does not clear its memory, so whichever route is taken has to write each pixel of the
    // target.
    QImage result(target.width(), target.height(), QImage::Format_RGBA8888_Premultiplied);
    if (result.isNull())
        return fail(QStringLiteral("not enough memory for a bitmap of %1 × %2").arg(target.width()).arg(target.height()));
    const int top = target.y() + target.height();
    // What a band of output rows (y up) needs and gives, when the work is reported as it goes: the
    // picture's rows read, counted from its top, and the bitmap's rows made.
    const auto waitFor = [&](const QRect &rows) {
        if (!progress || !progress->waitForRows)
            return true;
        // The lowest row read decides how much of the picture must have arrived. For a picture
        // 1000 high, a band at y 900 that reads 10 rows below itself starts reading at y 890, so
        // the top 110 rows are needed. A band that reads nothing from the picture does not wait.
        const QRect read = intersectedExtent(regionOfInterest(inputImageKey, rows, complete), whole);
        return read.isEmpty() || progress->waitForRows(h - read.y());
    };
    // To be called only once the rows are finished, since the receiver gets the bitmap itself with
    // the first line and the number of lines made.
    const auto ready = [&](const QRect &rows) {
        if (progress && progress->rowsReady)
            progress->rowsReady(result, top - (rows.y() + rows.height()), rows.height());
    };
    const auto rowsGivenUp = [&] { return fail(QStringLiteral("the picture's rows did not come")); };

    // A pixel-by-pixel filter runs row by row from the picture's bytes to the bitmap's: one pass, the
    // row in the first-level cache, no image buffer.
    if (const PixelRowFunction rowFunction = pixelRowFunction(complete);
        rowFunction && target == whole && ImageBuffer::readsRowsOf(picture)) {
        // `first` and `count` are lines from the top. One line number serves both images because
        // this route requires the target to be the whole picture. Each range of rows has its own
        // float row, so workers do not share scratch memory.
        const auto run = [&](int first, int count) {
            ParallelWork::forRows(count, 4LL * w, [&](int begin, int end) {
                std::vector<float> row(std::size_t(w) * 4);
                for (int line = first + begin; line < first + end; ++line) {
                    ImageBuffer::readRow(picture, line, row.data());
                    rowFunction(row.data(), w);
                    ImageBuffer::writeRow(row.data(), result.scanLine(line), w);
                }
            });
        };
        if (!progress) {
            run(0, h);
            return result;
        }
        // At least one row even when the picture is wider than bandPixels, and at most the whole
        // height. A width of 4000 with bandPixels of 1000000 gives 250 rows.
        const int band = std::clamp(bandPixels / std::max(1, w), 1, h);
        for (int first = 0; first < h; first += band) {
            const int count = std::min(band, h - first);
            if (!waitFor(QRect(0, h - first - count, w, count)))
                return rowsGivenUp();
            run(first, count);
            ready(QRect(0, h - first - count, w, count));
        }
        return result;
    }
    // Bands of about bandPixels output pixels, fewer rows where each output row reads several input
    // rows (a reduction) so the band's input stays about as large.
    const auto readFor = [&](int rows) {
        // Measures the lowest band, clipped to the picture, to find out below whether a band
        // already reads the full height.
        const QRect first(target.x(), target.y(), target.width(), std::min(rows, target.height()));
        return intersectedExtent(regionOfInterest(inputImageKey, first, complete), whole);
    };
    // A band away from the picture's edges reads its margins whole: it is the largest and decides the
    // memory. Bands stay at least as tall as half a margin, so that rows are not read many times over.
    const auto inputPixels = [&](int rows) {
        // Clipped to the picture sideways only. The height stays unclipped to stand for a band in
        // the middle, and the product is 64-bit because a large region can exceed an int.
        const QRect read = regionOfInterest(inputImageKey, QRect(target.x(), target.y(), target.width(), rows), complete);
        const qint64 width = std::min(read.x() + read.width(), whole.width()) - std::max(read.x(), 0);
        return std::max<qint64>(width, 0) * read.height();
    };
    // The rows read for a single output row, less that row, split between the two sides: a filter
    // that reads 21 rows has a margin of 10.
    const int margin = (regionOfInterest(inputImageKey, QRect(target.x(), target.y(), target.width(), 1), complete).height() - 1) / 2;
    int band = std::max(1, bandPixels / target.width());
    // Halving stops at the first height not above the limit, so it never goes below about half of
    // it: with a margin of 40, a band of 41 rows may become 20 but no less. The limit of 16 does
    // the same for filters with little or no margin.
    while (band > std::max(16, margin) && inputPixels(band) > 2 * qint64(bandPixels))
        band /= 2;
    // If one band needs the full height of the picture anyway, cutting the output up would save no
    // input memory and only repeat the reading.
    if (readFor(band).height() >= h)
        band = target.height();
    // Bands of one height: a last band of a few rows would need buffers of another size than the
    // bands before it, made while theirs are still kept for reuse.
    const int bands = (target.height() + band - 1) / band;
    // Spreads the rows evenly: 1010 rows in bands of 300 need 4 bands, which become 253 rows each
    // with 251 in the last. Rounding up never adds a band, and the last one keeps at least one
    // row.
    band = (target.height() + bands - 1) / bands;
    // The rows of band `index`: from the bottom up, or the same bands from the top down when the
    // picture comes in from its top (the same rectangles either way, so that a filter whose result
    // depends on where the bands are cut gives the same bitmap).
    const auto bandRows = [&](int index) {
        // The cuts are measured from the bottom in both directions, so the shorter band is the
        // topmost one. With `progress` it therefore comes first: in a target of 1010 rows cut at
        // 253, index 0 starts 759 rows above the bottom.
        const int y0 = target.y() + (progress ? bands - 1 - index : index) * band;
        return QRect(target.x(), y0, target.width(), std::min(band, top - y0));
    };
    // A filter that works straight from the picture's bytes: over the whole target at once, or band by
    // band into the rows of the bitmap when the picture comes in a band at a time.
    if (ImageBuffer::readsRowsOf(picture)) {
        // If the filter declines, control falls through to the buffer bands at the end.
        if (!progress) {
            if (renderBitmap(picture, complete, target, result))
                return result;
        } else {
            // The first band decides. A refusal there has reported nothing yet, so the buffer
            // route can start over; a refusal later is an error, because bands made this way have
            // already been handed out and the rest might not match them.
            bool direct = true;
            for (int index = 0; direct && index < bands; ++index) {
                const QRect rows = bandRows(index);
                if (!waitFor(rows))
                    return rowsGivenUp();
                const int first = top - (rows.y() + rows.height());
                // The band's rows of the bitmap, written in place.
                QImage view(result.scanLine(first), result.width(), rows.height(), result.bytesPerLine(), result.format());
                // `view` owns no pixels: it borrows the lines of `result` with the same line
                // stride, so the filter writes into the final bitmap without a copy.
                direct = renderBitmap(picture, complete, rows, view);
                if (direct)
                    ready(rows);
                else if (index > 0)
                    return fail(QStringLiteral("could not make every band the same way"));
            }
            if (direct)
                return result;
        }
    }
    for (int index = 0; index < bands; ++index) {
        const QRect rows = bandRows(index);
        if (!waitFor(rows))
            return rowsGivenUp();
        QString problem;
        // The region is clipped to the picture, so a band at an edge gets a smaller input. The
        // buffer keeps its place in the picture's coordinates, which lets the filter line it up
        // with `rows`.
        const ImageBuffer input = ImageBuffer::fromQImage(picture, regionOfInterest(inputImageKey, rows, complete), &problem);
        if (input.isNull())
            return fail(problem);
        // The rectangle is passed explicitly because the extent worked out from this partial input
        // would be that of the band's input, margins included. The original params go in, since
        // apply() completes them itself.
        const FilterResult r = apply({{inputImageKey, &input}}, params, rows);
        if (!r.ok()) {
            if (error)
                *error = r.error;
            return {};
        }
        // QRect's topLeft() is simply (x, y), which in these y-up coordinates is the bottom-left
        // corner, just what drawInto() expects as origin. With a target at (10, 20), that point
        // lands in the bottom-left pixel of the bitmap.
        r.image.drawInto(result, target.topLeft());
        ready(rows);
    }
    return result;
}

// The smallest rectangle that covers both. An empty one adds nothing, wherever it lies, so a union
// can be built up starting from an empty rectangle.
QRect unitedExtent(const QRect &a, const QRect &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const int x0 = std::min(a.x(), b.x()), y0 = std::min(a.y(), b.y());
    // Ends are origin plus size, one past the last pixel, because QRect's right() and bottom() are
    // one less. (0, 0, 10 × 10) and (20, 5, 10 × 10) give (0, 0, 30 × 15).
    const int x1 = std::max(a.x() + a.width(), b.x() + b.width());
    const int y1 = std::max(a.y() + a.height(), b.y() + b.height());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The pixels common to both rectangles, with ends again one past the last pixel.
QRect intersectedExtent(const QRect &a, const QRect &b)
{
    const int x0 = std::max(a.x(), b.x()), y0 = std::max(a.y(), b.y());
    const int x1 = std::min(a.x() + a.width(), b.x() + b.width());
    const int y1 = std::min(a.y() + a.height(), b.y() + b.height());
    // Rectangles that merely touch share no pixel: x from 0 to 10 and x from 10 to 20 give x0 = x1
    // = 10. The empty answer has size 0 × 0 rather than a negative one, and keeps the origin of
    // `a`.
    if (x1 <= x0 || y1 <= y0)
        return QRect(a.x(), a.y(), 0, 0);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}
