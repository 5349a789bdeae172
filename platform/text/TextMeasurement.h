#pragma once
// Measuring styled text without a text box: the size it takes drawn on one unbounded line per
// paragraph, its bounding rectangle within a size, and shortening it with an ellipsis. Lines have no
// padding here. Same metrics as the layout manager: points, unhinted design metrics.
#include <QRectF>
#include <QSizeF>

#include "AttributedString.h"

namespace TextMeasurement {

enum DrawingOption {
    UsesLineFragmentOrigin = 1 << 0,  // lay out in lines from the top left (else: one line, origin on its baseline)
    UsesFontLeading = 1 << 1,         // accepted; line heights always include the leading
    UsesDeviceMetrics = 1 << 3,       // the ink of the glyphs rather than their typographic boxes
};

// The used size of the text; zero for an empty text.
QSizeF sizeOfAttributedString(const AttributedString &text);
// With UsesLineFragmentOrigin: the text laid out within size, from (0, 0). Without it: the first line
// only, relative to its baseline origin, y down (so the top is negative).
QRectF boundingRectWithSize(const AttributedString &text, const QSizeF &size, int options);
// The text when it fits on width, else its longest start that fits followed by "…" in the style of
// the last character kept.
AttributedString truncateWithEllipsisToWidth(const AttributedString &text, double width);

}  // namespace TextMeasurement
