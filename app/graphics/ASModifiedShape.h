#pragma once
// A shape whose outline depends on one or two numbers besides its bounds: the corner radius of a
// rounded rectangle, the points and inner radius of a star, the angles of a wedge. The numbers, the
// modifiers, are changed by dragging modifier knobs 9 and 10 on the canvas or, for the first one, with
// the inspector's slider; a few classes also have an alternate variant chosen when the shape is made.
//
// Every modifier setter clamps its value into the class's range and never returns early: each call
// registers its inverse on the undo manager and posts the change, even when the value stays the same,
// so out-of-range values from any source (slider, knob, file, copy) are limited rather than refused.
//
// Copying and reading a dictionary apply the variant first and the modifiers after it, so that the
// defaults some variants bring do not replace the copied or saved modifiers, and each modifier is
// limited by the range of the variant in force.
#include "ASShape.h"

#include <QPointF>
#include <QString>

class ASModifiedShape : public ASShape
{
public:
    ASModifiedShape();
    ~ASModifiedShape() override;

    QString className() const override { return QStringLiteral("ASModifiedShape"); }

    // The base copy, then the variant, then both modifiers, in that order.
    GraphicPtr copy() const override;

    // Plain store, without undo and without a change notification; some classes also set their
    // modifiers for the variant 1.
    qint64 alternateShape() const { return m_alternateShape; }
    virtual void setAlternateShape(qint64 alternateShape);

    virtual double minModifier1() const { return 0.0; }
    virtual double maxModifier1() const { return 0.0; }
    double modifier1() const { return m_modifier1; }
    void setModifier1(double value);
    // The inspector's name for the first modifier; empty unless the class has one.
    virtual QString modifier1Title() const { return QString(); }

    virtual double minModifier2() const { return 0.0; }
    virtual double maxModifier2() const { return 0.0; }
    double modifier2() const { return m_modifier2; }
    void setModifier2(double value);
    virtual QString modifier2Title() const { return QString(); }
    // Whether the inspector treats the second modifier as one of the shape's settings.
    virtual bool hasModifier2() const { return false; }

    // Text-box keys, then "ShapeModifier1", "ShapeModifier2" and "AlternateShape".
    PlistDictionary propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &dictionary) override;

    // The strings table the modifier titles come from.
    static const QString SlidersTable;  // "ShapeSliders"

protected:
    GraphicPtr newGraphicOfSameClass() const override;

    // The point at `degrees` (page notation: 0° right, 90° down) on the circle about centre.
    static QPointF pointOnCircle(const QPointF &centre, double radius, double degrees);
    // The point at `degrees` on the ellipse inscribed in rect.
    static QPointF pointOnEllipse(const QRectF &rect, double degrees);
    // numerator / denominator for a knob drag; a bounds side of 0 gives 0, which the setter clamps.
    static double dragFraction(double numerator, double denominator);
    // For the knobs placed a fraction of the width in from the right edge (the arc-end bar's, the
    // trapezoid's, the mirrored block arrow's): the x of the knob for a fraction, and the fraction a
    // drag to x reads back, the same measure both ways.
    double xInFromRight(double fraction) const;
    double fractionInFromRight(double x) const;
    // The localized title of key in the sliders table.
    static QString sliderTitle(const QString &key);

    // Fields in their declared order.
    double m_modifier1 = 0.0;
    double m_modifier2 = 0.0;
    qint64 m_alternateShape = 0;
};
