#pragma once
// The arithmetic of the edit area's layout: how large the page backdrop is for a paper size, a zoom
// and the room the edit area offers, where the rulers' origins go and where the canvases sit. The
// edit controller applies it to its views; kept apart so each rectangle can be checked on its own.
#include <QList>
#include <QRectF>
#include <QSizeF>

namespace ASEditAreaLayout {

// The backdrop's gap around and between pages at 100 %; it scales with the zoom.
constexpr double PageGap = 7.0;
// The backdrop is at least this much wider than the scaled page, whatever the zoom.
constexpr double BackdropExtraWidth = 14.0;

struct Room
{
    QSizeF editAreaSize;          // the frame of the edit area's top view
    double scrollerWidth = 0.0;   // the platform's standard scroller width
    // The rulers' allowance, zero while the rulers are hidden: the vertical ruler's thickness, and
    // the horizontal ruler's thickness plus what it reserves for markers.
    double verticalRuler = 0.0;
    double horizontalRuler = 0.0;
};

// Each side of the paper times the zoom, truncated toward zero.
QSizeF scaledPageSize(const QSizeF &paperSize, double zoom);
double pageGap(double zoom);

// The backdrop's size: the scaled page(s) with their gaps, or the room the edit area leaves,
// whichever is larger on each side.
QSizeF backdropSize(const QSizeF &paperSize, int subpages, double zoom, const Room &room);

// The canvases' frames inside a backdrop of `backdrop` size: one canvas covers it all; several are
// stacked one scaled page plus a gap apart from the first page's rectangle `page0`.
QList<QRectF> canvasFrames(int canvasCount, const QSizeF &backdrop, const QRectF &page0, const QSizeF &paperSize,
                           double zoom);

// The rulers' origin offsets for the first page's rectangle (in the backdrop's y-up units): the
// horizontal ruler starts at its left edge, the vertical at its top less one point.
double horizontalRulerOrigin(const QRectF &page0);
double verticalRulerOrigin(const QRectF &page0);

// Where to scroll so the centre of the visible rectangle stays put when the backdrop's bounds change
// from `oldBounds` to `newBounds`.
QPointF centreKeepingScrollPoint(const QRectF &visible, const QSizeF &oldBounds, const QSizeF &newBounds);

} // namespace ASEditAreaLayout
