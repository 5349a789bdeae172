/*
 * Turns a numeric shape code into a finished shape. A constant table indexed by code gives the
 * class and its settings, a maker passed in by the caller creates the shape, and applySetUp then
 * changes only what the row specifies. Settings at their neutral value are skipped, so the shape
 * keeps what the maker gave it. The lookup relies on the rows being consecutive by code.
 */
#include "ASShapeCodeTable.h"

#include "ASArrowHead.h"
#include "ASGraphic.h"
#include "ASLine.h"
#include "ASModifiedShape.h"
#include "ASQuarterTurnTriangle.h"

#include <algorithm>
#include <array>

namespace ASShapeCodeTable {

namespace {

using Row = ASShapeCodeRow;
// "No angle" needs a value of its own because 0 is a real direction: the row for 10002 sets a line
// to 0 degrees.
constexpr qint64 None = Row::NoAngle;

// code, class, alternate shape, angle, modifier 1, stroke width, arrow 1, arrow 2, arrow size
constexpr std::array<Row, 39> Rows{{
    {9999, "ASRectangle", 0, None, 0, 0, 0, 0, 0},
    {10000, "ASCircle", 0, None, 0, 0, 0, 0, 0},
    {10001, "ASLine", 0, 90, 0, 0, 0, 0, 0},
    {10002, "ASLine", 0, 0, 0, 0, 0, 0, 0},
    {10003, "ASLine", 0, 135, 0, 0, 0, 0, 0},
    {10004, "ASLine", 0, 45, 0, 0, 0, 0, 0},
    {10005, "ASTriangle", 0, 0, 0, 0, 0, 0, 0},
    {10006, "ASTriangle", 0, 180, 0, 0, 0, 0, 0},
    {10007, "ASTriangle", 0, 90, 0, 0, 0, 0, 0},
    {10008, "ASTriangle", 0, 270, 0, 0, 0, 0, 0},
    {10009, "ASDiamond", 0, None, 0, 0, 0, 0, 0},
    {10010, "ASPolygon", 0, None, 0, 0, 0, 0, 0},
    {10011, "ASPolygon", 0, None, 8.0, 0, 0, 0, 0},
    {10012, "ASRoundedRect", 0, None, 0, 0, 0, 0, 0},
    {10013, "ASRoundedRect", 1, None, 0, 0, 0, 0, 0},
    {10014, "ASSemiCircle", 0, None, 0, 0, 0, 0, 0},
    {10015, "ASWedge", 0, None, 0, 0, 0, 0, 0},
    {10016, "ASStarPolygon", 1, None, 0, 0, 0, 0, 0},
    {10017, "ASStar", 0, None, 0, 0, 0, 0, 0},
    {10018, "ASStarPolygon", 0, None, 0, 0, 0, 0, 0},
    {10019, "ASGear", 0, None, 0, 0, 0, 0, 0},
    {10020, "ASCross", 0, None, 0, 0, 0, 0, 0},
    {10021, "ASIsocelesTrapezoid", 0, None, 0, 0, 0, 0, 0},
    {10022, "ASArcEndRect", 0, None, 0, 0, 0, 0, 0},
    {10023, "ASFlowDocument", 0, None, 0, 0, 0, 0, 0},
    {10024, "ASCloud", 0, None, 0, 0, 0, 0, 0},
    {10025, "ASRightTriangle", 0, 180, 0, 0, 0, 0, 0},
    {10026, "ASArrowHead", 0, 270, 0, 0, 0, 0, 0},
    {10027, "ASLine", 0, 135, 0, 2.0, 3, 0, 0.75},
    {10028, "ASLine", 0, 135, 0, 2.0, 3, 3, 0.75},
    {10029, "ASArrow", 0, None, 0, 0, 0, 0, 0},
    {10030, "ASArrow", 1, None, 0, 0, 0, 0, 0},
    {10031, "ASCurvedLine", 0, None, 0, 0, 0, 0, 0},
    {10032, "ASOneRoundCorner", 0, None, 0, 0, 0, 0, 0},
    {10033, "ASTwoRoundCorner", 0, None, 0, 0, 0, 0, 0},
    {10034, "ASTwoRoundCorner2", 0, None, 0, 0, 0, 0, 0},
    {10035, "ASThreeRoundCorner", 0, None, 0, 0, 0, 0, 0},
    {10036, "ASReverseTwoRoundCorner", 0, None, 0, 0, 0, 0, 0},
    {10037, "ASReverseRoundedRect", 0, None, 0, 0, 0, 0, 0},
}};

// rowForCode finds a row by subtraction, so a new row must stand at its code's place and the code
// limits and array size must grow with it. For now the count is 10037 - 9999 + 1 = 39.
static_assert(Rows.front().code == FirstCode && Rows.back().code == LastCode);
static_assert(Rows.size() == size_t(LastCode - FirstCode + 1), "one row per code, none left out");

// The classes that turn by an angle keep it each in their own field.
void setAngle(ASGraphic &shape, qint64 degrees)
{
    // These classes are tried one by one for their own setAngle; a shape that is none of them is
    // left unturned.
    if (auto *line = dynamic_cast<ASLine *>(&shape))
        line->setAngle(degrees);
    else if (auto *triangle = dynamic_cast<ASQuarterTurnTriangle *>(&shape))
        triangle->setAngle(degrees);
    else if (auto *head = dynamic_cast<ASArrowHead *>(&shape))
        head->setAngle(degrees);
}

}  // namespace

std::span<const ASShapeCodeRow> rows()
{
    // The span views constant static storage, so it and the row pointers from rowForCode stay
    // valid for the whole run.
    return Rows;
}

const ASShapeCodeRow *rowForCode(qint64 code)
{
    // The range test comes before the subtraction is cast to size_t, where a smaller code would
    // wrap to a huge index. Code 10005 gives 10005 - 9999 = 6, the seventh row, an ASTriangle at 0
    // degrees.
    if (code < FirstCode || code > LastCode)
        return nullptr;
    // The rows are the codes in order without a gap (checked above).
    return &Rows[size_t(code - FirstCode)];
}

void applySetUp(const ASShapeCodeRow &row, ASGraphic &shape)
{
    // Zero leaves the width that the maker's style gave the shape.
    if (row.strokeWidth > 0.0)
        shape.setStrokeLineWidth(row.strokeWidth);
    if (row.angle != ASShapeCodeRow::NoAngle)
        setAngle(shape, row.angle);
    // Only the row for 10011 sets this, with 8; a shape that is no ASModifiedShape ignores it.
    if (row.modifier1 != 0.0)
        if (auto *modified = dynamic_cast<ASModifiedShape *>(&shape))
            modified->setModifier1(row.modifier1);
    // Arrow settings exist only on lines. Each end's type is set separately, but the size goes to
    // both: 10027 decorates the first end with type 3 and leaves the second's type alone, yet both
    // ends get size 0.75.
    if (auto *line = dynamic_cast<ASLine *>(&shape)) {
        if (row.arrow1Type != 0)
            line->setArrow1Type(row.arrow1Type);
        if (row.arrow2Type != 0)
            line->setArrow2Type(row.arrow2Type);
        if (row.arrowSize > 0.0) {
            line->setArrow1Size(row.arrowSize);
            line->setArrow2Size(row.arrowSize);
        }
    }
}

GraphicPtr shapeForCode(qint64 code, const ShapeMaker &maker)
{
    const ASShapeCodeRow *row = rowForCode(code);
    // The maker is tested because calling an empty std::function throws.
    if (!row || !maker)
        return {};
    // For 10027 the maker is asked for "ASLine" with alternate 0; the set-up then gives it width
    // 2, angle 135 and the arrow. A null result skips the set-up and is returned as it is.
    GraphicPtr shape = maker(QString::fromLatin1(row->className), row->alternateShape);
    if (shape)
        applySetUp(*row, *shape);
    return shape;
}

}  // namespace ASShapeCodeTable
