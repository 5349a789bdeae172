// The curve's keys in its property-list form: the point and handle strings at full precision after
// the line keys, a saved and reopened curve that is the same curve, and damaged lists made usable.
#include "CurvedLineTestSupport.h"
#include "GraphicPropertyListSupport.h"

using linetest::corner;
using linetest::curveWith;
using linetest::Knot;
using linetest::knotsOf;
using linetest::sameKnots;

namespace {

// Points whose units have no short decimal form, so any rounding on the way would show.
std::shared_ptr<ASCurvedLine> sampleCurve()
{
    const QList<Knot> knots = {
        {{10, 20}, {10, 20}, {43.3, 7.1}},
        {{110.7, 95.25}, {90.1, 95.25}, {131.3, 95.25}},
        {{210, 33.3333}, {190, 3}, {210, 33.3333}},
    };
    auto curve = curveWith(QRectF(0, 0, 1, 1), knots);
    curve->updateBounds();
    curve->setArrow1Type(1);
    curve->setArrow2Type(6);
    curve->setArrow2Size(1.5);
    curve->setDrawsStroke(true);
    curve->setStrokeLineWidth(3.0);
    return curve;
}

TEST(CurvedLinePropertyList, CurveKeysFollowTheLineKeys)
{
    auto curve = sampleCurve();
    curve->setClosedPath(true);
    const PlistDictionary d = curve->propertyListRepresentation();
    const QStringList keys = d.keys();
    const QStringList expectedTail = {"LineAngle",      "LineStartsAtLowerLeft", "LineArrow1Type", "LineArrow2Type",
                                      "LineArrow1Size", "LineArrow2Size",        "ControlPoints",  "ModifierRects",
                                      "ClosedPath"};
    ASSERT_GE(keys.size(), expectedTail.size());
    EXPECT_EQ(keys.mid(keys.size() - expectedTail.size()), expectedTail);
    EXPECT_EQ(d.value("Class").toString(), QStringLiteral("ASCurvedLine"));
    EXPECT_EQ(d.value("ClosedPath").toString(), QStringLiteral("YES"));

    // Lists of the stored strings as they are, one per point.
    const QVariantList points = d.value("ControlPoints").toList();
    const QVariantList rects = d.value("ModifierRects").toList();
    ASSERT_EQ(points.size(), 3);
    ASSERT_EQ(rects.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].toString(), curve->controlPoints()[i]);
        EXPECT_EQ(rects[i].toString(), curve->modifierRects()[i]);
    }
    // The first point is the bounds' left edge; nothing is cut to a few decimals.
    EXPECT_TRUE(points[0].toString().startsWith("{0, "));
    EXPECT_GT(points[1].toString().size(), 20);
}

TEST(CurvedLinePropertyList, SavedAndReopenedCurveIsTheSameCurve)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        auto curve = sampleCurve();
        curve->setClosedPath(closed);
        const PlistDictionary first = curve->propertyListRepresentation();
        const auto reopened = std::dynamic_pointer_cast<ASCurvedLine>(loadGraphic(throughText(first)));
        ASSERT_TRUE(reopened);
        // The same strings, so every point and handle is where it was, to the last bit.
        EXPECT_EQ(reopened->controlPoints(), curve->controlPoints());
        EXPECT_EQ(reopened->modifierRects(), curve->modifierRects());
        EXPECT_EQ(reopened->closedPath(), closed);
        EXPECT_TRUE(sameKnots(knotsOf(*reopened), knotsOf(*curve), 0.0));
        EXPECT_EQ(reopened->arrow2Type(), 6);
        EXPECT_TRUE(reopened->selectedControlPoints().isEmpty());

        const PlistDictionary second = reopened->propertyListRepresentation();
        EXPECT_EQ(second.keys(), first.keys());
        EXPECT_TRUE(second == first);
        EXPECT_EQ(reopened->shapeBezierPath(), curve->shapeBezierPath());
    }
}

TEST(CurvedLinePropertyList, EditedCurveSavesWhereItsPointsAre)
{
    // After edits and refits the stored units still give the same page positions once reopened.
    auto curve = sampleCurve();
    curve->moveControlPointAtIndex(1, QPointF(150.125, 300.3));
    curve->moveModifier(1, 0, QPointF(-40.7, 12.9), true);
    curve->addControlPointAndModifiersAtPoint(QPointF(333.3, -20.2));
    const auto reopened = std::dynamic_pointer_cast<ASCurvedLine>(loadGraphic(throughText(curve->propertyListRepresentation())));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(sameKnots(knotsOf(*reopened), knotsOf(*curve), 0.0));
}

TEST(CurvedLinePropertyList, ListsOfDifferentLengthsGetOneHandlePairPerPoint)
{
    struct Case
    {
        const char *name;
        QVariantList points;
        QVariantList rects;
        QStringList expectedRects;
    };
    const Case cases[] = {
        {"handles missing", {"{0, 0}", "{1, 0.5}"}, {"{{0, 0}, {0.25, 0}}"}, {"{{0, 0}, {0.25, 0}}", "{{1, 0.5}, {1, 0.5}}"}},
        {"no handles at all", {"{0.5, 1}"}, {}, {"{{0.5, 1}, {0.5, 1}}"}},
        {"handles to spare", {"{0, 0}"}, {"{{0, 0}, {0, 0}}", "{{1, 1}, {1, 1}}"}, {"{{0, 0}, {0, 0}}"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap d{{"Class", "ASCurvedLine"}, {"Bounds", "{{0, 0}, {100, 100}}"}, {"ControlPoints", c.points}};
        if (!c.rects.isEmpty())
            d.insert("ModifierRects", c.rects);
        const auto curve = std::dynamic_pointer_cast<ASCurvedLine>(loadGraphic(d));
        ASSERT_TRUE(curve);
        EXPECT_EQ(curve->modifierRects(), c.expectedRects);
        // Editing the last point works on its own handles.
        curve->moveControlPointAtIndex(curve->numControlPoints() - 1, 1.0, 1.0);
        EXPECT_EQ(curve->modifierRects().size(), curve->controlPoints().size());
    }
}

TEST(CurvedLinePropertyList, MissingCurveKeysLeaveAnEmptyOpenCurve)
{
    const auto curve = std::dynamic_pointer_cast<ASCurvedLine>(loadGraphic(QVariantMap{{"Class", "ASCurvedLine"}}));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->numControlPoints(), 0);
    EXPECT_FALSE(curve->closedPath());
    EXPECT_TRUE(curve->includeModifierRectsInBounds());
    EXPECT_TRUE(curve->shapeBezierPath().isEmpty());
}

}  // namespace
