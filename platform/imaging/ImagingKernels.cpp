/*
 * Small stateless helpers for the filters: they size row work for the thread pool, build blur
 * weights, decode parameters and round bounds to pixels.
 */
#include "ImagingKernels.h"

#include "ParallelWork.h"

#include <QColor>
#include <algorithm>
#include <cmath>

void parallelRows(int rows, int rowWidth, const std::function<void(int, int)> &body)
{
    ParallelWork::forRows(rows, 4LL * rowWidth, body);  // four samples a pixel
}

std::vector<float> gaussianKernel(double sigma)
{
    const int half = gaussianHalfWidth(sigma);
    // Returning here also keeps a zero sigma out of the division below, which would give NaN.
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
    // Dividing by the sum makes up for the tails cut off at half; sigma 1 gives seven taps.
    for (std::size_t i = 0; i < weights.size(); ++i)
        kernel[i] = float(weights[i] / sum);
    return kernel;
}

QPointF pointParameter(const QVariantMap &params, const QString &key)
{
    return params.value(key).toPointF();
}

RgbaPixel colorParameter(const QVariantMap &params, const QString &key)
{
    // toRgb() converts colours held in other specs, such as HSV.
    const QColor c = params.value(key).value<QColor>().toRgb();
    const float a = float(c.alphaF());
    return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
}

QRect outwardRect(double x0, double y0, double x1, double y1)
{
    // Bounded so the int casts are defined and r - l, at most 2e9, still fits an int.
    const auto fit = [](double v) { return std::clamp(v, -1e9, 1e9); };
    const double l = fit(std::floor(x0)), b = fit(std::floor(y0)), r = fit(std::ceil(x1)), t = fit(std::ceil(y1));
    return QRect(int(l), int(b), int(r - l), int(t - b));
}
