// The Crop and image-mask panels in an inspector bound to a canvas: the crop panel forced open and
// closed by crop mode, its zoom range and rotation display, the constraint items with the orientation
// switch and tiling, the custom ratio and what it refuses, OK and Cancel; the image-mask scaling.
#include "ASApplicationContext.h"
#include "ASCropPanel.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASImageMaskPanel.h"
#include "ASRectangle.h"
#include "ASSettings.h"
#include "AlbumoraResources.h"
#include "EditHost.h"
#include "HUDComboBox.h"
#include "HUDPopUpButton.h"
#include "HUDSlider.h"
#include "HUDTextField.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "SSCircularSlider.h"
#include "RunLoop.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- The panel's rules

TEST(CropPanelRules, LayoutHeightsKeepAWindowAlreadyInRange)
{
    // The cases sit on both sides of each limit. Type 1 keeps 174 but turns 175 into 164, type 2
    // keeps 186 to 206 and otherwise gives 196, and type 3 keeps 208 and more and otherwise gives
    // 218. Type 4 leaves the height alone.
    const struct {
        int type;
        double height;
        double result;
    } cases[] = {
        {1, 175, 164}, {1, 174, 174}, {1, 150, 150},
        {2, 185, 196}, {2, 186, 186}, {2, 206, 206}, {2, 207, 196},
        {3, 207, 218}, {3, 208, 208}, {3, 300, 300},
        {4, 100, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ASCropPanel::windowHeightForCropType(c.type, c.height), c.result) << c.type << " " << c.height;
}

TEST(CropPanelRules, TheZoomRangeStartsWhereThePictureJustFitsTheFrame)
{
    // The fit is the image width times the smaller of the two side ratios, so that the whole
    // picture lies inside the frame. For 200 x 100 in 100 x 20 the ratios are 0.5 and 0.2, which
    // gives 40. Turned by 90 degrees, the 50 x 80 frame counts as 80 x 50: the ratios are 0.4 and
    // 0.5, which gives 80. At 45 degrees the sides are not exchanged.
    const struct {
        QSizeF image;
        QSizeF frame;
        double rotation;
        double fit;
    } cases[] = {
        {{200, 100}, {50, 50}, 0, 50},
        {{200, 100}, {100, 20}, 0, 40},
        {{200, 100}, {50, 80}, 90, 80},   // turned a quarter: the frame's sides exchanged
        {{200, 100}, {50, 80}, -90, 80},
        {{200, 100}, {50, 80}, 45, 50},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ASCropPanel::fitWidth(c.image, c.frame, c.rotation), c.fit) << c.frame.width() << " " << c.rotation;
    // Only angles above 180 lose a full turn: 200 becomes -160, while 180 itself stays positive.
    EXPECT_EQ(ASCropPanel::shownRotation(200), -160);
    EXPECT_EQ(ASCropPanel::shownRotation(180), 180);
    EXPECT_EQ(ASCropPanel::shownRotation(-30), -30);
}

TEST(CropPanelRules, EachSwappedRatioIsTheInverseOfItsRatio)
{
    // Entry 0 is left out, since item 0 of the pop-up is the unconstrained choice. The comparison
    // is exact, so a swapped ratio rounded by hand to a few digits would fail.
    for (size_t i = 1; i < ASCropPanel::Ratios.size(); ++i)
        EXPECT_EQ(ASCropPanel::SwappedRatios[i], 1.0 / ASCropPanel::Ratios[i]) << i;
    EXPECT_EQ(ASCropPanel::SwappedRatios[7], 0.5625);
}

// Joins a document, an edit controller and an inspector without showing a main window. The host
// links the document to the controller, and the application context gives the canvas its way to
// the inspector, so starting a crop on the canvas can open the panel. Tests give rectangles in
// page coordinates, and the helpers shift them onto the canvas.
class CropPanelsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        // The scope has to exist before the inspector is stored in the current context further
        // down.
        scope = std::make_unique<ASApplicationContext::Scope>();
        UserDefaults::resetStandardUserDefaults();
        UserDefaults::standardUserDefaults().registerDefaults(
            {{ASCropPanel::ConstraintTypeKey, 0}, {ASCropPanel::CustomRatioKey, QStringLiteral("{6, 4}")}});
        ASSettings::UnitsType.setValue(2);
        doc = std::make_unique<ASDocument>();
        // With grouping by event off, the grouping levels and undo steps that the tests read come
        // from the edits themselves.
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        edit->setWindowController(&host);
        edit->updateView();
        hud = std::make_unique<HUDWindowController>(HUDWindowController::ContextualMode, nullptr);
        ASApplicationContext::current().ASSmartInspector = hud.get();
    }
    void TearDown() override
    {
        // The context holds a plain pointer to the inspector, so it is cleared before the
        // inspector is destroyed. The rest goes in the reverse of the order in which it was built.
        ASApplicationContext::current().ASSmartInspector = nullptr;
        hud.reset();
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    ASGraphicView *canvas() const { return edit->selectedGraphicView(); }
    // The page does not start at the canvas's own origin, so page rectangles are moved by this
    // point before they are compared with bounds.
    QPointF origin() const { return canvas()->visiblePageRect().topLeft(); }
    // The picture has as many pixels as the rectangle has points, so a 300 x 150 image starts its
    // crop at a width of exactly 300. It lands in the list that graphicsOnPage(0).at(1) returns,
    // where the tests look for it.
    std::shared_ptr<ASImage> addImage(const QRectF &onPage)
    {
        auto image = std::make_shared<ASImage>();
        QImage picture(int(onPage.width()), int(onPage.height()), QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(30, 160, 90));
        image->setImage(picture, ASGraphic::FillImage);
        image->setBounds(onPage.translated(origin()));
        doc->insertGraphic(image, 0, 1, 0);
        return image;
    }
    std::shared_ptr<ASRectangle> addShape(const QRectF &onPage)
    {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(onPage.translated(origin()));
        shape->setFillType(1);
        doc->insertGraphic(shape, 0, 1, 0);
        return shape;
    }
    // The graphics are selected in the order given, which decides the one that counts as first for
    // a panel. The inspector is told of the selection before a tool is chosen, so that its panels
    // work on these graphics.
    void select(const GraphicList &graphics)
    {
        canvas()->clearSelection();
        for (const GraphicPtr &g : graphics)
            canvas()->selectGraphic(g);
        hud->updateFromGraphicView(canvas());
        hud->toolsPopupAction(2);
    }
    // Selects the picture and presses Crop: the canvas opens the panel itself.
    std::shared_ptr<ASImage> startCrop(const QRectF &onPage)
    {
        const auto image = addImage(onPage);
        select({image});
        canvas()->cropUncrop(nullptr);
        return image;
    }
    // The cast is unchecked: tag 19 must stay the crop panel's.
    ASCropPanel *cropPanel() const { return static_cast<ASCropPanel *>(hud->panel(19)); }
    double frameRatio() const
    {
        const QRectF f = canvas()->croppingShape()->bounds();
        return f.width() / f.height();
    }
    // Does both halves of a user's choice: the item becomes current, then the panel's action is
    // called directly with the same number.
    void choose(int item)
    {
        cropPanel()->cropPopup()->setCurrentIndex(item);
        cropPanel()->chooseConstraint(item);
    }
    // Selecting the old text first makes the typed keys replace it, and Return commits the entry
    // as a user would.
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    UserDefaults &defaults() const { return UserDefaults::standardUserDefaults(); }

    RunLoop::ManualClock clock;
    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    std::unique_ptr<ASEditController> edit;
    std::unique_ptr<HUDWindowController> hud;
};

// ---- Forced open and closed

TEST_F(CropPanelsTest, ACropOpensThePanelWithTheRememberedConstraintAndItsLayout)
{
    // The type is stored before the crop starts, because the panel takes it up as it opens.
    defaults().setInteger(3, ASCropPanel::ConstraintTypeKey);  // 4 : 3
    const auto image = startCrop(QRectF(20, 20, 300, 150));
    EXPECT_EQ(hud->selectedToolsTag(), 19);
    ASCropPanel *panel = cropPanel();
    EXPECT_EQ(panel->cropPopup()->currentIndex(), 3);
    EXPECT_DOUBLE_EQ(frameRatio(), 1.3333333333333333);
    EXPECT_EQ(panel->origCropImageWidth(), 300);
    EXPECT_EQ(panel->cropPopup()->itemText(ASCropPanel::OrientationItem), QStringLiteral("Constrain as portrait"));
    // This is the height that windowHeightForCropType gives type 2 when the window is out of its
    // range.
    EXPECT_EQ(hud->window()->height(), 196);
    EXPECT_FALSE(panel->constrainView()->isHidden());
    EXPECT_TRUE(panel->customView()->isHidden());
    // The zoom runs from the width at which the picture just fits the frame to four times it.
    const QRectF f = canvas()->croppingShape()->bounds();
    // With a 200 x 150 frame, for example, the picture would fit at a width of 200 and the slider
    // would run from 200 to 800.
    EXPECT_DOUBLE_EQ(panel->zoomSlider()->doubleMinimum(), ASCropPanel::fitWidth(QSizeF(300, 150), f.size(), 0));
    EXPECT_DOUBLE_EQ(panel->zoomSlider()->doubleMaximum(), 4 * panel->zoomSlider()->doubleMinimum());
    EXPECT_DOUBLE_EQ(panel->zoomSlider()->doubleValue(), 300);
    (void)image;
}

TEST_F(CropPanelsTest, APictureTurnedPastAHalfTurnShowsANegativeAngle)
{
    const auto image = startCrop(QRectF(20, 20, 300, 150));
    // The picture is turned through the canvas and not the panel, so the panel is then asked to
    // read the angle again.
    canvas()->rotateCroppedImageByDegrees(200);
    cropPanel()->updateCropSliders();
    EXPECT_EQ(cropPanel()->rotateComboBox()->currentText(), QStringLiteral("-160\u00BA"));
    // Typed angles reach the picture cut to whole degrees.
    type(cropPanel()->rotateComboBox()->lineEdit(), QStringLiteral("44.9"));
    EXPECT_EQ(image->rotation(), 44);
}

TEST_F(CropPanelsTest, TheOrientationSwitchReappliesTheRatioUpright)
{
    startCrop(QRectF(20, 20, 300, 150));
    choose(7);  // 16 : 9
    EXPECT_DOUBLE_EQ(frameRatio(), 1.7777777777777777);
    // The orientation item is a switch and not a ratio. The pop-up therefore goes back to item 7,
    // the stored type stays 7, and the frame goes from 16 / 9 to 9 / 16, which is 0.5625. The icon
    // on the item marks the switch as on.
    choose(ASCropPanel::OrientationItem);
    EXPECT_TRUE(cropPanel()->swapsRatio());
    EXPECT_EQ(cropPanel()->cropPopup()->currentIndex(), 7);
    EXPECT_DOUBLE_EQ(frameRatio(), 0.5625);
    EXPECT_FALSE(cropPanel()->cropPopup()->itemIcon(ASCropPanel::OrientationItem).isNull());
    EXPECT_EQ(defaults().integerForKey(ASCropPanel::ConstraintTypeKey), 7);
}

TEST_F(CropPanelsTest, TilingRestsTheSlidersUntilAnotherRatioIsChosen)
{
    const auto image = startCrop(QRectF(20, 20, 300, 150));
    // Zooming away from 300 first makes the return to the starting width visible when tiling
    // begins.
    canvas()->zoomCroppedImageToWidth(400);
    choose(ASCropPanel::TileItem);
    EXPECT_EQ(image->bounds().width(), 300);  // back at the width the crop began with
    EXPECT_TRUE(canvas()->tilesCroppedImage());
    EXPECT_FALSE(cropPanel()->zoomSlider()->isEnabled());
    EXPECT_FALSE(cropPanel()->rotateSlider()->isEnabled());
    choose(3);
    EXPECT_FALSE(canvas()->tilesCroppedImage());
    EXPECT_TRUE(cropPanel()->zoomSlider()->isEnabled());
    EXPECT_TRUE(cropPanel()->rotateSlider()->isEnabled());
    EXPECT_DOUBLE_EQ(frameRatio(), 1.3333333333333333);
}

TEST_F(CropPanelsTest, AShapeCropStartsUnconstrainedAndLeavesTheRememberedTypeAlone)
{
    defaults().setInteger(3, ASCropPanel::ConstraintTypeKey);
    const auto shape = addShape(QRectF(40, 40, 100, 100));
    const auto image = addImage(QRectF(20, 20, 300, 150));
    select({image, shape});
    // The selected shape becomes the frame with its bounds unchanged, so the stored type 3 must
    // not be applied to it: 4 : 3 would alter the square.
    canvas()->cropWithShape(nullptr);
    EXPECT_EQ(hud->selectedToolsTag(), 19);
    EXPECT_EQ(cropPanel()->cropPopup()->currentIndex(), 0);
    EXPECT_EQ(shape->bounds(), QRectF(40, 40, 100, 100).translated(origin()));
    choose(8);
    EXPECT_DOUBLE_EQ(frameRatio(), 1.0);
    // A ratio chosen during a shape crop is used for that crop but not stored, so the next picture
    // crop still opens with type 3.
    EXPECT_EQ(defaults().integerForKey(ASCropPanel::ConstraintTypeKey), 3);
}

TEST_F(CropPanelsTest, ACustomRatioIsKeptAndOneThatIsNoRatioIsRefused)
{
    // A stored ratio with a zero side cannot be used, so the fields show 6 and 4 instead and the
    // frame gets 6 / 4 = 1.5.
    defaults().setString(QStringLiteral("{0, 3}"), ASCropPanel::CustomRatioKey);
    const auto image = startCrop(QRectF(20, 20, 300, 150));
    choose(ASCropPanel::CustomItem);
    ASCropPanel *panel = cropPanel();
    EXPECT_EQ(panel->customWidthField()->text(), QStringLiteral("6"));
    EXPECT_EQ(panel->customHeightField()->text(), QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(frameRatio(), 1.5);
    EXPECT_FALSE(panel->customView()->isHidden());
    EXPECT_EQ(hud->window()->height(), 218);

    // Each field is committed by its own Return. After the second one the stored pair is 5 and 2,
    // and the frame's ratio is 2.5.
    type(panel->customWidthField(), QStringLiteral("5"));
    type(panel->customHeightField(), QStringLiteral("2"));
    EXPECT_EQ(defaults().stringForKey(ASCropPanel::CustomRatioKey), QStringLiteral("{5, 2}"));
    EXPECT_DOUBLE_EQ(frameRatio(), 2.5);

    const QRectF frame = canvas()->croppingShape()->bounds();
    // Two entries are numbers that make no ratio and two are not numbers. A refusal has to put the
    // field's text back and leave both the stored pair and the frame as they were.
    for (const char *refused : {"0", "-2", "abc", "2x"}) {
        SCOPED_TRACE(refused);
        type(panel->customHeightField(), QString::fromLatin1(refused));
        EXPECT_EQ(panel->customHeightField()->text(), QStringLiteral("2"));
        EXPECT_EQ(defaults().stringForKey(ASCropPanel::CustomRatioKey), QStringLiteral("{5, 2}"));
        EXPECT_EQ(canvas()->croppingShape()->bounds(), frame);
    }
    // The whole crop is still one step.
    const GraphicPtr frame2 = canvas()->croppingShape();
    panel->okAction();
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Crop"));
    doc->undoManager()->undo();
    EXPECT_TRUE(doc->graphicsOnPage(0).at(1).contains(image));
    EXPECT_FALSE(doc->graphicsOnPage(0).at(1).contains(frame2));
}

TEST_F(CropPanelsTest, OkFinishesAndCancelCancelsAndTheInspectorLeavesTheCropPanel)
{
    // Both endings run in one document. The first round leaves its finished crop behind, so the
    // second round adds a picture of its own and the checks look for that picture rather than
    // count the graphics.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const auto image = startCrop(QRectF(20, 20, 300, 150));
        ASSERT_TRUE(hud->forcesCropTools());
        if (ok)
            cropPanel()->okAction();
        else
            cropPanel()->cancelAction();
        EXPECT_FALSE(canvas()->isCropping());
        EXPECT_FALSE(hud->forcesCropTools());
        // After OK the picture is no longer listed on the page by itself, while Cancel leaves it
        // there.
        EXPECT_EQ(doc->graphicsOnPage(0).at(1).contains(image), !ok);
        EXPECT_NE(hud->selectedToolsTag(), 19);
        EXPECT_EQ(doc->undoManager()->groupingLevel(), 0);
        canvas()->clearSelection();
    }
}

TEST_F(CropPanelsTest, AnInspectorCollapsedBeforeTheCropCollapsesAgain)
{
    const auto image = addImage(QRectF(20, 20, 300, 150));
    select({image});
    hud->collapseButtonAction();
    ASSERT_TRUE(hud->isCollapsed());
    canvas()->cropUncrop(nullptr);
    EXPECT_EQ(hud->selectedToolsTag(), 19);
    // The inspector notes its state before crop mode takes it over, and finishing the crop uses
    // that to collapse it again.
    EXPECT_EQ(hud->preForceToolsTag(), 1);
    canvas()->finishCroppingImage();
    EXPECT_TRUE(hud->isCollapsed());
}

// Choosing Crop for a selected image crop crops it again, without the constraint tools.
TEST_F(CropPanelsTest, ThePanelShownForAnImageCropRecropsIt)
{
    startCrop(QRectF(20, 20, 300, 150));
    // The frame is the graphic that stays on the page after OK. Selecting it and choosing tag 19
    // must crop with this same object and not with a new frame.
    const GraphicPtr frame = canvas()->croppingShape();
    cropPanel()->okAction();
    select({frame});
    hud->toolsPopupAction(19);
    EXPECT_TRUE(canvas()->isCropping());
    EXPECT_TRUE(canvas()->recropping());
    EXPECT_EQ(canvas()->croppingShape(), frame);
    EXPECT_EQ(cropPanel()->layoutType(), 1);
    EXPECT_TRUE(cropPanel()->constrainView()->isHidden());
    cropPanel()->okAction();
    EXPECT_FALSE(canvas()->isCropping());
}

// Undo typed while the inspector has the keyboard: the crop under way is finished first and then
// taken back whole, rather than its open group closed and undone under a canvas still cropping.
TEST_F(CropPanelsTest, UndoInTheInspectorFinishesTheCropFirst)
{
    const auto image = startCrop(QRectF(20, 20, 300, 150));
    const QRectF before = image->bounds();
    // The zoom changes the picture inside the open crop, so the later comparison of bounds shows
    // that the undo reached this change too.
    canvas()->zoomCroppedImageToWidth(450);
    QAction *undoAction = nullptr;
    // The action is found by its standard shortcut, so the test does not depend on its title or
    // its place in the window.
    for (QAction *action : hud->window()->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Undo))
            undoAction = action;
    ASSERT_NE(undoAction, nullptr);
    undoAction->trigger();
    EXPECT_FALSE(canvas()->isCropping());
    EXPECT_FALSE(hud->forcesCropTools());
    EXPECT_EQ(doc->undoManager()->groupingLevel(), 0);
    EXPECT_TRUE(doc->graphicsOnPage(0).at(1).contains(image));
    // One graphic left means that the frame went away with the undo and the picture was not put
    // back twice.
    EXPECT_EQ(doc->graphicsOnPage(0).at(1).size(), 1);
    EXPECT_EQ(image->bounds(), before);
    EXPECT_FALSE(image->cropGraphic());
}

// ---- Image mask

TEST_F(CropPanelsTest, TheMaskScalingShowsAndSetsTheFirstGraphicsScaling)
{
    const auto first = addShape(QRectF(20, 20, 50, 50));
    const auto second = addShape(QRectF(90, 20, 50, 50));
    first->setFillImageScaling(5);
    second->setFillImageScaling(0);
    select({first, second});
    hud->toolsPopupAction(7);
    auto *panel = static_cast<ASImageMaskPanel *>(hud->panel(7));
    hud->selectToolsWithTag(7);
    panel->update();
    // The pop-up's item data is not always the graphic's own number: a scaling of 5 shows as the
    // item with data 2. The second graphic's 0 has no say in it.
    EXPECT_EQ(panel->scalingPopup()->currentData().toInt(), 2);
    panel->scalingPopup()->setCurrentIndex(panel->scalingPopup()->findData(1));
    panel->imageMaskToolsAction();
    EXPECT_EQ(first->fillImageScaling(), 1);
    // With two graphics selected, the action writes only to the first.
    EXPECT_EQ(second->fillImageScaling(), 0);
}

}  // namespace
