/*
 * Turns a quarter-turn angle into an index from 0 to 3, which picks the triangle's corners or the
 * angle after a flip. Any other angle gives -1, which must be tested before a table is indexed.
 */
#include "QuarterTurnAngle.h"

#include "Beep.h"
#include "StringForms.h"

namespace QuarterTurnAngle {

namespace {

// 0 to 3 for the quarter turns, -1 for any other angle.
int quarter(qint64 angle)
{
    switch (angle) {
    case 0: return 0;
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return -1;
    }
}

}  // namespace

BezierPath triangleOutline(qint64 angle, const TriangleCorners &corners)
{
    BezierPath path;
    const int q = quarter(angle);
    if (q < 0) {
        Beep();
        path.closePath();
        return path;
    }
    const auto &c = corners[size_t(q)];
    path.appendPolygon({c[0], c[1], c[2]});
    return path;
}

qint64 flipped(qint64 angle, const std::array<qint64, 4> &turned)
{
    const int q = quarter(angle);
    // With the table {0, 270, 180, 90}, an angle of 90 has index 1 and becomes 270.
    return q < 0 ? angle : turned[size_t(q)];
}

void save(PlistDictionary &dictionary, const QString &key, qint64 angle)
{
    dictionary.insert(key, formatInt(angle));
}

qint64 loaded(const QVariantMap &dictionary, const QString &key, qint64 angle)
{
    const auto found = dictionary.constFind(key);
    // The stored number is not checked here, so an angle such as 45 passes through and is refused
    // when the outline is made.
    return found != dictionary.cend() ? qint64(intValue(*found)) : angle;
}

}  // namespace QuarterTurnAngle
