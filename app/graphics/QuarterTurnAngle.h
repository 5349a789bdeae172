#pragma once
// The angle both triangles carry: one of the four quarter turns, 0, 90, 180 or 270 degrees, picking
// which way the triangle points. Flips turn it instead of setting the mirror flags, and the property
// list keeps it as an integer string under each class's own key. These are free functions rather
// than a common base class, so that both triangles stay direct subclasses of ASShape.
#include "BezierPath.h"
#include "PlistDictionary.h"

#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <array>

namespace QuarterTurnAngle {

// A triangle's three corners at each quarter turn, in the order 0, 90, 180, 270.
using TriangleCorners = std::array<std::array<QPointF, 3>, 4>;

// The closed triangle at angle. Only the quarter turns have corners; any other angle (from a damaged
// file, a script) is refused rather than guessed at: the system beeps, and the outline is a lone
// close, which draws nothing.
BezierPath triangleOutline(qint64 angle, const TriangleCorners &corners);

// The angle after a flip that takes 0, 90, 180 and 270 to turned[0] to turned[3]; any other angle
// stays as it is, so the refusal above still shows.
qint64 flipped(qint64 angle, const std::array<qint64, 4> &turned);

void save(PlistDictionary &dictionary, const QString &key, qint64 angle);
// The angle stored under key, or angle unchanged when the dictionary holds none.
qint64 loaded(const QVariantMap &dictionary, const QString &key, qint64 angle);

}  // namespace QuarterTurnAngle
