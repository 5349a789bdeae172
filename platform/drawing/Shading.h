#pragma once
// Two-colour shadings painted into whatever the painter's clip leaves open, like the platform's
// shading objects the gradient fill is built on.
//
// Colour function: for t from 0 to 1 each of red, green, blue and alpha runs linearly from the start
// colour's component to the end colour's (components as stored, not premultiplied), in device RGB.
//
// - Axial: colour t at the points whose projection on the axis lies a fraction t from start to end.
//   By default extended at neither end: nothing is painted beyond the lines through the ends at right
//   angles to the axis. A zero-length axis paints nothing.
// - Radial: between the start circle (t = 0) and the end circle (t = 1), the circles in between
//   interpolating centre and radius; always extended at both ends, so beyond the start circle lies
//   the start colour and inside the end circle the end colour. Exact for the concentric circles the
//   gradient fill uses and for one circle inside the other; other pairs follow Qt's two-circle
//   gradient. Equal concentric circles paint the start colour outside and the end colour inside.
#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;

class Shading
{
public:
    enum class Kind { Axial, Radial };

    static Shading axial(const QPointF &start, const QPointF &end, const QColor &startColor, const QColor &endColor,
                         bool extendStart = false, bool extendEnd = false);
    static Shading radial(const QPointF &startCenter, qreal startRadius, const QPointF &endCenter, qreal endRadius,
                          const QColor &startColor, const QColor &endColor);

    Kind kind() const { return m_kind; }
    QPointF startPoint() const { return m_start; }
    QPointF endPoint() const { return m_end; }
    qreal startRadius() const { return m_startRadius; }
    qreal endRadius() const { return m_endRadius; }
    QColor startColor() const { return m_startColor; }
    QColor endColor() const { return m_endColor; }
    bool extendsStart() const { return m_extendStart; }
    bool extendsEnd() const { return m_extendEnd; }

    // The colour function at t (clamped to 0…1).
    QColor colorAt(qreal t) const;

    // Paints into the painter's current clip (the whole device without one), in its current
    // coordinates. The painter's state is left as it was.
    void draw(QPainter *painter) const;
    // The same, met with `within` as well (in the painter's current coordinates), as if it were added to
    // the clip. A radial shading fills `within` itself, which spares the painter a clip path.
    void draw(QPainter *painter, const QPainterPath &within) const;

private:
    Shading() = default;
    void drawAxial(QPainter *painter) const;
    void drawRadial(QPainter *painter, const QPainterPath *within = nullptr) const;

    Kind m_kind = Kind::Axial;
    QPointF m_start;
    QPointF m_end;
    qreal m_startRadius = 0;
    qreal m_endRadius = 0;
    QColor m_startColor;
    QColor m_endColor;
    bool m_extendStart = false;
    bool m_extendEnd = false;
};
