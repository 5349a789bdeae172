#include "LanczosScaleFilter.h"

#include "ImagingKernels.h"
#include "ParallelWork.h"

#include <QImage>

#include <cmath>

namespace {

constexpr double lobes = 3.0;

double lanczos(double d)
{
    d = std::abs(d);
    if (d < 1e-9)
        return 1.0;
    if (d >= lobes)
        return 0.0;
    const double pd = M_PI * d;
    return lobes * std::sin(pd) * std::sin(pd / lobes) / (pd * pd);
}

struct Taps
{
    int first = 0;  // index of the first tap, relative to the input's first pixel
    std::vector<float> weights;
};

// The taps of every output position `begin + i` along one axis of an input `length` pixels long that
// starts at `origin`, for the factor `scale`.
std::vector<Taps> axisTaps(int begin, int count, int origin, int length, double scale)
{
    const double shrink = std::min(1.0, scale);
    const double support = lobes / shrink;
    std::vector<Taps> all(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const double u = (begin + i + 0.5) / scale - origin;  // in input pixels from its first edge
        // Clamped in double: a tiny factor puts u far beyond what an int holds.
        const int lo = int(std::clamp(std::floor(u - support - 0.5), 0.0, double(length)));
        const int hi = int(std::clamp(std::ceil(u + support - 0.5), -1.0, double(length - 1)));
        Taps &t = all[std::size_t(i)];
        t.first = lo;
        double sum = 0;
        std::vector<double> w;
        for (int k = lo; k <= hi; ++k) {
            const double v = lanczos((u - (k + 0.5)) * shrink);
            w.push_back(v);
            sum += v;
        }
        // With no weight (an output pixel beyond the input's reach) the pixel stays transparent.
        for (double v : w)
            t.weights.push_back(std::abs(sum) > 1e-12 ? float(v / sum) : 0.0f);
    }
    return all;
}

// One input row through the horizontal taps: `out` gets 4 × columns.size() floats.
void horizontalPass(const std::vector<Taps> &columns, const float *in, float *out)
{
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const Taps &t = columns[x];
        float acc[4] = {0, 0, 0, 0};
        const float *p = in + 4 * t.first;
        for (std::size_t k = 0; k < t.weights.size(); ++k, p += 4)
            for (int c = 0; c < 4; ++c)
                acc[c] += t.weights[k] * p[c];
        std::copy(acc, acc + 4, out + 4 * x);
    }
}

// One output row from the horizontally filtered rows: `row(i)` answers the row of input row i.
template <typename RowOf>
void verticalPass(const Taps &t, int samples, RowOf row, float *out)
{
    std::fill(out, out + samples, 0.0f);
    for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const float weight = t.weights[k];
        const float *in = row(t.first + int(k));
        for (int i = 0; i < samples; ++i)
            out[i] += weight * in[i];
    }
}

double factorX(const QVariantMap &params)
{
    return params.value(QStringLiteral("inputScale")).toDouble() * params.value(QStringLiteral("inputAspectRatio")).toDouble();
}

double factorY(const QVariantMap &params)
{
    return params.value(QStringLiteral("inputScale")).toDouble();
}

}  // namespace

QVariantMap LanczosScaleFilter::defaults() const
{
    return {{QStringLiteral("inputScale"), 1.0}, {QStringLiteral("inputAspectRatio"), 1.0}};
}

QString LanczosScaleFilter::checkParameters(const QVariantMap &params) const
{
    if (!(number(params, QStringLiteral("inputScale")) > 0) || !(number(params, QStringLiteral("inputAspectRatio")) > 0))
        return QStringLiteral("inputScale and inputAspectRatio must be above 0");
    if (!(factorX(params) > 0) || !std::isfinite(factorX(params)))
        return QStringLiteral("the horizontal factor is out of range");
    return {};
}

std::optional<QRect> LanczosScaleFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    const QRect src = image(inputs, inputImageKey).extent();
    const double sx = factorX(params), sy = factorY(params);
    // Clamped so that an absurd factor is refused by the size check rather than overflowing.
    const auto fit = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    const int w = std::max(1, fit(std::round(src.width() * sx)));
    const int h = std::max(1, fit(std::round(src.height() * sy)));
    return QRect(fit(std::round(src.x() * sx)), fit(std::round(src.y() * sy)), w, h);
}

QRect LanczosScaleFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    const double sx = factorX(params), sy = factorY(params);
    const double rx = lobes / std::min(1.0, sx) + 1, ry = lobes / std::min(1.0, sy) + 1;
    const double x0 = std::floor(outputRect.x() / sx - rx), y0 = std::floor(outputRect.y() / sy - ry);
    const double x1 = std::ceil((outputRect.x() + outputRect.width()) / sx + rx);
    const double y1 = std::ceil((outputRect.y() + outputRect.height()) / sy + ry);
    const auto fit = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    return QRect(fit(x0), fit(y0), fit(x1 - x0), fit(y1 - y0));
}

ImageBuffer LanczosScaleFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                       QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const QRect src = source.extent();
    const double sx = factorX(params), sy = factorY(params);
    if (sx == 1.0 && sy == 1.0)
        return mapPixels(source, area, error, [](float *) {});
    ImageBuffer output = ImageBuffer::create(area, error);
    if (output.isNull() || area.isEmpty() || src.isEmpty())
        return output;

    const std::vector<Taps> columns = axisTaps(area.x(), area.width(), src.x(), src.width(), sx);
    const std::vector<Taps> rows = axisTaps(area.y(), area.height(), src.y(), src.height(), sy);
    // Only the input rows some output row reads go through the horizontal pass.
    int rowLo = src.height(), rowHi = -1;
    for (const Taps &t : rows)
        if (!t.weights.empty()) {
            rowLo = std::min(rowLo, t.first);
            rowHi = std::max(rowHi, t.first + int(t.weights.size()) - 1);
        }
    if (rowHi < rowLo)
        return output;
    ImageBuffer horizontal = ImageBuffer::createUninitialized(
        QRect(area.x(), src.y() + rowLo, area.width(), rowHi - rowLo + 1), error);
    if (horizontal.isNull())
        return {};

    const int w = area.width();
    parallelRows(horizontal.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r)
            horizontalPass(columns, source.row(rowLo + r), horizontal.row(r));
    });
    parallelRows(area.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r)
            verticalPass(rows[std::size_t(r)], 4 * w, [&](int i) { return horizontal.row(i - rowLo); }, output.row(r));
    });
    return output;
}

bool LanczosScaleFilter::renderBitmap(const QImage &picture, const QVariantMap &params, const QRect &target,
                                      QImage &bitmap) const
{
    const double sx = factorX(params), sy = factorY(params);
    const int pw = picture.width(), ph = picture.height();
    if ((sx == 1.0 && sy == 1.0) || target.isEmpty() || pw == 0 || ph == 0)
        return false;
    const std::vector<Taps> columns = axisTaps(target.x(), target.width(), 0, pw, sx);
    const std::vector<Taps> rows = axisTaps(target.y(), target.height(), 0, ph, sy);
    const int w = target.width(), h = target.height();
    // Chunks of output rows, a few for each thread; each converts and filters the input rows it reads
    // (its neighbours' overlap read again), so no image-sized buffer exists.
    const int chunks = std::min(h, 3 * ParallelWork::threadCount());
    const int step = (h + chunks - 1) / chunks;
    uchar *const bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    ParallelWork::forEach((h + step - 1) / step, [&](int chunk) {
        const int r0 = chunk * step, r1 = std::min(h, r0 + step);
        int lo = ph, hi = -1;
        for (int r = r0; r < r1; ++r)
            if (const Taps &t = rows[std::size_t(r)]; !t.weights.empty()) {
                lo = std::min(lo, t.first);
                hi = std::max(hi, t.first + int(t.weights.size()) - 1);
            }
        std::vector<float> input(std::size_t(pw) * 4), out(std::size_t(w) * 4);
        std::vector<float> horizontal(std::size_t(std::max(0, hi - lo + 1)) * std::size_t(w) * 4);
        for (int y = lo; y <= hi; ++y) {
            // Input row y counts upward from the picture's bottom row.
            ImageBuffer::readRowPart(picture, ph - 1 - y, 0, pw, input.data());
            horizontalPass(columns, input.data(), horizontal.data() + std::size_t(y - lo) * std::size_t(w) * 4);
        }
        for (int r = r0; r < r1; ++r) {
            verticalPass(rows[std::size_t(r)], 4 * w,
                         [&](int i) { return horizontal.data() + std::size_t(i - lo) * std::size_t(w) * 4; }, out.data());
            ImageBuffer::writeRow(out.data(), bits + stride * (h - 1 - r), w);
        }
    });
    return true;
}
