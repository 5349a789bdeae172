#pragma once
// The loops the image filters share: row-parallel execution, Gaussian convolution, sampling.
#include "ImageBuffer.h"

#include <cmath>
#include <algorithm>
#include <functional>
#include <vector>

// Runs body(beginRow, endRow) over [0, rows), split over the program's shared thread pool when the
// work is large enough to pay for the hand-off (about a quarter of a million samples a range);
// otherwise in the calling thread. Each row is handled by exactly one call.
void parallelRows(int rows, int rowWidth, const std::function<void(int, int)> &body);

// Rec. 709 luma weights, used wherever a colour is reduced to one brightness.
constexpr float lumaRed = 0.2126f, lumaGreen = 0.7152f, lumaBlue = 0.0722f;

// Normalised Gaussian taps for standard deviation sigma: 2 × halfWidth + 1 weights, halfWidth =
// ceil(3 sigma), summing to 1. A sigma of 0 or less gives the single tap {1}.
std::vector<float> gaussianKernel(double sigma);
inline int gaussianHalfWidth(double sigma)
{
    return sigma > 0 ? int(std::ceil(3.0 * sigma)) : 0;
}

// How a convolution sees the pixels beyond the source's edges.
enum class EdgeMode { Transparent, Extend };

// Convolves `source` with `kernel` horizontally then vertically into a buffer covering `area`;
// pixels outside the source are transparent, or copies of the nearest edge pixel with
// EdgeMode::Extend. `area` must already have passed the size check.
ImageBuffer separableConvolve(const ImageBuffer &source, const std::vector<float> &kernel,
                              const QRect &area, QString *error, EdgeMode edges = EdgeMode::Transparent);

// Applies f(float *rgba) in place to a copy of `source` limited to `area` (pixels of `area` outside
// the source stay transparent and are not passed to f). Row-parallel.
template <typename PixelFunction>
ImageBuffer mapPixels(const ImageBuffer &source, const QRect &area, QString *error, PixelFunction f)
{
    ImageBuffer output = ImageBuffer::create(area, error);
    if (output.isNull())
        return output;
    const QRect src = source.extent();
    const int x0 = std::max(area.x(), src.x()), x1 = std::min(area.x() + area.width(), src.x() + src.width());
    const int y0 = std::max(area.y(), src.y()), y1 = std::min(area.y() + area.height(), src.y() + src.height());
    if (x1 <= x0 || y1 <= y0)
        return output;
    parallelRows(y1 - y0, x1 - x0, [&](int begin, int end) {
        for (int y = y0 + begin; y < y0 + end; ++y) {
            const float *in = source.row(y - src.y()) + 4 * (x0 - src.x());
            float *out = output.row(y - area.y()) + 4 * (x0 - area.x());
            for (int i = 0; i < 4 * (x1 - x0); i += 4) {
                std::copy(in + i, in + i + 4, out + i);
                f(out + i);
            }
        }
    });
    return output;
}
