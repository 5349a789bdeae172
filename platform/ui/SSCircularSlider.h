#pragma once
// A circular control whose knob moves inside a circle: its value is an angle and a distance from the
// centre. It can be held to the rim (angle only), allow or forbid the centre, snap the angle to
// evenly spaced marks (always, or while Shift is held) and draw those marks as ticks; it sends
// activated() while dragged (when continuous) and once more when the mouse goes up.
//
// The angle is held in radians in the mathematical sense (0 along +x, counter-clockwise); the public
// angle is in the angle units: radians, or compass degrees (0 at the top, clockwise, in [0, 360) —
// a full turn reads 0, never 360). The view counts y upward from its bottom edge, so the angle turns
// the way it looks.
//
// Geometry: r = the bounds inset by 10.5 on every side, R = half its width, C = (r.x + R, r.y + R);
// the knob's centre is C + (x, y) × (R − 3) ÷ maximum distance for the offset (x, y) = distance ×
// (cos, sin) of the angle. A press on the knob drags it without a jump; a press elsewhere inside the
// circle moves it there when that place may hold it. With Option (Alt, or Shift+Ctrl) held the knob
// moves a tenth as fast from the point where Option went down.
//
// Values that are not finite numbers, and a maximum distance that is not positive, are refused and the
// old value kept. Drawn at 60 % opacity when disabled, with the lite knob; a disabled slider ignores
// clicks.
#include "View.h"

#include <QImage>
#include <QPointF>

class SSCircularSlider : public View
{
    Q_OBJECT
public:
    enum AngleUnits { Radians = 0, CompassDegrees = 1 };
    enum SnapBehavior { SnapNever = 0, SnapAlways = 1, SnapWhileShiftHeld = 2 };
    // Knob tints: the system's colour variant (blue or graphite), the inspector look, and the lite
    // look of an inactive window or a disabled control.
    enum Tint { SystemTint = 0, BlueTint = 1, HUDTint = 4, GraphiteTint = 6, LiteTint = -1 };

    explicit SSCircularSlider(QWidget *parent = nullptr);
    ~SSCircularSlider() override;

    bool isFlipped() const override { return false; }
    QSize sizeHint() const override { return {48, 48}; }

    // ---- Value
    // The angle in the angle units. Refused (false) when either number is not finite.
    bool setAngle(double angle, double andDistance);
    void getAngle(double *angle, double *andDistance) const;
    double angle() const;
    double distance() const { return m_distance; }
    // (cos(angle) × distance, sin(angle) × distance).
    void getXOffset(double *x, double *andYOffset) const;
    bool setXOffset(double x, double andYOffset);
    // The knob placed as near as it may go to a point of the slider's window (window pixels, y down).
    void setBallToClosestFitForLocationInWindow(const QPointF &windowPoint);

    // ---- Settings; the first three re-apply the constraints when they change.
    void setAllowsCenterPoint(bool allows);
    bool allowsCenterPoint() const { return m_allowsCenter; }
    void setAllowsNonEdgePositions(bool allows);
    bool allowsNonEdgePositions() const { return m_allowsNonEdge; }
    bool setMaximumDistance(double distance);
    double maximumDistance() const { return m_maxDistance; }
    void setAngleUnits(int units) { m_angleUnits = units; }
    int angleUnits() const { return m_angleUnits; }
    void setSnapBehavior(int behavior) { m_snapBehavior = behavior; }
    int snapBehavior() const { return m_snapBehavior; }
    void setNumberOfSnapMarks(int marks);
    int numberOfSnapMarks() const { return m_snapMarks; }
    void setDrawTicksBehavior(int behavior);
    int drawTicksBehavior() const { return m_drawSnapBehavior; }
    // -1 is kept as 0 (the system's tint).
    void setAppearance(int appearance);
    int appearance() const { return m_appearance; }
    void setHUDAppearance(bool hud);
    bool hudAppearance() const { return m_hudAppearance; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    bool isContinuous() const { return m_continuous; }

    // Sends the action (activated()).
    void sendAction();

    // ---- Constraints, on a value in radians. Each answers whether it changed anything.
    bool constrainAngle(double &angle, double &andDistance) const;
    bool snapAngle(double &angle, double &andDistance) const;
    // The constraints applied to the current value (redrawn when it changed).
    void constrainState();

    // ---- Conversions and geometry
    static double radiansFromCompassDegrees(double degrees);
    static double compassDegreesFromRadians(double radians);
    QPointF circleCentre() const;
    double circleRadius() const;
    // The knob's centre, in the view's y-up units.
    QPointF knobCentre() const;
    int ballRadius() const { return m_ballRadius; }
    bool isBallHighlighted() const { return m_ballHighlighted; }
    // The tint the knob is drawn with now.
    int effectiveTint() const;

    static QImage trackImage(bool hud);
    static QImage knobImageWithTint(int tint, bool highlighted);

Q_SIGNALS:
    void activated();

protected:
    void drawRect(QPainter *painter, const QRectF &dirty) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool storeIfChanged(double angle, double distance);
    bool shiftHeld() const;
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    // A tracked mouse position (view units) with the press shift and the fine control applied.
    QPointF trackedPosition(const QPointF &raw) const;
    void trackTo(const QPointF &raw);
    void endTracking();

    bool m_continuous = true;
    bool m_allowsCenter = true;
    bool m_allowsNonEdge = true;
    double m_maxDistance = 1.0;
    int m_ballRadius = 6;
    int m_appearance = SystemTint;
    bool m_hudAppearance = false;
    double m_angle = 0.0;
    double m_distance = 1.0;
    int m_angleUnits = Radians;
    int m_snapBehavior = SnapNever;
    int m_snapMarks = 8;
    int m_drawSnapBehavior = SnapNever;
    bool m_ballHighlighted = false;

    // Tracking
    bool m_tracking = false;
    Qt::KeyboardModifiers m_eventModifiers;
    QPointF m_pressShift;  // knob centre minus press point, for a press on the knob
    bool m_fine = false;
    QPointF m_anchor;      // where Option went down
    QPointF m_lastRaw;
};
