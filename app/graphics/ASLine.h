#pragma once
// The straight line of a page: a segment across its bounds in one of four orientations (0 horizontal
// through the middle, 45 rising from bottom left to top right, 90 vertical through the middle, 135
// falling from top left to bottom right), with an optional decoration at each end.
//
// Because the line lies along its bounds, resizing the bounds stretches it; the orientation only says
// which points of the bounds it joins, and startsAtLowerLeft which of the two is the start. A new line
// (angle 0, startsAtLowerLeft false) starts at the right and ends at the left.
//
// Decoration 1 sits at the end point, decoration 2 at the start point, each pointing away from the
// other end. Types (the same for the curved line's ends):
//   0 none   1 filled triangle   2 white triangle   3 barbed head   4 open head with a centre line
//   5 filled dot   6 white dot   7 filled square   8 white square   9 filled diamond
//   10 white diamond   11 (and anything larger) a bar across the line
// A decoration is arrowNSize × (stroke width + 6) points across. Filled decorations take the stroke
// colour, the white ones white; every decoration is stroked in the stroke colour, undashed.
//
// Flips turn the orientation and exchange the ends instead of setting the mirror flags, so a line is
// always one of the four plain segments; they register no undo.
#include "ASShape.h"

class ASLine : public ASShape
{
public:
    ASLine();
    ~ASLine() override;

    QString className() const override { return QStringLiteral("ASLine"); }

    // The base copy, then the orientation and the decorations through the copy's setters.
    GraphicPtr copy() const override;

    // ---- Orientation ----

    bool startsAtLowerLeft() const { return m_startsAtLowerLeft; }
    // Stores and marks the graphic changed; no undo: only the flips (and the shapes library, before the
    // line is on a page) change it.
    void setStartsAtLowerLeft(bool flag);
    qint64 angle() const { return m_angle; }
    // Plain store: no undo and no change notification.
    void setAngle(qint64 degrees) { m_angle = degrees; }

    // ---- Decorations (undoable; no range check) ----

    qint64 arrow1Type() const override { return m_arrow1Type; }
    qint64 arrow2Type() const override { return m_arrow2Type; }
    void setArrow1Type(qint64 type);
    void setArrow2Type(qint64 type);
    double arrow1Size() const { return m_arrow1Size; }
    double arrow2Size() const { return m_arrow2Size; }
    void setArrow1Size(double size);
    void setArrow2Size(double size);

    // ---- Type answers ----

    bool canDrawFill() const override { return false; }
    bool hasNaturalSize() const override { return false; }

    // ---- Geometry ----

    // The end points for the orientation. Answers false (both points at the centre of the bounds) for
    // an angle that is none of the four: such a line has no ends and draws nothing.
    bool startPoint(QPointF *start, QPointF *end) const;
    // The segment from the start to the end point with the stroke width as line width and the dash
    // for drawing; built whether or not the line draws a stroke. Empty for an angle without ends.
    BezierPath shapeBezierPath() const override;
    // The two decoration paths, each carrying the stroke width; an empty path stands for none.
    virtual void arrow1Path(BezierPath *arrow1, BezierPath *arrow2) const;
    // One decoration of `size` points at `point`, turned to point away from `relativeTo`; pointing
    // towards smaller y when the two points coincide. Empty for type 0 (and for negative types, which
    // only damaged data holds). `slideArrow` is accepted for the callers' sake: no caller asks for a
    // slid decoration, and the decoration always stands on the point.
    static BezierPath arrowPathForPoint(const QPointF &point, const QPointF &relativeTo, qint64 arrowType,
                                        double size, bool slideArrow);
    // The size in points of a decoration with the given factor: factor × (stroke width + 6).
    double arrowPointSize(double sizeFactor) const;

    // Fills and strokes both decorations; called by the drawing after the line's stroke.
    void drawArrowsInView(QPainter *painter, const ASDrawContext &context, bool drawShadow) override;

    // ---- Knobs and hit-testing ----

    // The two resize knobs at the line's ends (all eight for a member of a group); none, after a beep,
    // for an angle without ends.
    quint64 knobMask() const override;
    // A knob of a selected line, a decoration, or a point within half the stroke width plus 2 points of
    // the segment (between its ends).
    bool hitTest(const QPointF &point, bool isSelected, double zoom = 1.0) const override;

    // ---- Bounds ----

    QRectF drawingBounds() const override;
    QRectF shadowDrawingBoundsWithHandles(bool withHandles) const override;
    // The box of the segment and the decorations, turned with the graphic; a box without width or
    // height is widened to at least 10 points on each side of the line.
    QRectF rotatedBounds() const override;
    void scaleOtherSettingsByFactor(double factor) override;

    // ---- Flips ----

    // Exchanges the ends (through setStartsAtLowerLeft), then turns 45 into 135 and back.
    void flipHorizontally() override;
    // Turns 45 into 135 and back; a horizontal or vertical line is its own mirror image.
    void flipVertically() override;

    // ---- Property-list form ----

    PlistDictionary propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &dictionary) override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

    // The margin the drawing bounds get for the decorations: the larger of stroke width × arrow size
    // over the decorations in use; 0 without decorations.
    double decorationGrowth() const;
    // The box that the painted decorations (their stroke included) cover, turned with the graphic;
    // null without decorations. A large decoration reaches farther than decorationGrowth() allows
    // for, and the drawing bounds must still hold it: they decide what is redrawn and how large a
    // rendered picture of the line is.
    QRectF decorationPaintBounds() const;

    // Fields in their declared order.
    bool m_startsAtLowerLeft = false;
    qint64 m_angle = 0;
    qint64 m_arrow1Type = 0;
    qint64 m_arrow2Type = 0;
    double m_arrow1Size = 1.0;
    double m_arrow2Size = 1.0;
};
