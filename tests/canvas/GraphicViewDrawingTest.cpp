// The canvas painted offscreen on a fixture page, checked at chosen pixels. The page lies at
// (50, 40, 200, 150) on a 400 x 300 canvas; the test's window controller paints its background cream.
#include "CanvasFixture.h"

#include "ASCurvedLine.h"
#include "NotificationCenter.h"
#include "StringForms.h"

#include <QBuffer>
#include <QCoreApplication>

namespace {

// The colour expected around the page. Its three channels differ from each other and from the
// cream page, so a sample cannot pass for the wrong area.
const QColor Canvas(131, 148, 165);
const QColor Cream(250, 245, 230);
const QColor Blue(0, 0, 255);

// Each test changes one piece of canvas, host or document state, grabs the canvas and compares
// single pixels. At zoom 1 a point is a pixel, so the page covers x 50 to 250 and y 40 to 190, and
// coordinates can be checked against those edges.
class CanvasDrawingTest : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // With the grid on, some samples would land on a line: pixel 140 in the spread test is 50
        // + 9 * 10, a minor line.
        canvas->setShowsGrid(0);
    }
    QColor at(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)); }
};

TEST_F(CanvasDrawingTest, TheCanvasColourSurroundsThePageAndThePageCastsItsShadowDownward)
{
    const QImage image = grab();
    EXPECT_TRUE(near(image.pixel(10, 10), Canvas));
    EXPECT_TRUE(near(image.pixel(390, 290), Canvas));
    EXPECT_TRUE(near(image.pixel(150, 100), Cream));
    // Twelve pixels above the page's top edge at 40; the tight tolerance of 4 would catch even a
    // faint shadow there.
    EXPECT_TRUE(near(image.pixel(150, 28), Canvas, 4)) << "the shadow falls below, not above";
    // The page ends at y = 40 + 150 = 190, so this is three pixels below it. Red has to fall under
    // 131 - 15 = 116.
    const QColor below = at(image, 150, 193);
    EXPECT_LT(below.red(), Canvas.red() - 15) << "shadow just under the bottom edge";
    EXPECT_GE(host.colorCalls, 1);
}

TEST_F(CanvasDrawingTest, TheBackgroundImageFillsThePageThroughTheWindowController)
{
    // Four different corners make a flip visible: upside down, the upper left would be blue;
    // mirrored, it would be green.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(255, 255, 0));
    host.picture = picture;
    const QImage image = grab();
    // The samples lie 10 % and 90 % of the way across and down the page: 50 + 20 and 40 + 15, then
    // 50 + 180 and 40 + 135. That is well inside the red and yellow quarters, and the wide
    // tolerance of 40 leaves room for blending when two pixels are stretched over 200.
    EXPECT_TRUE(near(image.pixel(70, 55), QColor(255, 0, 0), 40));
    EXPECT_TRUE(near(image.pixel(230, 175), QColor(255, 255, 0), 40));
    // Stops the test here if the host was not asked for the image, because last() needs a list
    // that is not empty.
    ASSERT_FALSE(host.imageCalls.isEmpty());
    EXPECT_EQ(host.imageCalls.last().viewBounds, QRectF(50, 40, 200, 150));
    EXPECT_TRUE(QRectF(50, 40, 200, 150).contains(host.imageCalls.last().rect));
}

// Minor lines are 9 points apart and major ones 72, counted from the page's corner. The half point
// centres a line one unit wide on a pixel, so it fills one column instead of tinting two.
TEST_F(CanvasDrawingTest, TheGridLiesBelowOrAboveTheGraphicsOnHalfPointsFromThePageOrigin)
{
    addRectangle(QRectF(100, 80, 90, 90), Blue);
    // Minor line 6 from the origin: x = 50 + 54 + 0.5 covers pixel 104; major line 1: x = 50 + 72.
    const QColor minorOnCream((250 + 204) / 2, (245 + 204) / 2, (230 + 204) / 2);
    // A minor line is grey 204 at half strength: over blue, (0 + 204) / 2 = 102 for red and green,
    // and (255 + 204) / 2 = 229 for blue. A major line is the same grey at full strength.
    const QColor minorOnBlue(102, 102, 229);
    const QColor major(204, 204, 204);
    struct Case {
        const char *name;
        int showsGrid;
        QColor minorOnPage, minorOnGraphic, majorOnGraphic;
    };
    // Mode 2 puts the grid under the graphics, so the blue hides it; mode 1 puts it over them. On
    // the bare page the two look alike.
    const Case cases[] = {
        {"no grid", 0, Cream, Blue, Blue},
        {"below", 2, minorOnCream, Blue, Blue},
        {"above", 1, minorOnCream, minorOnBlue, major},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        canvas->setShowsGrid(c.showsGrid);
        const QImage image = grab();
        EXPECT_TRUE(near(image.pixel(50 + 9 * 2, 60), c.minorOnPage, 4));
        EXPECT_TRUE(near(image.pixel(50 + 9 * 6, 120), c.minorOnGraphic, 4));
        EXPECT_TRUE(near(image.pixel(50 + 72, 120), c.majorOnGraphic, 4));
        EXPECT_TRUE(near(image.pixel(50 + 9 * 2 + 1, 60), Cream)) << "between the lines";
        EXPECT_TRUE(near(image.pixel(30, 60), Canvas)) << "no grid off the page";
    }
}

TEST_F(CanvasDrawingTest, ASelectedGraphicShowsItsHandles)
{
    const auto shape = addRectangle(QRectF(100, 80, 90, 60), Blue);
    const QImage plain = grab();
    canvas->selectGraphic(shape);
    const QImage selected = grab();
    EXPECT_TRUE(near(plain.pixel(100, 80), Blue));
    EXPECT_FALSE(near(selected.pixel(100, 80), Blue)) << "a knob on the upper-left corner";
    // The lower-middle point is x = 100 + 90 / 2 = 145, y = 80 + 60 = 140.
    EXPECT_FALSE(near(selected.pixel(145, 140), Blue)) << "a knob on the lower-middle point";
    EXPECT_TRUE(near(selected.pixel(145, 110), Blue)) << "no knob in the middle";
}

TEST_F(CanvasDrawingTest, AGraphicAboutToLeaveTheSelectionByTheRubberBandShowsNoHandles)
{
    const auto shape = addRectangle(QRectF(100, 80, 90, 60), Blue);
    const QImage plain = grab();
    canvas->selectGraphic(shape);
    // The graphic is still selected here; it is only listed as one the band would take out. The
    // band starts 10 units outside the graphic, so its frame does not touch the corner sampled for
    // a knob.
    canvas->setRubberband(QRectF(90, 70, 120, 80), {shape.get()}, true);
    const QImage banded = grab();
    EXPECT_EQ(banded.pixel(100, 80), plain.pixel(100, 80));
    EXPECT_TRUE(near(banded.pixel(150, 70), QApplication::palette().color(QPalette::Highlight))) << "the band's frame";
    // Two rows below the frame's top edge and still above the graphic at 80, so this also shows
    // that the band's inside is not filled.
    EXPECT_TRUE(near(banded.pixel(150, 72), Cream)) << "one unit wide";
    canvas->clearRubberband();
    canvas->setKnobsHidden(true);
    EXPECT_EQ(grab().pixel(100, 80), plain.pixel(100, 80)) << "handles hidden for a moment";
}

TEST_F(CanvasDrawingTest, TheCurveBeingEditedShowsItsPoints)
{
    auto curve = std::make_shared<ASCurvedLine>();
    curve->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    curve->setBoundsNoOtherChanges(QRectF(100, 80, 100, 60));
    // Control points are fractions of the bounds: (0, 0) falls on (100, 80) and (1, 1) on (200,
    // 140), the two pixels compared below.
    curve->setControlPoints({stringFromPoint(QPointF(0, 0)), stringFromPoint(QPointF(1, 1))});
    curve->setModifierRects({stringFromRect(QRectF(0, 0, 0, 0)), stringFromRect(QRectF(1, 1, 1, 1))});
    doc->insertGraphic(curve, 0, 1, 0);
    const QImage plain = grab();
    canvas->setEditingBezierGraphic(curve.get());
    const QImage editing = grab();
    EXPECT_NE(plain.pixel(100, 80), editing.pixel(100, 80));
    EXPECT_NE(plain.pixel(200, 140), editing.pixel(200, 140));
    canvas->setEditingBezierGraphic(nullptr);
}

TEST_F(CanvasDrawingTest, OnlyTheCanvasColourWhileThePagePrintsOrIsHidden)
{
    addRectangle(QRectF(100, 80, 90, 60), Blue);
    doc->setPrinting(true);
    QImage image = grab();
    EXPECT_TRUE(near(image.pixel(150, 100), Canvas));
    // This spot is on the page but outside the rectangle, so it shows that the page itself is left
    // out, not just its graphics.
    EXPECT_TRUE(near(image.pixel(60, 50), Canvas));
    doc->setPrinting(false);
    canvas->setPageIsHidden(true, QString());
    image = grab();
    EXPECT_TRUE(near(image.pixel(150, 100), Canvas));
    canvas->setPageIsHidden(false, QString());
    EXPECT_TRUE(near(grab().pixel(150, 100), Blue));
}

TEST_F(CanvasDrawingTest, TrimToPageClipsGraphicsToThePage)
{
    // The rectangle runs from x = 220 to 300 and the page ends at 250, so pixel 280 is on the part
    // that hangs over and 230 on the part that stays.
    addRectangle(QRectF(220, 80, 80, 40), Blue);
    EXPECT_TRUE(near(grab().pixel(280, 100), Blue));
    canvas->trimToPageAction(nullptr);
    EXPECT_TRUE(near(grab().pixel(280, 100), Canvas));
    EXPECT_TRUE(near(grab().pixel(230, 100), Blue));
    canvas->trimToPageAction(nullptr);
}

TEST_F(CanvasDrawingTest, GraphicsOnAHiddenLayerAreNotDrawnEvenWhenSelected)
{
    const auto shape = addRectangle(QRectF(100, 80, 90, 60), Blue);
    canvas->selectGraphic(shape);
    doc->showLayerAtIndex(1, false);
    const QImage image = grab();
    EXPECT_TRUE(near(image.pixel(145, 110), Cream));
    // The corner is where a selected graphic has a knob, so cream here rules out handles as well
    // as the fill.
    EXPECT_TRUE(near(image.pixel(100, 80), Cream)) << "no handles either";
}

TEST_F(CanvasDrawingTest, ASpreadShowsItsFoldDownTheMiddleOfThePage)
{
    host.spread = true;
    const QImage image = grab();
    // The fold is at x = 50 + 200 / 2 = 150. The first dash covers y = 40 to 47, so row 42 is on
    // it and row 48 in the gap.
    EXPECT_LT(at(image, 150, 42).red(), Cream.red() - 60) << "the dash starts at the top";
    EXPECT_TRUE(near(image.pixel(150, 40 + 8), Cream, 4)) << "the gap after 7 on";
    EXPECT_TRUE(near(image.pixel(140, 42), Cream));
}

// Encodes a plain square as the preview data the loading notification carries. The format is named
// because a buffer has no file name to take it from, and quality 100 keeps the colour close to the
// one asked for.
QByteArray jpegOf(const QColor &color)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return bytes;
}

// The same notification starts and ends the preview: with a user info it shows the picture,
// without one it returns to the normal page. The editing view is asked to update only when the
// paper width differs from the page's.
TEST_F(CanvasDrawingTest, ALoadingPageShowsItsPreviewHalfOverABlackPageUntilLoadingEnds)
{
    addRectangle(QRectF(100, 80, 90, 60), Blue);
    int updates = 0;
    QVariantMap asked;
    // The callback holds references to this test's locals, so the observer has to be removed
    // before the test returns.
    NotificationCenter::defaultCenter().addObserver(this, ASGraphicView::UpdateEditingViewNotification, canvas.get(),
                                                    [&](const Notification &n) {
                                                        ++updates;
                                                        asked = n.userInfo();
                                                    });
    const QVariantMap info{{QStringLiteral("PagePreviewImageData"), jpegOf(Qt::white)},
                           {QStringLiteral("PageSizeString"), stringFromSize(QSizeF(200, 150))}};
    NotificationCenter::defaultCenter().postNotification(ASDocument::ShowPagePreviewWhileLoadingNotification, nullptr, info);
    EXPECT_TRUE(canvas->showsLoadingPreview());
    EXPECT_EQ(updates, 0) << "the page width did not change";
    QImage image = grab();
    // White at half strength over black gives about 255 / 2 = 128; the tolerance of 6 covers JPEG
    // rounding.
    EXPECT_TRUE(near(image.pixel(60, 50), QColor(128, 128, 128), 6));
    // This point is inside the blue rectangle, which would show here if graphics were drawn.
    EXPECT_TRUE(near(image.pixel(160, 100), QColor(128, 128, 128), 6)) << "no graphics while loading";
    EXPECT_TRUE(near(image.pixel(10, 10), Canvas));

    QVariantMap wider = info;
    wider[QStringLiteral("PageSizeString")] = stringFromSize(QSizeF(612, 792));
    NotificationCenter::defaultCenter().postNotification(ASDocument::ShowPagePreviewWhileLoadingNotification, nullptr, wider);
    // The width goes from 200 to 612, so exactly one request goes out, carrying the new paper
    // size.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(asked.value(QStringLiteral("paperSize")).toString(), stringFromSize(QSizeF(612, 792)));
    EXPECT_EQ(asked.value(QStringLiteral("numSubpages")).toInt(), 1);

    NotificationCenter::defaultCenter().postNotification(ASDocument::ShowPagePreviewWhileLoadingNotification, nullptr);
    EXPECT_FALSE(canvas->showsLoadingPreview());
    EXPECT_TRUE(near(grab().pixel(150, 100), Blue));
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(CanvasDrawingTest, AtZoomTwoThePageAndGraphicsAreTwiceAsLarge)
{
    host.zoom = 2.0;
    // The page rectangle is given in zoomed pixels while graphic bounds stay in points, so the
    // rectangle added next covers pixels 200 to 240 by 160 to 180.
    canvas->setVisiblePageRect(QRectF(100, 80, 400, 300));  // the page stays at (50, 40) in points
    addRectangle(QRectF(100, 80, 20, 10), Blue);
    const QImage image = grab();
    EXPECT_TRUE(near(image.pixel(90, 70), Canvas));
    EXPECT_TRUE(near(image.pixel(110, 90), Cream));
    EXPECT_TRUE(near(image.pixel(205, 165), Blue));
    EXPECT_TRUE(near(image.pixel(235, 175), Blue));
    // Just past the rectangle's lower-right corner at (240, 180), which pins its doubled size.
    EXPECT_TRUE(near(image.pixel(245, 185), Cream));
}

TEST_F(CanvasDrawingTest, WithoutADocumentThePageIsStillDrawnWithItsBackground)
{
    host.doc = nullptr;
    const QImage image = grab();
    EXPECT_TRUE(near(image.pixel(150, 100), Cream));
    EXPECT_TRUE(near(image.pixel(10, 10), Canvas));
}

// A canvas that records the rectangles it is asked to paint.
class RecordingCanvas : public ASGraphicView
{
public:
    // Grows with each paint until a test clears it, so it has to be emptied before the change
    // being measured.
    QList<QRectF> dirty;
    void drawRect(QPainter *painter, const QRectF &rect) override
    {
        dirty.append(rect);
        ASGraphicView::drawRect(painter, rect);
    }
};

// Uses a second canvas on the same host and document, shown and painted through the event loop,
// because grabbing would paint everything and hide which area was marked.
TEST_F(CanvasDrawingTest, AChangedGraphicRedrawsOnlyItsOwnArea)
{
    auto recording = std::make_unique<RecordingCanvas>();
    recording->initCommon();
    recording->setWindowController(&host);
    recording->resize(Width, Height);
    recording->setVisiblePageRect(QRectF(50, 40, 200, 150));
    const auto shape = addRectangle(QRectF(100, 80, 20, 10), Blue);
    recording->show();
    // A paint may take more than one round of events to arrive; the limit of five keeps the test
    // from hanging if none comes.
    for (int i = 0; i < 5 && recording->dirty.isEmpty(); ++i)
        QCoreApplication::processEvents();
    // Drops the first paint, which covers the canvas and would swamp the measurement.
    recording->dirty.clear();

    shape->setBounds(QRectF(140, 100, 20, 10));
    for (int i = 0; i < 5 && recording->dirty.isEmpty(); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(recording->dirty.isEmpty());
    QRectF painted;
    for (const QRectF &r : std::as_const(recording->dirty))
        painted |= r;
    EXPECT_TRUE(painted.contains(QRectF(140, 100, 20, 10)));
    // The old and new places together span 60 x 30 = 1800 square units, far below a quarter of the
    // 400 x 300 canvas, 30000, which leaves ample room for margins.
    EXPECT_LT(painted.width() * painted.height(), 0.25 * Width * Height) << "not the whole canvas";
    recording.reset();
}

}  // namespace

namespace {

// A rectangle that counts the times its handles are drawn.
class CountingRectangle : public ASRectangle
{
public:
    int handleDraws = 0;
    void drawHandlesInView(QPainter *painter, const ASDrawContext &context) override
    {
        ++handleDraws;
        ASRectangle::drawHandlesInView(painter, context);
    }
};

// Both members are selected, so it is the group rule and not the selection that keeps the child's
// handles away. The graphic with a children count is the parent.
TEST_F(CanvasDrawingTest, AGroupShowsHandlesOnlyForItsParent)
{
    auto parent = std::make_shared<CountingRectangle>();
    auto child = std::make_shared<CountingRectangle>();
    for (const auto &g : {parent, child}) {
        g->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        g->setIsGrouped(true);
        // The union of the two bounds set below: x from 100 to 230 and y from 80 to 150.
        g->setGroupBounds(QRectF(100, 80, 130, 70));
    }
    parent->setBounds(QRectF(100, 80, 40, 30));
    child->setBounds(QRectF(200, 120, 30, 30));
    parent->setGroupedChildrenCount(1);
    doc->insertGraphic(child, 0, 1, 0);
    doc->insertGraphic(parent, 0, 1, 0);
    canvas->selectGraphic(parent);
    canvas->selectGraphic(child);
    (void)grab();
    EXPECT_EQ(parent->handleDraws, 1);
    EXPECT_EQ(child->handleDraws, 0);
}

// Moving a graphic between layers does not need to touch the selection at once; invalidating the
// graphic is what drops it and posts the change.
TEST_F(CanvasDrawingTest, AGraphicMovedToAnotherLayerLeavesTheSelectionAtItsNextRedraw)
{
    const auto shape = addRectangle(QRectF(100, 80, 40, 30), Blue, 1);
    canvas->selectGraphic(shape);
    int changes = 0;
    // Added after the graphic is selected, so that selection is not counted and the one change
    // expected is the graphic leaving.
    NotificationCenter::defaultCenter().addObserver(this, ASGraphicView::SelectionDidChangeNotification, canvas.get(),
                                                    [&](const Notification &) { ++changes; });
    canvas->invalidateGraphic(shape.get());
    EXPECT_TRUE(canvas->graphicIsSelected(shape.get())) << "still on the selected layer";
    doc->moveGraphics(nullptr, 1, 0);
    canvas->invalidateGraphic(shape.get());
    EXPECT_FALSE(canvas->graphicIsSelected(shape.get()));
    EXPECT_EQ(changes, 1);
    NotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace
