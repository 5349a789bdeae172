// Knobs: which knob lies under a point for plain, zoomed, turned, grouped, locked and effect-knob
// graphics; hit-testing; and where the knob images land when the handles are drawn.
#include "GraphicDrawingSupport.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QPointF DefaultLocation(4294967295.0, 0);

std::shared_ptr<OutlineGraphic> graphicAt(const QRectF &bounds = QRectF(10, 20, 100, 50))
{
    auto g = std::make_shared<OutlineGraphic>();
    g->setBounds(bounds);
    return g;
}

// An effect with the given first location (its kind's defaults for the rest) whose knobs are shown.
void showEffectKnobs(ASGraphic &g, qint64 kind, qint64 knobType, const QPointF &location0 = DefaultLocation)
{
    g.addEffect(kind, 65535, 65535, 65535, 65535, 65535, 65535, location0, DefaultLocation, DefaultLocation,
                DefaultLocation, QColor(), false);
    g.setEffectLocationKnobType(knobType, g.numEffects() - 1);
}

QImage handles(ASGraphic &g, double zoom = 1.0)
{
    return renderInto(blankPicture(), [&](QPainter &p) {
        // The painter scales by the zoom, and the context tells the graphic the same zoom.
        ASDrawContext context = FakeEditingHost::drawContextFor(canvasView());
        context.zoom = zoom;
        g.drawHandlesInView(&p, context);
    }, zoom);
}

const QColor KnobFill(255, 255, 255);
const QColor KnobRim(40, 40, 40);
const QColor GroupKnobFill(150, 180, 220);
const QColor LockedKnobFill(150, 150, 150);
const QColor ModifierKnobFill(255, 200, 0);
const QColor LocationDot(255, 210, 0);
const QColor Clear(0, 0, 0, 0);

}  // namespace

// ---- Knob under a point ----

struct KnobCase
{
    const char *name;
    std::function<void(OutlineGraphic &)> setUp;
    QPointF point;
    KnobNumber knob;
    double zoom = 1.0;  // of the view the knobs are asked for
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const KnobCase &c, std::ostream *os)
{
    *os << c.name;
}

class KnobUnderPoint : public DrawingTest, public ::testing::WithParamInterface<KnobCase>
{
};

TEST_P(KnobUnderPoint, Answers)
{
    const KnobCase &c = GetParam();
    auto g = graphicAt();
    c.setUp(*g);
    EXPECT_EQ(g->knobUnderPoint(c.point, c.zoom), c.knob);
}

namespace {
void plain(OutlineGraphic &) {}
void turned(OutlineGraphic &g) { g.setRotation(90); }
// A member's own turn and its group's add up about its own centre.
void turnedMember(OutlineGraphic &g)
{
    g.setIsGrouped(true);
    g.setRotation(30);
    g.setGroupRotation(60);
}
// A group parent's knobs sit on the group bounds and turn with the group only.
void groupParent(OutlineGraphic &g)
{
    g.setGroupedChildrenCount(2);
    g.setGroupBounds(QRectF(0, 0, 200, 100));
    g.setGroupRotation(90);
    g.setRotation(30);
}
void modifierNearCorner(OutlineGraphic &g)
{
    g.extraKnobs = 0x100;
    g.modifier1 = QPointF(12, 22);
}
void groupedWithModifier(OutlineGraphic &g)
{
    modifierNearCorner(g);
    g.setIsGrouped(true);
}
void lockedGraphic(OutlineGraphic &g) { g.setLocked(true); }
void perspective(OutlineGraphic &g) { showEffectKnobs(g, 32, 2); }
void perspectiveMoved(OutlineGraphic &g) { showEffectKnobs(g, 32, 2, QPointF(0.5, 0.5)); }
void centreKnob(OutlineGraphic &g) { showEffectKnobs(g, 5, 1, QPointF(0.5, 0.5)); }
void centreKnobLow(OutlineGraphic &g) { showEffectKnobs(g, 5, 1, QPointF(0.5, 0.25)); }
// An image-filled shape keeps its locations y-up too: the knob stands where the effect is drawn.
void centreKnobLowOnImage(OutlineGraphic &g)
{
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    g.setImage(picture, ASGraphic::FillImage);
    centreKnobLow(g);
}
}  // namespace

// The graphic is 100 × 50 at (10, 20) unless a case changes it. A resize knob's hit square is 4 / zoom
// either side of the knob, grown by 1 / zoom; left and top edges are inside, right and bottom outside.
INSTANTIATE_TEST_SUITE_P(
    Knobs, KnobUnderPoint,
    ::testing::Values(
        KnobCase{"CornerInside", plain, {14, 20}, 1}, KnobCase{"CornerRightEdgeOutside", plain, {15, 20}, 0},
        KnobCase{"CornerTopLeftEdgeInside", plain, {5, 15}, 1}, KnobCase{"BottomEdge", plain, {60, 70}, 7},
        KnobCase{"RightEdge", plain, {110, 45}, 5}, KnobCase{"Middle", plain, {60, 45}, 0},
        KnobCase{"ZoomedSmaller", plain, {12, 20}, 1, 2.0}, KnobCase{"ZoomedOutside", plain, {13, 20}, 0, 2.0},
        KnobCase{"TurnedCorner", turned, {85, -5}, 1}, KnobCase{"TurnedCornerNotWhereItWas", turned, {10, 20}, 0},
        KnobCase{"TurnedEdge", turned, {60, 95}, 5}, KnobCase{"TurnedMember", turnedMember, {85, -5}, 1},
        KnobCase{"GroupParentOnGroupBounds", groupParent, {50, 150}, 8},
        KnobCase{"GroupParentNotOnOwnBounds", groupParent, {110, 70}, 0},
        KnobCase{"ModifierWinsOverCorner", modifierNearCorner, {13, 23}, 9},
        KnobCase{"CornerBesideModifier", modifierNearCorner, {6, 16}, 1},
        KnobCase{"GroupMemberHasNoModifier", groupedWithModifier, {13, 23}, 1},
        KnobCase{"LockedStillAnswersEdges", lockedGraphic, {60, 20}, 2},
        KnobCase{"PerspectiveCornerWins", perspective, {18, 28}, 12},
        KnobCase{"PerspectiveLowerRight", perspective, {110, 70}, 15},
        KnobCase{"CornerAnsweredWhereNoPerspectiveKnobIs", perspectiveMoved, {14, 20}, 1},
        KnobCase{"MovedPerspectiveKnob", perspectiveMoved, {60, 45}, 12},
        KnobCase{"CentreKnobLargerSquare", centreKnob, {70, 45}, 12},
        KnobCase{"CentreKnobOutside", centreKnob, {71, 45}, 0},
        KnobCase{"LocationYUp", centreKnobLow, {60, 57}, 12},
        KnobCase{"LocationYUpOnImageFill", centreKnobLowOnImage, {60, 57}, 12},
        KnobCase{"LocationYUpOnImageFillNotAbove", centreKnobLowOnImage, {60, 33}, 0}));

// ---- Hit-testing ----

struct HitCase
{
    const char *name;
    std::function<std::shared_ptr<ASGraphic>()> make;
    QPointF point;
    bool selected;
    bool hit;
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const HitCase &c, std::ostream *os)
{
    *os << c.name;
}

class GraphicHitTest : public DrawingTest, public ::testing::WithParamInterface<HitCase>
{
};

TEST_P(GraphicHitTest, Answers)
{
    const HitCase &c = GetParam();
    EXPECT_EQ(c.make()->hitTest(c.point, c.selected), c.hit);
}

namespace {
std::shared_ptr<ASGraphic> star(double rotation)
{
    auto g = std::make_shared<OutlineGraphic>(OutlineGraphic::Kind::Star);
    g->setBounds(QRectF(0, 0, 100, 100));
    g->setDrawsStroke(false);
    g->setRotation(rotation);
    return g;
}
std::shared_ptr<ASGraphic> noOutline()
{
    auto g = std::make_shared<ASGraphic>();
    g->setBounds(QRectF(10, 20, 100, 50));
    return g;
}
// Apex up, or mirrored to apex down: the test follows the outline that is seen.
std::shared_ptr<ASGraphic> triangle(bool flipped)
{
    auto g = std::make_shared<OutlineGraphic>(OutlineGraphic::Kind::Triangle);
    g->setBounds(QRectF(10, 20, 100, 50));
    g->setDrawsStroke(false);
    g->setFlippedVertically(flipped);
    return g;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Points, GraphicHitTest,
    ::testing::Values(
        HitCase{"StarMiddleByNonZeroWinding", [] { return star(0); }, {50, 55}, false, true},
        HitCase{"StarBoundsCorner", [] { return star(0); }, {5, 5}, false, false},
        HitCase{"TurnedStarUsesTheTurnedBox", [] { return star(45); }, {50, -10}, false, true},
        HitCase{"TurnedStarBoundsCornerOutsideTheTurnedBox", [] { return star(45); }, {5, 5}, false, false},
        HitCase{"NoOutlineInsideBounds", noOutline, {10, 20}, false, true},
        HitCase{"NoOutlineRightEdgeOutside", noOutline, {110, 45}, false, false},
        HitCase{"KnobOfSelectedGraphic", noOutline, {8, 18}, true, true},
        HitCase{"KnobOfUnselectedGraphic", noOutline, {8, 18}, false, false},
        HitCase{"TriangleTopCorner", [] { return triangle(false); }, {15, 25}, false, false},
        HitCase{"TriangleBottomCorner", [] { return triangle(false); }, {15, 68}, false, true},
        HitCase{"MirroredTriangleTopCorner", [] { return triangle(true); }, {15, 25}, false, true},
        HitCase{"MirroredTriangleBottomCorner", [] { return triangle(true); }, {15, 68}, false, false}));

// ---- Handles ----

class GraphicHandles : public DrawingTest
{
};

// Each knob image is placed by its lower-left corner 4 screen points left of and below the knob, so
// the 8 × 8 image is centred on it.
TEST_F(GraphicHandles, ResizeKnobsCentreOnTheirPoints)
{
    auto g = graphicAt();
    const QImage picture = handles(*g);
    for (const QPoint knob : {QPoint(10, 20), QPoint(60, 20), QPoint(110, 20), QPoint(10, 45), QPoint(110, 45),
                              QPoint(10, 70), QPoint(60, 70), QPoint(110, 70)})
        EXPECT_TRUE(colorIs(picture, knob.x(), knob.y(), KnobFill, 0)) << knob.x() << "," << knob.y();
    EXPECT_TRUE(colorIs(picture, 6, 20, KnobRim, 0));
    EXPECT_TRUE(colorIs(picture, 10, 16, KnobRim, 0));
    EXPECT_TRUE(colorIs(picture, 14, 20, Clear, 0));
    EXPECT_TRUE(colorIs(picture, 10, 24, Clear, 0));
    EXPECT_TRUE(colorIs(picture, 60, 45, Clear, 0));
}

TEST_F(GraphicHandles, KnobsKeepTheirScreenSizeWhenZoomed)
{
    auto g = graphicAt();
    const QImage picture = handles(*g, 2);
    EXPECT_TRUE(colorIs(picture, 20, 40, KnobFill, 0));
    EXPECT_TRUE(colorIs(picture, 16, 40, KnobRim, 0));
    EXPECT_TRUE(colorIs(picture, 24, 40, Clear, 0));
}

TEST_F(GraphicHandles, TurnedKnobs)
{
    auto g = graphicAt(QRectF(50, 60, 100, 50));
    g->setRotation(90);
    const QImage picture = handles(*g);
    EXPECT_TRUE(colorIs(picture, 125, 35, KnobFill, 0));
    EXPECT_TRUE(colorIs(picture, 50, 60, Clear, 0));
}

TEST_F(GraphicHandles, LockedGraphicShowsOnlyItsCornersLocked)
{
    auto g = graphicAt();
    g->extraKnobs = 0x100;
    g->modifier1 = QPointF(40, 40);
    g->setLocked(true);
    const QImage picture = handles(*g);
    EXPECT_TRUE(colorIs(picture, 10, 20, LockedKnobFill, 0));
    EXPECT_TRUE(colorIs(picture, 110, 70, LockedKnobFill, 0));
    EXPECT_TRUE(colorIs(picture, 60, 20, Clear, 0));
    EXPECT_TRUE(colorIs(picture, 40, 40, Clear, 0));
}

TEST_F(GraphicHandles, GroupMemberShowsGroupKnobsAndNoModifier)
{
    auto g = graphicAt();
    g->extraKnobs = 0x100;
    g->modifier1 = QPointF(40, 40);
    EXPECT_TRUE(colorIs(handles(*g), 40, 40, ModifierKnobFill, 0));
    g->setIsGrouped(true);
    const QImage picture = handles(*g);
    EXPECT_TRUE(colorIs(picture, 10, 20, GroupKnobFill, 0));
    EXPECT_TRUE(colorIs(picture, 60, 20, GroupKnobFill, 0));
    EXPECT_TRUE(colorIs(picture, 40, 40, Clear, 0));
}

// Four perspective knobs take the corners' place; each image is pulled a few points inside, which puts
// its corner mark on the location.
TEST_F(GraphicHandles, PerspectiveKnobsReplaceTheCorners)
{
    auto g = graphicAt();
    showEffectKnobs(*g, 32, 2);
    const QImage picture = handles(*g);
    for (const QPoint corner : {QPoint(10, 20), QPoint(110, 20), QPoint(10, 70), QPoint(110, 70)})
        EXPECT_TRUE(colorIs(picture, corner.x(), corner.y(), LocationDot, 40)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(colorIs(picture, 60, 20, KnobFill, 0));  // edge knobs stay
}

TEST_F(GraphicHandles, CentreEffectKnob)
{
    auto g = graphicAt();
    showEffectKnobs(*g, 5, 1, QPointF(0.5, 0.5));
    const QImage picture = handles(*g);
    EXPECT_TRUE(colorIs(picture, 60, 45, LocationDot, 40));
    EXPECT_TRUE(colorIs(picture, 10, 20, KnobFill, 0));
}

// A drop target shows a thick undashed outline for one drawing instead of its knobs.
TEST_F(GraphicHandles, DropTargetOutlineShowsOnce)
{
    auto g = graphicAt();
    g->setStrokeLineWidth(6);
    g->setLineDash({1, 1, 0, 0}, 2);
    g->setIsDragTarget(true);
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const QImage target = handles(*g);
    // Stroked 3 wide on the outline inset by 1.5: the band from 10 to 13 on the left edge, unbroken.
    for (int y = 24; y < 66; y += 3)
        EXPECT_TRUE(colorIs(target, 11, y, highlight, 2)) << y;
    EXPECT_TRUE(colorIs(target, 110, 45, Clear, 0));  // no knob
    EXPECT_FALSE(g->isDragTarget());
    EXPECT_EQ(g->lineDashCount(), 2);
    EXPECT_EQ(g->getLineDashPattern(), (std::array<double, 4>{1, 1, 0, 0}));

    EXPECT_TRUE(colorIs(handles(*g), 110, 45, KnobFill, 0));
}

TEST_F(GraphicHandles, NothingWhileResizingOrMakingThePreview)
{
    auto g = graphicAt();
    g->startBoundsManipulation();
    EXPECT_TRUE(colorIs(handles(*g), 10, 20, Clear, 0));
    g->stopBoundsManipulation();

    const QImage preview =
        renderInto(blankPicture(), [&](QPainter &p) { g->drawHandlesInView(&p, ASDrawContext::preview()); });
    EXPECT_TRUE(colorIs(preview, 10, 20, Clear, 0));
    EXPECT_TRUE(colorIs(handles(*g), 10, 20, KnobFill, 0));
}
