// Hit-testing keeps each graphic's outline until the graphic changes and turns points away early by
// the circle around turned bounds. Both must answer exactly what building the outline afresh answers:
// every case tests a grid of points once (so the outline is kept), changes the graphic the way the
// case names, and compares the answers over the grid with the outline built from nothing.
#include "ASArrowHead.h"
#include "ASCurvedLine.h"
#include "ASLine.h"
#include "ASRightTriangle.h"
#include "ASRoundedRect.h"
#include "ASStar.h"
#include "ASTriangle.h"
#include "CurvedLineTestSupport.h"

#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using linetest::Knot;

// The left and top edges count as inside and the right and bottom edges do not. For the rectangle
// (50, 40, 110, 70), x = 50 is in and x = 160 is out. Normalizing first lets a rectangle of
// negative width or height follow the same rule.
bool insideHalfOpen(const QRectF &rect, const QPointF &p)
{
    const QRectF r = rect.normalized();
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// The answers built from nothing, the way hit-testing worked before anything was kept.
bool freshShapeHit(const ASGraphic &g, const QPointF &p)
{
    // Either angle alone sends the point to the turned path. The check against the upright bounds
    // further down must not run for a turned graphic, because its corners can reach outside those
    // bounds.
    if (g.rotation() != 0.0 || g.groupRotation() != 0.0)
        return g.rotatedPathFromRect(g.bounds()).containsPoint(p);
    // For an upright graphic, a point more than one unit outside the bounds misses, whatever the
    // path would say about it. The stroke width does not widen this margin.
    if (!g.bounds().adjusted(-1.0, -1.0, 1.0, 1.0).contains(p))
        return false;
    const BezierPath path = g.shapeBezierPath();
    // A shape without a path is hit through its plain bounds, by the half-open edge rule.
    if (path.isEmpty())
        return insideHalfOpen(g.bounds(), p);
    // The flips are taken about the bounds rounded to integers, so with fractional bounds the
    // mirrored path can lie slightly off a mirror about the exact centre. StarMirroredVertically
    // uses such bounds on purpose. When no transform comes back, the path is tested as it stands.
    const std::optional<QTransform> mirror = ASGraphic::transformForBounds(
        ASGraphic::roundRectToIntegerBoundaries(g.bounds()), g.flippedVertically(), g.flippedHorizontally(), 0.0);
    return mirror ? path.transformed(*mirror).containsPoint(p) : path.containsPoint(p);
}

bool freshLineHit(const ASLine &line, const QPointF &p)
{
    BezierPath path = line.shapeBezierPath();
    // A segment needs two elements; the reads of elements 0 and 1 below rely on this check.
    if (path.elementCount() < 2)
        return false;
    BezierPath arrow1, arrow2;
    line.arrow1Path(&arrow1, &arrow2);
    // Turned about the centre: the flips-then-turn transform without flips.
    if (const std::optional<QTransform> turned =
            ASGraphic::transformForBounds(line.bounds(), false, false, line.rotation() + line.groupRotation())) {
        const QTransform &t = *turned;
        path.transform(t);
        arrow1.transform(t);
        arrow2.transform(t);
    }
    // Arrow heads are tested as filled areas and before the line itself, so a point inside one
    // hits even when it is farther from the line than the tolerance or lies beyond its end.
    if ((!arrow1.isEmpty() && arrow1.containsPoint(p)) || (!arrow2.isEmpty() && arrow2.containsPoint(p)))
        return true;
    const QPointF a = path.elementAt(0).endPoint(), b = path.elementAt(1).endPoint();
    // Half the stroke plus two units of slack: a stroke of 3 is hit up to, but not at, 3.5 units
    // from its middle.
    const double tolerance = line.strokeLineWidth() / 2.0 + 2.0;
    const QPointF along = b - a;
    const double length = std::hypot(along.x(), along.y());
    // A line of no length has no direction to divide by, so it is hit within a circle of the
    // tolerance's radius. Writing the test as a negation also catches a length that is not a
    // number.
    if (!(length > 0.0))
        return QPointF::dotProduct(p - a, p - a) < tolerance * tolerance;
    const QPointF unit = along / length;
    // The point is split into a distance k along the line and an offset across it. From (0, 0) to
    // (10, 0) with tolerance 3.5, the point (4, 3) gives k = 4 and a squared offset of 9, below
    // 12.25, so it hits. The point (11, 0) gives k / length = 1.1 and misses, as the ends are cut
    // square.
    const double k = QPointF::dotProduct(p - a, unit);
    const QPointF off = p - (a + k * unit);
    return QPointF::dotProduct(off, off) < tolerance * tolerance && k / length >= 0.0 && k / length <= 1.0;
}

bool freshCurveHit(const ASCurvedLine &curve, const QPointF &p)
{
    // An upright curve is asked directly, without the margin check and the mirror step that
    // freshShapeHit applies to other shapes.
    if (curve.rotation() == 0.0 && curve.groupRotation() == 0.0)
        return curve.shapeBezierPath().containsPoint(p);
    return curve.rotatedPathFromRect(curve.bounds()).containsPoint(p);
}

bool freshHit(const ASGraphic &g, const QPointF &p)
{
    // The curve is asked for first, so an object that answers to both casts is treated as a curve
    // and not as a straight line.
    if (const auto *curve = dynamic_cast<const ASCurvedLine *>(&g))
        return freshCurveHit(*curve, p);
    if (const auto *line = dynamic_cast<const ASLine *>(&g))
        return freshLineHit(*line, p);
    return freshShapeHit(g, p);
}

std::shared_ptr<ASCurvedLine> sCurve()
{
    return linetest::curveWith(QRectF(40, 40, 120, 80), {Knot{{40, 120}, {40, 120}, {100, 40}},
                                                         Knot{{160, 40}, {100, 120}, {160, 40}}});
}

// The stroke is on and 4 wide from the start, so the cases that thicken it or turn it off really
// change something.
template <class Shape>
GraphicPtr shapeAt(const QRectF &bounds)
{
    auto g = std::make_shared<Shape>();
    g->setBounds(bounds);
    g->setStrokeLineWidth(4);
    g->setDrawsStroke(true);
    return g;
}

// Both arrow types start at non-zero values, which gives LineArrowsChanged one to set to 0 and one
// to resize.
GraphicPtr lineWithArrows()
{
    auto line = std::make_shared<ASLine>();
    line->setAngle(45);
    line->setBounds(QRectF(40, 50, 120, 70));
    line->setStrokeLineWidth(3);
    line->setArrow1Type(1);
    line->setArrow2Type(2);
    return line;
}

// Each test calls make for a graphic of its own, so a change made by one case cannot reach
// another. The change runs only after the first pass over the grid.
struct CacheCase
{
    const char *name;
    std::function<GraphicPtr()> make;
    std::function<void(ASGraphic &)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const CacheCase &c, std::ostream *os)
{
    *os << c.name;
}

const QRectF Box(50, 40, 110, 70);

// A cast to a reference throws std::bad_cast on a mismatch, so a case that names the wrong class
// fails instead of silently changing nothing.
template <class T>
T &as(ASGraphic &g)
{
    return dynamic_cast<T &>(g);
}

// StarUnchanged is the control, with an empty change. The others reach the graphic by different
// routes, such as ordinary setters, a silent bounds setter, a live drag, the group's angle and
// setters of the subclasses, since each route has to make the kept outline stale.
const CacheCase Cases[] = {
    {"StarUnchanged", [] { return shapeAt<ASStar>(Box); }, [](ASGraphic &) {}},
    {"ThinRectangleTurned",
     [] {
         // The strip runs from y = 100.5 to 102, so of the grid's rows only y = 101.5 crosses it
         // before the turn.
         auto g = shapeAt<ASRoundedRect>(QRectF(20, 100.5, 180, 1.5));
         g->setDrawsStroke(false);
         return g;
     },
     [](ASGraphic &g) { g.setRotation(45); }},
    {"StarTurned", [] { return shapeAt<ASStar>(Box); }, [](ASGraphic &g) { g.setRotation(33); }},
    {"StarTurnedBack", [] { auto g = shapeAt<ASStar>(Box); g->setRotation(50); return g; },
     [](ASGraphic &g) { g.setRotation(0); }},
    {"StarMirrored", [] { return shapeAt<ASStar>(Box); }, [](ASGraphic &g) { g.flipHorizontally(); }},
    {"StarMirroredVertically", [] { return shapeAt<ASStar>(QRectF(50.5, 40.25, 109.5, 70.5)); },
     [](ASGraphic &g) { g.flipVertically(); }},
    {"StarResized", [] { return shapeAt<ASStar>(Box); }, [](ASGraphic &g) { g.setBounds(QRectF(20, 30, 160, 40)); }},
    {"StarBoundsSetSilently", [] { return shapeAt<ASStar>(Box); },
     [](ASGraphic &g) { g.setBoundsNoOtherChanges(QRectF(70, 20, 60, 150)); }},
    {"StarDraggedLive", [] { return shapeAt<ASStar>(Box); },
     [](ASGraphic &g) {
         // The manipulation is not ended, so the second pass over the grid runs while the drag is
         // still live.
         g.startBoundsManipulation();
         g.setBounds(QRectF(60, 60, 80, 90));
     }},
    {"StarThickerStroke", [] { return shapeAt<ASStar>(Box); }, [](ASGraphic &g) { g.setStrokeLineWidth(30); }},
    {"StarStrokeOff", [] { return shapeAt<ASStar>(Box); }, [](ASGraphic &g) { g.setDrawsStroke(false); }},
    {"StarGroupedAndTurnedWithGroup",
     [] {
         // The group's centre (100, 80) differs from the star's own (105, 75), so a turn about the
         // wrong one would shift the outline.
         auto g = shapeAt<ASStar>(Box);
         g->setIsGrouped(true);
         g->setGroupBounds(QRectF(0, 0, 200, 160));
         return g;
     },
     [](ASGraphic &g) { g.setGroupRotation(-70); }},
    {"StarTurnedAndMirrored", [] { auto g = shapeAt<ASStar>(Box); g->setRotation(15); return g; },
     [](ASGraphic &g) {
         g.flipHorizontally();
         g.setRotation(-120);
     }},
    {"TriangleFlipped", [] { return shapeAt<ASTriangle>(Box); }, [](ASGraphic &g) { g.flipVertically(); }},
    {"RightTriangleFlipped", [] { return shapeAt<ASRightTriangle>(Box); }, [](ASGraphic &g) { g.flipHorizontally(); }},
    {"ArrowHeadFlipped", [] { return shapeAt<ASArrowHead>(Box); }, [](ASGraphic &g) { g.flipVertically(); }},
    {"RoundedRectModifier", [] { return shapeAt<ASRoundedRect>(Box); },
     [](ASGraphic &g) { as<ASModifiedShape>(g).setModifier1(0.9); }},
    {"RoundedRectTurned", [] { return shapeAt<ASRoundedRect>(Box); }, [](ASGraphic &g) { g.setRotation(20); }},
    {"LineAngle", lineWithArrows, [](ASGraphic &g) { as<ASLine>(g).setAngle(135); }},
    {"LineMirrored", lineWithArrows, [](ASGraphic &g) { g.flipVertically(); }},
    {"LineTurned", lineWithArrows, [](ASGraphic &g) { g.setRotation(25); }},
    {"LineArrowsChanged", lineWithArrows,
     [](ASGraphic &g) {
         as<ASLine>(g).setArrow1Type(0);
         as<ASLine>(g).setArrow2Size(3);
     }},
    {"LineScaledForRendering", lineWithArrows, [](ASGraphic &g) { g.scaleOtherSettingsByFactor(2.0); }},
    {"CurvePointMoved", sCurve, [](ASGraphic &g) { as<ASCurvedLine>(g).moveControlPointAtIndex(0, QPointF(60, 30)); }},
    {"CurvePointsReplacedSilently", sCurve,
     [](ASGraphic &g) {
         // The bounds equal those from sCurve and only the knots differ, so an outline judged by
         // bounds alone would be kept wrongly.
         linetest::setKnots(as<ASCurvedLine>(g), QRectF(40, 40, 120, 80),
                            {Knot{{40, 40}, {40, 40}, {160, 120}}, Knot{{160, 120}, {40, 120}, {160, 120}}});
     }},
    {"CurveClosed", sCurve, [](ASGraphic &g) { as<ASCurvedLine>(g).setClosedPath(true); }},
    {"CurveTurned", sCurve, [](ASGraphic &g) { g.setRotation(40); }},
    {"CurveFlipped", sCurve, [](ASGraphic &g) { g.flipHorizontally(); }},
};

class HitOutlineCacheTest : public ::testing::TestWithParam<CacheCase>
{
};

// The steps give 58 rows of 63 points. 3.5 is exact in binary, so repeated adding does not drift.
std::vector<QPointF> grid()
{
    std::vector<QPointF> points;
    for (double y = 0.0; y <= 200.0; y += 3.5)
        for (double x = 0.0; x <= 220.0; x += 3.5)
            points.emplace_back(x, y);
    return points;
}

}  // namespace

TEST_P(HitOutlineCacheTest, AnswersAsAnOutlineBuiltAfresh)
{
    const CacheCase &c = GetParam();
    const GraphicPtr g = c.make();
    const std::vector<QPointF> points = grid();
    int before = 0;
    for (const QPointF &p : points) {
        const bool hit = g->hitTest(p, false);
        ASSERT_EQ(hit, freshHit(*g, p)) << "before the change at " << p.x() << ", " << p.y();
        before += hit;
    }
    // If no point hit, equal answers would prove nothing about the outline.
    EXPECT_GT(before, 0) << "the grid must reach the graphic";

    // The change must follow a full pass of hit tests; made earlier, there would be no kept
    // outline to go stale.
    c.change(*g);
    int after = 0;
    for (const QPointF &p : points) {
        const bool hit = g->hitTest(p, false);
        // A second press at the same point answers from the kept outline, at any zoom of the view: the
        // outline of an unselected graphic does not depend on it.
        ASSERT_EQ(g->hitTest(p, false), hit);
        ASSERT_EQ(g->hitTest(p, false, 2.5), hit);
        ASSERT_EQ(hit, freshHit(*g, p)) << "after the change at " << p.x() << ", " << p.y();
        after += hit;
    }
    EXPECT_GT(after, 0);
}

// The tests are numbered by their place in the array, as no name generator is given. ValuesIn
// copies the array, so it and Box have to be defined above this line in the same file.
INSTANTIATE_TEST_SUITE_P(Cases, HitOutlineCacheTest, ::testing::ValuesIn(Cases));
