#include "HUDWindowPlacement.h"

#include <algorithm>

namespace HUDWindowPlacement {

QRectF switchedFrame(const QRectF &window, const QSizeF &panel)
{
    const double width = panel.width();
    const double height = panel.height() + TitleBarHeight;
    return QRectF(window.x() + (window.width() - width) / 2, window.y() + window.height() - height, width, height);
}

QRectF collapseFirstFrame(const QRectF &window)
{
    return QRectF(window.x() + (window.width() - CollapsedSize.width()) / 2,
                  window.y() + window.height() - CollapsedSize.height(), CollapsedSize.width() + 1,
                  CollapsedSize.height() + 1);
}

QRectF collapsedFrame(const QRectF &window)
{
    return QRectF(collapseFirstFrame(window).topLeft(), CollapsedSize);
}

int centredPopupX(int titleBarWidth, int popupWidth)
{
    return (titleBarWidth - popupWidth) / 2;
}

QRectF constrainedWindowRect(const QRectF &window, const Surroundings &around)
{
    const double w = window.width();
    const double h = window.height();
    double x = window.x();
    double y = window.y();
    const double g = around.gap;
    const QRectF &a = around.area;
    const QRectF &v = around.screen;

    // Under the selection, centred on it.
    if (around.selection) {
        const QRectF &b = *around.selection;
        y = b.y() - h - g;
        x = b.x() + b.width() / 2 - w / 2;
    }
    // The top edge within the visible canvas area.
    if (y + h < a.y() + 40)
        y = a.y() + 40 - h;
    if (y + h > a.y() + a.height() - 5)
        y = a.y() + a.height() - 5 - h;
    // The left and right edges within it; the right limit wins in a narrow area.
    x = std::max(a.x() + 10, x);
    x = std::min(x, a.x() + a.width() - 26 - w);
    // Below the screen: beside the selection instead, just above the screen's bottom.
    if (around.selection && v.y() > y) {
        const QRectF &b = *around.selection;
        const double left = b.x() - w - g;
        const double right = b.x() + b.width() + g;
        if (!(left < v.x()) && !(left < a.x() + 10))
            x = left;
        else if (right + w <= v.x() + v.width() - 26)
            x = right;
        y = v.y() + 8;
    }
    // On the screen across.
    if (x < v.x())
        x = v.x() + 8;
    else if (x + w > v.x() + v.width())
        x = v.x() + v.width() - w - 8;
    // A window pushed up past the screen's visible top would hide its title bar under the top edge.
    if (y + h > v.y() + v.height())
        y = v.y() + v.height() - h;
    return QRectF(x, y, w, h);
}

}  // namespace HUDWindowPlacement
