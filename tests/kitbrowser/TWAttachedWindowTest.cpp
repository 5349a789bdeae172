// The attached window as pure geometry on an injected screen (y-up points): where each side puts the
// window, which side the automatic position picks near the screen's edges, the arrow that follows the
// target point, the corners beside an arrow, the setters' clamps; and the background picture the
// window draws, checked at chosen pixels (the offscreen platform does not compose translucent
// windows, so the picture is read, not the screen).
#include "TWAttachedWindow.h"
#include "TWAttachedWindowGeometry.h"

#include <QApplication>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

TWAttachedWindowGeometry popUp(int side, QPointF point = {500, 400})
{
    TWAttachedWindowGeometry g;
    g.viewSize = QSizeF(100, 60);  // W = 104, H = 64 before the arrow; the arrow adds h = 16
    g.side = side;
    g.point = point;
    g.targetPoint = point;
    return g;
}

struct SideCase {
    int side;
    QPointF origin;  // with distance 3: the inset from a corner is 8 + 20 / 2 = 18
    QSizeF size;
};

void PrintTo(const SideCase &c, std::ostream *os) { *os << "side " << c.side; }

class AttachedWindowSide : public ::testing::TestWithParam<SideCase>
{
};

TEST_P(AttachedWindowSide, PlacesTheWindowFromTheAttachPoint)
{
    TWAttachedWindowGeometry g = popUp(GetParam().side);
    g.distance = 3;
    const QRectF frame = g.windowFrame();
    EXPECT_EQ(frame.topLeft(), GetParam().origin);  // y-up: the bottom-left corner
    EXPECT_EQ(frame.size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    EverySide, AttachedWindowSide,
    ::testing::Values(SideCase{0, {377, 368}, {120, 64}}, SideCase{1, {448, 317}, {104, 80}},
                      SideCase{2, {503, 368}, {120, 64}}, SideCase{3, {448, 403}, {104, 80}},
                      SideCase{4, {377, 382}, {120, 64}}, SideCase{5, {377, 354}, {120, 64}},
                      SideCase{6, {503, 382}, {120, 64}}, SideCase{7, {503, 354}, {120, 64}},
                      SideCase{8, {414, 403}, {104, 80}}, SideCase{9, {482, 403}, {104, 80}},
                      SideCase{10, {414, 317}, {104, 80}}, SideCase{11, {482, 317}, {104, 80}}),
    [](const ::testing::TestParamInfo<SideCase> &info) { return "Side" + std::to_string(info.param.side); });

struct EdgeCase {
    const char *name;
    QPointF point;
    int side;
};

void PrintTo(const EdgeCase &c, std::ostream *os) { *os << c.name; }

class AutomaticSide : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(AutomaticSide, KeepsTheWindowOnTheScreen)
{
    const QRectF screen(0, 0, 1000, 800);
    const TWAttachedWindowGeometry g = popUp(TWAttachedWindowGeometry::AutomaticSide, GetParam().point);
    EXPECT_EQ(g.bestSide(screen, screen), GetParam().side);
}

INSTANTIATE_TEST_SUITE_P(NearEachEdge, AutomaticSide,
                         ::testing::Values(EdgeCase{"Bottom", {500, 30}, 6},            // right, extending upward
                                           EdgeCase{"BottomRightCorner", {950, 30}, 4},  // no room right: left
                                           EdgeCase{"Top", {500, 790}, 1},               // below, centred
                                           EdgeCase{"Left", {10, 400}, 11},              // below, extending right
                                           EdgeCase{"Right", {990, 400}, 10}),           // below, extending left
                         [](const ::testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.name); });

// The leftmost point of the outline: the tip of a left-edge arrow.
QPointF leftmost(const QPainterPath &path)
{
    QPointF best(1e9, 0);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type != QPainterPath::CurveToDataElement && e.x < best.x())
            best = QPointF(e.x, e.y);
    }
    return best;
}

TEST(AttachedWindowOutline, TheArrowOfSide2FollowsTheTargetPoint)
{
    TWAttachedWindowGeometry g = popUp(2);
    EXPECT_EQ(leftmost(g.backgroundPath()), QPointF(0, 32));  // the window's vertical middle
    g.targetPoint.ry() += 30;
    EXPECT_EQ(leftmost(g.backgroundPath()), QPointF(0, 62));
    EXPECT_EQ(g.windowFrame(), popUp(2).windowFrame());  // the window itself stays
}

TEST(AttachedWindowOutline, Side11WithoutTheRoundedCornerStartsItsArrowAtTheSquareCorner)
{
    TWAttachedWindowGeometry g = popUp(11);
    g.drawsRoundCornerBesideArrow = false;
    EXPECT_FALSE(g.isCornerRounded(0));
    EXPECT_TRUE(g.isCornerRounded(1));
    const QPainterPath path = g.backgroundPath();
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 64));   // the top-left corner itself
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(10, 80));  // the tip, half the base to the right
    EXPECT_DOUBLE_EQ(g.arrowInset(), 10);

    g.drawsRoundCornerBesideArrow = true;
    EXPECT_TRUE(g.isCornerRounded(0));
    EXPECT_EQ(QPointF(g.backgroundPath().elementAt(0)), QPointF(8, 64));
}

class AttachedWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 1000 × 800 screen, the pop-ups' parent-less points counted from its bottom.
        TWAttachedWindow::setScreens({[](QWidget *) { return QRect(0, 0, 1000, 800); }, [] { return 800; }});
        view = new QWidget;
        view->resize(100, 60);
    }
    void TearDown() override { TWAttachedWindow::setScreens({}); }
    QWidget *view = nullptr;
};

TEST_F(AttachedWindowTest, SettersClampAsTheyChain)
{
    std::unique_ptr<TWAttachedWindow> window(TWAttachedWindow::create(view, {500, 400}, {500, 400}, nullptr, 0, 0));
    ASSERT_TRUE(window);
    window->setBorderWidth(5);
    EXPECT_DOUBLE_EQ(window->borderWidth(), 2);  // at most the view margin
    window->setViewMargin(-3);
    EXPECT_DOUBLE_EQ(window->viewMargin(), 0);
    window->setCornerRadius(100);
    EXPECT_DOUBLE_EQ(window->cornerRadius(), (60 + 0 - 20) / 2.0);  // what the 60-point side leaves
    window->setArrowBaseWidth(200);
    EXPECT_DOUBLE_EQ(window->arrowBaseWidth(), 60 - 20 - 20);  // less the radius twice beside a corner
    EXPECT_EQ(TWAttachedWindow::create(nullptr, {}, {}, nullptr, 0, 0), nullptr);
}

TEST_F(AttachedWindowTest, AutomaticSideIsChosenOnTheInjectedScreenAndPlacedThere)
{
    std::unique_ptr<TWAttachedWindow> window(
        TWAttachedWindow::create(view, {500, 30}, {500, 30}, nullptr, TWAttachedWindowGeometry::AutomaticSide, 0));
    EXPECT_EQ(window->side(), 6);
    // y-up (500, 30 − 18) is Qt's y 800 − 12 − 64 at the window's top.
    EXPECT_EQ(window->geometry().topLeft(), QPoint(500, 800 - 12 - 64));
}

TEST_F(AttachedWindowTest, TheBackgroundPictureFillsTheOutlineOnly)
{
    std::unique_ptr<TWAttachedWindow> window(TWAttachedWindow::create(view, {500, 400}, {500, 400}, nullptr, 2, 0));
    window->setBorderWidth(0);
    window->setBackgroundColor(QColor(255, 0, 0));
    const QImage picture = window->backgroundPatternImage();
    ASSERT_EQ(picture.size(), QSize(120, 64));
    EXPECT_EQ(QColor(picture.pixel(60, 32)).rgb(), QColor(255, 0, 0).rgb());  // inside the shape
    EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0);       // beside the arrow, outside the outline
    EXPECT_GT(qAlpha(picture.pixel(2, 32)), 0);      // the arrow, at the middle of the left edge
    EXPECT_EQ(qAlpha(picture.pixel(17, 0)), 0);      // the rounded bottom-left corner
}

}  // namespace
