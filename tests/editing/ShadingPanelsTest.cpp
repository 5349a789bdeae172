// The transparency, shadow and gradient panels: what they show of a selection, what each control
// stores (the shadow strength's half-percent correction, the gradient angle's snapping, an image
// crop's picture transparency), what they refuse, and the undo step of each change.
#include "ASCompImageButton.h"
#include "ASGradientPanel.h"
#include "ASPanelValues.h"
#include "ASShadowPanel.h"
#include "ASTransparencyPanel.h"
#include "ColorWell.h"
#include "ColourPanelFixture.h"
#include "HUDCheckbox.h"
#include "HUDLabel.h"
#include "HUDRadioButton.h"
#include "HUDSlider.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "SSCircularSlider.h"

#include <cmath>

namespace {

// These tests check the number conversions behind the shading panels first, and then the panels
// themselves on a selection in a document. A panel test sets a control, by a real mouse or key
// event or by setting its value and calling the panel's action, and then reads the graphic's
// stored value and the control's text. Stored and shown values often differ: transparency is kept
// as its complement, and the shadow angle as a mirrored azimuth. Undo counts and names show that
// an accepted change makes one step and a refused one none.
TEST(PanelValues, ShadowStrengthReadsBackAsChosen)
{
    // A strength of 43 is stored as 0.575, half a percent above the plain 1 - 0.43 = 0.57, while
    // 57 is stored as the plain 0.43. Either way the whole number chosen must come back.
    const struct {
        int strength;
        double alpha;
    } cases[] = {{43, 0.575}, {50, 0.5}, {0, 1.0}, {100, 0.0}, {57, 0.43}};
    for (const auto &c : cases) {
        const double alpha = ASPanelValues::shadowAlphaForStrength(c.strength);
        EXPECT_NEAR(alpha, c.alpha, 1e-12) << c.strength;
        EXPECT_EQ(ASPanelValues::shadowStrengthForAlpha(alpha), c.strength);
    }
}

TEST(PanelValues, GradientAnglesSnapToTheCompassWithinFiveDegrees)
{
    // The zones lie around the multiples of 45 and include their edges: 40 and 50 both give 45,
    // and 320 gives 315, but 321 is 6 away and stays. Fractions are kept, so 5.5 is not cut to 5
    // and snapped, and 355 gives 0, not 360.
    const struct {
        double in, out;
    } cases[] = {{47, 45}, {52, 52}, {357, 0}, {355, 0}, {5, 0}, {5.5, 5.5}, {40, 45}, {50, 45},
                 {86, 90}, {181, 180}, {224, 225}, {265, 270}, {320, 315}, {321, 321}};
    for (const auto &c : cases)
        EXPECT_EQ(ASPanelValues::snappedGradientAngle(c.in), c.out) << c.in;
}

class ShadingPanelsTest : public ColourPanelTest
{
protected:
    ASTransparencyPanel *transparency() const { return panel<ASTransparencyPanel>(5); }
    ASShadowPanel *shadow() const { return panel<ASShadowPanel>(6); }
    ASGradientPanel *gradient() const { return panel<ASGradientPanel>(13); }
    // A rectangle filled with a picture: an image crop.
    GraphicPtr addCrop()
    {
        auto crop = add();
        QImage picture(20, 20, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels until it is filled.
        picture.fill(Qt::red);
        crop->setImage(picture, ASGraphic::FillImage);
        return crop;
    }
    struct Shadow {
        qint64 type = 0, height = 0, radius = 0, azimuth = 0;
        double alpha = 0;
    };
    static Shadow shadowOf(const GraphicPtr &g)
    {
        Shadow s;
        // The type is the return value; the other settings come back through the pointers.
        s.type = g->shadowInfo(&s.height, &s.radius, &s.azimuth, &s.alpha);
        return s;
    }
};

TEST_F(ShadingPanelsTest, TransparencyShowsTheFirstValueOrZeroAndReachesACropsPicture)
{
    auto a = add();
    auto b = add();
    b->setGraphicAlpha(0.5);
    select({a, b}, 5);
    EXPECT_EQ(transparency()->transparencySlider()->doubleValue(), 0);
    EXPECT_EQ(transparency()->transparencyField()->text(), QStringLiteral("0%"));
    EXPECT_TRUE(transparency()->transparencyField()->isReadOnly());
    select({b}, 5);
    // The slider shows 1 minus the alpha. The opaque first graphic therefore gave 0 in the mixed
    // selection, and b alone gives 0.5.
    EXPECT_EQ(transparency()->transparencySlider()->doubleValue(), 0.5);
    EXPECT_EQ(transparency()->transparencyField()->text(), QStringLiteral("50%"));

    auto crop = addCrop();
    ASSERT_TRUE(crop->isImageCrop());
    select({crop, a}, 5);
    transparency()->transparencySlider()->setDoubleValue(0.25);
    transparency()->transparencyToolsAction();
    // A slider at 0.25 stores 0.75. A crop gets it for the graphic and for its picture, whose
    // fillImageTransparency() is 1.0 when opaque despite the name. The plain rectangle keeps 1.0
    // there.
    EXPECT_EQ(crop->fillImageTransparency(), 0.75);
    EXPECT_EQ(crop->graphicAlpha(), 0.75);
    EXPECT_EQ(a->graphicAlpha(), 0.75);
    EXPECT_EQ(a->fillImageTransparency(), 1.0);
    EXPECT_EQ(transparency()->transparencyField()->text(), QStringLiteral("25%"));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStepName(), QStringLiteral("Change Transparency"));
    undo()->undo();
    EXPECT_EQ(crop->fillImageTransparency(), 1.0);
    EXPECT_EQ(crop->graphicAlpha(), 1.0);
}

TEST_F(ShadingPanelsTest, ADragOfTheSliderIsOneUndoStep)
{
    auto rect = add();
    select({rect}, 5);
    HUDSlider *slider = transparency()->transparencySlider();
    // A fixed size makes the mouse positions below, from x 10 to 120, fall inside the slider.
    slider->resize(140, 22);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(10, 11));
    for (int x = 20; x <= 120; x += 20)
        QTest::mouseMove(slider, QPoint(x, 11));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(120, 11));
    // The release at 120 of 140 is well past the middle, so the transparency is above a half and
    // the alpha below it.
    EXPECT_LT(rect->graphicAlpha(), 0.5);
    EXPECT_EQ(steps(), 1);
    // Press, moves and release form a single step, so one undo returns to the value before the
    // press.
    undo()->undo();
    EXPECT_EQ(rect->graphicAlpha(), 1.0);
}

TEST_F(ShadingPanelsTest, TheShadowBoxSwitchesTheShadowAndAMixedBoxTurnsOn)
{
    auto a = add();
    auto b = add();
    a->setShadowInfo(1, 5, 5, 45, 0.5, Qt::black);
    select({a, b}, 6);
    EXPECT_EQ(shadow()->shadowCheckbox()->checkState(), Qt::PartiallyChecked);
    // The point is given because mouseClick() would otherwise aim at the centre of the widget;
    // this one lies near its left end.
    QTest::mouseClick(shadow()->shadowCheckbox(), Qt::LeftButton, {}, QPoint(8, 9));
    EXPECT_EQ(shadowOf(a).type, 1);
    EXPECT_EQ(shadowOf(b).type, 1);
    EXPECT_EQ(shadow()->shadowCheckbox()->checkState(), Qt::Checked);
    EXPECT_EQ(lastStepName(), QStringLiteral("Shadow On"));
    EXPECT_EQ(steps(), 1);

    // A shadow of the kind the panel does not switch hides the box.
    b->setShadowInfo(2, -1, -1, -1, -1.0, QColor());
    select({a, b}, 6);
    // isVisibleTo() asks whether the control would show if the panel's view did, so the result
    // does not depend on the window being on screen.
    EXPECT_FALSE(shadow()->shadowCheckbox()->isVisibleTo(shadow()->view()));
    EXPECT_TRUE(shadow()->shadowColorText()->isVisibleTo(shadow()->view()));
}

TEST_F(ShadingPanelsTest, ShadowSettingsStoreWhatIsChosenAndRefuseWhatCannotBe)
{
    auto rect = add();
    rect->setShadowInfo(1, 5, 5, 90, 0.5, Qt::black);
    select({rect}, 6);
    ASShadowPanel *p = shadow();
    // The rows run in order on one rectangle, so each builds on the one before and the step counts
    // add up. A refused row repeats the values and the count of the row above it.
    const struct {
        const char *name;
        std::function<void()> act;
        qint64 height, radius;
        double alpha;
        int steps;
    } cases[] = {
        {"strength 43", [this, p] { type(p->field(ASShadowPanel::Strength), "43"); }, 5, 5, 0.575, 1},
        {"strength 50", [this, p] { type(p->field(ASShadowPanel::Strength), "50"); }, 5, 5, 0.5, 2},
        {"strength 101 refused", [this, p] { type(p->field(ASShadowPanel::Strength), "101"); }, 5, 5, 0.5, 2},
        {"offset 45 typed", [this, p] { type(p->field(ASShadowPanel::Offset), "45"); }, 45, 5, 0.5, 3},
        {"negative offset refused", [this, p] { type(p->field(ASShadowPanel::Offset), "-4"); }, 45, 5, 0.5, 3},
        {"blur stepped", [p] { p->stepper(ASShadowPanel::Blur)->step(1); }, 45, 6, 0.5, 4},
        {"blur 250 typed", [this, p] { type(p->field(ASShadowPanel::Blur), "250"); }, 45, 250, 0.5, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        const Shadow s = shadowOf(rect);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.radius, c.radius);
        EXPECT_NEAR(s.alpha, c.alpha, 1e-12);
        EXPECT_EQ(steps(), c.steps);
    }
    // The sliders show as far as they reach; the fields the stored values.
    EXPECT_EQ(p->slider(ASShadowPanel::Offset)->doubleValue(), 30);
    EXPECT_EQ(p->field(ASShadowPanel::Offset)->text(), QStringLiteral("45 pt"));
    // The blur stays stored as 250 although the slider ends at 100; showing the selection must not
    // write the slider's limit back.
    EXPECT_EQ(p->slider(ASShadowPanel::Blur)->doubleValue(), 100);
    EXPECT_EQ(p->field(ASShadowPanel::Strength)->text(), QStringLiteral("50%"));
    // The stored alpha is 0.575, so a plain 1 - 0.575 would give 42.5 percent. The field must
    // still show the 43 that was typed.
    type(p->field(ASShadowPanel::Strength), "43");
    EXPECT_EQ(p->field(ASShadowPanel::Strength)->text(), QStringLiteral("43%"));
    EXPECT_EQ(lastStepName(), QStringLiteral("Shadow Transparency"));
}

TEST_F(ShadingPanelsTest, TheShadowAngleIsTheMirrorOfTheAzimuth)
{
    auto rect = add();
    rect->setShadowInfo(1, 5, 5, 90, 0.5, Qt::black);
    select({rect}, 6);
    EXPECT_EQ(shadow()->angleSlider()->angle(), 0);  // 360 is shown as 0 on the compass
    EXPECT_EQ(shadow()->angleField()->text(), QStringLiteral("0") + QChar(0x00BA));
    // Angle and azimuth add up to 450, taken within one turn: an angle of 90 gives 360, stored as
    // 0, and an angle of 0 gives 450, stored as 90.
    shadow()->angleSlider()->setAngle(90, 1);
    shadow()->angleAction();
    EXPECT_EQ(shadowOf(rect).azimuth, 0);
    shadow()->angleSlider()->setAngle(0, 1);
    shadow()->angleAction();
    EXPECT_EQ(shadowOf(rect).azimuth, 90) << "450, brought back into one turn by the graphic";
    EXPECT_EQ(lastStepName(), QStringLiteral("Shadow Angle"));

    ScriptedColorChoices choices;
    // The answer is prepared before the well is activated, since the choice is asked for during
    // that call.
    choices.answer(QColor(0, 0, 200));
    shadow()->colorWell()->activate();
    QColor colour;
    // Outputs that are not wanted are passed as null; only the colour is read.
    rect->shadowInfo(nullptr, nullptr, nullptr, nullptr, &colour);
    EXPECT_EQ(colour, QColor(0, 0, 200));
    EXPECT_EQ(lastStepName(), QStringLiteral("Shadow Color"));
}

TEST_F(ShadingPanelsTest, GradientCellsSetTheFillTypeAndTheFirstRemovesASolidFill)
{
    auto rect = add();
    rect->setFillType(1);
    select({rect}, 13);
    EXPECT_EQ(gradient()->selectedTypeCell(), 0);
    // The rectangle goes from solid (1) through the two gradients (2 and 3) to no fill (0). The
    // first cell does not bring the solid fill back, although it is also the cell shown for one.
    const struct {
        int cell;
        qint64 fillType;
    } cases[] = {{1, 2}, {2, 3}, {0, 0}};
    for (const auto &c : cases) {
        gradient()->typeCell(c.cell)->setChecked(true);
        gradient()->typeAction();
        EXPECT_EQ(rect->fillType(), c.fillType) << c.cell;
    }
    EXPECT_EQ(steps(), 3);
    EXPECT_EQ(lastStepName(), QStringLiteral("Gradient Type"));

    // Mixed types show the first cell.
    auto other = add();
    other->setFillType(3);
    rect->setFillType(2);
    select({rect, other}, 13);
    EXPECT_EQ(gradient()->selectedTypeCell(), 0);
}

TEST_F(ShadingPanelsTest, GradientAngleCentreSizeAndSwap)
{
    auto rect = add();
    rect->setFillType(2);
    rect->setFillColor(Qt::red);
    rect->setFillColor1(Qt::blue);
    select({rect}, 13);
    const struct {
        double dragged, stored;
    } angles[] = {{47, 45}, {52, 52}, {357, 0}};
    for (const auto &a : angles) {
        gradient()->angleSlider()->setAngle(a.dragged, 1);
        gradient()->angleAction();
        // The compass angle goes through radians and back: a hair either way is the slider's.
        EXPECT_NEAR(rect->gradientAngle(), a.stored, 1e-9) << a.dragged;
        EXPECT_NEAR(gradient()->angleSlider()->angle(), a.stored, 1e-9);
    }
    // The centre is stored as the complement of the slider, 0.25 giving 0.75, whereas the size
    // below is stored as it stands.
    gradient()->centerSlider()->setDoubleValue(0.25);
    gradient()->centerAction();
    EXPECT_EQ(rect->gradientCenter(), 0.75);
    gradient()->sizeSlider()->setDoubleValue(0.4);
    gradient()->sizeAction();
    EXPECT_EQ(rect->gradientCenterSize(), 0.4);

    QTest::mouseClick(gradient()->swapButton(), Qt::LeftButton);
    EXPECT_EQ(rect->fillColor(), QColor(Qt::blue));
    EXPECT_EQ(rect->fillColor1(), QColor(Qt::red));
    EXPECT_EQ(gradient()->leftColorWell()->color(), QColor(Qt::blue));
    EXPECT_EQ(lastStepName(), QStringLiteral("Gradient Color"));
    // The swap changed two colours in one step, so a single undo puts both back.
    undo()->undo();
    EXPECT_EQ(rect->fillColor(), QColor(Qt::red));
    EXPECT_EQ(rect->fillColor1(), QColor(Qt::blue));
}

}  // namespace
