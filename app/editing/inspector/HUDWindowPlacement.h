#pragma once
// The inspector window's geometry as pure functions over rectangles in screen coordinates with the
// y axis up (origin at the bottom left, as the placement rules are stated): the frame of a panel
// switch, the two frames of a collapse, the tools pop-up's place in the title bar, and the placement
// of a window beside the selection, inside the visible canvas area and the screen. The controller
// turns Qt's y-down frames into these with View::flipRect and the screen's height, and back.
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace HUDWindowPlacement {

constexpr double TitleBarHeight = 20;
constexpr QSizeF CollapsedSize{40, 19};

// The window around a panel: panel width, panel height + the title bar, the top edge and the
// horizontal centre of the old frame kept.
QRectF switchedFrame(const QRectF &window, const QSizeF &panel);
// The collapse goes through a frame one point larger (41 by 20) to the pill (40 by 19); both keep the
// expanded window's top edge and horizontal centre (the first is one point higher at the top).
QRectF collapseFirstFrame(const QRectF &window);
QRectF collapsedFrame(const QRectF &window);
// The x of the tools pop-up centred in the title bar: the difference halved, truncated toward zero.
int centredPopupX(int titleBarWidth, int popupWidth);

struct Surroundings {
    double gap = 5;                  // "Smart Inspector Window Gap"
    QRectF area;                     // the canvas's visible area (its scroll view)
    std::optional<QRectF> selection; // the selection's bounds with handles; none with nothing selected
    QRectF screen;                   // the visible frame of the canvas window's screen
};
// The window rectangle moved (never resized) by the placement rule: under the selection by the gap,
// its top edge kept between 40 above the area's bottom and 5 below its top, its left edge 10 from the
// area's left and its right edge 26 from the area's right; beside the selection (left, else right,
// else where it was) 8 above the screen's bottom when it would reach below the screen; 8 in from a
// screen side it was pushed off. Last, a window above the screen's visible top is pulled down into it,
// so the title bar can always be reached.
QRectF constrainedWindowRect(const QRectF &window, const Surroundings &around);

}  // namespace HUDWindowPlacement
