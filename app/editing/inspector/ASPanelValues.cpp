/*
 * Converts between what graphics store and what the panels show: dash patterns and style numbers,
 * stored and compass angles, alpha and strength. The functions keep no state, so panels can call
 * them in any order, and the paired ones must be changed together to keep round trips exact.
 */
#include "ASPanelValues.h"

#include "HUDWindowController.h"
#include "StringForms.h"

#include <cmath>

namespace ASPanelValues {

namespace {

// The styles, written once: count and pattern.
const DashPattern kStyles[StrokeStyleCount] = {
    {{0, 0, 0, 0}, 0}, {{1, 1, 0, 0}, 2}, {{1, 2, 0, 0}, 2}, {{1, 3, 0, 0}, 2},
    {{1, 6, 0, 0}, 2}, {{5, 2, 0, 0}, 2}, {{5, 5, 0, 0}, 2}, {{10, 4, 0, 0}, 2},
    {{9, 9, 0, 0}, 2}, {{5, 2, 1, 2}, 4}, {{8, 4, 2, 4}, 4},
};

}  // namespace

DashPattern valuesForStrokeStyle(int style)
{
    if (style < 0 || style >= StrokeStyleCount)
        return kStyles[0];
    return kStyles[style];
}

int strokeStyleForPattern(const std::array<double, 4> &pattern, qint64 count)
{
    for (int style = 1; style < StrokeStyleCount; ++style) {
        const DashPattern &s = kStyles[style];
        // Besides rejecting other styles, this keeps the index below within the four entries,
        // since only 2 or 4 gets past it. Entries beyond the count are ignored: 5, 2, 9, 9 with
        // count 2 is style 5.
        if (s.count != count)
            continue;
        bool same = true;
        for (qint64 i = 0; i < count; ++i)
            same = same && pattern[size_t(i)] == s.pattern[size_t(i)];
        if (same)
            return style;
    }
    return 0;
}

bool isAcceptableStrokeWidth(double width)
{
    return std::isfinite(width) && width > 0.0 && width < MaximumStrokeWidth;
}

double steppedStrokeWidth(double w, double v)
{
    // Width 1 goes down to 0.75 but up to 2, so steps retrace themselves. The result may pass v or
    // reach 0 (0.25 towards 0), so callers check it.
    if (w > v)
        return w > 1.0 ? w - 1.0 : w - 0.25;
    if (w < v)
        return w >= 1.0 ? w + 1.0 : w + 0.25;
    return v;
}

QString angleText(double degrees)
{
    // A stored angle of 0 arrives as 450 and reads 90.
    if (degrees > 359)
        degrees -= 360;
    const QString number = degrees > 0 && degrees < 360
                               ? HUDWindowController::stripTrailingZerosFromString(format6f(degrees))
                               : QStringLiteral("0");
    return number + QChar(0x00BA);
}

double sliderAngleForStoredAngle(double stored)
{
    return 450.0 - stored;
}

qint64 storedAngleForSliderAngle(double sliderAngle)
{
    return qint64(std::trunc(360.0 - sliderAngle + 90.0));
}

double shadowAlphaForStrength(int strength)
{
    double alpha = double(100 - strength) / 100.0;
    // 0.57 is a little under itself in binary, so its hundredths would read 56: half a percent
    // keeps the whole part where the user put it.
    const double hundredths = std::trunc(100.0 * alpha);
    if (hundredths > 100 - strength)
        alpha -= 0.005;
    else if (hundredths < 100 - strength)
        alpha += 0.005;
    return alpha;
}

int shadowStrengthForAlpha(double alpha)
{
    return 100 - int(std::trunc(100.0 * alpha));
}

double snappedGradientAngle(double a)
{
    if (a >= 355 || a <= 5)
        return 0;
    for (int mark = 45; mark < 360; mark += 45)
        if (a >= mark - 5 && a <= mark + 5)
            return mark;
    return a;
}

}  // namespace ASPanelValues
