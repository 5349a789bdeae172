#pragma once
// The pictures of the stroke style and arrowhead pop-ups, drawn here from the dash table and the
// arrow types (the program ships no pictures for them): a short line in each style, and a line that
// ends in each kind of arrowhead.
class QComboBox;

namespace ASStrokeStyleImages {

// The eleven style items, 1 to 11 after a "no stroke" item when hasNoneItem, else 0 to 10.
void fillStrokeStylePopup(QComboBox *popup, bool hasNoneItem);
// The arrowhead items 0 (none) to count − 1, pointing left (start) or right (end).
void fillArrowheadPopup(QComboBox *popup, int count, bool pointsLeft);

}  // namespace ASStrokeStyleImages
