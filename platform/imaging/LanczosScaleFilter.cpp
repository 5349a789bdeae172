#include "LanczosScaleFilter.h"

#include "ImagingKernels.h"
#include "KernelTargets.h"
#include "ParallelWork.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#if ALBUMORA_X86
#include <immintrin.h>
#endif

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

// The taps of every output position along one axis: each output position reads `taps` consecutive
// input pixels from first[i] on, with weights weights[i × taps …]; positions that need fewer taps
// have zero weights for the rest, so that every position runs the same loop. The window is moved back
// from the input's far edge rather than run past it.
struct AxisTaps
{
    int taps = 0;
    std::vector<int> first;      // relative to the input's first pixel
    std::vector<float> weights;  // taps per output position
    const float *of(std::size_t i) const { return weights.data() + i * std::size_t(taps); }
};

// The taps of every output position `begin + i` along one axis of an input `length` pixels long that
// starts at `origin`, for the factor `scale`.
AxisTaps axisTaps(int begin, int count, int origin, int length, double scale)
{
    const double shrink = std::min(1.0, scale);
    const double support = lobes / shrink;
    count = std::max(count, 0);
    std::vector<int> lows, highs;
    lows.resize(std::size_t(count));
    highs.resize(std::size_t(count));
    int widest = 1;
    for (int i = 0; i < count; ++i) {
        const double u = (begin + i + 0.5) / scale - origin;  // in input pixels from its first edge
        // Clamped in double: a tiny factor puts u far beyond what an int holds.
        int lo = int(std::clamp(std::floor(u - support - 0.5), 0.0, double(length)));
        int hi = int(std::clamp(std::ceil(u + support - 0.5), -1.0, double(length - 1)));
        // The pixels at the kernel's very edge weigh nothing: the window need not hold them.
        while (lo <= hi && lanczos((u - (lo + 0.5)) * shrink) == 0.0)
            ++lo;
        while (hi >= lo && lanczos((u - (hi + 0.5)) * shrink) == 0.0)
            --hi;
        if (hi < lo)
            lo = 0, hi = -1;
        lows[std::size_t(i)] = lo;
        highs[std::size_t(i)] = hi;
        widest = std::max(widest, hi - lo + 1);
    }
    AxisTaps all;
    all.taps = std::min(widest, std::max(length, 1));
    all.first.resize(std::size_t(count));
    all.weights.assign(std::size_t(count) * std::size_t(all.taps), 0.0f);
    std::vector<double> w;
    for (int i = 0; i < count; ++i) {
        const double u = (begin + i + 0.5) / scale - origin;
        const int lo = lows[std::size_t(i)], hi = highs[std::size_t(i)];
        const int first = std::max(0, std::min(lo, length - all.taps));
        all.first[std::size_t(i)] = first;
        double sum = 0;
        w.clear();
        for (int k = lo; k <= hi; ++k) {
            const double v = lanczos((u - (k + 0.5)) * shrink);
            w.push_back(v);
            sum += v;
        }
        // With no weight (an output pixel beyond the input's reach) the pixel stays transparent.
        float *out = all.weights.data() + std::size_t(i) * std::size_t(all.taps);
        for (int k = lo; k <= hi; ++k)
            out[k - first] = std::abs(sum) > 1e-12 ? float(w[std::size_t(k - lo)] / sum) : 0.0f;
    }
    return all;
}

// One input row through the horizontal taps: `out` gets 4 floats for each output column.
ALBUMORA_INLINE void horizontalPass(const AxisTaps &columns, const float *in, float *out)
{
    const std::size_t n = columns.first.size();
    for (std::size_t x = 0; x < n; ++x) {
        const float *w = columns.of(x);
        const float *p = in + 4 * columns.first[x];
        float acc[4] = {0, 0, 0, 0};
        for (int k = 0; k < columns.taps; ++k, p += 4)
            for (int c = 0; c < 4; ++c)
                acc[c] += w[k] * p[c];
        std::copy(acc, acc + 4, out + 4 * x);
    }
}

// One output row from the horizontally filtered rows: `row(i)` answers the row of input row i.
template <typename RowOf>
ALBUMORA_INLINE void verticalPass(const AxisTaps &rows, std::size_t r, int samples, RowOf row, float *out)
{
    const float *w = rows.of(r);
    const int first = rows.first[r];
    std::fill(out, out + samples, 0.0f);
    for (int k = 0; k < rows.taps; ++k) {
        const float weight = w[k];
        if (weight == 0.0f)
            continue;
        const float *in = row(first + k);
        for (int i = 0; i < samples; ++i)
            out[i] += weight * in[i];
    }
}

#if ALBUMORA_X86
// Two rows of pixels woven into one, pixel by pixel: a, b, a, b… Each output pixel's window then
// holds the same input pixels of both rows side by side, so that one load and one broadcast weight
// feed two output pixels.
ALBUMORA_AVX2 void weaveRows(const float *a, const float *b, int pixels, float *out)
{
    int i = 0;
    for (; i + 2 <= pixels; i += 2) {
        const __m256 pa = _mm256_loadu_ps(a + 4 * i), pb = _mm256_loadu_ps(b + 4 * i);
        _mm256_storeu_ps(out + 8 * i, _mm256_permute2f128_ps(pa, pb, 0x20));
        _mm256_storeu_ps(out + 8 * i + 8, _mm256_permute2f128_ps(pa, pb, 0x31));
    }
    for (; i < pixels; ++i) {
        _mm_storeu_ps(out + 8 * i, _mm_loadu_ps(a + 4 * i));
        _mm_storeu_ps(out + 8 * i + 4, _mm_loadu_ps(b + 4 * i));
    }
}

// The horizontal pass of two woven rows for AVX2, into outA and outB: four output columns at once,
// the even and the odd taps apart, so that eight sums are under way together instead of one waiting
// on the last.
ALBUMORA_AVX2 void horizontalPairAvx2(const AxisTaps &columns, const float *woven, float *outA, float *outB)
{
    const std::size_t n = columns.first.size();
    const int taps = columns.taps;
    std::size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        const float *p[4], *w[4];
        __m256 even[4], odd[4];
        for (int j = 0; j < 4; ++j) {
            p[j] = woven + 8 * columns.first[x + std::size_t(j)];
            w[j] = columns.of(x + std::size_t(j));
            even[j] = odd[j] = _mm256_setzero_ps();
        }
        int k = 0;
        for (; k + 2 <= taps; k += 2)
            for (int j = 0; j < 4; ++j) {
                even[j] = _mm256_fmadd_ps(_mm256_broadcast_ss(w[j] + k), _mm256_loadu_ps(p[j] + 8 * k), even[j]);
                odd[j] = _mm256_fmadd_ps(_mm256_broadcast_ss(w[j] + k + 1), _mm256_loadu_ps(p[j] + 8 * k + 8), odd[j]);
            }
        if (k < taps)
            for (int j = 0; j < 4; ++j)
                even[j] = _mm256_fmadd_ps(_mm256_broadcast_ss(w[j] + k), _mm256_loadu_ps(p[j] + 8 * k), even[j]);
        for (int j = 0; j < 4; ++j) {
            const __m256 sum = _mm256_add_ps(even[j], odd[j]);
            _mm_storeu_ps(outA + 4 * (x + std::size_t(j)), _mm256_castps256_ps128(sum));
            _mm_storeu_ps(outB + 4 * (x + std::size_t(j)), _mm256_extractf128_ps(sum, 1));
        }
    }
    for (; x < n; ++x) {
        __m256 acc = _mm256_setzero_ps();
        const float *w = columns.of(x);
        const float *p = woven + 8 * columns.first[x];
        for (int k = 0; k < taps; ++k)
            acc = _mm256_fmadd_ps(_mm256_broadcast_ss(w + k), _mm256_loadu_ps(p + 8 * k), acc);
        _mm_storeu_ps(outA + 4 * x, _mm256_castps256_ps128(acc));
        _mm_storeu_ps(outB + 4 * x, _mm256_extractf128_ps(acc, 1));
    }
}

// The vertical pass for AVX2: a block of the row in registers through all the taps.
template <typename RowOf>
ALBUMORA_AVX2 void verticalPassAvx2(const AxisTaps &rows, std::size_t r, int samples, RowOf row, float *out)
{
    const float *w = rows.of(r);
    const int first = rows.first[r];
    // The taps that weigh anything (the window is padded with zeros for the shorter ones).
    int k0 = 0, k1 = rows.taps;
    while (k0 < k1 && w[k0] == 0.0f)
        ++k0;
    while (k1 > k0 && w[k1 - 1] == 0.0f)
        --k1;
    const float *lines[256];
    const int used = std::min(k1 - k0, int(std::size(lines)));
    for (int k = 0; k < used; ++k)
        lines[k] = row(first + k0 + k);
    if (used < k1 - k0) {  // a reduction too large for the table: the plain loop
        verticalPass(rows, r, samples, row, out);
        return;
    }
    int i = 0;
    for (; i + 32 <= samples; i += 32) {
        __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int k = 0; k < used; ++k) {
            const __m256 wk = _mm256_set1_ps(w[k0 + k]);
            const float *p = lines[k] + i;
            a0 = _mm256_fmadd_ps(wk, _mm256_loadu_ps(p), a0);
            a1 = _mm256_fmadd_ps(wk, _mm256_loadu_ps(p + 8), a1);
            a2 = _mm256_fmadd_ps(wk, _mm256_loadu_ps(p + 16), a2);
            a3 = _mm256_fmadd_ps(wk, _mm256_loadu_ps(p + 24), a3);
        }
        _mm256_storeu_ps(out + i, a0);
        _mm256_storeu_ps(out + i + 8, a1);
        _mm256_storeu_ps(out + i + 16, a2);
        _mm256_storeu_ps(out + i + 24, a3);
    }
    for (; i < samples; i += 4) {
        __m128 a = _mm_setzero_ps();
        for (int k = 0; k < used; ++k)
            a = _mm_fmadd_ps(_mm_set1_ps(w[k0 + k]), _mm_loadu_ps(lines[k] + i), a);
        _mm_storeu_ps(out + i, a);
    }
}
#endif

// The horizontal pass of input rows a and b (b may be null: one row) into outA and outB. scratch
// holds at least 8 floats for each input pixel (inputPixels of them).
void horizontalRows(const AxisTaps &columns, const float *a, const float *b, int inputPixels, float *outA, float *outB,
                    std::vector<float> &scratch)
{
#if ALBUMORA_X86
    if (haveAvx2()) {
        const std::size_t size = std::size_t(inputPixels) * 8 + 4 * columns.first.size();
        if (scratch.size() < size)
            scratch.resize(size);
        float *woven = scratch.data();
        weaveRows(a, b ? b : a, inputPixels, woven);
        horizontalPairAvx2(columns, woven, outA, b ? outB : woven + std::size_t(inputPixels) * 8);
        return;
    }
#endif
    horizontalPass(columns, a, outA);
    if (b)
        horizontalPass(columns, b, outB);
}

template <typename RowOf>
void verticalRow(const AxisTaps &rows, std::size_t r, int samples, RowOf row, float *out)
{
#if ALBUMORA_X86
    if (haveAvx2())
        return verticalPassAvx2(rows, r, samples, row, out);
#endif
    verticalPass(rows, r, samples, row, out);
}

// The input rows [*lo, *hi] that output rows [r0, r1) read; *hi < *lo when they read none.
void rowsRead(const AxisTaps &rows, int r0, int r1, int *lo, int *hi)
{
    *lo = std::numeric_limits<int>::max();
    *hi = -1;
    for (int r = r0; r < r1; ++r) {
        const float *w = rows.of(std::size_t(r));
        int k0 = 0, k1 = rows.taps;
        while (k0 < k1 && w[k0] == 0.0f)
            ++k0;
        while (k1 > k0 && w[k1 - 1] == 0.0f)
            --k1;
        if (k1 > k0) {
            *lo = std::min(*lo, rows.first[std::size_t(r)] + k0);
            *hi = std::max(*hi, rows.first[std::size_t(r)] + k1 - 1);
        }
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

    const AxisTaps columns = axisTaps(area.x(), area.width(), src.x(), src.width(), sx);
    const AxisTaps rows = axisTaps(area.y(), area.height(), src.y(), src.height(), sy);
    // Only the input rows some output row reads go through the horizontal pass.
    int rowLo = 0, rowHi = -1;
    rowsRead(rows, 0, area.height(), &rowLo, &rowHi);
    if (rowHi < rowLo)
        return output;
    ImageBuffer horizontal = ImageBuffer::createUninitialized(
        QRect(area.x(), src.y() + rowLo, area.width(), rowHi - rowLo + 1), error);
    if (horizontal.isNull())
        return {};

    const int w = area.width();
    // Rows two at a time: ranges of an even length, and pairs from each range's start.
    const int pairs = (horizontal.height() + 1) / 2;
    parallelRows(pairs, 2 * w, [&](int begin, int end) {
        std::vector<float> scratch;
        for (int pair = begin; pair < end; ++pair) {
            const int r = 2 * pair;
            const bool two = r + 1 < horizontal.height();
            horizontalRows(columns, source.row(rowLo + r), two ? source.row(rowLo + r + 1) : nullptr, src.width(),
                           horizontal.row(r), two ? horizontal.row(r + 1) : nullptr, scratch);
        }
    });
    parallelRows(area.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r)
            verticalRow(rows, std::size_t(r), 4 * w, [&](int i) { return horizontal.row(i - rowLo); }, output.row(r));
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
    const AxisTaps columns = axisTaps(target.x(), target.width(), 0, pw, sx);
    const AxisTaps rows = axisTaps(target.y(), target.height(), 0, ph, sy);
    const int w = target.width(), h = target.height();
    // Chunks of output rows, a few for each thread; each converts and filters the input rows it reads
    // (its neighbours' overlap read again), so no image-sized buffer exists. A chunk is worth its
    // hand-off only with a fair share of the work, and with enough rows of its own that the overlap it
    // reads again does not outweigh them: a thumbnail's few thousand pixels are made on one thread.
    constexpr int MinRowsPerChunk = 8;
    constexpr long long SamplesPerChunk = 1LL << 18;
    const long long work = 4LL * pw * ph + 4LL * w * h;
    const int chunks = int(std::max(1LL, std::min<long long>({3LL * ParallelWork::threadCount(),
                                                              (h + MinRowsPerChunk - 1) / MinRowsPerChunk,
                                                              work / SamplesPerChunk})));
    const int step = (h + chunks - 1) / chunks;
    uchar *const bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    ParallelWork::forEach((h + step - 1) / step, [&](int chunk) {
        const int r0 = chunk * step, r1 = std::min(h, r0 + step);
        int lo = 0, hi = -1;
        rowsRead(rows, r0, r1, &lo, &hi);
        // Every float of these is written before it is read: no clearing.
        const std::unique_ptr<float[]> input(new float[std::size_t(pw) * 8]), out(new float[std::size_t(w) * 4]);
        const std::unique_ptr<float[]> horizontal(new float[std::size_t(std::max(0, hi - lo + 1)) * std::size_t(w) * 4]);
        std::vector<float> scratch;
        const auto rowOf = [&](int y) { return horizontal.get() + std::size_t(y - lo) * std::size_t(w) * 4; };
        float *const second = input.get() + std::size_t(pw) * 4;
        for (int y = lo; y <= hi; y += 2) {
            // Input row y counts upward from the picture's bottom row.
            const bool two = y + 1 <= hi;
            ImageBuffer::readRowPart(picture, ph - 1 - y, 0, pw, input.get());
            if (two)
                ImageBuffer::readRowPart(picture, ph - 2 - y, 0, pw, second);
            horizontalRows(columns, input.get(), two ? second : nullptr, pw, rowOf(y), two ? rowOf(y + 1) : nullptr,
                           scratch);
        }
        for (int r = r0; r < r1; ++r) {
            verticalRow(rows, std::size_t(r), 4 * w, rowOf, out.get());
            ImageBuffer::writeRow(out.get(), bits + stride * (h - 1 - r), w);
        }
    });
    return true;
}
