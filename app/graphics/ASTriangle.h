#pragma once
// The isosceles triangle, its apex pointing up (angle 0), left (90), down (180) or right (270).
// Its outline is inset by the whole stroke width, not half, so more of the stroke's miter at the sharp
// apex stays inside the bounds.
//
// Flips turn the angle instead of setting the mirror flags, so the shape stays a plain triangle at one
// of its four angles. Any other angle is refused when the outline is built: the system beeps and the
// outline is empty, so the shape draws nothing until it is given a valid angle.
#include "ASShape.h"

class ASTriangle : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASTriangle"); }

    // Degrees; plain store, no undo and no change notification (the caller redraws).
    qint64 angle() const { return m_angle; }
    void setAngle(qint64 degrees) { m_angle = degrees; }

    GraphicPtr copy() const override;
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;
    // Turn the angle; no undo, no change notification, mirror flags untouched.
    void flipHorizontally() override;
    void flipVertically() override;

    PlistDictionary propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &dictionary) override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

private:
    qint64 m_angle = 0;
};
