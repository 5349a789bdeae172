// Crop mode on the canvas: entering it with a temporary rectangle or a shape, adjusting the picture,
// finishing into an image crop as one undo step, cancelling, uncropping and recropping.
#include "LayerFixture.h"

#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASInspectorHost.h"
#include "ASTextArea.h"
#include "NotificationCenter.h"

#include <cmath>

namespace {

// The main inspector as the canvas sees it: the crop-tool requests it is sent, in order.
class RecordingInspector : public ASInspectorHost
{
public:
    // Pairs are kept in call order, so a test can check both the first request and the last. The
    // tests expect (true, true) on entering a crop, (true, false) on entering a recrop and (false,
    // false) on leaving either.
    void forceSelectCropTools(bool force, bool showConstrainTools) override { calls.append({force, showConstrainTools}); }
    void forceSelectMaskTools(bool force) override { maskForced = force; }
    void centerWindowUnderSelectedGraphics() override {}
    QList<std::pair<bool, bool>> calls;
    // Held apart from the crop-tool calls, so a mask request does not change the number of calls a
    // crop test counts.
    bool maskForced = false;
};

// Centring and scaling are floating-point work, so each value may be off by 1e-9 instead of having
// to match exactly. EXPECT rather than ASSERT reports all the values that differ in one run.
void expectRect(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

class CropModeTest : public LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The context gets a plain pointer to a member of this fixture, so it is valid just as
        // long as the fixture lives.
        ASApplicationContext::current().ASSmartInspector = &inspector;
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so that neither the teardown nor a later test
        // can reach an inspector that is destroyed with this fixture.
        ASApplicationContext::current().ASSmartInspector = nullptr;
        LayerFixture::TearDown();
    }

    // A picture graphic frontmost on the selected layer, its picture a plain colour of its size.
    std::shared_ptr<ASImage> addImage(const QRectF &bounds, const QColor &colour = QColor(30, 160, 90))
    {
        auto image = std::make_shared<ASImage>();
        // Bounds are cut to whole pixels, and at least one pixel each way is kept because a QImage
        // of zero width or height is a null image.
        QImage picture(std::max(1, int(bounds.width())), std::max(1, int(bounds.height())), QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        image->setImage(picture, ASGraphic::FillImage);
        image->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        image->setBounds(bounds);
        // Index 0 is the front of the layer, so a picture added later lies in front of what was
        // there.
        doc->insertGraphic(image, 0, 1, 0);
        // Drops the steps of the setup, so that canUndo and undoCount in a test speak of the crop
        // alone.
        doc->undoManager()->removeAllActions();
        return image;
    }
    // Meant for use before the mode is entered: selecting another graphic during a crop finishes
    // it. The undo history is emptied last, so nothing the selection may have recorded remains.
    void selectOnly(const GraphicList &graphics)
    {
        canvas->clearSelection();
        for (const GraphicPtr &g : graphics)
            canvas->selectGraphic(g);
        doc->undoManager()->removeAllActions();
    }
    // 0 when no undo group is open, 1 inside a crop, and 2 inside a recrop that runs within the
    // group of a placeholder drop.
    int levels() const { return doc->undoManager()->groupingLevel(); }
    // Counted from the front, so a graphic directly in front of another has an index one lower.
    qsizetype indexOf(const GraphicPtr &g) const { return layer().indexOf(g); }
    // The crop rectangle, finished: the image crop left on the page.
    GraphicPtr cropAndFinish(const std::shared_ptr<ASImage> &image)
    {
        // The frame has to be fetched between crop and finish, while the canvas still has a
        // cropping shape. The undo step of the crop stays in the history; a test that counts later
        // steps clears it first.
        selectOnly({image});
        canvas->crop(false);
        const GraphicPtr frame = canvas->croppingShape();
        canvas->finishCroppingImage();
        return frame;
    }

    RecordingInspector inspector;
};

// ---- Entering

TEST_F(CropModeTest, CropMakesATwoThirdsRectangleCentredDirectlyInFrontWithoutStroke)
{
    // The extra rectangle behind the picture gives the layer a neighbour, so "directly in front"
    // is checked in a layer that holds more than the pair.
    fillLayer(1);
    const auto image = addImage(QRectF(60, 50, 300, 150));
    selectOnly({image});
    canvas->crop(false);

    const GraphicPtr frame = canvas->croppingShape();
    ASSERT_TRUE(frame);
    EXPECT_EQ(canvas->croppingImage(), image);
    // Two thirds of 300 by 150 is 200 by 100. The centre of the picture is (210, 125), which puts
    // the corner at (210 - 100, 125 - 50) = (110, 75).
    expectRect(frame->bounds(), QRectF(110, 75, 200, 100));
    EXPECT_FALSE(frame->drawsStroke());
    EXPECT_EQ(frame->fillType(), 0);
    EXPECT_EQ(indexOf(frame) + 1, indexOf(image));
    EXPECT_EQ(image->cropGraphic(), frame);
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{image});
    // The frame was made by the crop itself; this is true only when the user's own shape is the
    // frame, which also decides whether cancelling may keep it.
    EXPECT_FALSE(canvas->croppingWithShapeOrText());
    // The mode's group stays open until the crop ends; the inspector shows the constraint tools.
    EXPECT_EQ(levels(), 1);
    // ASSERT, because first() on an empty list is not allowed and would stop the whole test
    // program.
    ASSERT_EQ(inspector.calls.size(), 1);
    EXPECT_EQ(inspector.calls.first(), std::make_pair(true, true));
}

TEST_F(CropModeTest, CropOnTheImageFrameTakesItsBoundsAndTurn)
{
    const auto image = addImage(QRectF(60, 50, 120, 80));
    image->setRotation(30);
    selectOnly({image});
    canvas->crop(true);
    ASSERT_TRUE(canvas->croppingShape());
    // With false the frame would be two thirds, 80 wide; with true it is the full 120 by 80.
    // Rotation is stored beside the bounds, so the turned picture still reports its unturned
    // rectangle.
    expectRect(canvas->croppingShape()->bounds(), QRectF(60, 50, 120, 80));
    EXPECT_EQ(canvas->croppingShape()->rotation(), 30);
}

// A crop needs exactly one picture, and a crop with a shape needs a picture and a shape together.
// Each selection here misses both, so all three commands must leave order, undo groups and history
// as they were.
TEST_F(CropModeTest, CropCommandsOnASelectionThatDoesNotFitDoNothing)
{
    fillLayer(2);
    const auto image = addImage(QRectF(60, 50, 100, 100));
    const auto other = addImage(QRectF(160, 50, 100, 100));
    const QString before = order();
    const struct {
        const char *name;
        GraphicList selection;
    } cases[] = {
        {"nothing", {}},
        {"a rectangle", {at(u'a')}},
        {"two pictures", {image, other}},
        {"two rectangles", {at(u'a'), at(u'b')}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        selectOnly(c.selection);
        canvas->cropUncrop(nullptr);
        canvas->cropWithShape(nullptr);
        canvas->crop(false);
        EXPECT_FALSE(canvas->isCropping());
        EXPECT_EQ(order(), before);
        // A command that opened its undo group before checking the selection would show up here,
        // as a group nothing closes.
        EXPECT_EQ(levels(), 0);
        EXPECT_FALSE(doc->undoManager()->canUndo());
    }
}

TEST_F(CropModeTest, CropWithShapePutsTheShapeInFrontUnfilledAndSelectsThePicture)
{
    fillLayer(2);
    const auto image = addImage(QRectF(60, 50, 100, 100));
    // The shape far behind the picture, filled.
    const GraphicPtr shape = at(u'b');
    // The picture is at index 0 and the shape behind it. Selection order does not say which is the
    // frame; the canvas has to tell the picture from the shape.
    selectOnly({shape, image});
    canvas->cropWithShape(nullptr);
    EXPECT_EQ(canvas->croppingShape(), shape);
    EXPECT_TRUE(canvas->croppingWithShapeOrText());
    // The mode empties the fill of the shape, so the canvas remembers the earlier fill type.
    // Cancelling needs it to give a filled shape its fill back.
    EXPECT_EQ(canvas->origShapeGraphicForCropFillType(), 1);
    EXPECT_EQ(shape->fillType(), 0);
    EXPECT_EQ(indexOf(shape) + 1, indexOf(image));
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{image});
}

// A picture going into a lettered placeholder is fitted to it, turning a quarter when the placeholder
// is clearly longer one way and oriented otherwise than the picture.
TEST_F(CropModeTest, ALetteredPlaceholderFitsThePicture)
{
    // Longer side over shorter side must exceed 1.3 and the orientations must differ. 130 by 100
    // gives exactly 1.3 and does not turn, 131 by 100 gives 1.31 and does, and 100 by 200 with a
    // portrait picture has the ratio but not the difference.
    const struct {
        const char *name;
        QSizeF frame;
        QSizeF image;
        bool turns;
    } cases[] = {
        {"portrait frame, wide picture", {100, 200}, {300, 200}, true},
        {"exactly 1.3 is near-square", {130, 100}, {100, 200}, false},
        {"same orientation", {100, 200}, {100, 300}, false},
        {"just over 1.3", {131, 100}, {100, 200}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        doc->undoManager()->removeAllActions();
        auto frame = addRectangle(QRectF(QPointF(100, 60), c.frame), QColor(200, 200, 200));
        frame->setRotation(10);
        frame->setIsPlaceholder(true);
        frame->setPlaceholderTypeString(QStringLiteral("B"));
        const auto image = addImage(QRectF(QPointF(20, 20), c.image));
        // Taken before the crop, since fitting overwrites the bounds and this is what constraining
        // must restore.
        const QRectF original = image->bounds();
        selectOnly({image, frame});
        canvas->cropWithShape(nullptr);
        ASSERT_TRUE(canvas->isCropping());
        // Filling the frame may change the picture's shape: 300 by 200 goes into 200 by 100, from
        // 1.5 to 2, which constrained proportions would not allow.
        EXPECT_FALSE(image->constrainProportions());
        EXPECT_EQ(canvas->origPlaceholderImageBounds(), original);
        if (c.turns) {
            // The frame's own 10 degrees less a quarter turn: 10 - 90 = -80.
            EXPECT_EQ(image->rotation(), -80);
            expectRect(image->bounds(), ASGraphicView::quarterTurnedRect(frame->bounds()));
        } else {
            EXPECT_EQ(image->rotation(), 0);
            expectRect(image->bounds(), frame->bounds());
        }
        // Constraining the proportions gives the picture back its own frame.
        canvas->constrainCropImageProportions(true);
        EXPECT_EQ(image->bounds(), original);
        // Ends the mode and closes its undo group, so the next case can enter a crop of its own.
        canvas->cancelCrop();
    }
}

TEST_F(CropModeTest, QuarterTurnOfAPortraitPlaceholderIsCentredOnIt)
{
    // The centre (150, 160) stays and the sides swap: 200 by 100 about it starts at (50, 110).
    // Turned by a quarter, that rectangle covers the placeholder exactly.
    expectRect(ASGraphicView::quarterTurnedRect(QRectF(100, 60, 100, 200)), QRectF(50, 110, 200, 100));
}

TEST_F(CropModeTest, AlphabetAndPaperPlaceholdersSetTheProportionsFlag)
{
    for (const auto &[type, constrained] : {std::pair{"Alphabet", true}, std::pair{"Paper", false}}) {
        SCOPED_TRACE(type);
        auto frame = addRectangle(QRectF(100, 60, 100, 200), QColor(200, 200, 200));
        frame->setIsPlaceholder(true);
        frame->setPlaceholderTypeString(QString::fromLatin1(type));
        const auto image = addImage(QRectF(20, 20, 50, 40));
        // Starts from the opposite value, so the check passes only if the crop really sets the
        // flag.
        image->setConstrainProportions(!constrained);
        const QRectF original = image->bounds();
        selectOnly({image, frame});
        canvas->cropWithShape(nullptr);
        EXPECT_EQ(image->constrainProportions(), constrained);
        EXPECT_EQ(image->bounds(), original);  // not a lettered placeholder: not fitted
        canvas->cancelCrop();
    }
}

// ---- Adjusting

TEST_F(CropModeTest, AdjustingZoomsAboutTheCentreTurnsToWholeDegreesAndFitsTheRatio)
{
    const auto image = addImage(QRectF(60, 50, 100, 50));
    selectOnly({image});
    canvas->crop(false);
    // The height follows the width: doubling 100 to 200 doubles 50 to 100. The centre (110, 75) is
    // kept, so the corner moves to (10, 25).
    canvas->zoomCroppedImageToWidth(200);
    expectRect(image->bounds(), QRectF(10, 25, 200, 100));

    // Fractions are cut towards zero, not rounded: 44.9 gives 44 and -44.9 gives -44. The angle is
    // absolute, so each call replaces the turn of the one before instead of adding to it.
    for (const auto &[given, kept] : {std::pair{44.9, 44.0}, std::pair{-44.9, -44.0}, std::pair{90.0, 90.0}}) {
        canvas->rotateCroppedImageByDegrees(given);
        EXPECT_EQ(image->rotation(), kept) << given;
    }
}

TEST_F(CropModeTest, TheRatioFrameIsTheLargestCentredOnThePictureInItsOrientation)
{
    // The ratio is longer side to shorter. For 100 by 300 the width is kept, the height is 100 *
    // 1.5 = 150 and the top is (300 - 150) / 2 = 75. For 300 by 250 the width fits and the height
    // is 300 / 1.5 = 200; for 300 by 100 the height limits it, so the width is 150.
    const struct {
        const char *name;
        QRectF image;
        double ratio;
        QRectF frame;
    } cases[] = {
        {"portrait takes 1.5 upright", {0, 0, 100, 300}, 1.5, {0, 75, 100, 150}},
        {"landscape narrower than the ratio", {0, 0, 300, 100}, 1.5, {75, 0, 150, 100}},
        {"landscape wider than the ratio", {0, 0, 300, 250}, 1.5, {0, 25, 300, 200}},
        {"square", {10, 10, 200, 100}, 1.0, {60, 10, 100, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(ASGraphicView::frameForRatio(c.image, c.ratio), c.frame);
    }

    const auto image = addImage(QRectF(60, 50, 100, 300));
    selectOnly({image});
    canvas->crop(false);
    const GraphicPtr frame = canvas->croppingShape();
    canvas->constrainCropProportionsToRatio(1.5);
    // The frame is computed from the picture, not from the two-thirds rectangle it had: y is 50 +
    // 75 = 125.
    expectRect(frame->bounds(), QRectF(60, 125, 100, 150));
    EXPECT_TRUE(frame->constrainProportions());
    // No usable ratio leaves the frame; 0 only frees it.
    for (double refused : {-1.0, std::nan(""), double(INFINITY)}) {
        // Comparisons with NaN are false, so a plain test for a negative ratio would let it
        // through; infinity is positive and needs its own refusal too.
        canvas->constrainCropProportionsToRatio(refused);
        expectRect(frame->bounds(), QRectF(60, 125, 100, 150));
    }
    canvas->constrainCropProportionsToRatio(0);
    EXPECT_FALSE(frame->constrainProportions());
    expectRect(frame->bounds(), QRectF(60, 125, 100, 150));
}

TEST_F(CropModeTest, TilingGivesTheFrameAPictureLargerBothWaysAndFinishesWithScalingOne)
{
    const auto image = addImage(QRectF(60, 50, 120, 90));
    selectOnly({image});
    canvas->crop(false);
    const GraphicPtr frame = canvas->croppingShape();
    canvas->tileCroppedImage(true);
    // The frame grows from the two-thirds 80 by 60 to the full rectangle the picture had before
    // tiling.
    expectRect(frame->bounds(), QRectF(60, 50, 120, 90));
    canvas->finishCroppingImage();
    EXPECT_EQ(frame->fillImageScaling(), 1);
    // The flag must not outlive the crop, or the next ordinary one would finish tiled. The second
    // picture checks this by finishing with scaling 2.
    EXPECT_FALSE(canvas->tilesCroppedImage());

    const auto second = addImage(QRectF(60, 50, 120, 90));
    EXPECT_EQ(cropAndFinish(second)->fillImageScaling(), 2);
}

TEST_F(CropModeTest, OutsideCropModeAdjustingAndLeavingDoNothing)
{
    const auto image = addImage(QRectF(60, 50, 100, 50));
    selectOnly({image});
    canvas->zoomCroppedImageToWidth(300);
    canvas->rotateCroppedImageByDegrees(20);
    canvas->constrainCropProportionsToRatio(1.5);
    canvas->finishCroppingImage();
    canvas->cancelCrop();
    EXPECT_EQ(image->bounds(), QRectF(60, 50, 100, 50));
    EXPECT_EQ(image->rotation(), 0);
    // One graphic means no temporary frame was put on the layer.
    EXPECT_EQ(layer().size(), 1);
    EXPECT_FALSE(doc->undoManager()->canUndo());
    // Leaving a crop normally sends (false, false), so an empty list shows that finish and cancel
    // stopped before telling the inspector.
    EXPECT_TRUE(inspector.calls.isEmpty());
}

// ---- Finishing

TEST_F(CropModeTest, FinishingLeavesOneImageCropAsOneCropStepThatUndoesAndRedoes)
{
    fillLayer(1);
    const auto image = addImage(QRectF(60, 50, 300, 150));
    image->setRotation(-30);
    image->setFlippedHorizontally(true);
    image->setBrightness(0.25);
    image->setGraphicAlpha(0.5);
    doc->undoManager()->removeAllActions();
    selectOnly({image});
    canvas->crop(false);
    const GraphicPtr frame = canvas->croppingShape();
    // Changes made during the mode belong to its one step.
    canvas->zoomCroppedImageToWidth(330);
    canvas->finishCroppingImage();

    EXPECT_FALSE(canvas->isCropping());
    EXPECT_EQ(levels(), 0);
    // The frame takes over the picture's place at the front and the picture graphic leaves the
    // layer.
    EXPECT_EQ(layer(), (GraphicList{frame, at(u'a')}));
    EXPECT_TRUE(frame->isImageCrop());
    // The whole picture is kept at its own pixel size, neither cut to the frame nor scaled by the
    // zoom. Uncrop and recrop depend on this to give it back complete.
    EXPECT_EQ(frame->imageOfType(ASGraphic::FillImage).size(), QSize(300, 150));
    QRectF imageRect;
    QRectF shapeRect;
    frame->getCropImageBounds(&imageRect, &shapeRect);
    // Zooming 300 to 330 makes the height 165. About the centre (210, 125) the corner is (210 -
    // 165, 125 - 82.5) = (45, 42.5).
    expectRect(imageRect, QRectF(45, 42.5, 330, 165));
    expectRect(shapeRect, QRectF(110, 75, 200, 100));
    double rotation = 0;
    // Both flags start as the opposite of what is expected, so the getter has to write them for
    // the checks to pass.
    bool h = false;
    bool v = true;
    frame->getFillImageRotation(&rotation, &h, &v);
    // The turn is recorded within a full circle: -30 becomes 360 - 30 = 330.
    EXPECT_EQ(rotation, 330);
    EXPECT_TRUE(h);
    EXPECT_FALSE(v);
    EXPECT_EQ(frame->brightness(), 0.25);
    EXPECT_EQ(frame->fillImageTransparency(), 0.5);
    EXPECT_EQ(frame->fillImageScaling(), 2);
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{frame});
    ASSERT_EQ(inspector.calls.size(), 2);
    EXPECT_EQ(inspector.calls.last(), std::make_pair(false, false));

    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Crop"));
    undo->undo();
    EXPECT_EQ(layer(), (GraphicList{image, at(u'a')}));
    // The width is 300 again and not 330, so the zoom made during the mode was undone along with
    // the crop.
    expectRect(image->bounds(), QRectF(60, 50, 300, 150));
    // Undo and redo pass over the whole mode and must not land inside it, where the picture would
    // still have a crop graphic.
    EXPECT_FALSE(canvas->isCropping());
    EXPECT_FALSE(image->cropGraphic());
    undo->redo();
    EXPECT_EQ(layer(), (GraphicList{frame, at(u'a')}));
    EXPECT_TRUE(frame->isImageCrop());
    EXPECT_FALSE(canvas->isCropping());
}

TEST_F(CropModeTest, FinishingAnnouncesTheRemovedPictureAndTheInsertedFrame)
{
    const auto image = addImage(QRectF(60, 50, 300, 150));
    QList<const void *> inserted;
    QList<const void *> deleted;
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    int token = 0;
    // Observing starts after the picture was added, so its own insertion is not counted. The frame
    // goes into the layer on entering the mode but must be announced just once.
    centre.addObserver(&token, ASGraphicView::InsertGraphicNotification, nullptr,
                       [&](const Notification &n) { inserted.append(n.object()); });
    centre.addObserver(&token, ASGraphicView::DeleteGraphicNotification, nullptr,
                       [&](const Notification &n) { deleted.append(n.object()); });
    const GraphicPtr frame = cropAndFinish(image);
    // The observers refer to the local lists and are registered under the address of a local, so
    // they must go before this function returns.
    centre.removeObserver(&token);
    EXPECT_EQ(inserted, QList<const void *>{frame.get()});
    EXPECT_EQ(deleted, QList<const void *>{image.get()});
}

TEST_F(CropModeTest, APlaceholderPictureMakesAPlaceholderCrop)
{
    const auto image = addImage(QRectF(60, 50, 300, 150));
    // The settings are put on the picture and read back from the frame, because the picture
    // graphic is gone after finishing. The two colours differ, so a mix-up between them would
    // show.
    image->setIsPlaceholder(true);
    image->setDrawPlaceholderText(true);
    image->setPlaceholderSizeRatio(0.4);
    image->setPlaceholderColor(QColor(1, 2, 3));
    image->setPlaceholderPatternIndex(4);
    image->setPlaceholderLabelColor(QColor(5, 6, 7));
    image->setHidePlaceholderOutline(true);
    const GraphicPtr frame = cropAndFinish(image);
    EXPECT_TRUE(frame->isPlaceholder());
    EXPECT_TRUE(frame->drawsPlaceholderText());
    EXPECT_EQ(frame->placeholderSizeRatio(), 0.4);
    EXPECT_EQ(frame->placeholderColor(), QColor(1, 2, 3));
    EXPECT_EQ(frame->placeholderPatternIndex(), 4);
    EXPECT_EQ(frame->placeholderLabelColor(), QColor(5, 6, 7));
    EXPECT_FALSE(frame->drawsStroke());
}

TEST_F(CropModeTest, SelectingAnotherGraphicFinishesTheCrop)
{
    fillLayer(1);
    const auto image = addImage(QRectF(60, 50, 300, 150));
    selectOnly({image});
    canvas->crop(false);
    canvas->selectGraphic(at(u'a'));
    EXPECT_FALSE(canvas->isCropping());
    // The picture leaving the layer tells finishing from cancelling, which would have kept it.
    EXPECT_FALSE(layer().contains(image));
    EXPECT_EQ(levels(), 0);
}

// ---- Cancelling

TEST_F(CropModeTest, CancellingRemovesATemporaryOrBareFrameAndKeepsAFilledShape)
{
    // A frame stays if it is the user's own shape and has a fill or a stroke. A shape with neither
    // would be invisible on the page, so it goes like the temporary rectangle.
    const struct {
        const char *name;
        bool userShape;
        int fillType;
        bool stroke;
        bool frameStays;
    } cases[] = {
        {"temporary rectangle", false, 0, false, false},
        {"filled strokeless shape", true, 1, false, true},
        {"bare shape", true, 0, false, false},
        {"stroked unfilled shape", true, 0, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = addImage(QRectF(60, 50, 100, 80));
        GraphicPtr frame;
        if (c.userShape) {
            auto shape = addRectangle(QRectF(70, 60, 50, 50), QColor(200, 10, 10));
            shape->setFillType(c.fillType);
            shape->setDrawsStroke(c.stroke);
            doc->undoManager()->removeAllActions();
            selectOnly({image, shape});
            canvas->cropWithShape(nullptr);
            frame = shape;
        } else {
            selectOnly({image});
            canvas->crop(false);
            frame = canvas->croppingShape();
        }
        ASSERT_TRUE(canvas->isCropping());
        canvas->zoomCroppedImageToWidth(200);
        canvas->cancelCrop();

        EXPECT_FALSE(canvas->isCropping());
        EXPECT_EQ(levels(), 0);
        EXPECT_EQ(layer().contains(frame), c.frameStays);
        if (c.frameStays) {
            // During the mode the fill type is 0, so for the filled shape this checks that 1 was
            // restored.
            EXPECT_EQ(frame->fillType(), c.fillType);
        }
        EXPECT_TRUE(layer().contains(image));
        EXPECT_FALSE(image->cropGraphic());
        EXPECT_TRUE(canvas->graphicIsSelected(image.get()));
        // What was done to the picture during the mode stays.
        EXPECT_EQ(image->bounds().width(), 200);
        EXPECT_EQ(inspector.calls.last(), std::make_pair(false, false));
        // Clears the selection before the graphics it refers to are removed. The next case then
        // starts with an empty layer and history.
        canvas->clearSelection();
        for (const GraphicPtr &g : layer())
            doc->removeGraphic(g, 1, 0);
        doc->undoManager()->removeAllActions();
    }
}

// ---- Uncrop and recrop

TEST_F(CropModeTest, UncropAfterAMovePutsThePictureAsFarAlongAndRemovesTheBareFrame)
{
    const auto image = addImage(QRectF(60, 50, 300, 150));
    const GraphicPtr frame = cropAndFinish(image);
    frame->moveBy(QPointF(10, 20));
    frame->setRotation(30);
    doc->undoManager()->removeAllActions();
    // The crop left the frame selected, and with an image crop selected this command uncrops
    // instead of cropping.
    canvas->cropUncrop(nullptr);

    ASSERT_EQ(layer().size(), 1);
    // The picture is looked up in the layer, since uncropping is not required to bring back the
    // same object that was cropped.
    const auto back = std::dynamic_pointer_cast<ASImage>(layer().first());
    ASSERT_TRUE(back);
    // The frame moved by (10, 20), so the picture goes from (60, 50) to (70, 70) at its full size.
    // Frame and picture share a centre here, so the frame's turn of 30 degrees does not shift it
    // further.
    expectRect(back->bounds(), QRectF(70, 70, 300, 150));
    EXPECT_EQ(back->rotation(), 30);
    EXPECT_EQ(back->imageOfType(ASGraphic::FillImage).size(), QSize(300, 150));
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{back});
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Uncrop"));
    doc->undoManager()->undo();
    EXPECT_EQ(layer(), GraphicList{frame});
    EXPECT_TRUE(frame->isImageCrop());
}

TEST_F(CropModeTest, UncropTurnsAndMirrorsThePictureAsTheFrameShowsIt)
{
    // The recorded turns and flips against those of the frame now: the picture turns by what the
    // frame turned since, and a flip of the frame since flips the picture.
    const struct {
        const char *name;
        double fillRotation;
        bool fillFlip;
        double origRotation;
        bool origFlip;
        double frameRotation;
        bool frameFlip;
        double rotation;
        bool flip;
    } cases[] = {
        {"unchanged", 330, true, 20, false, 20, false, 330, true},
        {"frame turned since", 10, false, 0, false, 45, false, 55, false},
        {"frame flipped since", 0, false, 0, false, 0, true, 0, true},
        {"flipped at the crop and since", 0, true, 0, true, 0, true, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = addRectangle(QRectF(60, 50, 100, 100), QColor(1, 1, 1));
        frame->setFillType(0);
        // An unfilled frame without a stroke would be removed by uncropping, and then the order of
        // frame and picture could not be checked.
        frame->setDrawsStroke(true);
        QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        frame->setImage(picture, ASGraphic::FillImage);
        // Picture and frame get the same rectangle, so no offset between them mixes with the turns
        // and flips under test.
        frame->setCropImageBounds(QRectF(60, 50, 100, 100), QRectF(60, 50, 100, 100));
        frame->setFillImageRotation(c.fillRotation, c.fillFlip, false);
        frame->setOrigShapeRotation(c.origRotation, c.origFlip, false);
        frame->setRotation(c.frameRotation);
        frame->setFlippedHorizontally(c.frameFlip);
        doc->undoManager()->removeAllActions();
        selectOnly({frame});
        canvas->uncrop(false);
        // A stroked frame stays; the picture goes directly behind it.
        ASSERT_EQ(layer().size(), 2);
        EXPECT_EQ(layer().first(), frame);
        const GraphicPtr back = layer().at(1);
        EXPECT_EQ(back->rotation(), c.rotation);
        EXPECT_EQ(back->flippedHorizontally(), c.flip);
        EXPECT_FALSE(frame->isImageCrop());
        canvas->clearSelection();
        for (const GraphicPtr &g : layer())
            doc->removeGraphic(g, 1, 0);
        doc->undoManager()->removeAllActions();
    }
}

TEST_F(CropModeTest, RecropEntersTheModeWithTheSameFrameAndFinishesAsOneStep)
{
    const auto image = addImage(QRectF(60, 50, 300, 150));
    const GraphicPtr frame = cropAndFinish(image);
    doc->undoManager()->removeAllActions();
    // Forgets the requests of the first crop, so that first() below is the one the recrop sends.
    inspector.calls.clear();
    ASSERT_TRUE(canvas->recrop());
    EXPECT_TRUE(canvas->recropping());
    EXPECT_EQ(canvas->croppingShape(), frame);
    const GraphicPtr picture = canvas->croppingImage();
    ASSERT_TRUE(picture);
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{picture});
    EXPECT_EQ(inspector.calls.first(), std::make_pair(true, false));
    EXPECT_FALSE(canvas->recrop());  // nothing while cropping

    canvas->zoomCroppedImageToWidth(400);
    canvas->finishCroppingImage();
    EXPECT_FALSE(canvas->recropping());
    EXPECT_EQ(layer(), GraphicList{frame});
    // The recrop, the zoom and the finish together make a single step.
    EXPECT_EQ(doc->undoManager()->undoCount(), 1);
    doc->undoManager()->undo();
    // Back to the crop as it was before the recrop.
    EXPECT_EQ(layer(), GraphicList{frame});
    QRectF imageRect;
    QRectF shapeRect;
    frame->getCropImageBounds(&imageRect, &shapeRect);
    // The recorded rectangle is the one from before the zoom to 400.
    expectRect(imageRect, QRectF(60, 50, 300, 150));
}

TEST_F(CropModeTest, CancellingARecropGivesTheCropBack)
{
    const auto image = addImage(QRectF(60, 50, 300, 150));
    const GraphicPtr frame = cropAndFinish(image);
    doc->undoManager()->removeAllActions();
    ASSERT_TRUE(canvas->recrop());
    canvas->zoomCroppedImageToWidth(50);
    canvas->cancelCrop();
    EXPECT_FALSE(canvas->isCropping());
    // Unlike a cancelled first crop, which keeps the picture and its zoom, a cancelled recrop
    // drops both: the picture goes back into the frame.
    EXPECT_EQ(layer(), GraphicList{frame});
    EXPECT_TRUE(frame->isImageCrop());
    EXPECT_EQ(levels(), 0);
}

// A placeholder drop that dissolved a group opens a group of its own and recrops; when the recrop
// cannot enter crop mode, that group must still close (and the members be grouped again), or every
// later step would fall into it.
TEST_F(CropModeTest, ARecropThatCannotStartClosesThePlaceholderDropGroup)
{
    fillLayer(2);
    UndoManager *undo = doc->undoManager();
    // Stands in for the group the drop opens, so the level is 1 before the recrop is tried.
    undo->beginUndoGrouping();
    canvas->setPostCropGroupedGraphics({at(u'a'), at(u'b')});
    selectOnly({at(u'a')});  // a rectangle, not an image crop
    // The refusal has to come with the cleanup: regroup the members, empty the list and close the
    // drop's group, as the next checks require.
    EXPECT_FALSE(canvas->recrop());
    EXPECT_EQ(levels(), 0);
    EXPECT_TRUE(canvas->postCropGroupedGraphics().isEmpty());
    EXPECT_TRUE(at(u'a')->isGrouped());
    EXPECT_TRUE(at(u'b')->isGrouped());
}

TEST_F(CropModeTest, FinishingAfterAPlaceholderDropRegroupsAndClosesBothGroups)
{
    fillLayer(1);
    const auto image = addImage(QRectF(60, 50, 300, 150));
    const GraphicPtr frame = cropAndFinish(image);
    doc->undoManager()->removeAllActions();
    doc->undoManager()->beginUndoGrouping();  // the drop's
    canvas->setPostCropGroupedGraphics({frame, at(u'a')});
    selectOnly({frame});
    ASSERT_TRUE(canvas->recrop());
    // The drop's group and, inside it, the one the mode opened. Finishing has to close both, inner
    // first.
    EXPECT_EQ(levels(), 2);
    canvas->finishCroppingImage();
    EXPECT_EQ(levels(), 0);
    EXPECT_TRUE(frame->isGrouped());
    EXPECT_TRUE(at(u'a')->isGrouped());
    // The name given to the crop must reach the outer group, since that is the step the user sees.
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Crop"));
}

TEST_F(CropModeTest, MaskImageAsksTheInspectorForItsMaskTools)
{
    const auto image = addImage(QRectF(60, 50, 300, 150));
    selectOnly({image});
    // The request goes through the mask call of the inspector, which is recorded apart from the
    // crop-tool calls.
    canvas->maskImage(nullptr);
    EXPECT_TRUE(inspector.maskForced);
}

}  // namespace
