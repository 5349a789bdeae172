// The inspector's Dimensions, Rotation, Arrange, shape-modifier and Group panels in an inspector bound
// to a canvas: what they show of the selection, what typing and clicking change, what they refuse,
// and the undo step each change makes on the page.
#include "ASApplicationContext.h"
#include "ASArrangePanel.h"
#include "ASCompImageButton.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASGroupPanel.h"
#include "ASImage.h"
#include "ASModifiedShapePanel.h"
#include "ASRectangle.h"
#include "ASRotationPanel.h"
#include "ASSettings.h"
#include "ASSizePanel.h"
#include "ASStarPolygon.h"
#include "AlbumoraResources.h"
#include "EditHost.h"
#include "HUDCheckbox.h"
#include "HUDComboBox.h"
#include "HUDLabel.h"
#include "HUDPopUpButton.h"
#include "HUDSlider.h"
#include "HUDTextField.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "RunLoop.h"
#include "SSCircularSlider.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The fixture builds a document, an edit controller with its canvas, and an inspector window whose
// panels are chosen by tool tag. A test adds graphics in page coordinates, calls select() to bind
// the inspector and open a panel, then types or clicks in that panel's controls. Results are read
// back from the graphics, from the control texts and from the document's undo manager. The unit
// and group settings are shared by the whole process, so they are reset before and after each
// test.
class InspectorPanelsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        scope = std::make_unique<ASApplicationContext::Scope>();
        UserDefaults::resetStandardUserDefaults();
        // Unit 2 is points, so a width of 72 reads "72 pt". A test that wants another unit sets it
        // after this.
        ASSettings::UnitsType.setValue(2);
        ASSettings::ShowGroupHUDWindow.setValue(true);
        doc = std::make_unique<ASDocument>();
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        edit->setWindowController(&host);
        edit->updateView();
        hud = std::make_unique<HUDWindowController>(HUDWindowController::ContextualMode, nullptr);
    }
    void TearDown() override
    {
        // The inspector is bound to a canvas of the edit controller, which in turn works on the
        // document, so they are taken down in the reverse of the order they were made.
        hud.reset();
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    ASGraphicView *canvas() const { return edit->selectedGraphicView(); }
    // Graphic bounds are kept in canvas coordinates, where the page need not start at zero. add()
    // adds this offset and onPage() takes it away, so tests can state plain page numbers.
    QPointF origin() const { return canvas()->visiblePageRect().topLeft(); }
    // A graphic placed on the page at page coordinates.
    template <class T = ASRectangle>
    GraphicPtr add(const QRectF &onPage)
    {
        auto g = std::make_shared<T>();
        g->setBounds(onPage.translated(origin()));
        doc->insertGraphic(g, 0, 1, 0);
        return g;
    }
    QRectF onPage(const GraphicPtr &g) const { return g->bounds().translated(-origin()); }
    void select(const GraphicList &graphics, int tool)
    {
        // Adding a graphic to the selection keeps the earlier ones, so the old selection is
        // cleared to leave exactly the graphics passed in.
        canvas()->clearSelection();
        for (const GraphicPtr &g : graphics)
            canvas()->selectGraphic(g);
        // The inspector is bound to the canvas before the tool is chosen, so the panel that opens
        // has the new selection to show.
        hud->updateFromGraphicView(canvas());
        hud->toolsPopupAction(tool);
        hud->updateSelectedTools();
        // Ends the undo group that the selection changes fell into. Without this, a panel edit
        // made next could share a step with them.
        undo()->closeEventGroup();
    }
    UndoManager *undo() const { return doc->undoManager(); }
    int steps() const
    {
        // The group still open is closed first, so a change made just before the call is counted
        // as a finished step.
        undo()->closeEventGroup();
        return undo()->undoCount();
    }
    // The cast is unchecked: tag 2 must be the size panel, just as tag 4 below must be the
    // rotation panel.
    ASSizePanel *sizePanel() const { return static_cast<ASSizePanel *>(hud->panel(2)); }
    ASRotationPanel *rotationPanel() const { return static_cast<ASRotationPanel *>(hud->panel(4)); }
    // Types into a field as the user does, ending with Return.
    static void type(QLineEdit *field, const QString &text)
    {
        // Selecting the old text makes the typed text replace it instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Declared first, so it is constructed before the other members here and destroyed after them.
    RunLoop::ManualClock clock;
    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    std::unique_ptr<ASEditController> edit;
    std::unique_ptr<HUDWindowController> hud;
};

// ---- Dimensions

TEST(SizePanelUnits, ALengthShowsInTheUsersUnit)
{
    // Unit 1 is centimetres, 0 inches and 2 points. 72 points are one inch or 2.54 cm, points are
    // shown whole (72.4 gives "72 pt"), needless decimals are dropped, and an unknown unit such as
    // 7 falls back to points.
    const struct {
        qint64 units;
        double points;
        const char *text;
    } cases[] = {{1, 72, "2.54 cm"}, {0, 72, "1 in"}, {0, 36, "0.5 in"}, {2, 72.4, "72 pt"}, {1, 0, "0 cm"}, {7, 10, "10 pt"}};
    for (const auto &c : cases)
        EXPECT_EQ(ASSizePanel::fieldText(c.points, ASSizePanel::unitFor(c.units)), QLatin1String(c.text)) << c.text;
}

TEST_F(InspectorPanelsTest, TypedPositionsAndSizesGoBackToPointsOnThePage)
{
    struct Case {
        const char *name;
        qint64 units;
        ASSizePanel::Field field;
        const char *typed;
        bool keepProportions;
        QRectF expected;  // of the 72 by 36 rectangle at (10, 20) on the page
    };
    // Each row starts from the same 72 by 36 rectangle. With proportions kept, a width of 144
    // doubles the height to 72, and a height of 18 halves the width to 36; the corner at (10, 20)
    // stays put. The centimetre factor must be 28.3464567 as written: 5 times the exact 72 / 2.54
    // differs by about 3.5e-8, more than the tolerance of 1e-9.
    const Case cases[] = {
        {"5 cm wide", 1, ASSizePanel::WidthField, "5", false, QRectF(10, 20, 5 * 28.3464567, 36)},
        {"1 in from the left, the unit typed along", 0, ASSizePanel::XField, "1 in", false, QRectF(72, 20, 72, 36)},
        {"y that is no number reads 0", 2, ASSizePanel::YField, "top", false, QRectF(10, 0, 72, 36)},
        {"proportions kept", 2, ASSizePanel::WidthField, "144", true, QRectF(10, 20, 144, 72)},
        {"proportions kept from the height", 2, ASSizePanel::HeightField, "18", true, QRectF(10, 20, 36, 18)},
    };
    for (const Case &c : cases) {
        // Set before select(), so the unit is in force when the panel fills its fields and when it
        // reads the typed text.
        ASSettings::UnitsType.setValue(c.units);
        // Shapes of earlier rows stay on the page but are no longer selected, so the edit does not
        // touch them.
        const GraphicPtr shape = add(QRectF(10, 20, 72, 36));
        shape->setConstrainProportions(c.keepProportions);
        select({shape}, 2);
        type(sizePanel()->field(c.field), QString::fromLatin1(c.typed));
        EXPECT_NEAR(onPage(shape).x(), c.expected.x(), 1e-9) << c.name;
        EXPECT_NEAR(onPage(shape).y(), c.expected.y(), 1e-9) << c.name;
        EXPECT_NEAR(onPage(shape).width(), c.expected.width(), 1e-9) << c.name;
        EXPECT_NEAR(onPage(shape).height(), c.expected.height(), 1e-9) << c.name;
        EXPECT_TRUE(undo()->undoActionName().isEmpty()) << c.name << ": the size edits name no step";
    }
}

TEST_F(InspectorPanelsTest, AWidthThatIsNoSizeIsRefusedAndTheLastValueComesBack)
{
    const GraphicPtr shape = add(QRectF(10, 20, 72, 36));
    select({shape}, 2);
    HUDTextField *width = sizePanel()->field(ASSizePanel::WidthField);
    ASSERT_EQ(width->text(), QStringLiteral("72 pt"));
    // Taken after select(), which has closed its own group, so any further step could only come
    // from the typing.
    const int before = steps();
    // One text is no number, two are not above zero, and 1e999 is too large for a double. Unlike
    // the y field, which reads such text as 0, the width field keeps the shape and puts its old
    // text back.
    for (const char *typed : {"wide", "0", "-3", "1e999"}) {
        type(width, QString::fromLatin1(typed));
        EXPECT_EQ(onPage(shape), QRectF(10, 20, 72, 36)) << typed;
        EXPECT_EQ(width->text(), QStringLiteral("72 pt")) << typed;
        EXPECT_EQ(steps(), before) << typed;
    }
}

TEST_F(InspectorPanelsTest, MixedAndRotatedPositionsShowAsTheBoxAroundThemAndTypingThemBackMovesNothing)
{
    // Two graphics with different lefts: the x field is empty; 1 inch moves both lefts to 72.
    ASSettings::UnitsType.setValue(0);
    const GraphicPtr a = add(QRectF(10, 20, 72, 36));
    const GraphicPtr b = add(QRectF(40, 20, 72, 36));
    select({a, b}, 2);
    HUDTextField *x = sizePanel()->field(ASSizePanel::XField);
    EXPECT_TRUE(x->text().isEmpty());
    // Both tops are at 20 points, so this field has a common value to show: 20 / 72 is 0.277...,
    // shown as 0.28.
    EXPECT_EQ(sizePanel()->field(ASSizePanel::YField)->text(), QStringLiteral("0.28 in"));
    // A number without a unit is read in the user's unit, here inches. Both graphics get the left
    // edge 72; they are not shifted by a common distance, which would have kept them 30 points
    // apart.
    type(x, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(onPage(a).x(), 72.0);
    EXPECT_DOUBLE_EQ(onPage(b).x(), 72.0);

    // A rotated rectangle shows the left of its turned box.
    ASSettings::UnitsType.setValue(2);
    // The centre is at (150, 110). After a quarter turn the box is 20 wide and 100 high, so it
    // runs from x 140 to 160 and the field shows 140 while the stored left stays 100.
    const GraphicPtr turned = add(QRectF(100, 100, 100, 20));
    turned->setRotation(90);
    select({turned}, 2);
    const QString shown = x->text();
    EXPECT_EQ(shown, QStringLiteral("140 pt"));
    const int before = steps();
    // The shown 140 is not the stored left of 100, so storing it as typed would move the shape by
    // 40. Text equal to what is shown has to count as no change, and make no step.
    type(x, shown);
    EXPECT_EQ(onPage(turned), QRectF(100, 100, 100, 20)) << "typed back, nothing moves";
    EXPECT_EQ(steps(), before);
    // A new value goes to the left of the unrotated bounds, so afterwards the stored x is 50, not
    // the x of the turned box.
    type(x, QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(onPage(turned).x(), 50.0) << "the unrotated left";
}

TEST_F(InspectorPanelsTest, TheProportionsBoxIsOneNamedStepAndAMixedBoxTurnsOn)
{
    const GraphicPtr a = add(QRectF(10, 20, 72, 36));
    const GraphicPtr b = add(QRectF(40, 20, 72, 36));
    a->setConstrainProportions(true);
    select({a, b}, 2);
    HUDCheckbox *box = sizePanel()->constrainProportionsCheckbox();
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // A click on a box in the mixed state turns the setting on for both graphics; it does not
    // invert each one.
    box->click();
    EXPECT_TRUE(a->constrainProportions());
    EXPECT_TRUE(b->constrainProportions());
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Constrain Proportions"));
    // One undo gives each graphic its own former value back: a was already on and stays on, b goes
    // off again.
    undo()->undo();
    EXPECT_TRUE(a->constrainProportions());
    EXPECT_FALSE(b->constrainProportions());
}

TEST_F(InspectorPanelsTest, AGroupShowsItsFrameAndItsMembersScaleAndMoveWithIt)
{
    const GraphicPtr a = add(QRectF(10, 20, 40, 40));
    const GraphicPtr b = add(QRectF(90, 60, 40, 40));
    canvas()->selectGraphic(a);
    canvas()->selectGraphic(b);
    canvas()->group(nullptr);
    // With false the list holds the group's members themselves, which the panel then recognises as
    // one group.
    const GraphicList group = canvas()->selectedGraphics(false);
    select(group, 2);
    // The members cover x 10 to 130 and y 20 to 100, so the frame is 120 by 80.
    ASSERT_EQ(sizePanel()->field(ASSizePanel::WidthField)->text(), QStringLiteral("120 pt")) << "the group's frame";
    EXPECT_EQ(sizePanel()->field(ASSizePanel::XField)->text(), QStringLiteral("10 pt"));
    // Twice as wide: each member scales about the group's left edge.
    type(sizePanel()->field(ASSizePanel::WidthField), QStringLiteral("240"));
    // The factor is 240 / 120 = 2, measured from the left edge at 10. The second member's left
    // goes from 90 to 10 + 80 * 2 = 170 and both widths from 40 to 80, while tops and heights stay
    // the same.
    EXPECT_EQ(onPage(a), QRectF(10, 20, 80, 40));
    EXPECT_EQ(onPage(b), QRectF(170, 60, 80, 40));
    EXPECT_EQ(a->groupBounds().translated(-origin()), QRectF(10, 20, 240, 80));
    // Moved: every member by the same distance.
    type(sizePanel()->field(ASSizePanel::XField), QStringLiteral("30"));
    // The frame's left goes from 10 to 30, so each member moves by 20 and the second one from 170
    // to 190.
    EXPECT_DOUBLE_EQ(onPage(a).x(), 30.0);
    EXPECT_DOUBLE_EQ(onPage(b).x(), 190.0);

    // A group whose parent is turned keeps its proportions: the box is on and off limits.
    const auto parent = std::find_if(group.begin(), group.end(), [](const GraphicPtr &g) { return g->groupedChildrenCount() != 0; });
    // One of the members acts as the group's parent and is known by its count of grouped children.
    // The check must stop the test here, since the iterator is dereferenced next.
    ASSERT_NE(parent, group.end());
    (*parent)->setRotation(30);
    // The rotation was set on the graphic directly, so the selection is made again to have the
    // panel show it.
    select(group, 2);
    // The box is checked although no member had its proportions constrained; the turned parent
    // alone decides this.
    EXPECT_EQ(sizePanel()->constrainProportionsCheckbox()->checkState(), Qt::Checked);
    EXPECT_FALSE(sizePanel()->constrainProportionsCheckbox()->isEnabled());
}

TEST_F(InspectorPanelsTest, ImagesGrowTheWindowForThePerspectiveButtonsWhichAddAndRemoveTheEffect)
{
    const GraphicPtr first = add<ASImage>(QRectF(10, 20, 72, 36));
    const GraphicPtr second = add<ASImage>(QRectF(100, 20, 72, 36));
    const GraphicPtr shape = add(QRectF(10, 200, 72, 36));
    select({first, second}, 2);
    // The window is 180 high while images are selected and 136 for a plain shape, where the
    // perspective buttons are hidden.
    EXPECT_EQ(hud->window()->height(), 180);
    EXPECT_FALSE(sizePanel()->adjustPerspectiveButton()->isHidden());
    sizePanel()->adjustPerspectiveButton()->click();
    for (const GraphicPtr &image : {first, second}) {
        // An index of zero or more means the image has the effect; a negative one means it does
        // not.
        ASSERT_GE(image->indexOfEffect(ASSizePanel::PerspectiveEffect), 0);
        // The knob type is 2 while the perspective is being adjusted and goes back to 0 when that
        // ends.
        EXPECT_EQ(image->effectLocationKnobType(), 2);
    }
    // A change of selection hides the knobs and keeps the effect.
    select({shape}, 2);
    EXPECT_FALSE(sizePanel()->adjustingPerspective());
    EXPECT_EQ(first->effectLocationKnobType(), 0);
    EXPECT_GE(first->indexOfEffect(ASSizePanel::PerspectiveEffect), 0);
    EXPECT_EQ(hud->window()->height(), 136);
    EXPECT_TRUE(sizePanel()->adjustPerspectiveButton()->isHidden());
    // Both images still carry the effect here, so the reset has something to remove from each.
    select({first, second}, 2);
    sizePanel()->resetPerspectiveButton()->click();
    EXPECT_LT(first->indexOfEffect(ASSizePanel::PerspectiveEffect), 0);
    EXPECT_LT(second->indexOfEffect(ASSizePanel::PerspectiveEffect), 0);
}

// ---- Rotation

TEST(RotationPanelSnaps, TheSliderSnapsToQuarterTurnsInsideOpenZones)
{
    // The dragged angle is first cut down to whole degrees and then snapped if it is less than 10
    // degrees from a quarter turn. So 80.5 becomes 80, which is exactly 10 from 90 and stays,
    // while 81 goes to 90. In the same way 350.9 stays at 350, and 351 goes to 0 rather than 360.
    const struct {
        double dragged;
        double snapped;
    } cases[] = {{95.6, 90}, {100.4, 100}, {355, 0}, {9.99, 0}, {10, 10}, {80, 80}, {80.5, 80}, {81, 90},
                 {189, 180}, {190, 190}, {261, 270}, {280, 280}, {350, 350}, {350.9, 350}, {351, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ASRotationPanel::snappedSliderAngle(c.dragged), c.snapped) << c.dragged;
    EXPECT_EQ(ASRotationPanel::angleText(22.5), QStringLiteral("22.5\u00BA"));
    EXPECT_EQ(ASRotationPanel::angleText(0), QStringLiteral("0\u00BA"));
    EXPECT_EQ(ASRotationPanel::angleText(45), QStringLiteral("45\u00BA"));
}

TEST_F(InspectorPanelsTest, TheAngleBoxRotatesTheSelectionAsOneStepAndRefusesAnglesBeyondAFullTurn)
{
    const GraphicPtr a = add(QRectF(10, 20, 72, 36));
    const GraphicPtr b = add(QRectF(100, 20, 72, 36));
    a->setRotation(30);
    b->setRotation(45);
    select({a, b}, 4);
    HUDComboBox *box = rotationPanel()->comboBox();
    // The angles 30 and 45 have no common value, so the box is empty and the slider rests at 0.
    EXPECT_TRUE(box->currentText().isEmpty());
    EXPECT_DOUBLE_EQ(rotationPanel()->slider()->angle(), 0.0);
    // The typed angle replaces both rotations; it is not added to them.
    type(box->lineEdit(), QStringLiteral("90"));
    EXPECT_DOUBLE_EQ(a->rotation(), 90.0);
    EXPECT_DOUBLE_EQ(b->rotation(), 90.0);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Rotation"));
    EXPECT_EQ(box->currentText(), QStringLiteral("90\u00BA"));
    const int before = steps();

    type(box->lineEdit(), QStringLiteral("400"));
    EXPECT_DOUBLE_EQ(a->rotation(), 90.0);
    EXPECT_EQ(box->currentText(), QStringLiteral("90\u00BA")) << "the shown angle comes back";
    type(box->lineEdit(), QStringLiteral("90"));
    EXPECT_EQ(steps(), before) << "the angle shown already makes no step";
    // Neither the refused 400 nor the repeated 90 left a step, so this undo reaches the first edit
    // and restores the two different angles.
    undo()->undo();
    EXPECT_DOUBLE_EQ(a->rotation(), 30.0);
    EXPECT_DOUBLE_EQ(b->rotation(), 45.0);
}

TEST_F(InspectorPanelsTest, AGroupTurnsAsOneAndFlipsAreNamedFlip)
{
    const GraphicPtr a = add(QRectF(10, 20, 40, 40));
    const GraphicPtr b = add(QRectF(100, 20, 40, 40));
    canvas()->selectGraphic(a);
    canvas()->selectGraphic(b);
    canvas()->group(nullptr);
    select(canvas()->selectedGraphics(false), 4);
    type(rotationPanel()->comboBox()->lineEdit(), QStringLiteral("90"));
    for (const GraphicPtr &member : {a, b}) {
        // The turn is kept as the group rotation of each member, and the member's own rotation
        // stays 0.
        EXPECT_DOUBLE_EQ(member->groupRotation(), 90.0);
        EXPECT_DOUBLE_EQ(member->rotation(), 0.0);
    }
    // About the group's centre (75, 40 on the page): the members now stand one above the other.
    EXPECT_NEAR(onPage(a).center().x(), onPage(b).center().x(), 1e-6);

    const GraphicPtr single = add(QRectF(10, 200, 40, 20));
    select({single}, 4);
    // The argument picks the direction: true is the horizontal flip, false the vertical one.
    rotationPanel()->flipButton(true)->click();
    EXPECT_TRUE(single->flippedHorizontally());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Flip"));
    rotationPanel()->flipButton(false)->click();
    EXPECT_TRUE(single->flippedVertically());
}

// ---- Arrange, shape modifier, group

TEST_F(InspectorPanelsTest, ArrangeButtonsAreEnabledByWhatTheSelectionAllows)
{
    const GraphicPtr a = add(QRectF(10, 20, 40, 40));
    const GraphicPtr b = add(QRectF(100, 20, 40, 40));
    const GraphicPtr c = add(QRectF(200, 20, 40, 40));
    const GraphicPtr d = add(QRectF(300, 20, 40, 40));
    canvas()->selectGraphic(a);
    canvas()->selectGraphic(b);
    canvas()->group(nullptr);
    const GraphicList group = canvas()->selectedGraphics(false);
    struct Case {
        const char *name;
        GraphicList selection;
        bool align, sameSize, distribute;
    };
    // A group counts as one object. A group and one more graphic make two, enough to align but not
    // to distribute, even though three graphics are in the list. Making sizes equal is off as soon
    // as a group takes part.
    const Case cases[] = {
        {"exactly one group", group, false, false, false},
        {"a group and one more", group + GraphicList{c}, true, false, false},
        {"two graphics", {c, d}, true, true, false},
        {"three graphics", {c, d, add(QRectF(400, 20, 10, 10))}, true, true, true},
    };
    for (const Case &k : cases) {
        select(k.selection, 15);
        auto *arrange = static_cast<ASArrangePanel *>(hud->panel(15));
        // Button 4 stands for aligning, 10 for equal sizes, 12 for distributing and 2 for
        // stacking.
        EXPECT_EQ(arrange->button(4)->isEnabled(), k.align) << k.name;
        EXPECT_EQ(arrange->button(10)->isEnabled(), k.sameSize) << k.name;
        EXPECT_EQ(arrange->button(12)->isEnabled(), k.distribute) << k.name;
        EXPECT_TRUE(arrange->button(2)->isEnabled()) << k.name << ": stacking is always on";
    }
    // A button sends its command to the canvas.
    select({c, d}, 15);
    static_cast<ASArrangePanel *>(hud->panel(15))->button(9)->click();
    EXPECT_DOUBLE_EQ(onPage(d).center().y(), onPage(c).center().y());
    static_cast<ASArrangePanel *>(hud->panel(15))->button(4)->click();
    // The lefts were 200 and 300, so this holds only if the click reached the canvas.
    EXPECT_DOUBLE_EQ(onPage(d).x(), onPage(c).x());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Align Left Edges"));
}

TEST_F(InspectorPanelsTest, TheShapeModifierShowsADashForMixedStarsAndSetsWholePoints)
{
    const GraphicPtr five = add<ASStarPolygon>(QRectF(10, 20, 40, 40));
    const GraphicPtr eight = add<ASStarPolygon>(QRectF(100, 20, 40, 40));
    static_cast<ASModifiedShape &>(*five).setModifier1(5);
    static_cast<ASModifiedShape &>(*eight).setModifier1(8);
    select({five, eight}, 18);
    auto *panel = static_cast<ASModifiedShapePanel *>(hud->panel(18));
    // The stars have 5 and 8 points. The text shows a dash for the mixed value, while the slider,
    // which has to stand somewhere, takes the first star's 5.
    EXPECT_EQ(panel->valueText()->text(), QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(panel->slider()->doubleValue(), 5.0);
    EXPECT_DOUBLE_EQ(panel->slider()->doubleMinimum(), 3.0);
    EXPECT_DOUBLE_EQ(panel->slider()->doubleMaximum(), 25.0);
    // Only whole points are stored, and the fraction is dropped, not rounded: 6.7 gives 6 for both
    // stars.
    panel->slider()->setDoubleValue(6.7);
    panel->modifiedShapeToolsAction();
    EXPECT_DOUBLE_EQ(static_cast<ASModifiedShape &>(*five).modifier1(), 6.0);
    EXPECT_DOUBLE_EQ(static_cast<ASModifiedShape &>(*eight).modifier1(), 6.0);
    EXPECT_EQ(panel->valueText()->text(), QStringLiteral("6"));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Modify Shape"));
}

TEST_F(InspectorPanelsTest, TheGroupPanelListsTheMembersAndSelectsTheOneChosen)
{
    const GraphicPtr a = add(QRectF(10, 20, 40, 40));
    const GraphicPtr b = add<ASStarPolygon>(QRectF(100, 20, 40, 40));
    const GraphicPtr c = add(QRectF(200, 20, 40, 40));
    for (const GraphicPtr &g : {a, b, c})
        canvas()->selectGraphic(g);
    canvas()->group(nullptr);
    const GraphicList members = canvas()->selectedGraphics(false);
    ASSERT_EQ(members.size(), 3);
    select(members, 20);
    // Confirms that the group panel really is the open one before the unchecked cast below.
    ASSERT_EQ(hud->selectedToolsTag(), 20);
    auto *panel = static_cast<ASGroupPanel *>(hud->panel(20));
    HUDPopUpButton *popup = panel->groupSelectPopup();
    // Two rows come before the three members, so member i stands in row i + 2.
    ASSERT_EQ(popup->count(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(popup->itemText(i + 2), ASGraphicView::nameForGraphic(members.at(i).get()));
    // Row 3 is member 3 - 2 = 1. Choosing it leaves that member alone selected, without the rest
    // of its group.
    panel->popupAction(3);
    EXPECT_EQ(canvas()->selectedGraphics(false), GraphicList{members.at(1)});
    // The box asks not to be offered the panel again.
    panel->groupSelectCheckbox()->click();
    // SetUp() turned this setting on, so the click is what switched it off.
    EXPECT_FALSE(ASSettings::ShowGroupHUDWindow.value());
}

}  // namespace
