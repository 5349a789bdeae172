/*
 * Turns a zoom slider value into a square cell size and fits both to a resized grid.
 */
#include "KVZoom.h"

#include <algorithm>

namespace KVZoom {

double cellSide(double sliderValue, bool kitsGrid, double gridWidth)
{
    const double t = std::clamp(sliderValue - 1, 0.0, 1.0);
    // At value 1.5 in a kits grid 600 wide, largest is 512 and the side is 472 × 0.5 + 40 = 276.
    const double largest = std::min(kitsGrid ? MaxKitsCell : MaxGraphicsCell, gridWidth - GridMargin);
    return (largest - MinCell) * t + MinCell;
}

double storedSliderValue(double stored)
{
    return stored == 0 ? DefaultSliderValue : stored;
}

ResizeResult afterResize(double cellWidth, double gridWidth)
{
    ResizeResult result;
    const double room = gridWidth - GridMargin;
    if (cellWidth > room) {
        result.cellSize = QSizeF(room, room);
        result.sliderValue = 2;
    } else if (room < MaxKitsCell && room > 0) {
        // A cell 150 wide in a grid 306 wide gives 1 + 150 / 300 = 1.5.
        result.sliderValue = 1 + cellWidth / room;
    }
    return result;
}

}  // namespace KVZoom
