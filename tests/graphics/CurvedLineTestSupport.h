#pragma once
// Curves for the tests: made from page positions of their points and handles, read back as page
// positions, and compared with readable failures.
#include "ASCurvedLine.h"
#include "LineTestSupport.h"
#include "StringForms.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <sstream>

namespace linetest {

// One control point with its handles, in page coordinates.
struct Knot
{
    QPointF point;
    QPointF in;
    QPointF out;
};

// A knot whose handles lie on the point.
inline Knot corner(const QPointF &point)
{
    return {point, point, point};
}

// Stores the knots in units of `bounds` (without refitting), replacing what the curve held.
inline void setKnots(ASCurvedLine &curve, const QRectF &bounds, const QList<Knot> &knots)
{
    curve.setBoundsNoOtherChanges(bounds);
    const auto units = [&](const QPointF &p) {
        return QPointF((p.x() - bounds.x()) / bounds.width(), (p.y() - bounds.y()) / bounds.height());
    };
    QStringList points, rects;
    for (const Knot &k : knots) {
        points << stringFromPoint(units(k.point));
        const QPointF in = units(k.in), out = units(k.out);
        rects << stringFromRect(QRectF(in.x(), in.y(), out.x(), out.y()));
    }
    curve.setControlPoints(points);
    curve.setModifierRects(rects);
}

inline std::shared_ptr<ASCurvedLine> curveWith(const QRectF &bounds, const QList<Knot> &knots, bool closed = false)
{
    auto curve = std::make_shared<ASCurvedLine>();
    setKnots(*curve, bounds, knots);
    curve->setClosedPath(closed);
    return curve;
}

inline QList<Knot> knotsOf(const ASCurvedLine &curve)
{
    QList<Knot> knots;
    for (qint64 i = 0; i < curve.numControlPoints(); ++i) {
        const QRectF handles = curve.modifierRectAtIndex(i, true);
        knots.append({curve.controlPointAtIndex(i, true), handles.topLeft(), QPointF(handles.width(), handles.height())});
    }
    return knots;
}

inline std::string describe(const QList<Knot> &knots)
{
    std::ostringstream out;
    for (const Knot &k : knots)
        out << "[" << describe(k.point) << " in " << describe(k.in) << " out " << describe(k.out) << "] ";
    return out.str();
}

inline ::testing::AssertionResult sameKnots(const QList<Knot> &actual, const QList<Knot> &expected,
                                            double tolerance = 1e-9)
{
    bool same = actual.size() == expected.size();
    for (qsizetype i = 0; same && i < actual.size(); ++i) {
        same = pointNear(actual[i].point, expected[i].point, tolerance) && pointNear(actual[i].in, expected[i].in, tolerance)
            && pointNear(actual[i].out, expected[i].out, tolerance);
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "knots " << describe(actual) << "\nexpected " << describe(expected);
}

}  // namespace linetest
