#include "ImagingKernels.h"

#include "ParallelWork.h"

#include <algorithm>
#include <cmath>

void parallelRows(int rows, int rowWidth, const std::function<void(int, int)> &body)
{
    ParallelWork::forRows(rows, rowWidth, body);
}

std::vector<float> gaussianKernel(double sigma)
{
    const int half = gaussianHalfWidth(sigma);
    if (half == 0)
        return {1.0f};
    std::vector<double> weights(std::size_t(2 * half + 1));
    double sum = 0;
    for (int i = -half; i <= half; ++i) {
        const double w = std::exp(-double(i) * i / (2.0 * sigma * sigma));
        weights[std::size_t(i + half)] = w;
        sum += w;
    }
    std::vector<float> kernel(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i)
        kernel[i] = float(weights[i] / sum);
    return kernel;
}

ImageBuffer separableConvolve(const ImageBuffer &source, const std::vector<float> &kernel,
                              const QRect &area, QString *error, EdgeMode edges)
{
    const bool extend = edges == EdgeMode::Extend;
    const int half = int(kernel.size() / 2);
    const QRect src = source.extent();
    // The horizontal pass covers the output's columns and every source row the vertical pass reads.
    const int rowBegin = std::max(src.y(), area.y() - half);
    const int rowEnd = std::min(src.y() + src.height(), area.y() + area.height() + half);
    ImageBuffer output = ImageBuffer::create(area, error);
    if (output.isNull() || rowEnd <= rowBegin || area.width() == 0)
        return output;
    ImageBuffer horizontal = ImageBuffer::create(QRect(area.x(), rowBegin, area.width(), rowEnd - rowBegin), error);
    if (horizontal.isNull())
        return {};

    const int w = area.width();
    parallelRows(horizontal.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const float *in = source.row(rowBegin + r - src.y());
            float *out = horizontal.row(r);
            if (!extend) {
                // Tap by tap over the whole row: contiguous, so the compiler vectorises it (about
                // twice as fast as summing each pixel's taps in turn).
                const int shift = area.x() - src.x();  // source column of output column 0
                for (int k = -half; k <= half; ++k) {
                    const float weight = kernel[std::size_t(k + half)];
                    const int x0 = std::max(0, -shift - k), x1 = std::min(w, src.width() - shift - k);
                    const float *p = in + 4 * (shift + k);
                    for (int i = 4 * x0; i < 4 * x1; ++i)
                        out[i] += weight * p[i];
                }
                continue;
            }
            for (int x = 0; x < w; ++x) {
                const int cx = area.x() + x - src.x();  // source column under the output column
                const int k0 = extend ? -half : std::max(-half, -cx);
                const int k1 = extend ? half : std::min(half, src.width() - 1 - cx);
                float acc[4] = {0, 0, 0, 0};
                for (int k = k0; k <= k1; ++k) {
                    const float weight = kernel[std::size_t(k + half)];
                    const float *p = in + 4 * std::clamp(cx + k, 0, src.width() - 1);
                    for (int c = 0; c < 4; ++c)
                        acc[c] += weight * p[c];
                }
                std::copy(acc, acc + 4, out + 4 * x);
            }
        }
    });

    parallelRows(area.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const int cy = area.y() + r - rowBegin;  // row of `horizontal` under the output row
            const int k0 = extend ? -half : std::max(-half, -cy);
            const int k1 = extend ? half : std::min(half, horizontal.height() - 1 - cy);
            float *out = output.row(r);
            for (int k = k0; k <= k1; ++k) {
                const float weight = kernel[std::size_t(k + half)];
                const float *in = horizontal.row(std::clamp(cy + k, 0, horizontal.height() - 1));
                for (int i = 0; i < 4 * w; ++i)
                    out[i] += weight * in[i];
            }
        }
    });
    return output;
}
