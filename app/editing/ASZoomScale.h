#pragma once
// The zoom scale of the main window's slider and the edit area's zoom pop-up. The slider does not
// hold a zoom factor but a position s on a cubic scale, z(s) = 252 / (t^2 + t^3) with t = 12 - s, so
// that 6.0 is 100 % and 10.0 is 2100 %. These are free functions so that the window controller, the
// edit area and the tests share one arithmetic.
#include <QRectF>
#include <QSizeF>

namespace ASZoomScale {

// The zoom factor (1.0 = 100 %) of a slider position.
double zoomForSliderPosition(double position);

// The slider position of zoom stop `index` (0 to 14); any other index answers 0.0.
double presetZoomFactorForIndex(int index);
constexpr int PresetCount = 15;

// The position the slider action settles on: near 6.0 (strictly between 5.7 and 6.3) it snaps to
// 6.0, so 100 % is easy to hit; elsewhere the position stays.
double snappedSliderPosition(double position);

// The next stop above or below a slider position. The position is rounded to four decimals first
// because the slider hands back single-precision values: 9.78649997 must count as the stop 9.7865.
// A position at or beyond the outermost stop comes back unchanged.
double zoomInPosition(double position);
double zoomOutPosition(double position);

// The largest zoom at which a page fits: `pageRect` is the page as the backdrop shows it at `zoom`,
// `visibleSize` the scroll view's frame; the page at 100 % is given a margin of 20 points plus a
// scroller on every side.
double fitRatio(const QRectF &pageRect, double zoom, const QSizeF &visibleSize, double scrollerWidth);
// The slider position for a fit ratio: from 10.0 down in steps of 0.1, the first whose zoom does not
// exceed the ratio; after 81 steps the search stops at 1.9.
double fitSliderPosition(double fit);

// The zoom pop-up's percentage items 0 to 13 and their slider positions; items 14 (empty) and 15 (the
// current zoom) stand for no position and answer 0.0.
constexpr int ZoomPopupPercentItemCount = 14;
double zoomPopupSliderPosition(int item);

// The zoom shown as a whole percentage, truncated: 0.6672 shows 66.
int zoomPercent(double zoom);

} // namespace ASZoomScale
