/*
 * Makes shapes from their class names and checks outlines point by point. A test can loop over the
 * list of names and hand each to the factory, so a new class needs an entry in both. For an
 * outline, the path is first reduced to its corners, which are then compared with the expected
 * ones within a tolerance; a mismatch prints both lists.
 */
#pragma once
// Pieces shared by the modified-shape tests: every class of the family made by name (directly, so the
// linker keeps each class and its registration), and the corner points of a path of straight lines.
#include "ASArcEndRect.h"
#include "ASArrow.h"
#include "ASArrowHead.h"
#include "ASCross.h"
#include "ASGear.h"
#include "ASIsocelesTrapezoid.h"
#include "ASModifiedShape.h"
#include "ASOneRoundCorner.h"
#include "ASPolygon.h"
#include "ASReverseRoundedRect.h"
#include "ASReverseTwoRoundCorner.h"
#include "ASRoundedRect.h"
#include "ASStarPolygon.h"
#include "ASThreeRoundCorner.h"
#include "ASTwoRoundCorner.h"
#include "ASTwoRoundCorner2.h"
#include "ASWedge.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

using ModifiedShapePtr = std::shared_ptr<ASModifiedShape>;

// Matches the full name exactly, prefix included. An unknown name records a failure but does not
// stop the test, and the caller receives null.
inline ModifiedShapePtr makeModifiedShape(const QString &name)
{
    if (name == "ASModifiedShape") return std::make_shared<ASModifiedShape>();
    if (name == "ASRoundedRect") return std::make_shared<ASRoundedRect>();
    if (name == "ASReverseRoundedRect") return std::make_shared<ASReverseRoundedRect>();
    if (name == "ASOneRoundCorner") return std::make_shared<ASOneRoundCorner>();
    if (name == "ASTwoRoundCorner") return std::make_shared<ASTwoRoundCorner>();
    if (name == "ASTwoRoundCorner2") return std::make_shared<ASTwoRoundCorner2>();
    if (name == "ASReverseTwoRoundCorner") return std::make_shared<ASReverseTwoRoundCorner>();
    if (name == "ASThreeRoundCorner") return std::make_shared<ASThreeRoundCorner>();
    if (name == "ASPolygon") return std::make_shared<ASPolygon>();
    if (name == "ASCross") return std::make_shared<ASCross>();
    if (name == "ASStarPolygon") return std::make_shared<ASStarPolygon>();
    if (name == "ASArcEndRect") return std::make_shared<ASArcEndRect>();
    if (name == "ASGear") return std::make_shared<ASGear>();
    if (name == "ASWedge") return std::make_shared<ASWedge>();
    if (name == "ASIsocelesTrapezoid") return std::make_shared<ASIsocelesTrapezoid>();
    if (name == "ASArrowHead") return std::make_shared<ASArrowHead>();
    if (name == "ASArrow") return std::make_shared<ASArrow>();
    ADD_FAILURE() << "no such class " << name.toStdString();
    return nullptr;
}

// Every class of the family, the base included.
inline const QStringList &modifiedShapeClassNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList names = {
        "ASModifiedShape", "ASRoundedRect", "ASReverseRoundedRect", "ASOneRoundCorner", "ASTwoRoundCorner",
        "ASTwoRoundCorner2", "ASReverseTwoRoundCorner", "ASThreeRoundCorner", "ASPolygon", "ASCross",
        "ASStarPolygon", "ASArcEndRect", "ASGear", "ASWedge", "ASIsocelesTrapezoid", "ASArrowHead", "ASArrow",
    };
    return names;
}

// Uses the stream's default six significant digits, so points that differ by less than that print
// alike even when the comparison rejects them.
inline std::string describePoints(const QList<QPointF> &points)
{
    std::ostringstream out;
    for (const QPointF &p : points)
        out << "(" << p.x() << ", " << p.y() << ") ";
    return out.str();
}

// The corners of a path made of one move, lines and a close; fails for anything else.
inline QList<QPointF> cornersOf(const BezierPath &path)
{
    // The checks below do not stop the loop: after a wrong element its first point is still added,
    // so the list means something only if no failure was recorded. An empty path gives an empty
    // list.
    QList<QPointF> corners;
    for (int i = 0; i < path.elementCount(); ++i) {
        const BezierPath::Element e = path.elementAt(i);
        // The close adds no corner, so the starting point is not repeated at the end: a closed
        // triangle gives three corners.
        if (e.type == BezierPath::ElementType::ClosePath) {
            EXPECT_EQ(i, path.elementCount() - 1) << "close before the end";
            continue;
        }
        EXPECT_TRUE(i == 0 ? e.type == BezierPath::ElementType::MoveTo : e.type == BezierPath::ElementType::LineTo)
            << "element " << i;
        corners << e.points[0];
    }
    return corners;
}

// Tests each coordinate separately against an absolute tolerance, the limit itself included. Order
// counts, so the same corners from another starting point do not match. Two empty lists are equal,
// and a coordinate that is not a number never matches.
inline ::testing::AssertionResult pointsNear(const QList<QPointF> &actual, const QList<QPointF> &expected,
                                             double tolerance = 1e-9)
{
    // Comparing sizes first keeps the loop from indexing past the shorter list; the loop then ends
    // at the first mismatch.
    bool same = actual.size() == expected.size();
    for (qsizetype i = 0; same && i < actual.size(); ++i)
        same = std::abs(actual[i].x() - expected[i].x()) <= tolerance && std::abs(actual[i].y() - expected[i].y()) <= tolerance;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "points " << describePoints(actual) << "\nexpected " << describePoints(expected);
}

// Wraps both points in lists of one, so it shares the tolerance rule and the failure message of
// pointsNear.
inline ::testing::AssertionResult pointNear(const QPointF &actual, const QPointF &expected, double tolerance = 1e-9)
{
    return pointsNear({actual}, {expected}, tolerance);
}
