#pragma once
// The two-colour gradient a graphic paints into its outline (or a text box into its letters): linear
// along an angle, or radial about a point. The caller sets the clip; drawGradientInRect() paints into
// whatever the clip leaves open over the rectangle.
//
// A graphic makes one of these on its first gradient drawing and keeps it; its setters keep it in step
// with the fill type, the colours and the gradient settings.
//
// Linear (type 2): the start colour sits on the edge the angle names (0 the top, 90 the right, 180 the
// bottom, 270 the left) and runs towards the end colour at the centre parameter (0…1 across the
// rectangle along the gradient's direction); the same shading, reflected through the rectangle's
// centre, runs in from the opposite edge, so a centre of 0.5 gives the start colour at both edges and
// the end colour in the middle. A centre size s leaves a band s wide (as a fraction of the extent)
// about the centre to what lies beneath. The shadings are not extended past their ends.
// Radial (any other type): the start colour on a circle about the centre point, the end colour on a
// concentric circle centre-size times as large, extended both ways.
#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPainterPath;

class ASGradientFill
{
public:
    ASGradientFill() = default;

    // Stored as given.
    void setGradientType(qint64 gradientType, double gradientCenter, double gradientCenterSize, double gradientAngle);
    // Kept as copies: later changes to the caller's colours do not reach the gradient.
    void setStartColor(const QColor &startColor, const QColor &endColor);
    void setIsCircle(bool flag) { m_isCircle = flag; }

    qint64 gradientType() const { return m_gradientType; }
    double gradientCenter() const { return m_gradientCenter; }
    double gradientCenterSize() const { return m_gradientCenterSize; }
    double gradientAngle() const { return m_gradientAngle; }
    QColor startColor() const { return m_startColor; }
    QColor endColor() const { return m_endColor; }
    bool isCircle() const { return m_isCircle; }

    // Paints the gradient over rect into the painter's current clip, met with `within` when given (the
    // graphic's outline: cheaper than adding it to the clip first). The painter's state is kept.
    void drawGradientInRect(QPainter *painter, const QRectF &rect, const QPainterPath *within = nullptr) const;

    // The geometry of one shading for centre parameter `center` over `bounds`: the start point S and
    // the end (linear) or centre (radial) point C; for the radial type (3) also the start radius.
    // `radius` is left alone for the other types.
    void calculateGradientStartPoint(QPointF *startPoint, QPointF *centerPoint, double *radius, double center,
                                     const QRectF &bounds) const;
    // One shading: axial from S to C for the linear type, radial about C otherwise.
    void drawGradientFromStartPoint(QPainter *painter, const QPointF &startPoint, const QPointF &centerPoint,
                                    double radius, const QPainterPath *within = nullptr) const;

private:
    qint64 m_gradientType = 2;
    double m_gradientCenter = -1.0;  // −1: no centre given
    double m_gradientCenterSize = 0.0;
    double m_gradientAngle = 0.0;
    QColor m_startColor;
    QColor m_endColor;
    bool m_isCircle = false;  // no caller sets it; the geometry has no circle variant
};
