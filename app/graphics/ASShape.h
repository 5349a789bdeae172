#pragma once
// The base of every shape: a text box whose outline is a vector path computed from its bounds.
//
// The contract every shape keeps:
// - shapeBezierPath() is bezierPathForStrokeWidth() with the stroke width when the shape draws a
//   stroke and 0 otherwise, so an unstroked shape fills its whole bounds and a stroked one keeps its
//   stroke inside them.
// - bezierPathForStrokeWidth(w) builds the outline in the graphic's own unrotated, unmirrored frame
//   inside the bounds inset by an amount that depends on w, and gives it the graphic's stroke width
//   and, when the graphic is dashed, its dash for drawing with phase 0 (applyStrokeStyle()). Rotation
//   and mirroring are applied by the drawing and by hit-testing, never by the outline.
//
// A shape can hold text like any text box; while it does (its own storage exists, even empty) it is
// drawn by the text-box drawing, which sets the text along the outline.
#include "ASTextArea.h"

class ASShape : public ASTextArea
{
public:
    ASShape();
    ~ASShape() override;

    // ---- Type answers ----

    bool isTextBox() const override { return false; }
    bool isShape() const override { return true; }
    // True as soon as the shape's own text storage exists, even when it holds no characters.
    bool isShapeWithText() const override { return ownContents() != nullptr; }
    QString className() const override { return QStringLiteral("ASShape"); }

    // ---- Outline ----

    BezierPath shapeBezierPath() const override;
    // The base shape has no outline of its own: an empty path (with the stroke style applied).
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

    // The stroke width the outline is built for: the line width when a stroke is drawn, else 0.
    double outlineStrokeWidth() const;

    // The outline the drawing fills and strokes, kept from one drawing to the next while the shape
    // builds the same path: with it go its painter path and its stroke outline (the drawing fills that
    // rather than stroking), made once instead of at every paint. Anything that changes the path (the
    // bounds, the stroke's width or dash, a subclass's modifiers) builds a different path, which then
    // takes its place. Kept on the main thread only; drawing on another thread gets a path of its own.
    BezierPath bezierPath() const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

    // The bounds inset by `inset` on every side. A negative or zero-size result is kept as it is:
    // an outline is built from the numbers whatever they are.
    QRectF insetBounds(double inset) const;
    // Step common to every outline: the graphic's stroke line width, and its dash for drawing (entries
    // times the stroke width) with the graphic's count and phase 0 when the count is not 0.
    void applyStrokeStyle(BezierPath &path) const;

private:
    mutable BezierPath m_drawnOutline;
};
