/*
 * Stateless arithmetic for a zoom slider: converts positions to zoom factors, steps between preset
 * stops and finds the position at which a page fits.
 */
#include "ASZoomScale.h"

#include <algorithm>
#include <cmath>

namespace ASZoomScale {

namespace {
constexpr double Presets[PresetCount] = {2.0,   2.3,   3.22,  4.37,  5.09,  6.0,    6.8,  7.3,
                                         7.93,  8.328, 8.828, 9.143, 9.538, 9.7865, 10.0};
// The pop-up's items follow the presets 1 to 14 but for 1200 % and 1600 %, whose positions are a
// little lower; the pop-up therefore shows 1199 % and 1599 % after choosing them.
constexpr double PopupPositions[ZoomPopupPercentItemCount] = {2.3,   3.22,  4.37,  5.09,  6.0,   6.8,   7.3,
                                                              7.93,  8.328, 8.828, 9.143, 9.537, 9.786, 10.0};

double roundedToFourDecimals(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}
} // namespace

// Positions must stay below 12, where the divisor reaches zero. Position 6 gives t = 6 and 252 /
// (36 + 216) = 1.0.
double zoomForSliderPosition(double position)
{
    const double t = 12.0 - position;
    return 252.0 / (t * t + t * t * t);
}

double presetZoomFactorForIndex(int index)
{
    return index >= 0 && index < PresetCount ? Presets[index] : 0.0;
}

double snappedSliderPosition(double position)
{
    return position > 5.7 && position < 6.3 ? 6.0 : position;
}

double zoomInPosition(double position)
{
    // Read as the slider's single-precision value, rounded in double precision so that the stop
    // compares equal.
    const double c = roundedToFourDecimals(static_cast<double>(static_cast<float>(position)));
    // From 6.0 or 6.5 the next stop is 6.8; below 2.0 and from 10.0 up the position is returned
    // unchanged.
    for (int i = 0; i < PresetCount - 1; ++i) {
        if (c >= Presets[i] && Presets[i + 1] > c)
            return Presets[i + 1];
    }
    return position;
}

double zoomOutPosition(double position)
{
    const double c = roundedToFourDecimals(position);
    // The stop itself counts as passed: 6.0 gives 5.09, while 6.5 gives 6.0.
    for (int i = PresetCount - 1; i >= 1; --i) {
        if (Presets[i] >= c && c > Presets[i - 1])
            return Presets[i - 1];
    }
    return position;
}

double fitRatio(const QRectF &pageRect, double zoom, const QSizeF &visibleSize, double scrollerWidth)
{
    const double margin = 20.0 + scrollerWidth;
    // Dividing by zoom removes the scale already in pageRect; the margins stay unscaled.
    const double width = pageRect.width() / zoom + 2.0 * margin;
    const double height = pageRect.height() / zoom + 2.0 * margin;
    return std::min(visibleSize.width() / width, visibleSize.height() / height);
}

double fitSliderPosition(double fit)
{
    // Walks down from 10 in steps of 0.1 to the first zoom that fits; if none does, the result is
    // about 1.9.
    double s = 10.0;
    for (int step = 0; step < 81; ++step) {
        if (fit >= zoomForSliderPosition(s))
            return s;
        s -= 0.1;
    }
    return s;
}

double zoomPopupSliderPosition(int item)
{
    return item >= 0 && item < ZoomPopupPercentItemCount ? PopupPositions[item] : 0.0;
}

int zoomPercent(double zoom)
{
    // Truncates: 1.999 gives 199.
    return static_cast<int>(zoom * 100.0);
}

} // namespace ASZoomScale
