#pragma once
// The shipped shapes of the Shapes library: a stored item's "type" of 9999 or more is a shape code,
// and the code names a shape class, its alternate-shape number and a set-up applied to the new shape.
// The shape is made at the moment of use by whoever makes new shapes in the current default style
// (the edit area), so the style shows the user's last choices rather than what the library was
// drawn with; the set-up only turns, reshapes and dresses it:
//
//   angle        ASLine, ASTriangle, ASRightTriangle and ASArrowHead: the direction, in degrees
//   modifier1    the first modifier (an eight-sided polygon's 8)
//   strokeWidth  the stroke's width
//   arrow1Type / arrow2Type, arrowSize   a line's end decorations and the size of both
//
// Codes 9999 to 10037 have rows; any other code has none and gives no shape. Codes up to 9998 are
// the stored kinds of every library (ASLibraryModel.h), never looked up here.
#include "GraphicPtr.h"

#include <QString>

#include <functional>
#include <span>

class ASGraphic;

struct ASShapeCodeRow {
    static constexpr qint64 NoAngle = -1;

    qint64 code = 0;
    const char *className = "";
    qint64 alternateShape = 0;
    qint64 angle = NoAngle;
    double modifier1 = 0.0;    // 0: left at the class's default
    double strokeWidth = 0.0;  // 0: left at the default style's
    qint64 arrow1Type = 0;     // 0: no change
    qint64 arrow2Type = 0;
    double arrowSize = 0.0;    // both ends; 0: no change
};

namespace ASShapeCodeTable {

inline constexpr qint64 FirstCode = 9999;
inline constexpr qint64 LastCode = 10037;

// Every row, in code order.
std::span<const ASShapeCodeRow> rows();
// The row of a code; null for a code without one.
const ASShapeCodeRow *rowForCode(qint64 code);

// Makes a new shape of a class and alternate shape in the current default style (null when it cannot).
using ShapeMaker = std::function<GraphicPtr(const QString &className, qint64 alternateShape)>;

// The row's set-up applied to a shape of its class.
void applySetUp(const ASShapeCodeRow &row, ASGraphic &shape);
// The code's shape: made by maker, then set up; null for a code without a row, without a maker, or
// when the maker makes nothing.
GraphicPtr shapeForCode(qint64 code, const ShapeMaker &maker);

}  // namespace ASShapeCodeTable
