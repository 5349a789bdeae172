#pragma once
// The rounded rectangle, and the base of its six corner variants: corner radius R = modifier1 × the
// smaller side of the outline's rectangle. The variant 1 is the pill (modifier1 0.5); only the
// variant 0 offers the modifier knob, at the right edge, modifier1 × the height down from the top.
#include "ASModifiedShape.h"

class ASRoundedRect : public ASModifiedShape
{
public:
    ASRoundedRect();
    ~ASRoundedRect() override;

    QString className() const override { return QStringLiteral("ASRoundedRect"); }

    void setAlternateShape(qint64 alternateShape) override;
    double minModifier1() const override { return 0.01; }
    double maxModifier1() const override { return 0.5; }

    quint64 knobMask() const override;
    QPointF modifierKnob1Point() const override;
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
    // The closed outline in r = (x, y, w, h) with corner radius R.
    virtual BezierPath outlineInRect(const QRectF &r, double radius) const;

    // How one corner of a variant's outline is drawn: the rectangle's own corner, a quarter circle
    // bulging out as the rounded rectangle's do, or a quarter circle about the corner cut into it.
    enum class Corner { Square, Round, Concave };
    // The outline of the corner variants: clockwise from the top left corner, each corner as given,
    // every rounded one of radius R.
    static BezierPath cornerOutline(const QRectF &r, double radius, Corner topLeft, Corner topRight,
                                    Corner bottomRight, Corner bottomLeft);
};
