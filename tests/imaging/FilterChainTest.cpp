// The chain of filters made band by band from an 8-bit picture against the same filters applied one
// after the other to whole buffers.
#include "FilterChain.h"

#include "ImagingKernels.h"
#include "ImageDifference.h"
#include "ImagingTestSupport.h"

#include <QImage>

#include <vector>

namespace {

struct ChainStep {
    const char *filter;
    QVariantMap params;
    std::optional<QRect> area;  // for an output without bounds
    // A second image of one colour over an area, and which key takes the chain so far.
    QColor colour = QColor();
    QRect colourArea = QRect();
    bool chainedAsBackground = false;
};

const QString &chainedKey(const ChainStep &step)
{
    return step.chainedAsBackground ? ImageFilter::backgroundImageKey : ImageFilter::inputImageKey;
}

const QString &colourKey(const ChainStep &step)
{
    return step.chainedAsBackground ? ImageFilter::inputImageKey : ImageFilter::backgroundImageKey;
}

QVariantMap colourParams(const ChainStep &step)
{
    return {{QStringLiteral("inputColor"), step.colour}};
}

FilterChain chainOf(const QSize &picture, const std::vector<ChainStep> &steps)
{
    FilterChain chain(picture);
    for (const ChainStep &step : steps) {
        std::vector<FilterChain::Generated> others;
        if (step.colour.isValid())
            others.push_back({colourKey(step), ImageFilter::create(QStringLiteral("ConstantColorGenerator")),
                              colourParams(step), step.colourArea});
        const QString problem = chain.append(ImageFilter::create(QString::fromLatin1(step.filter)), step.params,
                                             chainedKey(step), std::move(others), step.area);
        EXPECT_TRUE(problem.isEmpty()) << step.filter << ": " << problem.toStdString();
    }
    return chain;
}

// The steps over whole buffers, the result's pixels over `target`.
QImage wholeBuffers(const QImage &picture, const std::vector<ChainStep> &steps, const QRect &target)
{
    ImageBuffer current = ImageBuffer::fromQImage(picture);
    for (const ChainStep &step : steps) {
        ImageBuffer colour;
        ImageInputs inputs{{chainedKey(step), &current}};
        if (step.colour.isValid()) {
            colour = runFilter(QStringLiteral("ConstantColorGenerator"), {}, colourParams(step), step.colourArea).image;
            inputs.insert(colourKey(step), &colour);
        }
        FilterResult result = runFilter(QString::fromLatin1(step.filter), inputs, step.params, step.area);
        EXPECT_TRUE(result.ok()) << step.filter << ": " << result.error.toStdString();
        current = std::move(result.image);
    }
    return current.toQImage(target);
}

const QImage &testPicture()
{
    // Tall enough for bands of a few dozen rows, narrow enough to stay quick.
    static const QImage picture = patternImage(61, 240).toQImage();
    return picture;
}

TEST(FilterChain, BandsGiveThePixelsOfWholeBuffers)
{
    const QRect whole(QPoint(0, 0), testPicture().size());
    const int w = whole.width();
    struct Case {
        const char *name;
        std::vector<ChainStep> steps;
        QRect target;
        int bandPixels;
        const QImage *picture = &testPicture();
    };
    // Tall enough for a blur of standard deviation above recursiveBlurSigma to be made in bands.
    static const QImage tall = patternImage(61, 900).toQImage();
    // Wide enough for a large kernel to be split into several narrow tiles of columns.
    static const QImage wide = patternImage(300, 60).toQImage();
    const Case cases[] = {
        {"pixel by pixel, in place and not",
         {{"ColorControls", {{"inputSaturation", 0.4}, {"inputBrightness", 0.1}}, {}},
          {"SepiaTone", {{"inputIntensity", 0.7}}, {}},
          {"ColorInvert", {}, {}},
          {"ExposureAdjust", {{"inputEV", 0.5}}, {}}},
         whole, 5 * w},
        {"a blur cut back to the picture", {{"SepiaTone", {}, {}}, {"GaussianBlur", {{"inputRadius", 3.0}}, {}}}, whole, 4 * w},
        {"the blur's whole spread, two reading steps in a row",
         {{"GaussianBlur", {{"inputRadius", 2.0}}, {}},
          {"UnsharpMask", {{"inputRadius", 1.5}, {"inputIntensity", 0.8}}, {}},
          {"HueAdjust", {{"inputAngle", 1.0}}, {}}},
         whole.adjusted(-8, -8, 8, 8), 6 * w},
        {"a crop leaves the rest of the target clear",
         {{"Crop", {{"inputRectangle", QRectF(10, 5, 30, 200)}}, {}}, {"GaussianBlur", {{"inputRadius", 1.0}}, {}}},
         whole, 3 * w},
        {"an output without bounds over its area",
         {{"SepiaTone", {}, {}}, {"Kaleidoscope", {{"inputCenter", QPointF(30, 20)}}, whole}},
         whole, 8 * w},
        {"a step reading its whole input",
         {{"SepiaTone", {}, {}}, {"TwirlDistortion", {{"inputCenter", QPointF(30, 20)}, {"inputRadius", 20.0}}, {}}},
         whole, 4 * w},
        {"over a colour, then a colour atop",
         {{"GaussianBlur", {{"inputRadius", 2.0}}, {}},
          {"SourceOverCompositing", {}, {}, QColor(20, 200, 90), whole},
          {"SourceAtopCompositing", {}, {}, QColor::fromRgbF(0.9, 0.2, 0.1, 0.4), whole, true}},
         whole.adjusted(-3, -3, 3, 3), 5 * w},
        {"one band", {{"ColorInvert", {}, {}}, {"GaussianBlur", {{"inputRadius", 2.5}}, {}}}, whole,
         FilterChain::defaultBandPixels},
        {"no steps", {}, whole, 7 * w},
        {"reduced, then cut to whole pixels",
         {{"LanczosScaleTransform", {{"inputScale", 0.62}, {"inputAspectRatio", 0.8}}, {}},
          {"Crop", {{"inputRectangle", QRectF(0, 0, 30, 140)}}, {}}},
         QRect(0, 0, 30, 140), 3 * w},
        {"enlarged, then blurred", {{"LanczosScaleTransform", {{"inputScale", 1.7}}, {}}, {"GaussianBlur", {{"inputRadius", 2.0}}, {}}},
         QRect(0, 0, 104, 408), 6 * w},
        {"a wide unsharp mask in narrow tiles, straight from the bytes",
         {{"UnsharpMask", {{"inputRadius", 9.0}, {"inputIntensity", 0.6}}, {}}},
         QRect(0, 0, 300, 60), FilterChain::defaultBandPixels, &wide},
        {"a recursive blur",
         {{"SepiaTone", {}, {}}, {"GaussianBlur", {{"inputRadius", recursiveBlurSigma + 5}}, {}}},
         QRect(0, 0, 61, 900), 20 * w, &tall},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FilterChain chain = chainOf(c.picture->size(), c.steps);
        QString error;
        const QImage banded = chain.applyToBitmap(*c.picture, c.target, &error, c.bandPixels);
        ASSERT_FALSE(banded.isNull()) << error.toStdString();
        const QImage expected = wholeBuffers(*c.picture, c.steps, c.target);
        ASSERT_EQ(banded.size(), expected.size());
        EXPECT_EQ(banded.format(), QImage::Format_RGBA8888_Premultiplied);
        EXPECT_LE(largestByteDifference(banded, expected), 1);
    }
}

TEST(FilterChain, EveryFilterOfOneImageGivesThePixelsOfWholeBuffersInBands)
{
    // Each filter after a colour step, with its defaults, in bands of four rows: a filter whose region
    // of interest is too small, or whose pixels depend on the area asked for, shows here.
    const QImage &picture = testPicture();
    const QRect whole(QPoint(0, 0), testPicture().size());
    for (const QString &name : ImageFilter::names()) {
        if (ImageFilter::create(name)->imageKeys() != QStringList{ImageFilter::inputImageKey})
            continue;
        SCOPED_TRACE(name.toStdString());
        const std::string filter = name.toStdString();
        const std::vector<ChainStep> steps{{"SepiaTone", {{"inputIntensity", 0.5}}, {}}, {filter.c_str(), {}, whole}};
        const QImage banded = chainOf(picture.size(), steps).applyToBitmap(picture, whole, nullptr, 4 * whole.width());
        ASSERT_FALSE(banded.isNull());
        EXPECT_LE(largestByteDifference(banded, wholeBuffers(picture, steps, whole)), 1);
    }
}

TEST(FilterChain, EveryGeneratorLaidOverInBandsGivesThePixelsOfWholeBuffers)
{
    const QImage &picture = testPicture();
    const QRect whole(QPoint(0, 0), testPicture().size());
    const QVariantMap centred{{QStringLiteral("inputCenter"), QPointF(30, 20)}};
    for (const QString &name : ImageFilter::names()) {
        if (!ImageFilter::create(name)->imageKeys().isEmpty())
            continue;
        SCOPED_TRACE(name.toStdString());
        FilterChain chain(picture.size());
        std::vector<FilterChain::Generated> over;
        over.push_back({ImageFilter::inputImageKey, ImageFilter::create(name), centred, whole});
        ASSERT_TRUE(chain.append(ImageFilter::create(QStringLiteral("SourceOverCompositing")), {},
                                 ImageFilter::backgroundImageKey, std::move(over))
                        .isEmpty());
        const QImage banded = chain.applyToBitmap(picture, whole, nullptr, 3 * whole.width());
        ASSERT_FALSE(banded.isNull());

        const ImageBuffer below = ImageBuffer::fromQImage(picture);
        const ImageBuffer made = runFilter(name, {}, centred, whole).image;
        const ImageBuffer expected = runFilter(QStringLiteral("SourceOverCompositing"),
                                               {{ImageFilter::inputImageKey, &made}, {ImageFilter::backgroundImageKey, &below}})
                                         .image;
        EXPECT_LE(largestByteDifference(banded, expected.toQImage(whole)), 1);
    }
}

TEST(FilterChain, RefusedStepsLeaveTheChainAsItWas)
{
    FilterChain chain(QSize(40, 30));
    ASSERT_TRUE(chain.append(ImageFilter::create(QStringLiteral("GaussianBlur")), {{"inputRadius", 2.0}}).isEmpty());
    const QRect spread = chain.extent();
    EXPECT_EQ(spread, QRect(0, 0, 40, 30).adjusted(-6, -6, 6, 6));

    struct Case {
        const char *name;
        const char *filter;
        QVariantMap params;
    };
    const Case refused[] = {
        {"needs a second image", "SourceOverCompositing", {}},
        {"a value that is no number", "SepiaTone", {{"inputIntensity", QStringLiteral("much")}}},
        {"a value out of range", "GaussianBlur", {{"inputRadius", 1e6}}},
        {"no bounds and no area", "Kaleidoscope", {}},
    };
    // A second image that is not generated.
    EXPECT_FALSE(chain.append(ImageFilter::create(QStringLiteral("SourceOverCompositing")), {}, ImageFilter::inputImageKey,
                              {})
                     .isEmpty());
    std::vector<FilterChain::Generated> notAGenerator;
    notAGenerator.push_back({ImageFilter::backgroundImageKey, ImageFilter::create(QStringLiteral("ColorInvert")), {}, QRect(0, 0, 4, 4)});
    EXPECT_FALSE(chain.append(ImageFilter::create(QStringLiteral("SourceOverCompositing")), {}, ImageFilter::inputImageKey,
                              std::move(notAGenerator))
                     .isEmpty());
    EXPECT_EQ(chain.extent(), spread);
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(chain.append(ImageFilter::create(QString::fromLatin1(c.filter)), c.params).isEmpty());
        EXPECT_EQ(chain.extent(), spread);
    }
    EXPECT_FALSE(chain.append(nullptr, {}).isEmpty());

    bool withoutBounds = false;
    EXPECT_TRUE(chain.append(ImageFilter::create(QStringLiteral("Kaleidoscope")), {}, QRect(0, 0, 40, 30), &withoutBounds)
                    .isEmpty());
    EXPECT_TRUE(withoutBounds);
    EXPECT_EQ(chain.extent(), QRect(0, 0, 40, 30));
}

TEST(FilterChain, APictureOfAnotherSizeIsRefused)
{
    const FilterChain chain = chainOf(QSize(10, 10), {{"ColorInvert", {}, {}}});
    QString error;
    EXPECT_TRUE(chain.applyToBitmap(testPicture(), QRect(0, 0, 10, 10), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
