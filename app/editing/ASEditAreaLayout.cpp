/*
 * Computes the edit area's geometry as plain functions of paper size, zoom and view rectangles,
 * with no state kept between calls. The scaled page is truncated to whole units while the gap is
 * not, and both the backdrop's size and the spacing of the canvases are built from those two
 * results.
 */
#include "ASEditAreaLayout.h"

#include <algorithm>
#include <cmath>

namespace ASEditAreaLayout {

QSizeF scaledPageSize(const QSizeF &paperSize, double zoom)
{
    return QSizeF(std::trunc(paperSize.width() * zoom), std::trunc(paperSize.height() * zoom));
}

double pageGap(double zoom)
{
    return PageGap * zoom;
}

QSizeF backdropSize(const QSizeF &paperSize, int subpages, double zoom, const Room &room)
{
    const QSizeF scaled = scaledPageSize(paperSize, zoom);
    const double n = subpages;
    const double gap = pageGap(zoom);
    const double free = room.scrollerWidth + 2.0;
    // The extra width is not scaled, the gaps above and below are.
    const double width = std::max(scaled.width() + BackdropExtraWidth,
                                  room.editAreaSize.width() - free - room.verticalRuler);
    // Each page has a gap above and below, plus one between neighbours: two pages at zoom 1 add 4
    // * 7 + 7 = 35 to their heights.
    const double height = std::max(n * scaled.height() + 2.0 * n * gap + (n - 1.0) * gap,
                                   room.editAreaSize.height() - free - room.horizontalRuler);
    return QSizeF(width, height);
}

QList<QRectF> canvasFrames(int canvasCount, const QSizeF &backdrop, const QRectF &page0, const QSizeF &paperSize,
                           double zoom)
{
    QList<QRectF> frames;
    if (canvasCount == 1) {
        frames.append(QRectF(QPointF(0, 0), backdrop));
        return frames;
    }
    const double step = scaledPageSize(paperSize, zoom).height() + pageGap(zoom);
    for (int i = 0; i < canvasCount; ++i)
        frames.append(QRectF(0, page0.y() - i * step, backdrop.width(), page0.height()));
    return frames;
}

double horizontalRulerOrigin(const QRectF &page0)
{
    return page0.x();
}

double verticalRulerOrigin(const QRectF &page0)
{
    return page0.y() + page0.height() - 1.0;
}

QPointF centreKeepingScrollPoint(const QRectF &visible, const QSizeF &oldBounds, const QSizeF &newBounds)
{
    const double w = visible.width();
    const double h = visible.height();
    // The old bounds must not be zero on either side. A view 100 wide at x 50 has its centre at
    // 100; bounds growing from 400 to 800 move it to 200, so x becomes 150.
    return QPointF((visible.x() + w / 2.0) / oldBounds.width() * newBounds.width() - w / 2.0,
                   (visible.y() + h / 2.0) / oldBounds.height() * newBounds.height() - h / 2.0);
}

} // namespace ASEditAreaLayout
