// The image adjustment panel: the snap to zero, the step buttons on each graphic's own value,
// sharpness moves within one whole number, the original image, and the undo step of each.
#include "ASCompImageButton.h"
#include "ASImageAdjustPanel.h"
#include "ColourPanelFixture.h"
#include "HUDCheckbox.h"
#include "HUDSlider.h"
#include "HUDTextField.h"

namespace {

// Drives the image adjustment panel as a user would and reads the outcome from the graphics, the
// controls and the undo history. Tests add images, select them with the number 8 that also fetches
// the panel, and then move sliders, press step buttons or click the boxes. The step count runs on
// through a test, so expected counts include the actions before them.
class ImageAdjustPanelTest : public ColourPanelTest
{
protected:
    ASImageAdjustPanel *adjust() const { return panel<ASImageAdjustPanel>(8); }
    void slide(ASImageAdjustPanel::Adjustment a, double value)
    {
        // The action is told only which adjustment moved, so the value has to be on the slider
        // before it is called.
        adjust()->slider(a)->setDoubleValue(value);
        adjust()->sliderAction(a);
    }
};

TEST_F(ImageAdjustPanelTest, SlidersSnapToZeroNearItAndStoreWhatIsBeyond)
{
    auto image = addImage();
    select({image}, 8);
    // The rows run in order on one image that starts at 0. Dragging to 4.2 stores 0, which changes
    // nothing and leaves no step, while -4.9 stores 0 over the 30 of the row before and so makes
    // step 3. At -5.5 the fraction is stored but the field drops it and shows -5.
    const struct {
        double dragged, stored;
        const char *field;
        int steps;
    } cases[] = {{4.2, 0, "0", 0}, {-5.5, -5.5, "-5", 1}, {30, 30, "30", 2}, {-4.9, 0, "0", 3}};
    for (const auto &c : cases) {
        slide(ASImageAdjustPanel::Brightness, c.dragged);
        EXPECT_EQ(image->brightness(), c.stored) << c.dragged;
        // The slider is pulled to the stored value too: let go at 4.2, it must read 0.
        EXPECT_EQ(adjust()->slider(ASImageAdjustPanel::Brightness)->doubleValue(), c.stored);
        EXPECT_EQ(adjust()->field(ASImageAdjustPanel::Brightness)->text(), QString::fromLatin1(c.field));
        EXPECT_EQ(steps(), c.steps);
    }
    EXPECT_EQ(lastStepName(), QStringLiteral("Brightness"));
}

TEST_F(ImageAdjustPanelTest, StepButtonsMoveEachGraphicsOwnValueAndTheFirstIsShown)
{
    auto a = addImage();
    auto b = addImage();
    a->setBrightness(10);
    b->setBrightness(20);
    a->setExposure(3);
    select({a, b}, 8);
    // A tag carries both the adjustment and the direction, which is why passing 11000 to the step
    // action further down is enough to lower the exposure.
    EXPECT_EQ(adjust()->stepButton(ASImageAdjustPanel::Brightness, 1)->tag(), 2000);
    EXPECT_EQ(adjust()->stepButton(ASImageAdjustPanel::Exposure, -1)->tag(), 11000);
    QTest::mouseClick(adjust()->stepButton(ASImageAdjustPanel::Brightness, 1), Qt::LeftButton);
    EXPECT_EQ(a->brightness(), 11);
    EXPECT_EQ(b->brightness(), 21);
    // With 11 and 21 stored, the field shows the value of the first graphic selected.
    EXPECT_EQ(adjust()->field(ASImageAdjustPanel::Brightness)->text(), QStringLiteral("11"));
    adjust()->stepAction(11000);
    // Each graphic moves from its own exposure: 3 becomes 2, and the second, which was given none,
    // goes from 0 to -1.
    EXPECT_EQ(a->exposure(), 2);
    EXPECT_EQ(b->exposure(), -1);
    // One press is one undo step, however many graphics it changes: two presses over two graphics
    // give 2.
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(lastStepName(), QStringLiteral("Exposure"));
    // Tags that name no step do nothing.
    adjust()->stepAction(13000);
    adjust()->stepAction(1500);
    EXPECT_EQ(steps(), 2);
}

TEST_F(ImageAdjustPanelTest, SharpnessChangesOnlyWhenItsWholeNumberDoes)
{
    auto image = addImage();
    image->setSharpness(7.2);
    select({image}, 8);
    // From 7.2, a drag to 7.8 keeps the whole number 7, so the stored value stays 7.2 and no step
    // is made. At 8.1 the whole number changes and the full 8.1 is stored. The last row, 3.8, is
    // near enough to zero to snap to 0.
    const struct {
        double dragged, stored;
        const char *field;
        int steps;
    } cases[] = {{7.8, 7.2, "7", 0}, {8.1, 8.1, "8", 1}, {3.8, 0, "0", 2}};
    for (const auto &c : cases) {
        slide(ASImageAdjustPanel::Sharpness, c.dragged);
        EXPECT_EQ(image->sharpness(), c.stored) << c.dragged;
        EXPECT_EQ(steps(), c.steps) << c.dragged;
    }
    EXPECT_EQ(adjust()->field(ASImageAdjustPanel::Sharpness)->text(), QStringLiteral("0"));
}

TEST_F(ImageAdjustPanelTest, TheOriginalImageResetsEveryAdjustmentOfEveryGraphic)
{
    auto a = addImage();
    auto b = addImage();
    // Six different values, none of them 0, so an adjustment left out of the reset fails on its
    // own line below.
    for (const auto &g : {a, b}) {
        g->setBrightness(10);
        g->setContrast(-20);
        g->setHue(30);
        g->setSaturation(40);
        g->setSharpness(-50);
        g->setExposure(60);
    }
    select({a, b}, 8);
    QTest::mouseClick(adjust()->originalImageButton(), Qt::LeftButton);
    for (const auto &g : {a, b}) {
        EXPECT_EQ(g->brightness(), 0);
        EXPECT_EQ(g->contrast(), 0);
        EXPECT_EQ(g->hue(), 0);
        EXPECT_EQ(g->saturation(), 0);
        EXPECT_EQ(g->sharpness(), 0);
        EXPECT_EQ(g->exposure(), 0);
    }
    EXPECT_EQ(adjust()->field(ASImageAdjustPanel::Contrast)->text(), QStringLiteral("0"));
    // Twelve values change here, six on each of two graphics, yet they must undo together.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStepName(), QStringLiteral("Original Image"));
    undo()->undo();
    // The second graphic is looked at, to show that the single step holds more than the first
    // one's values.
    EXPECT_EQ(b->hue(), 30);

    // The placeholder box shows the state, and a click hands it to the canvas's placeholder definition.
    a->setIsPlaceholder(true);
    // The flag was set on the graphic directly, so the image is selected again for the panel to
    // take it up.
    select({a}, 8);
    EXPECT_TRUE(adjust()->placeholderCheckbox()->isChecked());
    EXPECT_TRUE(adjust()->placeholderCheckbox()->isEnabled());
}

TEST_F(ImageAdjustPanelTest, ThePlaceholderBoxHandsTheWholeSelectionToTheCanvasOnce)
{
    auto a = addImage();
    auto b = addImage();
    a->setIsPlaceholder(true);
    b->setIsPlaceholder(true);
    select({a, b}, 8);
    // The box must start ticked, or the click below would tick it instead of clearing it.
    ASSERT_TRUE(adjust()->placeholderCheckbox()->isChecked());
    // Unticked: the canvas turns both back into plain pictures in one step of its own; a call for
    // each selected graphic would leave a step for each.
    QTest::mouseClick(adjust()->placeholderCheckbox(), Qt::LeftButton, {}, QPoint(8, 9));
    EXPECT_FALSE(a->isPlaceholder());
    EXPECT_FALSE(b->isPlaceholder());
    EXPECT_FALSE(adjust()->placeholderCheckbox()->isChecked());
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStepName(), QStringLiteral("Define as Image Placeholder"));
}

TEST_F(ImageAdjustPanelTest, AnAdjustmentChangesThePicturesPixels)
{
    // Middle grey leaves room above it, so the brighter result is not cut off at 255.
    auto image = addImage(QColor(100, 100, 100));
    select({image}, 8);
    // Draws the image anew at each call, so the same helper gives the colour before and after the
    // change. A failed drawing gives an invalid colour, which the assertion below catches.
    const auto centre = [&] {
        const QImage drawn = image->copyToImageWithScale(1.0, 1.0, false, false);
        return drawn.isNull() ? QColor() : drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    };
    const QColor before = centre();
    ASSERT_TRUE(before.isValid());
    slide(ASImageAdjustPanel::Brightness, 30);
    // From a red of 100 the result must pass 130: the adjustment does more than add its 30 to the
    // channel.
    EXPECT_GT(centre().red(), before.red() + 30);
}

}  // namespace
