#pragma once
// The right triangle, its right angle at the bottom right (angle 0), top right (90), bottom left
// (180) or top left (270).
//
// Flips turn the angle instead of setting the mirror flags, so the shape stays a plain triangle at one
// of its four angles. Any other angle is refused when the outline is built: the system beeps and the
// outline is empty, so the shape draws nothing until it is given a valid angle.
#include "ASShape.h"

class ASRightTriangle : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASRightTriangle"); }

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
