#pragma once
// The arithmetic the colour, line, shadow and gradient panels share, as pure functions of their
// arguments, so the rules are written once and tested without a window.
//
// Stroke styles: eleven dash patterns in units of the line width; style 0 is the solid line. A
// pattern matches a style only when its count and its leading entries are exactly the style's; any
// other pattern (a count of 4 over "1, 1", say) is style 0 for the panel.
//
// Stroke width steps: a stepper moves a width by 1 above 1 and by 0.25 at or below it, towards the
// stepper's value; widths are taken only strictly between 0 and 1000.
//
// Angle texts: the soft-fill and shadow angles read "%f" trimmed of trailing zeros followed by U+00BA;
// a turn of 360 or more comes down by 360 first and anything not strictly between 0 and 360 reads 0.
#include <QString>

#include <array>

namespace ASPanelValues {

constexpr int StrokeStyleCount = 11;
struct DashPattern {
    std::array<double, 4> pattern{};
    qint64 count = 0;
};
// The style's pattern (style 0, or a number out of range, is the solid line).
DashPattern valuesForStrokeStyle(int style);
// The style whose count and leading entries equal the pattern's, or 0.
int strokeStyleForPattern(const std::array<double, 4> &pattern, qint64 count);

constexpr double MaximumStrokeWidth = 1000.0;
// A width the panels accept: a finite number above 0 and below 1000.
bool isAcceptableStrokeWidth(double width);
// The stepper's rule: a width w stepped towards the stepper's value v.
double steppedStrokeWidth(double w, double v);

// The text of a soft-fill or shadow angle.
QString angleText(double degrees);

// The circular slider's compass angle for a stored angle (450 − stored), and back (the whole part of
// 360 − slider angle + 90); the model brings 360 and above back into one turn.
double sliderAngleForStoredAngle(double stored);
qint64 storedAngleForSliderAngle(double sliderAngle);

// The shadow's alpha for a strength v of 0 to 100 (the drawn colour's opacity is 1 − alpha), nudged
// by half a percent so that reading it back as 100 − the whole part of 100 × alpha gives v again.
double shadowAlphaForStrength(int strength);
int shadowStrengthForAlpha(double alpha);

// The gradient angle after snapping to the eight compass directions within 5 degrees.
double snappedGradientAngle(double degrees);

}  // namespace ASPanelValues
