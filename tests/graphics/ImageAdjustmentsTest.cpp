// The six image adjustments: the filter each drives, when that filter exists, and the input the
// setter gives it from a slider value.
#include "GraphicTestSupport.h"

#include "ASImageFilter.h"

#include <functional>
#include <numbers>

namespace {

using Setter = void (ASGraphic::*)(double);
using FilterOf = const ASImageFilter *(ASGraphic::*)() const;

// Setter and getter are pointers to members, so one loop can drive every adjustment. A row pairs a
// slider value with the number expected under the given key of the filter.
struct ConversionCase {
    const char *name;
    Setter setter;
    FilterOf filter;
    const char *key;
    double value;
    double expected;
};

// The rows fit these rules for a slider value v: brightness v/100, exposure v/20 and hue πv/100.
// Contrast is 1 + 3v/100 above 0 and 1 + 0.75v/100 below, so 20 gives 1.6 and -50 gives 0.625.
// Saturation is 1 + 2v/100 above 0 and 0.75(1 + v/100) below, so it jumps at 0.
TEST(ImageAdjustments, SliderValuesBecomeFilterInputs)
{
    const double pi = std::numbers::pi;
    const ConversionCase cases[] = {
        {"brightness -100", &ASGraphic::setBrightness, &ASGraphic::colorControlsFilter, "inputBrightness", -100, -1.0},
        {"brightness 40", &ASGraphic::setBrightness, &ASGraphic::colorControlsFilter, "inputBrightness", 40, 0.4},
        {"contrast -100", &ASGraphic::setContrast, &ASGraphic::colorControlsFilter, "inputContrast", -100, 0.25},
        {"contrast -50", &ASGraphic::setContrast, &ASGraphic::colorControlsFilter, "inputContrast", -50, 0.625},
        {"contrast 20", &ASGraphic::setContrast, &ASGraphic::colorControlsFilter, "inputContrast", 20, 1.6},
        {"contrast 100", &ASGraphic::setContrast, &ASGraphic::colorControlsFilter, "inputContrast", 100, 4.0},
        {"saturation -100", &ASGraphic::setSaturation, &ASGraphic::colorControlsFilter, "inputSaturation", -100, 0.0},
        // No 0.25 floor below 0: just below 0 is near 0.75, not near 1.
        {"saturation -1", &ASGraphic::setSaturation, &ASGraphic::colorControlsFilter, "inputSaturation", -1, 0.7425},
        {"saturation 100", &ASGraphic::setSaturation, &ASGraphic::colorControlsFilter, "inputSaturation", 100, 3.0},
        {"hue 50", &ASGraphic::setHue, &ASGraphic::hueFilter, "inputAngle", 50, pi / 2.0},
        {"hue -100", &ASGraphic::setHue, &ASGraphic::hueFilter, "inputAngle", -100, -pi},
        {"exposure -100", &ASGraphic::setExposure, &ASGraphic::exposureFilter, "inputEV", -100, -5.0},
        {"exposure 100", &ASGraphic::setExposure, &ASGraphic::exposureFilter, "inputEV", 100, 5.0},
    };
    for (const ConversionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new graphic for each row: brightness, contrast and saturation share one filter, and a
        // value left from an earlier row would keep that filter alive.
        ProbeGraphic g;
        (g.*c.setter)(c.value);
        const ASImageFilter *filter = (g.*c.filter)();
        // This stops the test on null, because the next line reads through the pointer.
        ASSERT_NE(filter, nullptr);
        EXPECT_NEAR(filter->value(QString::fromLatin1(c.key)).toDouble(), c.expected, 1e-12);
    }
}

TEST(ImageAdjustments, TheColourControlsFilterLivesWhileAnyOfItsThreeValuesDoes)
{
    ProbeGraphic g;
    EXPECT_EQ(g.colorControlsFilter(), nullptr);
    // The contrast brings the filter into being, and the brightness then joins the same one.
    // Taking the brightness back to 0 leaves the contrast holding it.
    g.setContrast(20);
    g.setBrightness(30);
    ASSERT_NE(g.colorControlsFilter(), nullptr);
    g.setBrightness(0);
    // Still there for the contrast, with the brightness input neutral again.
    ASSERT_NE(g.colorControlsFilter(), nullptr);
    EXPECT_DOUBLE_EQ(g.colorControlsFilter()->value("inputBrightness").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(g.colorControlsFilter()->value("inputContrast").toDouble(), 1.6);
    // This was the last value away from 0, so the filter goes with it.
    g.setContrast(0);
    EXPECT_EQ(g.colorControlsFilter(), nullptr);

    // A fresh filter: only the key of the value that made it is set, the others keep their defaults.
    g.setContrast(20);
    ASSERT_NE(g.colorControlsFilter(), nullptr);
    // Asking for the value alone cannot tell a set key from a default, as the saturation reads 1.0
    // without having been set. Had the old filter come back, its brightness key would still be
    // there.
    EXPECT_TRUE(g.colorControlsFilter()->hasValue("inputContrast"));
    EXPECT_FALSE(g.colorControlsFilter()->hasValue("inputBrightness"));
    EXPECT_FALSE(g.colorControlsFilter()->hasValue("inputSaturation"));
    EXPECT_DOUBLE_EQ(g.colorControlsFilter()->value("inputSaturation").toDouble(), 1.0);
}

// Saturation stands here for the three values behind the colour controls filter; hue and exposure
// have a filter each.
TEST(ImageAdjustments, EachFilterExistsOnlyAwayFromNeutral)
{
    struct Case {
        const char *name;
        Setter setter;
        FilterOf filter;
    };
    const Case cases[] = {
        {"hue", &ASGraphic::setHue, &ASGraphic::hueFilter},
        {"exposure", &ASGraphic::setExposure, &ASGraphic::exposureFilter},
        {"saturation", &ASGraphic::setSaturation, &ASGraphic::colorControlsFilter},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeGraphic g;
        EXPECT_EQ((g.*c.filter)(), nullptr);
        (g.*c.setter)(10);
        const ASImageFilter *made = (g.*c.filter)();
        EXPECT_NE(made, nullptr);
        (g.*c.setter)(-30);
        // Comparing addresses shows that going from 10 to -30 updates the filter in place, even
        // across the sign change.
        EXPECT_EQ((g.*c.filter)(), made) << "the filter is kept and given the new value";
        (g.*c.setter)(0);
        EXPECT_EQ((g.*c.filter)(), nullptr);
    }
}

// A positive value makes the sharpness filter and a negative one the blur filter. Crossing from 40
// to -40 adds the second without dropping the first, so code that reads these getters cannot take
// one as ruling out the other. Only 0 clears both.
TEST(ImageAdjustments, BothSharpnessFiltersMayExistAfterASignChange)
{
    ProbeGraphic g;
    g.setSharpness(40);
    EXPECT_NE(g.sharpnessFilter(), nullptr);
    EXPECT_EQ(g.blurFilter(), nullptr);
    g.setSharpness(-40);
    EXPECT_NE(g.sharpnessFilter(), nullptr);
    EXPECT_NE(g.blurFilter(), nullptr);
    g.setSharpness(0);
    EXPECT_EQ(g.sharpnessFilter(), nullptr);
    EXPECT_EQ(g.blurFilter(), nullptr);
}

class ImageAdjustmentsOnPage : public GraphicOnPageTest
{
};

TEST_F(ImageAdjustmentsOnPage, TheSameValueRecordsNothingAndUndoReleasesTheFilter)
{
    GraphicNotificationLog log(graphic.get());
    // The value is already 0, so the setter must leave before it records an undo step or posts a
    // change.
    graphic->setBrightness(0);
    EXPECT_EQ(undo->undoCount(), 0);
    EXPECT_EQ(log.count(ASGraphic::DidChangeNotification), 0);

    graphic->setSaturation(30);
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_NE(graphic->colorControlsFilter(), nullptr);
    // Undo has to bring the filter into line as well as the number: saturation 0 means no filter,
    // and redoing 30 makes one again with 1 + 2 · 30/100 = 1.6.
    undo->undo();
    EXPECT_EQ(graphic->saturation(), 0.0);
    EXPECT_EQ(graphic->colorControlsFilter(), nullptr);
    undo->redo();
    ASSERT_NE(graphic->colorControlsFilter(), nullptr);
    EXPECT_DOUBLE_EQ(graphic->colorControlsFilter()->value("inputSaturation").toDouble(), 1.6);
}

TEST(ImageAdjustments, AChangeDropsTheRenderedPicture)
{
    ProbeGraphic g;
    // The caches are filled first; otherwise the last check could pass with nothing ever having
    // been cached.
    g.primeCaches();
    g.setExposure(20);
    EXPECT_FALSE(g.hasCachedImage());
}

}  // namespace
