#pragma once
// A borderless pop-up that holds one view and points at a spot of a parent window with an arrow: a
// rounded, semi-transparent shape with an optional border, drawn from TWAttachedWindowGeometry's
// outline as the window's background. Besides the attach point, where the window is placed, it keeps
// a target point: the arrow of a vertically centred side (0, 2) follows it, so the window can be moved
// to stay on screen while the arrow still points at the spot.
//
// Points are given as the design gives them, y-up: the attach and target points in the parent
// window's own coordinates (origin at its bottom-left), or in screen coordinates (origin at the
// primary screen's bottom-left) without a parent. They are read when the geometry is updated: moving
// the parent afterwards does not move the pop-up until it is. toQt/fromQt are the one conversion to
// Qt's y-down coordinates.
//
// The window is a frameless tool window with a translucent background; it can take the keyboard but
// is never the main window. Its scale factor is 1 (Qt works in logical pixels). Setters store and
// redraw only when the value changes (the arrow's base width always), with the chained clamps of the
// geometry: border width at most the view margin, the margin at least 0, the corner radius and the
// arrow's base width within what the view leaves. A redisplay already under way is not restarted by
// the window's own resize (the _resizing guard).
//
// Screens are asked through a provider that tests replace: the visible frame of the parent's screen
// (else the primary screen) and the primary screen's height, which the y-up screen coordinates count
// from.
#include "TWAttachedWindowGeometry.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class TWAttachedWindow : public QWidget
{
    Q_OBJECT
public:
    struct Screens {
        std::function<QRect(QWidget *parent)> availableGeometry;  // y-down, Qt global coordinates
        std::function<int()> primaryHeight;
    };
    static void setScreens(Screens screens);  // empty functions put the real screens back
    static QRect availableGeometryFor(QWidget *parent);
    static int primaryScreenHeight();

    // Null when view is null. side 12 is replaced by the best side at once.
    static TWAttachedWindow *create(QWidget *view, const QPointF &point, const QPointF &originalPoint, QWidget *parentWindow,
                                    int side, float distance);
    ~TWAttachedWindow() override;

    // y-up ↔ Qt y-down, for a rectangle or point in screen coordinates, and for window coordinates of
    // a window `height` high.
    static QRectF toQt(const QRectF &screenRect);
    static QPointF toQt(const QPointF &screenPoint);
    static QRectF fromQt(const QRectF &globalRect) { return toQt(globalRect); }  // the flip is its own inverse
    static QPointF fromQt(const QPointF &globalPoint) { return toQt(globalPoint); }

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    QColor windowBackgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    void setBackgroundImage(const QImage &image);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double viewMargin() const { return m_geometry.viewMargin; }
    void setViewMargin(double margin);
    double arrowBaseWidth() const { return m_geometry.arrowBaseWidth; }
    void setArrowBaseWidth(double width);
    double arrowHeight() const { return m_geometry.arrowHeight; }
    void setArrowHeight(double height);
    double hasArrow() const { return m_geometry.hasArrow ? 1 : 0; }
    void setHasArrow(double on);
    double cornerRadius() const { return m_geometry.cornerRadius; }
    void setCornerRadius(double radius);
    double drawsRoundCornerBesideArrow() const { return m_geometry.drawsRoundCornerBesideArrow ? 1 : 0; }
    void setDrawsRoundCornerBesideArrow(double on);

    int side() const { return m_geometry.side; }
    const TWAttachedWindowGeometry &geometryModel() const { return m_geometry; }
    QWidget *view() const { return m_view; }
    QWidget *parentWindow() const { return m_parentWindow; }
    // The frame the window was given, y-up screen coordinates.
    QRectF screenFrame() const { return m_geometry.windowFrame(); }
    // The picture the background is drawn from (what paintEvent draws), the window's size.
    QImage backgroundPatternImage() const { return m_background; }
    int redisplayCount() const { return m_redisplays; }

    bool canBecomeKeyWindow() const { return true; }
    bool canBecomeMainWindow() const { return false; }

    // Recomputes the geometry from the points (re-reading the parent's position) and redraws.
    void redisplay();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TWAttachedWindow(QWidget *view, const QPointF &point, const QPointF &originalPoint, QWidget *parentWindow, int side,
                     double distance);
    void updateGeometryNow();
    void updateBackground();
    QImage backgroundColorPatternImage() const;
    QPointF toScreen(const QPointF &windowPoint) const;
    QRectF parentScreenFrame() const;

    QColor m_borderColor = Qt::white;
    double m_borderWidth = 2;
    QColor m_backgroundColor;
    QImage m_backgroundPattern;  // a pattern image, when one was set
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_parentWindow;
    QPointF m_point;      // as given: parent window coordinates, y-up
    QPointF m_origPoint;
    TWAttachedWindowGeometry m_geometry;
    QImage m_background;
    bool m_resizing = false;
    int m_redisplays = 0;
};
