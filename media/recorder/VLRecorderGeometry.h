#pragma once
// Where the recorder's floating preview and level meter lie over its view. The places are worked out
// the way the recorder's layout is described, in the view's own units with y pointing up from its
// bottom edge (v the view's bounds, m the strip at the bottom that the display leaves free:
// kPreviewBottomMargin, plus the settings panel's height while it is shown), and turned into the
// widgets' y-down units by toWidgetRect, the one conversion:
//   big preview     (v.x, v.y + m)                               v.width × (v.height − m)
//   small preview   (v.x + 10, v.y + v.height − 110)             130 × 100: 10 from the left and top
//   meter           (v.x + (v.width − 101) / 2, v.y + m + 6)     101 × 10: centred, 6 above the strip
#include <QRect>
#include <QRectF>

namespace VLRecorderGeometry {
constexpr double SmallPreviewInset = 10;
constexpr double SmallPreviewWidth = 130;
constexpr double SmallPreviewHeight = 100;
constexpr double AudioMeterGap = 6;

QRectF bigPreviewFrame(const QRectF &view, double bottomMargin);
QRectF smallPreviewFrame(const QRectF &view);
QRectF audioMeterFrame(const QRectF &view, double bottomMargin);
// A y-up rectangle of a view `viewHeight` high as the widget rectangle it covers.
QRect toWidgetRect(const QRectF &yUp, double viewHeight);
}  // namespace VLRecorderGeometry
