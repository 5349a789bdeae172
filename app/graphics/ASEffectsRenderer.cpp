#include "ASEffectsRenderer.h"

#include "ASEffectDictionary.h"
#include "ASGraphic.h"
#include "ASImageFilter.h"
#include "ASImageSteps.h"
#include "BloomFilter.h"

#include "PdfPicture.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <memory>
#include <vector>

namespace EffectsRenderer {

namespace {

using namespace EffectDictionary;

// The working picture is bounded like every composed picture: a graphic can be any size, its pixels
// cannot.
constexpr double MaxWorkingSide = 8192.0;
constexpr double MaxWorkingPixels = 64.0 * 1024.0 * 1024.0;

// The factor that brings a w × h picture within the bounds (1 when it is within them).
double boundingFactor(double w, double h)
{
    double shrink = 1.0;
    if (std::max(w, h) > MaxWorkingSide)
        shrink = MaxWorkingSide / std::max(w, h);
    if (w * h * shrink * shrink > MaxWorkingPixels)
        shrink *= std::sqrt(MaxWorkingPixels / (w * h * shrink * shrink));
    return shrink;
}

// Pixels of a copy drawn at `size`, rounded, within the bounds; empty when there are none.
QSize copyPixelSize(const QSizeF &size)
{
    double w = size.width();
    double h = size.height();
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w * h))
        return QSize();
    const double shrink = boundingFactor(w, h);
    return QSize(std::max(1, int(std::lround(w * shrink))), std::max(1, int(std::lround(h * shrink))));
}

// The working size on screen: the integer parts of the drawn size, within the bounds.
QSize workingPixelSize(const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    if (!(w >= 1.0) || !(h >= 1.0) || !std::isfinite(w * h))
        return QSize();
    const double shrink = boundingFactor(w, h);
    return QSize(int(w * shrink), int(h * shrink));
}

bool isVectorData(const QByteArray &data)
{
    return data.startsWith("%PDF") || data.startsWith("%!PS");
}

// Applies one filter to the current image; a filter that refuses its inputs leaves the image as it was.
void applyFilter(const ASImageFilter *filter, ImageBuffer &current)
{
    if (!filter || current.isNull())
        return;
    FilterResult result = filter->outputImage({{ImageFilter::inputImageKey, &current}});
    if (result.ok())
        current = std::move(result.image);
}

// One adjustment or effect of a run, its filter's values set for the run.
struct Operation
{
    enum class Type { Adjustment, Effect, Perspective, Mask, Generator };
    Type type = Type::Effect;
    std::shared_ptr<const ASImageFilter> filter;  // the graphic's, with the values of this run
    const QVariantMap *effect = nullptr;  // null for an adjustment
    qint64 kind = 0;
    bool cropAtEnd = false;  // sets the crop-at-end mark: an adjustment's always, an effect's once it ran
};

// The perspective's corners TL, TR, BL, BR in pixels of the whole working picture.
std::array<QPointF, 4> perspectiveCorners(const QVariantMap &effect, int W, int H)
{
    std::array<QPointF, 4> corners;
    for (int k = 0; k < 4; ++k) {
        const QPointF u = locationOf(effect, k, QPointF());
        corners[std::size_t(k)] = QPointF(W * u.x(), H * u.y());
    }
    return corners;
}

// The adjustments and effects from the working picture's bytes to the result's in bands of rows, so
// that the picture is never held whole in floats; on screen the picture is first scaled to the
// working size, as over whole buffers. Only where every step takes just the image before it (and
// the generators, backdrop and tint what they lay on it) and the result is the working area cut
// out, not squeezed back into it; a null image tells the caller to work over whole buffers
// (perspective, masks, a spread squeezed back by scaling, a failure). A step whose
// filter refuses its values is left out here as it is there. On screen a filter that can take a
// preview's shortcut (a wide blur at half resolution) is told to; print stays exact.
QImage renderInBands(const QImage &working, const std::vector<Operation> &operations, const QRect &workingArea,
                     const QColor &backdrop, const QColor &tint, int bandPixels, bool onScreen)
{
    FilterChain chain(working.size());
    if (!ImageSteps::appendScaledTo(chain, workingArea.width(), workingArea.height()))
        return {};
    // A filter of the platform's own standing for the graphic's, with the values the graphic set.
    const auto filterFor = [onScreen](const ASImageFilter &filter, QVariantMap *values) {
        std::unique_ptr<ImageFilter> own = ImageFilter::create(filter.name());
        if (own) {
            const QVariantMap defaults = own->defaults();
            for (const QString &key : defaults.keys())
                if (filter.hasValue(key))
                    values->insert(key, filter.value(key));
            if (onScreen && defaults.contains(BloomFilter::previewKey))
                values->insert(BloomFilter::previewKey, true);
        }
        return own;
    };
    // What a generator makes over the working area, as the image `key` of a compositing step.
    const auto generated = [&](std::unique_ptr<ImageFilter> generator, const QVariantMap &values, const QString &key) {
        std::vector<FilterChain::Generated> others;
        others.push_back({key, std::move(generator), values, workingArea});
        return others;
    };
    bool cropAtEnd = false;
    bool infinite = false;
    for (const Operation &operation : operations) {
        QVariantMap values;
        std::unique_ptr<ImageFilter> filter = filterFor(*operation.filter, &values);
        if (!filter)
            return {};
        if (operation.type == Operation::Type::Generator) {
            // Laid over the picture; one with bounds, or refused, is left to whole buffers.
            if (operation.filter->outputExtent({}))
                return {};
            if (!chain.append(ImageFilter::create(QStringLiteral("SourceOverCompositing")), {},
                              ImageFilter::backgroundImageKey,
                              generated(std::move(filter), values, ImageFilter::inputImageKey))
                     .isEmpty())
                return {};
            infinite = true;
            cropAtEnd = cropAtEnd || operation.cropAtEnd;
            continue;
        }
        const bool adjustment = operation.type == Operation::Type::Adjustment;
        if (!adjustment && operation.type != Operation::Type::Effect)
            return {};
        bool withoutBounds = false;
        const bool ran = chain.append(std::move(filter), values,
                                      adjustment ? std::nullopt : std::optional<QRect>(workingArea), &withoutBounds)
                             .isEmpty();
        if (adjustment || ran)
            cropAtEnd = cropAtEnd || operation.cropAtEnd;
        infinite = infinite || (ran && withoutBounds);
    }
    // The backdrop under the picture, then the tint over its opaque parts, each a colour over the
    // working area; a compositing that fails leaves the picture as it was, as over whole buffers.
    const auto colour = [&](const QColor &c, const QString &key) {
        return generated(ImageFilter::create(QStringLiteral("ConstantColorGenerator")),
                         {{QStringLiteral("inputColor"), c}}, key);
    };
    if (backdrop.isValid())
        chain.append(ImageFilter::create(QStringLiteral("SourceOverCompositing")), {}, ImageFilter::inputImageKey,
                     colour(backdrop, ImageFilter::backgroundImageKey));
    if (tint.isValid())
        chain.append(ImageFilter::create(QStringLiteral("SourceAtopCompositing")), {}, ImageFilter::backgroundImageKey,
                     colour(tint, ImageFilter::inputImageKey));
    if (!(cropAtEnd || infinite) && chain.extent() != workingArea)
        return {};
    // Bands read the picture's rows in place; another form is converted once, not once a band.
    const QImage picture = ImageBuffer::readsRowsOf(working)
        ? working
        : working.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    return chain.applyToBitmap(picture, workingArea, nullptr, bandPixels);
}


// The run's copy of one of the graphic's filters with the inputs worked out for it; null when the
// platform no longer knows the filter.
std::shared_ptr<const ASImageFilter> runCopy(const ASImageFilter &filter, const QVariantMap &inputs)
{
    return filter.withValues(inputs);
}

// The pictures scaled to their working sizes for the screen, kept for the runs after: a drag of a
// slider renders one picture at one size again and again, and scaling it down is most of the work
// of a cheap step (a colour adjustment). A picture is known by its cache key, which any change of
// its pixels renews; the few kept are the ones used last, within a bound of memory.
class ScaledPictures
{
public:
    static ScaledPictures &shared()
    {
        static ScaledPictures pictures;
        return pictures;
    }
    QImage find(qint64 key, const QSize &size)
    {
        const QMutexLocker lock(&m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->key == key && it->scaled.size() == size) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return m_entries.front().scaled;
            }
        }
        return {};
    }
    void keep(qint64 key, const QImage &scaled)
    {
        const qint64 bytes = scaled.sizeInBytes();
        if (bytes > MaxBytes)
            return;
        const QMutexLocker lock(&m_mutex);
        m_entries.push_front({key, scaled});
        m_bytes += bytes;
        while (m_entries.size() > MaxEntries || m_bytes > MaxBytes) {
            m_bytes -= m_entries.back().scaled.sizeInBytes();
            m_entries.pop_back();
        }
    }

private:
    static constexpr std::size_t MaxEntries = 4;
    static constexpr qint64 MaxBytes = 96LL * 1024 * 1024;
    struct Entry
    {
        qint64 key;
        QImage scaled;
    };
    QMutex m_mutex;
    std::list<Entry> m_entries;
    qint64 m_bytes = 0;
};

// The bitmap picture scaled to the working size as the effects' first step scales it (Lanczos),
// from the kept copy when there is one; null when the scaling fails (the effects then scale it
// themselves). The bytes hold what the float scaling made to within rounding.
QImage scaledWorkingPicture(const QImage &picture, const QSize &size)
{
    ScaledPictures &kept = ScaledPictures::shared();
    const qint64 key = picture.cacheKey();
    QImage scaled = kept.find(key, size);
    if (!scaled.isNull())
        return scaled;
    FilterChain chain(picture.size());
    if (!ImageSteps::appendScaledTo(chain, size.width(), size.height()))
        return {};
    const QImage readable = ImageBuffer::readsRowsOf(picture)
        ? picture
        : picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    scaled = chain.applyToBitmap(readable, QRect(QPoint(0, 0), size));
    if (scaled.size() != size)
        return {};
    kept.keep(key, scaled);
    return scaled;
}

// 1. Whether there is anything to render, and the copy kept when there is not.
bool hasWork(const ASGraphic &g)
{
    const bool adjusted = g.brightness() != 0.0 || g.contrast() != 0.0 || g.hue() != 0.0 || g.saturation() != 0.0
        || g.sharpness() != 0.0 || g.exposure() != 0.0;
    return !g.skipImageEffects() && (adjusted || g.numEffects() > 0);
}

QImage withoutWork(const ASGraphic &g, const QImage &source, const Target &target)
{
    const QSize pixels = copyPixelSize(target.finalSize);
    if (pixels.isEmpty())
        return QImage();
    const bool sameSize = pixels == source.size();
    if (sameSize && !(g.shadowType() > 0 || g.rotation() != 0.0 || g.groupRotation() != 0.0 || g.scaledForPrinting()))
        return source;
    // A copy of the graphic's own; for print it keeps every pixel of the source.
    if (target.forPrint || sameSize)
        return source.copy();
    return source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// 2. The working image: a vector picture, or one without pixels, is drawn at the drawn size first.
QImage workingImage(const QImage &source, const Target &target)
{
    QImage working = source;
    if (source.isNull() || isVectorData(target.vectorSource)) {
        const QSize pixels = copyPixelSize(target.drawnSize);
        const PdfPicture pdf = target.vectorSource.startsWith("%PDF") ? PdfPicture::fromData(target.vectorSource)
                                                                      : PdfPicture();
        if (!pixels.isEmpty() && !pdf.isNull() && !pdf.pageSize().isEmpty()) {
            const QSizeF page = pdf.pageSize();
            const QImage raster = pdf.render(0, pixels.width() / page.width(), pixels.height() / page.height());
            if (!raster.isNull())
                working = raster;
        } else if (!pixels.isEmpty() && !source.isNull()) {
            working = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return working;
}

// 4. The part of the picture a cropped shape shows (y up), else the whole picture.
RenderGeometry geometryOf(const ASGraphic &g, int W, int H, bool cropped)
{
    RenderGeometry geometry;
    geometry.width = W;
    geometry.height = H;
    geometry.crop = QRectF(0, 0, W, H);
    QRectF i, s;
    g.getCropImageBounds(&i, &s);
    if (cropped && i.width() != 0.0 && i.height() != 0.0) {
        const double cw = W * s.width() / i.width();
        const double ch = H * s.height() / i.height();
        geometry.crop = QRectF(W * (s.x() - i.x()) / i.width(), H - H * (s.y() - i.y()) / i.height() - ch, cw, ch);
    }
    return geometry;
}

// What the effects leave for after them: the last tint, and the edge work's backdrop.
struct Finish {
    QColor tint;  // the tint's colour with alpha amount / 100; invalid without one
    bool edgeWorkRan = false;
    QColor edgeWorkColor;
};

// 5. The adjustments, in their fixed order, and 6. the effects, in list order: each gets a copy of
// the graphic's filter holding its values for this run, before any pixel is worked.
std::vector<Operation> operationsOf(const ASGraphic &g, const RenderGeometry &geometry, Result &result, Finish &finish)
{
    const double L = geometry.longSide();
    std::vector<Operation> operations;
    operations.reserve(std::size_t(5 + g.numEffects()));
    const auto adjustment = [&](const ASImageFilter *filter, const QVariantMap &inputs, bool marksCrop) {
        if (!filter)
            return;
        if (std::shared_ptr<const ASImageFilter> copy = runCopy(*filter, inputs))
            operations.push_back({Operation::Type::Adjustment, std::move(copy), nullptr, 0, marksCrop});
    };
    adjustment(g.colorControlsFilter(), {}, false);
    adjustment(g.hueFilter(), {}, false);
    if (g.sharpness() > 0.0 && g.sharpnessFilter()) {
        result.sharpnessRadius = g.sharpness() / 5000.0 * L;
        adjustment(g.sharpnessFilter(), {{QStringLiteral("inputRadius"), *result.sharpnessRadius}}, false);
    }
    if (g.sharpness() < 0.0 && g.blurFilter()) {
        result.blurRadius = g.sharpness() / -5000.0 * L;
        adjustment(g.blurFilter(), {{QStringLiteral("inputRadius"), *result.blurRadius}}, true);
    }
    adjustment(g.exposureFilter(), {}, false);

    bool haveTint = false;
    qint64 tintAmount = 0;
    QColor tintColor;
    result.effectInputs.resize(g.numEffects());
    for (qint64 index = 0; index < g.numEffects(); ++index) {
        const QVariantMap *effect = g.effectDictionaryAtIndex(index);
        const QList<std::shared_ptr<ASImageFilter>> *filters = g.effectFilterSubarrayAtIndex(index);
        if (!effect || !filters)
            break;
        const qint64 kind = kindOf(*effect);
        if (!isKnownKind(kind) || kind == NoneKind)
            continue;
        if (kind == TintKind) {
            // Only the last tint counts, and it goes on after everything else.
            haveTint = true;
            tintAmount = modifiersOf(*effect)[0];
            tintColor = colorOf(*effect);
            continue;
        }
        if (filters->isEmpty() || !filters->first())
            continue;
        const FilterInputs in = filterInputs(*effect, geometry);
        QVariantMap inputs = in.values;
        if (kind == EdgeWorkKind) {
            finish.edgeWorkRan = true;
            finish.edgeWorkColor = colorOf(*effect);
        }
        Operation::Type type = Operation::Type::Effect;
        if (kind == PerspectiveKind) {
            type = Operation::Type::Perspective;
            const std::array<QPointF, 4> corners = perspectiveCorners(*effect, geometry.width, geometry.height);
            inputs.insert(QStringLiteral("inputTopLeft"), corners[0]);
            inputs.insert(QStringLiteral("inputTopRight"), corners[1]);
            inputs.insert(QStringLiteral("inputBottomLeft"), corners[2]);
            inputs.insert(QStringLiteral("inputBottomRight"), corners[3]);
        } else if (kind == BlackMaskKind || kind == TransparentMaskKind || kind == BlurredMaskKind) {
            type = Operation::Type::Mask;
        } else if (kind == StarShineKind || kind == LenticularHaloKind) {
            type = Operation::Type::Generator;
        }
        result.effectInputs[index] = inputs;
        if (std::shared_ptr<const ASImageFilter> copy = runCopy(*filters->first(), inputs))
            operations.push_back({type, std::move(copy), effect, kind, in.cropAtEnd});
    }

    if (haveTint && tintColor.isValid()) {
        const QColor rgb = tintColor.toRgb();
        finish.tint = QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF(),
                                       float(std::clamp(double(tintAmount) / 100.0, 0.0, 1.0)));
    }
    return operations;
}

// 7 to 8 over whole buffers, for the chains the bands cannot take; a null image leaves the source to
// be drawn as it is.
QImage renderWholeBuffers(const ASGraphic &g, const QImage &working, const std::vector<Operation> &operations,
                          const RenderGeometry &geometry, const Finish &finish, const Target &target, Result &result)
{
    const int W = geometry.width, H = geometry.height;
    const double L = geometry.longSide();
    const QRectF C = geometry.crop;
    const QRect workingArea(0, 0, W, H);
    ImageBuffer current = ImageBuffer::fromQImage(working);
    if (current.isNull())
        return {};
    if (!target.forPrint) {
        current = ImageSteps::scaledTo(current, W, H);
        if (current.isNull())
            return {};
    }

    bool cropAtEnd = false;
    bool infinite = false;
    bool blackMaskRan = false;
    for (const Operation &operation : operations) {
        const ASImageFilter &filter = *operation.filter;
        if (operation.type == Operation::Type::Adjustment) {
            applyFilter(&filter, current);
            cropAtEnd = cropAtEnd || operation.cropAtEnd;
            continue;
        }
        const QVariantMap &effect = *operation.effect;
        const qint64 kind = operation.kind;
        const std::array<qint64, 6> m = modifiersOf(effect);
        if (operation.type == Operation::Type::Perspective) {
            const std::array<QPointF, 4> corners = perspectiveCorners(effect, W, H);
            const QPointF &TL = corners[0], &TR = corners[1], &BL = corners[2], &BR = corners[3];
            FilterResult output = filter.outputImage({{ImageFilter::inputImageKey, &current}});
            if (!output.ok() || output.image.width() == 0 || output.image.height() == 0)
                continue;
            const QRect E = output.image.extent();
            const double sx = (std::max(BR.x(), TR.x()) - std::min(TL.x(), BL.x())) / E.width();
            const double sy = (std::max(TR.y(), TL.y()) - std::min(BL.y(), BR.y())) / E.height();
            ImageBuffer scaled = sx > 0.0 && sy > 0.0 ? ImageSteps::lanczosScaled(output.image, sy, sx / sy)
                                                      : std::move(output.image);
            if (scaled.isNull())
                continue;
            // Where the corners' box starts is kept for drawing, and the image moved to the origin.
            const QPoint origin = scaled.extent().topLeft();
            result.perspectiveOffset = QPointF(origin);
            if (origin != QPoint(0, 0))
                scaled.setOrigin(0, 0);
            current = std::move(scaled);
        } else if (operation.type == Operation::Type::Mask) {
            const double f = (10.0 + 0.9 * double(m[0])) / 100.0;
            const bool hasMaskImage = !g.maskImage().isNull();
            qint64 s = m[5];
            const qint64 r = m[3];
            const bool reversed = m[2] == 1;
            if (!hasMaskImage && s > 7)
                s = 0;
            const bool upright = r == 0 || r == 2;
            const double cw = C.width(), ch = C.height();
            QSizeF base(cw, ch);
            if (s == 0)
                base = upright ? QSizeF(4.0 / 3.0 * cw, 4.0 / 3.0 * ch) : QSizeF(4.0 / 3.0 * ch, 4.0 / 3.0 * cw);
            else if (s == 1)
                base = upright ? QSizeF(cw, ch) : QSizeF(ch, cw);
            else if (s == 2)
                base = QSizeF(4.0 / 3.0 * std::min(cw, ch), 4.0 / 3.0 * std::min(cw, ch));
            else if (s == 3)
                base = QSizeF(std::min(cw, ch), std::min(cw, ch));
            else if (s < 0 && !hasMaskImage)
                base = QSizeF(0, 0);
            const double mw = base.width() * f;
            const double mh = base.height() * f;
            QPointF at(cw / 2.0 - mw / 2.0, ch / 2.0 - mh / 2.0);
            if (g.isImageCrop())
                at += C.topLeft();
            const QPointF u = locationOf(effect, 0, QPointF());
            at += QPointF(W * u.x() - double(W / 2), H * u.y() - double(H / 2));
            const double blur = kind == BlurredMaskKind ? 100.0 : double(m[1]);
            const ImageBuffer mask = g.imageForMaskEffectOfSize(QSize(W, H), QRectF(at, QSizeF(mw, mh)), blur,
                                                                reversed, r, s);
            const ImageBuffer background = ImageBuffer::create(W, H);
            if (mask.isNull() || background.isNull())
                continue;
            FilterResult output = filter.outputImage({{ImageFilter::inputImageKey, &current},
                                                      {ImageFilter::backgroundImageKey, &background},
                                                      {ImageFilter::maskImageKey, &mask}});
            if (!output.ok())
                continue;
            if (kind == BlurredMaskKind) {
                const ImageBuffer behind = ImageSteps::blurred(current, std::min(100.0, double(m[1]) / 8000.0 * L));
                ImageBuffer over = ImageSteps::sourceOver(output.image, behind);
                if (over.isNull())
                    continue;
                current = std::move(over);
            } else {
                if (kind == BlackMaskKind)
                    blackMaskRan = true;
                current = std::move(output.image);
            }
        } else {
            // The generators take no image and are laid over the picture.
            const bool generator = operation.type == Operation::Type::Generator;
            ImageInputs images;
            if (!generator)
                images.insert(ImageFilter::inputImageKey, &current);
            const std::optional<QRect> extent = filter.outputExtent(images);
            FilterResult output = filter.outputImage(images, extent ? std::nullopt : std::optional<QRect>(workingArea));
            if (!output.ok())
                continue;
            if (!extent)
                infinite = true;
            if (generator) {
                ImageBuffer over = ImageSteps::sourceOver(output.image, current);
                if (over.isNull())
                    continue;
                current = std::move(over);
            } else {
                current = std::move(output.image);
            }
        }
        cropAtEnd = cropAtEnd || operation.cropAtEnd;
    }

    // 7. The backdrop, then the tint, which therefore always comes last.
    if (W != 0 && H != 0) {
        QColor backdrop;
        if (blackMaskRan)
            backdrop = QColor(Qt::black);
        else if (finish.edgeWorkRan)
            backdrop = finish.edgeWorkColor;
        if (backdrop.isValid()) {
            const ImageBuffer colour = ImageSteps::constantColor(backdrop, workingArea);
            ImageBuffer over = ImageSteps::sourceOver(current, colour);
            if (!over.isNull())
                current = std::move(over);
        }
        if (finish.tint.isValid()) {
            const ImageBuffer colour = ImageSteps::constantColor(finish.tint, workingArea);
            ImageBuffer atop = ImageSteps::sourceAtop(colour, current);
            if (!atop.isNull())
                current = std::move(atop);
        }
    }

    // 8. Back to the working size: cut where the effects spread or have no bounds, else scaled (a
    // motion blur's spread edges are squeezed into the picture). The cut is the bitmap of the
    // working area below, which leaves out what lies outside it without another copy of the pixels.
    if (!(cropAtEnd || infinite) && current.extent() != workingArea) {
        ImageBuffer scaled = ImageSteps::scaledTo(current, W, H);
        if (!scaled.isNull())
            current = std::move(scaled);
    }
    return current.toQImage(workingArea);
}

}  // namespace

Result render(const ASGraphic &graphic, const QImage &source, const Target &target)
{
    Result result;
    result.image = source;
    if (!hasWork(graphic)) {
        result.image = withoutWork(graphic, source, target);
        return result;
    }

    result.perspectiveOffset = QPointF(0.0, 0.0);
    const QImage working = workingImage(source, target);
    if (working.isNull()) {
        result.image = QImage();
        return result;
    }
    // The picture must fit a buffer, whichever way it is worked; one that does not is drawn as it is.
    if (!ImageBuffer::sizeProblem(working.width(), working.height()).isEmpty())
        return result;

    // 3. Size: on screen the effects see the drawn pixels, in print the full resolution.
    int W = working.width();
    int H = working.height();
    if (!target.forPrint) {
        const QSize pixels = workingPixelSize(target.finalSize);
        if (pixels.isEmpty()) {
            result.image = QImage();
            return result;
        }
        W = pixels.width();
        H = pixels.height();
    }

    // On screen a bitmap is reduced to the working size once for all the runs at that size.
    QImage input = working;
    // Only a reduction: scaling up overshoots past what bytes hold, and the effects after it would see
    // the clipped values.
    if (!target.forPrint && !isVectorData(target.vectorSource) && working.size() != QSize(W, H)
        && W <= working.width() && H <= working.height()) {
        const QImage scaled = scaledWorkingPicture(working, QSize(W, H));
        if (!scaled.isNull())
            input = scaled;
    }

    const RenderGeometry geometry = geometryOf(graphic, W, H, target.cropped);
    Finish finish;
    const std::vector<Operation> operations = operationsOf(graphic, geometry, result, finish);

    // 7 to 9 in bands of rows where every step allows it, else over whole buffers.
    const QRect workingArea(0, 0, W, H);
    QImage bitmap = renderInBands(input, operations, workingArea, finish.edgeWorkRan ? finish.edgeWorkColor : QColor(),
                                  finish.tint, target.bandPixels, !target.forPrint);
    if (bitmap.isNull())
        bitmap = renderWholeBuffers(graphic, input, operations, geometry, finish, target, result);

    // 9. Keep the result: drawn directly on screen, a full-resolution bitmap for print.
    if (bitmap.isNull())
        return result;
    if (target.forPrint)
        result.image = bitmap;
    else
        result.screenImage = bitmap;
    return result;
}

}  // namespace EffectsRenderer
