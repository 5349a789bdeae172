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
