// The shape colour and line colour panels: what they show of a selection, the width rule and its
// refusals, stroke styles, the tint, soft fill, and the undo step of each change.
#include "ASEffectDictionary.h"
#include "ASLine.h"
#include "ASLineColorPanel.h"
#include "ASPanelValues.h"
#include "ASShapeColorPanel.h"
#include "ASTextArea.h"
#include "ColorWell.h"
#include "ColourPanelFixture.h"
#include "HUDPopUpButton.h"
#include "HUDRadioButton.h"
#include "HUDSlider.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "SSCircularSlider.h"

namespace {

// Gives the labels in popup order, so a comparison checks their order and number as well as their
// text.
QStringList itemsOf(const QComboBox *popup)
{
    QStringList items;
    for (int i = 0; i < popup->count(); ++i)
        items << popup->itemText(i);
    return items;
}

// Checks the lookup from dash to style number, then the way back. A pattern matches only when its
// count and the entries within that count both agree; anything unlisted, such as 2, 2, falls back
// to style 0, the same answer as for a solid line.
TEST(PanelValues, StrokeStylesMatchOnlyTheirOwnCountAndEntries)
{
    const struct {
        const char *name;
        std::array<double, 4> pattern;
        qint64 count;
        int style;
    } cases[] = {
        {"solid", {0, 0, 0, 0}, 0, 0},
        {"1, 1", {1, 1, 0, 0}, 2, 1},
        {"1, 1 with a count of 4 is no style", {1, 1, 0, 0}, 4, 0},
        {"entries past the count do not count", {1, 1, 7, 7}, 2, 1},
        {"9, 9", {9, 9, 0, 0}, 2, 8},
        {"8, 4, 2, 4", {8, 4, 2, 4}, 4, 10},
        {"unlisted", {2, 2, 0, 0}, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ASPanelValues::strokeStyleForPattern(c.pattern, c.count), c.style);
    }
    // Every style number must survive the trip to a dash and back. Two styles sharing one dash
    // would fail here, since the lookup can return only one of them.
    for (int style = 0; style < ASPanelValues::StrokeStyleCount; ++style) {
        const ASPanelValues::DashPattern dash = ASPanelValues::valuesForStrokeStyle(style);
        EXPECT_EQ(ASPanelValues::strokeStyleForPattern(dash.pattern, dash.count), style);
    }
}

TEST(PanelValues, AnglesReadTheWayTheSlidersShowThem)
{
    // Full turns are taken off (450 − 360 = 90, and 360 shows as 0), fractions are kept, and a
    // negative angle shows as 0 rather than wrapping to 357.
    const struct {
        double degrees;
        const char *text;
    } texts[] = {{0, "0"}, {360, "0"}, {450, "90"}, {90, "90"}, {12.5, "12.5"}, {-3, "0"}};
    // The suffix is U+00BA, the ordinal indicator, not the degree sign U+00B0. The two look alike,
    // but the comparison tells them apart.
    for (const auto &t : texts)
        EXPECT_EQ(ASPanelValues::angleText(t.degrees), QString::fromLatin1(t.text) + QChar(0x00BA)) << t.degrees;
    // The stored angle and the slider's are mirror images about 450.
    EXPECT_EQ(ASPanelValues::sliderAngleForStoredAngle(90), 360);
    EXPECT_EQ(ASPanelValues::storedAngleForSliderAngle(0), 450);
    // 450 − 359.7 is 90.3, and the stored angle is the whole number 90.
    EXPECT_EQ(ASPanelValues::storedAngleForSliderAngle(359.7), 90);
}

// Ties each panel type to its tool number. A test must pass the same number to select(), 11 for
// shapes and 12 for lines, before it uses the matching accessor.
class ColorPanelsTest : public ColourPanelTest
{
protected:
    ASShapeColorPanel *shapes() const { return panel<ASShapeColorPanel>(11); }
    ASLineColorPanel *lines() const { return panel<ASLineColorPanel>(12); }
};

TEST_F(ColorPanelsTest, FillStyleItemsFollowWhatTheSelectionCanFill)
{
    auto text = add<ASTextArea>();
    auto rect = add();
    select({text}, 11);
    EXPECT_EQ(itemsOf(shapes()->fillStylePopup()), (QStringList{"None", "Background Color"}));
    // One graphic that is not a text box is enough to bring the full list, in which index 2 is the
    // soft fill. Selecting the text box alone again afterwards shows that the list is rebuilt in
    // both directions.
    select({text, rect}, 11);
    EXPECT_EQ(itemsOf(shapes()->fillStylePopup()), (QStringList{"None", "Solid Color", "Soft Color"}));
    select({text}, 11);
    EXPECT_EQ(itemsOf(shapes()->fillStylePopup()), (QStringList{"None", "Background Color"}));

    // A text box's style is its background; choosing "Background Color" turns it on.
    shapes()->fillStylePopup()->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the tests
    // set the index and then call the action themselves.
    shapes()->fillStyleAction();
    EXPECT_TRUE(text->drawsBackgroundColor());
    EXPECT_EQ(lastStepName(), QStringLiteral("Fill Type"));
}

TEST_F(ColorPanelsTest, MixedValuesShowEmptyAndTheStepperTheFirstWidth)
{
    auto a = add();
    auto b = add();
    a->setDrawsStroke(true);
    a->setStrokeLineWidth(1);
    b->setDrawsStroke(true);
    b->setStrokeLineWidth(2);
    b->setLineDash({1, 1, 0, 0}, 2);
    select({a, b}, 11);
    EXPECT_EQ(shapes()->strokeSizeField()->text(), QString());
    // The field can be blank for mixed widths but the stepper needs a number, so it takes that of
    // the first graphic, 1.
    EXPECT_EQ(shapes()->strokeSizeStepper()->value(), 1);
    EXPECT_EQ(shapes()->strokeStylePopup()->currentIndex(), -1);

    // One unstroked and one dashed: stroke on and off differ, so no style shows either.
    a->setDrawsStroke(false);
    b->setStrokeLineWidth(1);
    select({a, b}, 11);
    // Both widths are now 1, so the field shows it even though a has its stroke switched off:
    // width and stroke style are compared separately.
    EXPECT_EQ(shapes()->strokeSizeField()->text(), QStringLiteral("1 pt"));
    EXPECT_EQ(shapes()->strokeStylePopup()->currentIndex(), -1);
    select({b}, 11);
    // Index 0 stands for no stroke, so each style sits one place further down: the dash 1, 1 is
    // style 1 and shows at index 2.
    EXPECT_EQ(shapes()->strokeStylePopup()->currentIndex(), 2);
}

// A step moves the width by 0.25 below 1 and by a whole point above it; at exactly 1, going down
// takes 0.25. A result of 0 or a typed 1000 is refused, while 999.5 is accepted.
TEST_F(ColorPanelsTest, TheWidthRuleStepsAndRefuses)
{
    auto rect = add();
    rect->setDrawsStroke(true);
    rect->setStrokeLineWidth(1);
    select({rect}, 11);
    ASShapeColorPanel *p = shapes();
    // The cases depend on their order: each starts from the width the one before left, and steps
    // is the running total since select(). A refused entry therefore repeats the width and total
    // of the row above it.
    const struct {
        const char *name;
        std::function<void()> act;
        double width;
        const char *field;
        int steps;
    } cases[] = {
        {"1 stepped down", [p] { p->strokeSizeStepper()->step(-1); }, 0.75, "0.75 pt", 1},
        {"0.75 stepped up", [p] { p->strokeSizeStepper()->step(1); }, 1, "1 pt", 2},
        {"typed 0.25", [this, p] { type(p->strokeSizeField(), "0.25"); }, 0.25, "0.25 pt", 3},
        {"0.25 stepped down reaches 0: refused", [p] { p->strokeSizeStepper()->step(-1); }, 0.25, "0.25 pt", 3},
        {"1000 typed: refused", [this, p] { type(p->strokeSizeField(), "1000"); }, 0.25, "0.25 pt", 3},
        {"not a number: refused", [this, p] { type(p->strokeSizeField(), "thick"); }, 0.25, "0.25 pt", 3},
        {"999.5 typed", [this, p] { type(p->strokeSizeField(), "999.5"); }, 999.5, "999.5 pt", 4},
        {"stepped down above 1", [p] { p->strokeSizeStepper()->step(-1); }, 998.5, "998.5 pt", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // A refusal must leave the model alone, put the old width back in the field in place of
        // the typed text, and add no undo step.
        EXPECT_EQ(rect->strokeLineWidth(), c.width);
        EXPECT_EQ(p->strokeSizeField()->text(), QString::fromLatin1(c.field));
        EXPECT_EQ(steps(), c.steps);
    }
    EXPECT_EQ(lastStepName(), QStringLiteral("Set Stroke Width"));
}

// The stepper's value only gives the direction for the first graphic: 0.5 is below 1.5, so a goes
// up by a quarter to 0.75. That result, not 1.5, is the target for b.
TEST_F(ColorPanelsTest, TheStepperChainsEachWidthToTheNextGraphic)
{
    auto a = add();
    auto b = add();
    a->setStrokeLineWidth(0.5);
    b->setStrokeLineWidth(1);
    select({a, b}, 11);
    shapes()->strokeSizeStepper()->step(1);  // the stepper shows 0.5 and goes to 1.5
    EXPECT_EQ(a->strokeLineWidth(), 0.75);
    // b is compared with a's new width, 0.75: it is wider and comes down by a quarter.
    EXPECT_EQ(b->strokeLineWidth(), 0.75);
    EXPECT_EQ(steps(), 1);
}

TEST_F(ColorPanelsTest, StrokeStyleItemsSwitchTheStrokeAndSetTheDash)
{
    auto rect = add();
    select({rect}, 11);
    // The index is the style number plus one, because the first item switches the stroke off.
    shapes()->strokeStylePopup()->setCurrentIndex(10);  // style 9: 5, 2, 1, 2
    shapes()->strokeStyleAction();
    EXPECT_TRUE(rect->drawsStroke());
    EXPECT_EQ(rect->lineDashCount(), 4);
    EXPECT_EQ(rect->getLineDashPattern(), (std::array<double, 4>{5, 2, 1, 2}));
    EXPECT_EQ(lastStepName(), QStringLiteral("Stroke Style"));
    shapes()->strokeStylePopup()->setCurrentIndex(0);
    shapes()->strokeStyleAction();
    EXPECT_FALSE(rect->drawsStroke());
    EXPECT_EQ(rect->lineDashCount(), 0);
    // Choosing the first item cleared the stroke and the dash in a single step, so one undo has to
    // bring both back.
    undo()->undo();
    EXPECT_TRUE(rect->drawsStroke());
    EXPECT_EQ(rect->lineDashCount(), 4);
}

TEST_F(ColorPanelsTest, ColourWellsSetFillOrTextBackgroundAndStroke)
{
    auto rect = add();
    auto text = add<ASTextArea>();
    select({rect, text}, 11);
    // The queued answers are used in order, the green one by the fill well and the red one by the
    // stroke well.
    ScriptedColorChoices choices;
    choices.answer(QColor(10, 200, 30));
    choices.answer(QColor(200, 10, 30));
    shapes()->fillColorWell()->activate();
    EXPECT_EQ(rect->fillColor(), QColor(10, 200, 30));
    // One choice lands in a different property for each kind of graphic: the fill of the
    // rectangle, the background of the text box. It still makes one step, as the total of 2 for
    // both wells shows.
    EXPECT_EQ(text->backgroundColor(), QColor(10, 200, 30));
    EXPECT_EQ(lastStepName(), QStringLiteral("Set Fill Color"));
    shapes()->strokeColorWell()->activate();
    EXPECT_EQ(rect->strokeColor(), QColor(200, 10, 30));
    EXPECT_EQ(text->strokeColor(), QColor(200, 10, 30));
    EXPECT_EQ(lastStepName(), QStringLiteral("Set Stroke Color"));
    EXPECT_EQ(steps(), 2);
}

// The tint is kept as an effect of type 3 on the image, with its amount as the first modifier. A
// slider amount above 0 adds or updates that effect, and 0 removes it.
TEST_F(ColorPanelsTest, TheTintComesAndGoesWithItsAmount)
{
    auto image = addImage();
    select({image}, 11);
    ASShapeColorPanel *p = shapes();
    EXPECT_EQ(p->layoutType(), ASShapeColorPanel::TintLayout);
    EXPECT_TRUE(p->imageTintControlsView()->isVisibleTo(p->view()));
    EXPECT_FALSE(p->fillControlsView()->isVisibleTo(p->view()));
    EXPECT_EQ(p->view()->height(), ASShapeColorPanel::SolidHeight);

    // The colour has to be in the well before the slider action, which reads it when it creates
    // the effect.
    p->imageTintColorWell()->setColor(QColor(255, 0, 0));
    p->imageTintSlider()->setDoubleValue(40.7);
    p->imageTintSliderAction();
    // The slider's 40.7 is stored, and shown in the field, as its whole part, 40. The index is
    // asserted first because −1 means there is no such effect to read.
    const qint64 index = image->indexOfEffect(3);
    ASSERT_GE(index, 0);
    EXPECT_EQ(EffectDictionary::modifiersOf(*image->effectDictionaryAtIndex(index))[0], 40);
    EXPECT_EQ(EffectDictionary::colorOf(*image->effectDictionaryAtIndex(index)), QColor(255, 0, 0));
    EXPECT_EQ(p->imageTintField()->text(), QStringLiteral("40"));

    p->imageTintSlider()->setDoubleValue(12);
    p->imageTintSliderAction();
    // The second amount changes the existing effect instead of adding another, so the image still
    // has one.
    EXPECT_EQ(image->numEffects(), 1);
    EXPECT_EQ(EffectDictionary::modifiersOf(*image->effectDictionaryAtIndex(0))[0], 12);

    p->imageTintSlider()->setDoubleValue(0);
    p->imageTintSliderAction();
    EXPECT_EQ(image->indexOfEffect(3), -1);
    // The three slider actions account for the three steps; setting the well's colour alone adds
    // none.
    EXPECT_EQ(steps(), 3);
    undo()->undo();
    EXPECT_EQ(image->indexOfEffect(3), 0);
}

// With mixed graphics the last one selected decides the layout, so the same pair gives the soft
// layout in one order and the solid layout in the other.
TEST_F(ColorPanelsTest, SoftColourLaysOutFromTheLastGraphicAndShowsTheMirroredAngle)
{
    auto plain = add();
    auto soft = add();
    soft->setColorMaskType(1, 90, 7, 100, 0, 90);
    select({plain, soft}, 11);
    EXPECT_EQ(shapes()->layoutType(), ASShapeColorPanel::SoftLayout);
    EXPECT_EQ(shapes()->view()->height(), ASShapeColorPanel::SoftHeight);
    select({soft, plain}, 11);
    EXPECT_EQ(shapes()->layoutType(), ASShapeColorPanel::SolidLayout);
    EXPECT_EQ(shapes()->view()->height(), ASShapeColorPanel::SolidHeight);

    // The text comes from 450 minus the stored angle: 90 gives 360, shown as 0, and 0 gives 450,
    // shown as 90.
    const struct {
        qint64 stored;
        const char *text;
    } angles[] = {{90, "0"}, {0, "90"}};
    for (const auto &a : angles) {
        soft->setColorMaskType(-1, -1, -1, -1, -1, a.stored);
        select({soft}, 11);
        EXPECT_EQ(shapes()->softFillAngleField()->text(), QString::fromLatin1(a.text) + QChar(0x00BA)) << a.stored;
    }
    // Turning the slider to 0 stores 450 − 0 … as the whole part of 360 − 0 + 90.
    shapes()->softFillAngleSlider()->setAngle(0, 1);
    shapes()->softFillAngleAction();
    qint64 type = 0, size = 0, softness = 0, opacity = 0, offset = 0, angle = 0;
    soft->colorMaskType(&type, &size, &softness, &opacity, &offset, &angle);
    // The value is not reduced to 90. Stored as 450 it converts back to the slider's 0, where 90
    // would convert to 360.
    EXPECT_EQ(angle, 450);
    EXPECT_EQ(lastStepName(), QStringLiteral("Soft Fill Angle"));
}

TEST_F(ColorPanelsTest, SoftColourOnAMixedSelectionLeavesTextBoxesAlone)
{
    auto text = add<ASTextArea>();
    auto rect = add();
    text->setDrawsBackgroundColor(true);
    select({text, rect}, 11);
    // Index 2 is "Soft Color" in the list a mixed selection gets.
    shapes()->fillStylePopup()->setCurrentIndex(2);
    shapes()->fillStyleAction();
    // The soft fill lives in the mask type, apart from the fill type, which is 0 here. The text
    // box must keep its background and get no mask, although it is part of the same selection.
    EXPECT_EQ(rect->colorMaskType(), 1);
    EXPECT_EQ(rect->fillType(), 0);
    EXPECT_TRUE(text->drawsBackgroundColor());
    EXPECT_FALSE(text->isPlaceholder());
    EXPECT_EQ(text->colorMaskType(), 0);
    EXPECT_EQ(steps(), 1);
}

TEST_F(ColorPanelsTest, SoftFillSettingsReachOnlyGraphicsThatHaveASoftFill)
{
    auto soft = add();
    auto plain = add();
    soft->setColorMaskType(1, -1, -1, -1, -1, -1);
    select({soft, plain}, 11);
    shapes()->softFillSlider(ASShapeColorPanel::SoftSize)->setDoubleValue(40);
    // The action is told which setting to change and which control to read, so the slider must
    // hold the new value before the call.
    shapes()->softFillSettingAction(ASShapeColorPanel::SoftSize, ASShapeColorPanel::FromSlider);
    qint64 v[6] = {};
    soft->colorMaskType(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(v[1], 40);
    // The model would give the plain rectangle its starting settings for any edit; it has none.
    plain->colorMaskType(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    for (qint64 value : v)
        EXPECT_EQ(value, 0);
    EXPECT_EQ(lastStepName(), QStringLiteral("Soft Fill Size"));

    // The kind: the right cell is kind 2.
    shapes()->softFillTypeCell(1)->setChecked(true);
    shapes()->softFillTypeAction();
    EXPECT_EQ(soft->colorMaskType(), 2);
}

TEST_F(ColorPanelsTest, ChoosingNoFillEndsASoftFill)
{
    auto rect = add();
    // The rectangle has a solid fill and a soft fill at once. The popup shows the soft one;
    // choosing index 1 then clears the mask to 0 and leaves the fill type at 1.
    rect->setFillType(1);
    rect->setColorMaskType(2, -1, -1, -1, -1, -1);
    select({rect}, 11);
    EXPECT_EQ(shapes()->fillStylePopup()->currentIndex(), 2);
    shapes()->fillStylePopup()->setCurrentIndex(1);
    shapes()->fillStyleAction();
    EXPECT_EQ(rect->fillType(), 1);
    EXPECT_EQ(rect->colorMaskType(), 0);
    EXPECT_EQ(shapes()->layoutType(), ASShapeColorPanel::SolidLayout);
}

// ---- Lines

TEST_F(ColorPanelsTest, LineArrowSizesShowDashOnlyForTheEndThatDiffers)
{
    auto a = add<ASLine>();
    auto b = add<ASLine>();
    a->setArrow1Type(1);
    b->setArrow1Type(1);
    a->setArrow2Size(1);
    b->setArrow2Size(2.5);
    a->setArrow1Size(1.5);
    b->setArrow1Size(1.5);
    select({a, b}, 12);
    // Fields show arrow sizes at four times the stored value: 1.5 reads 6 and 1.75 reads 7. The
    // second ends, 1 and 2.5, differ and show a dash without affecting the first end.
    EXPECT_EQ(lines()->endpointSizeField(1)->text(), QStringLiteral("6"));
    EXPECT_EQ(lines()->endpointSizeField(2)->text(), QStringLiteral("-"));
    EXPECT_EQ(lines()->endpointPopup(1)->currentIndex(), 1);

    b->setArrow2Type(3);
    select({a, b}, 12);
    EXPECT_EQ(lines()->endpointPopup(2)->currentIndex(), -1);
    // Popup index and arrow type are the same number here, with no offset, and the choice
    // overwrites both lines' differing types.
    lines()->endpointPopup(2)->setCurrentIndex(5);
    lines()->endpointTypeAction(2);
    EXPECT_EQ(a->arrow2Type(), 5);
    EXPECT_EQ(b->arrow2Type(), 5);
    EXPECT_EQ(lastStepName(), QStringLiteral("Set Arrow Type"));

    lines()->endpointStepper(1)->step(1);  // 1.5 → 1.75
    EXPECT_EQ(a->arrow1Size(), 1.75);
    EXPECT_EQ(b->arrow1Size(), 1.75);
    EXPECT_EQ(lines()->endpointSizeField(1)->text(), QStringLiteral("7"));
    EXPECT_EQ(lastStepName(), QStringLiteral("Set Arrow Size"));
}

TEST_F(ColorPanelsTest, LineWidthAndStyle)
{
    auto a = add<ASLine>();
    auto b = add<ASLine>();
    a->setStrokeLineWidth(0.5);
    b->setStrokeLineWidth(1);
    select({a, b}, 12);
    EXPECT_EQ(lines()->strokeSizeField()->text(), QString());
    // Each line is stepped towards the stepper's own value, not the width the one before reached.
    lines()->strokeSizeStepper()->step(1);  // 0.5 → 1.5
    EXPECT_EQ(a->strokeLineWidth(), 0.75);
    // The target 1.5 is above 1, so b goes up, and from 1 upwards a step is a whole point.
    // Measured against a's new 0.75 it would have come down instead.
    EXPECT_EQ(b->strokeLineWidth(), 2);
    select({a}, 12);
    type(lines()->strokeSizeField(), "0");
    // A typed 0 is refused as in the shape panel: the width stays and the field returns to it.
    EXPECT_EQ(a->strokeLineWidth(), 0.75);
    EXPECT_EQ(lines()->strokeSizeField()->text(), QStringLiteral("0.75 pt"));

    lines()->strokeStylePopup()->setCurrentIndex(6);
    lines()->strokeStyleAction();
    EXPECT_EQ(a->getLineDashPattern(), (std::array<double, 4>{5, 5, 0, 0}));
    EXPECT_EQ(lastStepName(), QStringLiteral("Line Style"));
    // The count restarted when a was selected alone, so the earlier stepper change is not in it,
    // and the refused 0 added nothing. Only the style change remains.
    EXPECT_EQ(steps(), 1);
}

}  // namespace
