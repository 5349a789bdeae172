#pragma once
// The cell sizes of the two grids and their zoom sliders (range 1 to 2), as pure functions.
//
//   zoom:    t = value − 1; largest = min(512 for kits, 256 for graphics; grid width − 6);
//            side = (largest − 40) t + 40, a square cell
//   resize:  A = grid width − 6; a cell wider than A becomes A × A and the slider shows 2; otherwise,
//            when A is below 512, the slider shows 1 + cell width / A; otherwise it stays. Both grids
//            use 512 here.
//   stored:  a stored slider value of 0 (or none) reads 1.5
#include <QSizeF>
#include <optional>

namespace KVZoom {

inline constexpr double MaxKitsCell = 512;
inline constexpr double MaxGraphicsCell = 256;
inline constexpr double MinCell = 40;
inline constexpr double GridMargin = 6;
inline constexpr double DefaultSliderValue = 1.5;

double cellSide(double sliderValue, bool kitsGrid, double gridWidth);
double storedSliderValue(double stored);

struct ResizeResult {
    std::optional<QSizeF> cellSize;        // set when the cell must shrink
    std::optional<double> sliderValue;     // set when the slider moves
};
ResizeResult afterResize(double cellWidth, double gridWidth);

}  // namespace KVZoom
