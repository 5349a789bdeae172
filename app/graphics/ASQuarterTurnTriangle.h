#pragma once
// The base of the two triangles: a shape whose angle is one of the four quarter turns, 0, 90, 180 or
// 270 degrees, picking which way it points. A triangle class gives its Form: the property-list key of
// its angle, how far its outline is inset for the stroke, its corners at each quarter turn and where
// each flip takes the angle.
//
// - The angle is a plain store: no undo and no change notification (the caller redraws). A copy keeps
//   it; the property list writes it always, as an integer string under the class's key, and a
//   dictionary without the key leaves the angle as it is.
// - Flips turn the angle instead of setting the mirror flags, so the shape stays a plain triangle at
//   one of its four angles. A flip leaves any other angle as it is.
// - Any other angle (from a damaged file, a script) is refused rather than guessed at whenever the
//   outline is built: the system beeps and the outline is a lone close, which draws nothing, still
//   dressed with the stroke width and dash.
#include "ASShape.h"

#include <array>

class ASQuarterTurnTriangle : public ASShape
{
public:
    // The three corners at each quarter turn, in the order 0, 90, 180, 270.
    using Corners = std::array<std::array<QPointF, 3>, 4>;

    struct Form {
        QString angleKey;
        // The outline's inset from the bounds, as a fraction of the stroke width.
        double strokeInset = 0.5;
        // The corners at each quarter turn within the inset bounds.
        Corners (*corners)(const QRectF &inset) = nullptr;
        // The angles that 0, 90, 180 and 270 become under each flip.
        std::array<qint64, 4> horizontalFlip{};
        std::array<qint64, 4> verticalFlip{};
    };

    // Degrees.
    qint64 angle() const { return m_angle; }
    void setAngle(qint64 degrees) { m_angle = degrees; }

    GraphicPtr copy() const override;
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;
    void flipHorizontally() override;
    void flipVertically() override;

    PlistDictionary propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &dictionary) override;

protected:
    explicit ASQuarterTurnTriangle(const Form &form) : m_form(&form) {}

private:
    const Form *m_form;  // one per class, alive for the whole run
    qint64 m_angle = 0;
};
