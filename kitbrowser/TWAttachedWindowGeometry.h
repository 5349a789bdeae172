#pragma once
// The geometry of an attached window (TWAttachedWindow.h) as pure functions of its settings, in the
// y-up coordinates the formulas are written in: screen points with y growing upward from the bottom
// of the primary screen, and the window's own points with (0, 0) at its bottom-left corner.
// TWAttachedWindow converts to Qt's y-down coordinates in one place (TWAttachedWindow::toQt).
//
// Sides (where the window lies from the attach point P, and where its arrow sits):
//   0 left, centred (arrow on the right edge)      1 below, centred (arrow on the top edge)
//   2 right, centred (arrow on the left edge)      3 above, centred (arrow on the bottom edge)
//   4 left, extending upward   5 left, extending downward    6 right, upward    7 right, downward
//   8 above, extending leftward  9 above, rightward  10 below, leftward  11 below, rightward
//   12 automatic: bestSide chooses one of 0 … 11
// With B the arrow's base width, h its height, R the corner radius, m the view margin and d the
// distance: the window is the view plus m on every side plus h on the arrow's side; the arrow of a
// centred side 0 or 2 follows the target point (its tip dy above the middle, dy = target y − attach
// y), the arrow of a corner side sits arrowInset() from the corner.
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct TWAttachedWindowGeometry {
    static constexpr int AutomaticSide = 12;

    QSizeF viewSize;
    double viewMargin = 2;
    double arrowBaseWidth = 20;
    double arrowHeight = 16;
    double cornerRadius = 8;
    bool hasArrow = true;
    bool drawsRoundCornerBesideArrow = true;
    int side = 0;
    double distance = 0;
    QPointF point;        // the attach point, screen (y-up)
    QPointF targetPoint;  // the point the arrow of a centred side follows, screen (y-up)
    double scale = 1;     // points per logical pixel: 1, Qt already works in logical pixels

    // (R' + B / 2) s, R' the radius when the corner beside the arrow is rounded, else 0.
    double arrowInset() const;
    // The view inside the window, window points (y-up).
    QRectF viewFrame() const;
    QSizeF windowSize() const;
    // The window's frame on the screen (y-up).
    QRectF windowFrame() const;
    // The outline the background is drawn from, window points (y-up).
    QPainterPath backgroundPath() const;
    // Whether the corner is drawn rounded (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left).
    bool isCornerRounded(int corner) const;

    // The side to use for side 12, from the screen's visible frame S and the parent window's frame
    // (S itself when there is no parent), both screen (y-up).
    int bestSide(const QRectF &visibleScreen, const QRectF &parentFrame) const;

    // The setters' chained clamps (given the current settings).
    double clampedBorderWidth(double width) const { return qMin(width, viewMargin); }
    static double clampedViewMargin(double margin) { return qMax(margin, 0.0); }
    double clampedCornerRadius(double radius) const;
    double clampedArrowBaseWidth(double width) const;
};
