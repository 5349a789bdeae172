// The effects renderer working from the picture's bytes to the result's in bands of rows gives the
// pixels of the same filters applied one after the other to whole buffers, on screen and for print.
// A small picture in bands of a few rows each has as many seams as a photo in the renderer's usual
// bands, and takes a fraction of the time.
#include "GraphicTestSupport.h"

#include "ASEffectsRenderer.h"
#include "ASImage.h"
#include "ASImageFilter.h"
#include "ASImageSteps.h"

#include "ImageDifference.h"
#include "ImagingKernels.h"

#include <QImage>

#include <functional>
#include <vector>

namespace {

constexpr int Width = 300, Height = 125;
// About six rows a band (more where a step reads far around each band), so every case has seams.
constexpr int BandPixels = Width * 6;

// Every channel varied across and down, with partial alpha, so that colour steps and blurs show.
const QImage &photo()
{
    static const QImage image = [] {
        QImage made(Width, Height, QImage::Format_ARGB32);
        for (int y = 0; y < Height; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(made.scanLine(y));
            for (int x = 0; x < Width; ++x)
                line[x] = qRgba((x * 7 + y) % 256, (y * 3) % 256, (x * y / 64) % 256, 128 + (x + 2 * y) % 128);
        }
        return made;
    }();
    return image;
}

std::shared_ptr<ASImage> photoGraphic(const QSizeF &drawn)
{
    auto g = std::make_shared<ASImage>();
    g->setBounds(QRectF(QPointF(0, 0), drawn));
    g->setImage(photo(), ASGraphic::FillImage);
    return g;
}

void addEffect(ASGraphic &g, qint64 kind, qint64 m0 = 0, qint64 m1 = 0, const QColor &colour = QColor())
{
    const QPointF centre(0.5, 0.5);
    g.addEffect(kind, m0, m1, 0, 0, 0, 0, centre, centre, centre, centre, colour, false);
}

using Filter = std::shared_ptr<const ASImageFilter>;

// The graphic's filters with the values the run gave them.
Filter adjustment(const ASImageFilter *filter)
{
    return filter->withValues({});
}

Filter sharpening(const ASGraphic &g, const EffectsRenderer::Result &run)
{
    return g.sharpnessFilter()->withValues({{"inputRadius", run.sharpnessRadius.value_or(-1.0)}});
}

Filter blur(const ASGraphic &g, const EffectsRenderer::Result &run)
{
    return g.blurFilter()->withValues({{"inputRadius", run.blurRadius.value_or(-1.0)}});
}

Filter effect(const ASGraphic &g, const EffectsRenderer::Result &run, qint64 index)
{
    return g.effectFilterSubarrayAtIndex(index)->first()->withValues(run.effectInputs.value(index));
}

// What the renderer makes of the photo, the graphic drawn at its bounds, in small bands.
EffectsRenderer::Result rendered(const ASImage &g, bool print)
{
    EffectsRenderer::Target target;
    target.finalSize = g.bounds().size();
    target.drawnSize = g.bounds().size();
    target.forPrint = print;
    target.bandPixels = BandPixels;
    return EffectsRenderer::render(g, photo(), target);
}

// The photo scaled to `size`, the filters with the values the run gave them over whole buffers, under
// the generator's picture, over the backdrop and under the tint; squeezed back to the size, or cut.
QImage wholeBuffers(const QSize &size, const std::vector<Filter> &filters, const Filter &generator,
                    const QColor &backdrop, const QColor &tint, bool squeezed)
{
    const QRect area(QPoint(0, 0), size);
    ImageBuffer current = ImageSteps::scaledTo(ImageBuffer::fromQImage(photo()), size.width(), size.height());
    for (const Filter &filter : filters) {
        const ImageInputs images{{ImageFilter::inputImageKey, &current}};
        const std::optional<QRect> extent = filter->outputExtent(images);
        FilterResult result = filter->outputImage(images, extent ? std::nullopt : std::optional<QRect>(area));
        EXPECT_TRUE(result.ok()) << filter->name().toStdString() << ": " << result.error.toStdString();
        current = std::move(result.image);
    }
    if (generator)
        current = ImageSteps::sourceOver(generator->outputImage({}, area).image, current);
    if (backdrop.isValid())
        current = ImageSteps::sourceOver(current, ImageSteps::constantColor(backdrop, area));
    if (tint.isValid())
        current = ImageSteps::sourceAtop(ImageSteps::constantColor(tint, area), current);
    if (squeezed && current.extent() != area)
        current = ImageSteps::scaledTo(current, size.width(), size.height());
    return current.toQImage(area);
}

TEST(EffectsPipelineBands, TheBandsGiveThePixelsOfWholeBuffers)
{
    using Filters = std::vector<Filter>;
    using Run = EffectsRenderer::Result;
    struct Case {
        const char *name;
        std::function<void(ASImage &)> setUp;
        std::function<Filters(const ASImage &, const Run &)> filters;  // in the order the renderer runs them
        std::function<Filter(const ASImage &, const Run &)> laidOver = nullptr;  // a generator, after them
        QColor backdrop = QColor();
        QColor tint = QColor();
        bool squeezed = false;
        QSizeF drawn = QSizeF(Width, Height);  // on screen; print works at the photo's size
        bool forPrint = true;  // as well as on screen
    };
    const QColor orange(250, 120, 0);
    const Case cases[] = {
        {.name = "pixel by pixel only",
         .setUp =
             [](ASImage &g) {
                 g.setBrightness(10);
                 g.setSaturation(-50);
                 g.setExposure(15);
                 addEffect(g, 2, 80);  // sepia
                 addEffect(g, 1);  // inverted
             },
         .filters =
             [](const ASImage &g, const Run &run) {
                 return Filters{adjustment(g.colorControlsFilter()), adjustment(g.exposureFilter()), effect(g, run, 0),
                                effect(g, run, 1)};
             }},
        {.name = "a blur cut back to the picture",
         .setUp =
             [](ASImage &g) {
                 addEffect(g, 2, 100);
                 addEffect(g, 24, 20);  // radius 20 / 5000 × 300 = 1.2
             },
         .filters = [](const ASImage &g, const Run &run) { return Filters{effect(g, run, 0), effect(g, run, 1)}; }},
        {.name = "adjustments and a blur",
         .setUp =
             [](ASImage &g) {
                 g.setHue(30);
                 g.setSharpness(-20);  // a blur of radius 20 / 5000 × 300
                 g.setContrast(20);
                 addEffect(g, 4, 50);  // posterized after the adjustments
             },
         .filters =
             [](const ASImage &g, const Run &run) {
                 return Filters{adjustment(g.colorControlsFilter()), adjustment(g.hueFilter()), blur(g, run),
                                effect(g, run, 0)};
             }},
        {.name = "edge work over its colour, under a tint",
         .setUp =
             [orange](ASImage &g) {
                 addEffect(g, 3, 60, 0, orange);  // a tint first still goes on last
                 addEffect(g, 7, 20, 0, QColor(0, 0, 200));
             },
         .filters = [](const ASImage &g, const Run &run) { return Filters{effect(g, run, 1)}; },
         .backdrop = QColor(0, 0, 200),
         .tint = QColor::fromRgbF(orange.redF(), orange.greenF(), orange.blueF(), 0.6)},
        {.name = "a star shine laid over the inverted photo",
         .setUp =
             [](ASImage &g) {
                 addEffect(g, 1);
                 addEffect(g, 29, 40, 15);
             },
         .filters = [](const ASImage &g, const Run &run) { return Filters{effect(g, run, 0)}; },
         .laidOver = [](const ASImage &g, const Run &run) { return effect(g, run, 1); }},
        // The rest need no second run for print: scaling happens only on screen, and the way to whole
        // buffers is the same for both.
        {.name = "sharpened, then cut from a kaleidoscope without bounds",
         .setUp =
             [](ASImage &g) {
                 g.setSharpness(30);
                 addEffect(g, 26, 10, 30);
             },
         .filters = [](const ASImage &g, const Run &run) { return Filters{sharpening(g, run), effect(g, run, 0)}; },
         .forPrint = false},
        {.name = "drawn smaller than the photo",
         .setUp =
             [](ASImage &g) {
                 addEffect(g, 2, 100);
                 addEffect(g, 24, 50);
             },
         .filters = [](const ASImage &g, const Run &run) { return Filters{effect(g, run, 0), effect(g, run, 1)}; },
         .drawn = QSizeF(143.8, 54.2),
         .forPrint = false},
        {.name = "drawn larger than the photo",
         .setUp = [](ASImage &g) { g.setSharpness(-30); },
         .filters = [](const ASImage &g, const Run &run) { return Filters{blur(g, run)}; },
         .drawn = QSizeF(326.7, 137.7),
         .forPrint = false},
        {.name = "noise reduction in bands, its neighbours read across each seam",
         .setUp = [](ASImage &g) { addEffect(g, 10); },
         .filters = [](const ASImage &g, const Run &run) { return Filters{effect(g, run, 0)}; },
         .forPrint = false},
        {.name = "a motion blur squeezed back over whole buffers",
         .setUp =
             [](ASImage &g) {
                 addEffect(g, 1);
                 addEffect(g, 11, 5, 50);
             },
         .filters = [](const ASImage &g, const Run &run) { return Filters{effect(g, run, 0), effect(g, run, 1)}; },
         .squeezed = true,
         .forPrint = false},
    };
    for (const Case &c : cases) {
        for (const bool print : {false, true}) {
            if (print && !c.forPrint)
                continue;
            SCOPED_TRACE(std::string(c.name) + (print ? ", for print" : ", on screen"));
            const auto g = photoGraphic(c.drawn);
            c.setUp(*g);
            const Run run = rendered(*g, print);
            const QImage result = print ? run.image : run.screenImage;
            const QSize size = print ? QSize(Width, Height) : QSize(int(c.drawn.width()), int(c.drawn.height()));
            ASSERT_EQ(result.size(), size);
            const QImage expected = wholeBuffers(size, c.filters(*g, run), c.laidOver ? c.laidOver(*g, run) : nullptr,
                                                 c.backdrop, c.tint, c.squeezed);
            EXPECT_LE(largestByteDifference(result.convertToFormat(expected.format()), expected), 1);
        }
    }
}

// A wide bloom drawn on screen takes its blur at half resolution, in the bands as over whole buffers;
// for print it stays the exact blur. Both stay within a few levels of each other.
TEST(EffectsPipelineBands, AWideBloomOnScreenIsBlurredAtHalfResolutionAndExactInPrint)
{
    const auto g = photoGraphic(QSizeF(Width, Height));
    addEffect(*g, 20, 30, 80);
    const QSize size(Width, Height);
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "for print" : "on screen");
        const EffectsRenderer::Result run = rendered(*g, print);
        ASSERT_GT(run.effectInputs.value(0).value("inputRadius").toDouble(), previewBlurSigma);
        const QImage result = (print ? run.image : run.screenImage).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        ASSERT_EQ(result.size(), size);
        const Filter bloom = effect(*g, run, 0);
        const QImage preview = wholeBuffers(size, {bloom->withValues({{"previewOnScreen", true}})}, nullptr, {}, {}, false);
        const QImage exact = wholeBuffers(size, {bloom}, nullptr, {}, {}, false);
        EXPECT_LE(largestByteDifference(result, print ? exact : preview), 1);
        EXPECT_LE(largestByteDifference(preview, exact), 3);
        if (!print) {
            EXPECT_GT(largestByteDifference(result, exact), 0) << "the exact blur on screen";
        }
    }
}

}  // namespace
