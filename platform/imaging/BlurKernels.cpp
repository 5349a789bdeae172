// The Gaussian blur kernels behind GaussianBlurFilter, UnsharpMaskFilter and the filters built on them.
//
// Exact kernel: one fused pass per tile of columns. A worker runs the horizontal pass over the source
// rows its tile needs into a ring of 2 × half + 1 rows sized to stay in the second-level cache, and the
// vertical pass reads the ring and writes each output row once. Nothing full-size is allocated besides
// the output, and every output pixel is first touched by the worker that computes it.
//
// Recursive: Deriche's fourth-order filter, causal and anticausal halves, per row straight into the
// output and then per strip of columns in place over it. The state is kept in double precision, one
// RGBA pixel per vector: for a large sigma the poles lie close to 1 and single precision would lose
// the low bits of the picture.
//
// Both are compiled twice, for plain x86-64 (SSE2) and for AVX2 with FMA, and the second is chosen at
// run time when the processor has it.
#include "ImageFilter.h"
#include "ImagingKernels.h"
#include "KernelTargets.h"

#include "ParallelWork.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if ALBUMORA_X86
#include <immintrin.h>
#endif

namespace {

// ---- the symmetric sum both passes of the exact kernel make ----

// out[i] = w[0] × centre[i] + the sum over t = 1 … half of w[t] × (lower[t][i] + upper[t][i]), for i
// below count (a multiple of 4), in that order of operations. A block of the output stays in
// registers through all the taps, so that each tap costs two loads and no store.
ALBUMORA_INLINE void symmetricTaps(const float *centre, const float *const *lower, const float *const *upper,
                                   const float *w, int half, int count, float *out)
{
    constexpr int block = 16;
    int i = 0;
    for (; i + block <= count; i += block) {
        float acc[block];
        for (int j = 0; j < block; ++j)
            acc[j] = w[0] * centre[i + j];
        for (int t = 1; t <= half; ++t) {
            const float *__restrict l = lower[t] + i, *__restrict u = upper[t] + i;
            for (int j = 0; j < block; ++j)
                acc[j] += w[t] * (l[j] + u[j]);
        }
        std::memcpy(out + i, acc, sizeof acc);
    }
    for (; i < count; ++i) {
        float acc = w[0] * centre[i];
        for (int t = 1; t <= half; ++t)
            acc += w[t] * (lower[t][i] + upper[t][i]);
        out[i] = acc;
    }
}

#if ALBUMORA_X86
ALBUMORA_AVX2 void symmetricTapsAvx2(const float *centre, const float *const *lower, const float *const *upper,
                                     const float *w, int half, int count, float *out)
{
    int i = 0;
    const __m256 w0 = _mm256_set1_ps(w[0]);
    // Eight sums under way: each waits on its own last multiply-add, and eight keep both units busy.
    for (; i + 64 <= count; i += 64) {
        __m256 a[8];
        for (int j = 0; j < 8; ++j)
            a[j] = _mm256_mul_ps(w0, _mm256_loadu_ps(centre + i + 8 * j));
        for (int t = 1; t <= half; ++t) {
            const __m256 wt = _mm256_set1_ps(w[t]);
            const float *l = lower[t] + i, *u = upper[t] + i;
            for (int j = 0; j < 8; ++j)
                a[j] = _mm256_fmadd_ps(wt, _mm256_add_ps(_mm256_loadu_ps(l + 8 * j), _mm256_loadu_ps(u + 8 * j)), a[j]);
        }
        for (int j = 0; j < 8; ++j)
            _mm256_storeu_ps(out + i + 8 * j, a[j]);
    }
    for (; i + 8 <= count; i += 8) {
        __m256 a = _mm256_mul_ps(w0, _mm256_loadu_ps(centre + i));
        for (int t = 1; t <= half; ++t)
            a = _mm256_fmadd_ps(_mm256_set1_ps(w[t]), _mm256_add_ps(_mm256_loadu_ps(lower[t] + i), _mm256_loadu_ps(upper[t] + i)), a);
        _mm256_storeu_ps(out + i, a);
    }
    for (; i < count; i += 4) {
        __m128 a = _mm_mul_ps(_mm256_castps256_ps128(w0), _mm_loadu_ps(centre + i));
        for (int t = 1; t <= half; ++t)
            a = _mm_fmadd_ps(_mm_set1_ps(w[t]), _mm_add_ps(_mm_loadu_ps(lower[t] + i), _mm_loadu_ps(upper[t] + i)), a);
        _mm_storeu_ps(out + i, a);
    }
}
#endif

template <bool Avx2>
ALBUMORA_INLINE void sumTaps(const float *centre, const float *const *lower, const float *const *upper, const float *w,
                             int half, int count, float *out)
{
#if ALBUMORA_X86
    if constexpr (Avx2)
        return symmetricTapsAvx2(centre, lower, upper, w, half, count, out);
#endif
    symmetricTaps(centre, lower, upper, w, half, count, out);
}

// ---- exact kernel, fused ----

// The unsharp mask's last step, fused into the blur's final write: out = o + amount × (o − blur) for the
// `count` pixels of row y from column x on, o the source pixel (transparent outside it). blur and out may
// be the same memory.
ALBUMORA_INLINE void sharpenInto(const ImageBuffer &source, float amount, int y, int x, int count, const float *blur,
                                 float *out)
{
    const QRect src = source.extent();
    const bool rowInside = y >= src.y() && y < src.y() + src.height();
    const int i0 = rowInside ? std::clamp(src.x() - x, 0, count) : count;
    const int i1 = rowInside ? std::clamp(src.x() + src.width() - x, i0, count) : count;
    for (int i = 0; i < 4 * i0; ++i)
        out[i] = -amount * blur[i];
    if (i1 > i0) {
        const float *o = source.row(y - src.y()) + 4 * (x + i0 - src.x());
        for (int i = 0; i < 4 * (i1 - i0); ++i)
            out[4 * i0 + i] = o[i] + amount * (o[i] - blur[4 * i0 + i]);
    }
    for (int i = 4 * i1; i < 4 * count; ++i)
        out[i] = -amount * blur[i];
}

struct ConvolveJob
{
    const ImageBuffer *source;  // null when reading an 8-bit picture
    ImageBuffer *output;        // null when writing an 8-bit bitmap
    const float *kernel;
    int half;
    bool extend;
    QRect area;
    int tileWidth, bandHeight, columnTiles;
    float sharpen;  // 0: plain blur
    QRect sourceExtent;
    // From an 8-bit picture to an 8-bit bitmap (rows turned over as ImageBuffer::fromQImage and
    // toQImage do): each tile converts the source pixels it reads and writes its output bytes itself.
    const QImage *picture = nullptr;
    uchar *bitmapBits = nullptr;
    qsizetype bitmapStride = 0;
};

// Horizontal pass of one source row (absolute y) for output columns [c0, c1) into dst (4 × (c1 − c0)
// floats); answers false, leaving dst alone, when the row is transparent. lower and upper point at
// padded + 4 × (half − t) and padded + 4 × (half + t) for each tap t.
template <bool Avx2>
ALBUMORA_INLINE bool horizontalRow(const ConvolveJob &job, int y, int c0, int c1, float *padded,
                                   const float *const *lower, const float *const *upper, float *dst)
{
    const QRect src = job.sourceExtent;
    if (!job.extend && (y < src.y() || y >= src.y() + src.height()))
        return false;
    const int half = job.half, tw = c1 - c0;
    const int n = tw + 2 * half;
    const int first = job.area.x() + c0 - half - src.x();  // source column of padded[0]
    // The padded row: source pixels, and beyond the edges zeros or copies of the edge pixel.
    const int in0 = std::clamp(-first, 0, n), in1 = std::clamp(src.width() - first, in0, n);
    if (job.picture) {
        if (in1 <= in0)
            return false;
        // Rows beyond the picture's are copies of its first or last with Extend.
        const int row = std::clamp(y, src.y(), src.y() + src.height() - 1);
        ImageBuffer::readRowPart(*job.picture, src.height() - 1 - (row - src.y()), first + in0, in1 - in0,
                                 padded + 4 * in0);
        if (job.extend) {
            for (int i = 0; i < in0; ++i)
                std::memcpy(padded + 4 * i, padded + 4 * in0, 4 * sizeof(float));
            for (int i = in1; i < n; ++i)
                std::memcpy(padded + 4 * i, padded + 4 * (in1 - 1), 4 * sizeof(float));
        } else {
            std::fill(padded, padded + 4 * in0, 0.0f);
            std::fill(padded + 4 * in1, padded + 4 * n, 0.0f);
        }
    } else {
        const float *in = job.source->row(std::clamp(y, src.y(), src.y() + src.height() - 1) - src.y());
        if (job.extend) {
            for (int i = 0; i < in0; ++i)
                std::memcpy(padded + 4 * i, in, 4 * sizeof(float));
            for (int i = in1; i < n; ++i)
                std::memcpy(padded + 4 * i, in + 4 * (src.width() - 1), 4 * sizeof(float));
        } else {
            std::fill(padded, padded + 4 * in0, 0.0f);
            std::fill(padded + 4 * in1, padded + 4 * n, 0.0f);
        }
        if (in1 > in0)
            std::memcpy(padded + 4 * in0, in + 4 * (first + in0), std::size_t(in1 - in0) * 4 * sizeof(float));
        if (!job.extend && in1 <= in0)
            return false;
    }
    // The kernel is symmetric: one multiplication per pair of taps.
    sumTaps<Avx2>(padded + 4 * half, lower, upper, job.kernel + half, half, 4 * tw, dst);
    return true;
}

template <bool Avx2>
ALBUMORA_INLINE void convolveTile(const ConvolveJob &job, int tile)
{
    const int w = job.area.width(), h = job.area.height();
    const int ct = tile % job.columnTiles, bt = tile / job.columnTiles;
    const int c0 = ct * job.tileWidth, c1 = std::min(w, c0 + job.tileWidth);
    const int r0 = bt * job.bandHeight, r1 = std::min(h, r0 + job.bandHeight);
    if (c1 <= c0 || r1 <= r0)
        return;
    const int tw = c1 - c0, half = job.half, ringSize = 2 * half + 1;
    // Scratch kept per thread between calls; raw pointers taken once, since every use of a
    // thread-local object in a shared library goes through the thread's storage lookup.
    thread_local std::vector<float> ringStore, paddedStore, sumStore, zeroStore;
    thread_local std::vector<char> liveStore;
    thread_local std::vector<const float *> tapStore;
    ringStore.resize(std::size_t(ringSize) * std::size_t(tw) * 4);
    paddedStore.resize(std::size_t(tw + 2 * half) * 4);
    sumStore.resize(std::size_t(tw) * 4);
    zeroStore.assign(std::size_t(tw) * 4, 0.0f);
    liveStore.assign(std::size_t(ringSize), 0);
    tapStore.resize(4 * std::size_t(half + 1));
    float *const ring = ringStore.data(), *const padded = paddedStore.data(), *const sum = sumStore.data();
    const float *const zeros = zeroStore.data();
    char *const live = liveStore.data();
    // The horizontal taps' rows, fixed for the tile, and the vertical taps' rows, set for each row.
    const float **const left = tapStore.data(), **const right = left + (half + 1);
    const float **const below = right + (half + 1), **const above = below + (half + 1);
    for (int t = 0; t <= half; ++t) {
        left[t] = padded + 4 * (half - t);
        right[t] = padded + 4 * (half + t);
    }
    const int ay = job.area.y();
    // Ring slot of absolute row y. The lambdas are forced inline: otherwise they are compiled once, for
    // the plain target, and the AVX2 build would call the plain horizontal pass.
    const auto slot = [&](int y) __attribute__((always_inline)) { return ((y % ringSize) + ringSize) % ringSize; };
    const auto load = [&](int y) __attribute__((always_inline)) {
        const int s = slot(y);
        live[s] = horizontalRow<Avx2>(job, y, c0, c1, padded, left, right, ring + std::size_t(s) * tw * 4);
    };
    for (int y = ay + r0 - half; y < ay + r0 + half; ++y)
        load(y);
    const float *k = job.kernel;
    for (int r = r0; r < r1; ++r) {
        const int y = ay + r;
        load(y + half);
        // The kernel is symmetric: rows y − t and y + t share their weight. A transparent row reads
        // as zeros, which add nothing: the sums are those of leaving it out.
        const auto rowAt = [&](int t) __attribute__((always_inline)) -> const float * {
            const int s = slot(y + t);
            return live[s] ? ring + std::size_t(s) * tw * 4 : zeros;
        };
        for (int t = 1; t <= half; ++t) {
            below[t] = rowAt(-t);
            above[t] = rowAt(t);
        }
        // Straight into the output when nothing is to be done to the sums.
        float *const target = job.bitmapBits || job.sharpen != 0.0f ? sum : job.output->row(r) + 4 * c0;
        sumTaps<Avx2>(rowAt(0), below, above, k + half, half, 4 * tw, target);
        if (job.bitmapBits) {
            if (job.sharpen != 0.0f) {
                // The unsharp mask's last step on the picture's own pixels of the row, read now.
                const QRect src = job.sourceExtent;
                float *const own = padded;  // free until the next row's horizontal pass
                ImageBuffer::readRowPart(*job.picture, src.height() - 1 - (y - src.y()), job.area.x() + c0 - src.x(), tw, own);
                for (int i = 0; i < 4 * tw; ++i)
                    sum[i] = own[i] + job.sharpen * (own[i] - sum[i]);
            }
            ImageBuffer::writeRow(sum, job.bitmapBits + job.bitmapStride * (h - 1 - r) + 4 * c0, tw);
            continue;
        }
        if (job.sharpen != 0.0f)
            sharpenInto(*job.source, job.sharpen, y, job.area.x() + c0, tw, sum, job.output->row(r) + 4 * c0);
    }
}

void convolveTileSse(const ConvolveJob &job, int tile)
{
    convolveTile<false>(job, tile);
}

ALBUMORA_AVX2 void convolveTileAvx2(const ConvolveJob &job, int tile)
{
    convolveTile<true>(job, tile);
}

// ---- recursive ----

typedef double Pixel4 __attribute__((vector_size(32)));

// Deriche's fourth-order recursive Gaussian: a causal and an anticausal filter whose sum approximates
// the Gaussian to within about 5e-4 of its peak, with gain normalised to exactly 1 for a constant.
struct Recursive
{
    double n[4];  // causal input taps x[i], x[i−1], x[i−2], x[i−3]
    double m[4];  // anticausal input taps x[i+1] … x[i+4]
    double d[4];  // feedback taps y[i∓1] … y[i∓4], shared
    double causalGain, anticausalGain;  // steady output of each half for a constant input of 1
};

Recursive deriche(double sigma)
{
    const double a0 = 1.680, a1 = 3.735, b1 = 1.783, b2 = 1.723, c0 = -0.6803, c1 = -0.2598, w0 = 0.6318, w1 = 1.997;
    const double s = sigma;
    const double e1 = std::exp(-b1 / s), e2 = std::exp(-b2 / s);
    const double cw0 = std::cos(w0 / s), sw0 = std::sin(w0 / s), cw1 = std::cos(w1 / s), sw1 = std::sin(w1 / s);
    const double n00 = a0 + c0;
    const double n11 = e2 * (c1 * sw1 - (c0 + 2 * a0) * cw1) + e1 * (a1 * sw0 - (2 * c0 + a0) * cw0);
    const double n22 = 2 * e1 * e2 * ((a0 + c0) * cw1 * cw0 - a1 * cw1 * sw0 - c1 * cw0 * sw1) + c0 * e1 * e1
                       + a0 * e2 * e2;
    const double n33 = e2 * e1 * e1 * (c1 * sw1 - c0 * cw1) + e1 * e2 * e2 * (a1 * sw0 - a0 * cw0);
    const double d11 = -2 * e2 * cw1 - 2 * e1 * cw0;
    const double d22 = 4 * cw1 * cw0 * e1 * e2 + e2 * e2 + e1 * e1;
    const double d33 = -2 * cw0 * e1 * e2 * e2 - 2 * cw1 * e2 * e1 * e1;
    const double d44 = e1 * e1 * e2 * e2;
    Recursive f{{n00, n11, n22, n33},
                {n11 - d11 * n00, n22 - d22 * n00, n33 - d33 * n00, -d44 * n00},
                {d11, d22, d33, d44},
                0,
                0};
    const double feedback = 1 + d11 + d22 + d33 + d44;
    const double gain = (f.n[0] + f.n[1] + f.n[2] + f.n[3] + f.m[0] + f.m[1] + f.m[2] + f.m[3]) / feedback;
    for (int i = 0; i < 4; ++i) {
        f.n[i] /= gain;
        f.m[i] /= gain;
    }
    f.causalGain = (f.n[0] + f.n[1] + f.n[2] + f.n[3]) / feedback;
    f.anticausalGain = (f.m[0] + f.m[1] + f.m[2] + f.m[3]) / feedback;
    return f;
}

typedef float Float4 __attribute__((vector_size(16), aligned(4)));
// Written as macros: a function taking or answering a 32-byte vector would have a different calling
// convention in the plain and the AVX2 build of the same code.
#define LOAD4(p) __builtin_convertvector(*reinterpret_cast<const Float4 *>(p), Pixel4)
#define STORE4(p, v) (*reinterpret_cast<Float4 *>(p) = __builtin_convertvector((v), Float4))
constexpr float zeroPixel[4] = {0, 0, 0, 0};

struct RecursiveJob
{
    const ImageBuffer *source;
    ImageBuffer *output;
    Recursive f;
    int pad;  // pixels run beyond the area at each end of a row so the ends settle
    bool extend;
    QRect area;
    float sharpen;  // 0: plain blur
    // Whether the rows beyond the first and the last are taken as copies of them (Extend, or rows
    // cut out of the middle of the source) rather than transparent.
    bool headFromRow, tailFromRow;
};

// One step of each half. x0 is the new input; x1..x3 (causal) or x1..x4 (anticausal) the inputs
// before it in the direction of travel, y1..y4 the outputs.
#define CAUSAL(f, x0, x1, x2, x3, y1, y2, y3, y4)                                                              \
    ((f).n[0] * (x0) + (f).n[1] * (x1) + (f).n[2] * (x2) + (f).n[3] * (x3) - (f).d[0] * (y1) - (f).d[1] * (y2) \
     - (f).d[2] * (y3) - (f).d[3] * (y4))
#define ANTICAUSAL(f, x1, x2, x3, x4, y1, y2, y3, y4)                                                          \
    ((f).m[0] * (x1) + (f).m[1] * (x2) + (f).m[2] * (x3) + (f).m[3] * (x4) - (f).d[0] * (y1) - (f).d[1] * (y2) \
     - (f).d[2] * (y3) - (f).d[3] * (y4))

// Horizontal pass of output rows [begin, end).
ALBUMORA_INLINE void recursiveRows(const RecursiveJob &job, int begin, int end)
{
    const ImageBuffer &source = *job.source;
    const QRect src = source.extent();
    const int w = job.area.width(), pad = job.pad, n = w + 2 * pad;
    const Recursive f = job.f;
    // The causal half, kept in single precision like the output it is added to (a std::vector of the
    // 32-byte vector type would not be allocated at its alignment).
    thread_local std::vector<float> causalStore;
    causalStore.resize(std::size_t(n) * 4);
    float *const causal = causalStore.data();
    for (int r = begin; r < end; ++r) {
        const int y = job.area.y() + r;
        float *out = job.output->row(r);
        if (!job.extend && (y < src.y() || y >= src.y() + src.height())) {
            std::fill(out, out + 4 * w, 0.0f);
            continue;
        }
        const float *in = source.row(std::clamp(y, src.y(), src.y() + src.height() - 1) - src.y());
        const int first = job.area.x() - pad - src.x();  // source column of position 0
        const auto at = [&](int i) __attribute__((always_inline)) -> const float * {
            const int sx = first + i;
            if (sx >= 0 && sx < src.width())
                return in + 4 * sx;
            if (!job.extend)
                return zeroPixel;
            return in + 4 * std::clamp(sx, 0, src.width() - 1);
        };
        // Both halves start settled on the value beyond their end.
        Pixel4 x1 = LOAD4(at(0)), x2 = x1, x3 = x1, x4 = x1;
        Pixel4 y1 = f.causalGain * x1, y2 = y1, y3 = y1, y4 = y1;
        for (int i = 0; i < n; ++i) {
            const Pixel4 x0 = LOAD4(at(i));
            const Pixel4 v = CAUSAL(f, x0, x1, x2, x3, y1, y2, y3, y4);
            STORE4(causal + 4 * std::size_t(i), v);
            x3 = x2, x2 = x1, x1 = x0;
            y4 = y3, y3 = y2, y2 = y1, y1 = v;
        }
        x1 = LOAD4(at(n - 1)), x2 = x1, x3 = x1, x4 = x1;
        y1 = f.anticausalGain * x1, y2 = y1, y3 = y1, y4 = y1;
        for (int i = n - 1; i >= 0; --i) {
            const Pixel4 v = ANTICAUSAL(f, x1, x2, x3, x4, y1, y2, y3, y4);
            const int x = i - pad;
            if (x >= 0 && x < w)
                STORE4(out + 4 * x, v + LOAD4(causal + 4 * std::size_t(i)));
            x4 = x3, x3 = x2, x2 = x1, x1 = LOAD4(at(i));
            y4 = y3, y3 = y2, y2 = y1, y1 = v;
        }
    }
}

constexpr int strip = 8;  // columns per vertical strip: two cache lines of a row

// Vertical pass in place over the columns of strip `index`. The rows beyond the area are constant
// (transparent, or the edge row with Extend), so each half starts exactly settled on that value. The
// strip's input is kept aside, since the anticausal half reads it after the causal one has written.
ALBUMORA_INLINE void recursiveStrip(const RecursiveJob &job, int index)
{
    ImageBuffer &out = *job.output;
    const int w = job.area.width(), h = job.area.height();
    const int x0 = index * strip, cols = std::min(strip, w - x0);
    const Recursive f = job.f;
    thread_local std::vector<float> inputStore;
    inputStore.resize(std::size_t(h) * strip * 4);
    float *const input = inputStore.data();
    for (int r = 0; r < h; ++r)
        std::memcpy(input + std::size_t(r) * strip * 4, out.row(r) + 4 * x0, std::size_t(cols) * 4 * sizeof(float));
    const auto in = [&](int r, int c) __attribute__((always_inline)) {
        return input + (std::size_t(r) * strip + std::size_t(c)) * 4;
    };
    Pixel4 x1[strip], x2[strip], x3[strip], x4[strip], y1[strip], y2[strip], y3[strip], y4[strip];
    for (int c = 0; c < cols; ++c) {
        x1[c] = x2[c] = x3[c] = LOAD4(job.headFromRow ? in(0, c) : zeroPixel);
        y1[c] = y2[c] = y3[c] = y4[c] = f.causalGain * x1[c];
    }
    for (int r = 0; r < h; ++r) {
        float *row = out.row(r) + 4 * x0;
        for (int c = 0; c < cols; ++c) {
            const Pixel4 x0v = LOAD4(in(r, c));
            const Pixel4 v = CAUSAL(f, x0v, x1[c], x2[c], x3[c], y1[c], y2[c], y3[c], y4[c]);
            x3[c] = x2[c], x2[c] = x1[c], x1[c] = x0v;
            y4[c] = y3[c], y3[c] = y2[c], y2[c] = y1[c], y1[c] = v;
            STORE4(row + 4 * c, v);
        }
    }
    for (int c = 0; c < cols; ++c) {
        x1[c] = x2[c] = x3[c] = x4[c] = LOAD4(job.tailFromRow ? in(h - 1, c) : zeroPixel);
        y1[c] = y2[c] = y3[c] = y4[c] = f.anticausalGain * x1[c];
    }
    for (int r = h - 1; r >= 0; --r) {
        float *row = out.row(r) + 4 * x0;
        for (int c = 0; c < cols; ++c) {
            const Pixel4 v = ANTICAUSAL(f, x1[c], x2[c], x3[c], x4[c], y1[c], y2[c], y3[c], y4[c]);
            STORE4(row + 4 * c, v + LOAD4(row + 4 * c));
            x4[c] = x3[c], x3[c] = x2[c], x2[c] = x1[c], x1[c] = LOAD4(in(r, c));
            y4[c] = y3[c], y3[c] = y2[c], y2[c] = y1[c], y1[c] = v;
        }
        if (job.sharpen != 0.0f)
            sharpenInto(*job.source, job.sharpen, job.area.y() + r, job.area.x() + x0, cols, row, row);
    }
}

void recursiveRowsSse(const RecursiveJob &job, int begin, int end)
{
    recursiveRows(job, begin, end);
}
ALBUMORA_AVX2 void recursiveRowsAvx2(const RecursiveJob &job, int begin, int end)
{
    recursiveRows(job, begin, end);
}
void recursiveStripSse(const RecursiveJob &job, int index)
{
    recursiveStrip(job, index);
}
ALBUMORA_AVX2 void recursiveStripAvx2(const RecursiveJob &job, int index)
{
    recursiveStrip(job, index);
}

}  // namespace

bool imagingUsesAvx2()
{
    return haveAvx2();
}

namespace {

void runConvolve(ConvolveJob &job);

ImageBuffer convolve(const ImageBuffer &source, const std::vector<float> &kernel, const QRect &area, QString *error,
                     EdgeMode edges, float sharpen)
{
    ImageBuffer output = ImageBuffer::createUninitialized(area, error);
    if (output.isNull() || area.width() == 0 || area.height() == 0)
        return output;
    ConvolveJob job{&source, &output, kernel.data(), int(kernel.size() / 2), edges == EdgeMode::Extend, area, 0, 0, 0,
                    sharpen, source.extent()};
    runConvolve(job);
    return output;
}

// Splits the job's area into tiles and runs them on every thread.
void runConvolve(ConvolveJob &job)
{
    const QRect area = job.area;
    // A ring of about 256 KiB; at least 16 columns so each vertical step has some length.
    const int ringRows = 2 * job.half + 1;
    job.tileWidth = std::clamp(int((512 * 1024) / (std::size_t(ringRows) * 16)), 16, std::max(16, area.width()));
    // Bands of rows when there are too few column tiles to keep every thread busy; each band reads
    // `half` rows more at either end, so bands are kept well above that.
    const int wanted = 4 * ParallelWork::threadCount();
    const int mostBands = std::max(1, area.height() / std::max(64, 8 * job.half));
    const auto bandsFor = [&](int columnTiles) {
        return std::min(std::max(1, (wanted + columnTiles - 1) / columnTiles), mostBands);
    };
    job.columnTiles = (area.width() + job.tileWidth - 1) / job.tileWidth;
    // Narrower tiles, down to 32 columns, only where bands cannot make up the number either (a
    // screen-sized picture under a wide kernel made three tiles): a tile costs its own columns' taps
    // whatever its width, but narrow ones step through shorter rows, which a large picture would
    // feel on every pass.
    if (job.columnTiles * bandsFor(job.columnTiles) < wanted) {
        job.tileWidth = std::min(job.tileWidth, std::max(32, (area.width() + wanted - 1) / wanted));
        job.columnTiles = (area.width() + job.tileWidth - 1) / job.tileWidth;
    }
    const int bands = bandsFor(job.columnTiles);
    job.bandHeight = (area.height() + bands - 1) / bands;
    const int tiles = job.columnTiles * bands;
    const bool avx2 = haveAvx2();
    ParallelWork::forEach(tiles, [&](int tile) {
        if (avx2)
            convolveTileAvx2(job, tile);
        else
            convolveTileSse(job, tile);
    });
}

ImageBuffer blur(const ImageBuffer &source, double sigma, const QRect &area, QString *error, EdgeMode edges,
                 float sharpen, bool exact)
{
    const QRect src = source.extent();
    // The in-place vertical pass needs every source row inside the area (true of a whole blurred
    // extent and of the unsharp mask); a part cut out of the middle takes the exact kernel.
    if (exact || sigma <= recursiveBlurSigma || src.isEmpty())
        return convolve(source, gaussianKernel(sigma), area, error, edges, sharpen);
    ImageBuffer output = ImageBuffer::createUninitialized(area, error);
    if (output.isNull() || area.width() == 0 || area.height() == 0)
        return output;
    // The vertical pass runs in place over every row it reads. When the area holds all the source's
    // rows that is the output itself; when it is cut out of the source (a band of a large picture), a
    // working buffer adds four standard deviations of rows either side, beyond which what the cut
    // leaves out is below 1e-4 of the result.
    const bool extend = edges == EdgeMode::Extend;
    const int srcTop = src.y() + src.height(), areaTop = area.y() + area.height();
    const bool rowsInside = src.y() >= area.y() && srcTop <= areaTop;
    ImageBuffer work;
    QRect workRect = area;
    if (!rowsInside) {
        const int margin = int(std::ceil(4 * sigma));
        const int y0 = std::min(area.y(), std::max(src.y(), area.y() - margin));
        const int y1 = std::max(areaTop, std::min(srcTop, areaTop + margin));
        workRect = QRect(area.x(), y0, area.width(), y1 - y0);
        work = ImageBuffer::createUninitialized(workRect, error);
        if (work.isNull())
            return {};
    }
    ImageBuffer &target = rowsInside ? output : work;
    const RecursiveJob job{&source, &target, deriche(sigma), gaussianHalfWidth(sigma), extend, workRect, sharpen,
                           extend || workRect.y() > src.y(), extend || workRect.y() + workRect.height() < srcTop};
    const bool avx2 = haveAvx2();
    parallelRows(workRect.height(), workRect.width(), [&](int begin, int end) {
        if (avx2)
            recursiveRowsAvx2(job, begin, end);
        else
            recursiveRowsSse(job, begin, end);
    });
    ParallelWork::forEach((workRect.width() + strip - 1) / strip, [&](int index) {
        if (avx2)
            recursiveStripAvx2(job, index);
        else
            recursiveStripSse(job, index);
    });
    if (!rowsInside) {
        const int skip = area.y() - workRect.y();
        parallelRows(area.height(), area.width(), [&](int begin, int end) {
            std::memcpy(output.row(begin), work.row(begin + skip),
                        std::size_t(end - begin) * std::size_t(area.width()) * 4 * sizeof(float));
        });
    }
    return output;
}

}  // namespace

ImageBuffer separableConvolve(const ImageBuffer &source, const std::vector<float> &kernel, const QRect &area,
                              QString *error, EdgeMode edges)
{
    return convolve(source, kernel, area, error, edges, 0.0f);
}

ImageBuffer exactGaussianBlur(const ImageBuffer &source, double sigma, const QRect &area, QString *error,
                              EdgeMode edges)
{
    return blur(source, sigma, area, error, edges, 0.0f, true);
}

void exactGaussianBlurBitmap(const QImage &picture, double sigma, const QRect &target, QImage &bitmap)
{
    const std::vector<float> kernel = gaussianKernel(sigma);
    const QRect whole(0, 0, picture.width(), picture.height());
    if (whole.isEmpty() || target.isEmpty() || bitmap.size() != target.size() || intersectedExtent(target, whole) != target)
        return;
    ConvolveJob job{nullptr, nullptr, kernel.data(), int(kernel.size() / 2), false, target, 0, 0, 0, 0.0f, whole};
    job.picture = &picture;
    job.bitmapBits = bitmap.bits();
    job.bitmapStride = bitmap.bytesPerLine();
    runConvolve(job);
}

void unsharpMaskBitmap(const QImage &picture, double sigma, float intensity, const QRect &target, QImage &bitmap)
{
    const std::vector<float> kernel = gaussianKernel(sigma);
    const QRect whole(0, 0, picture.width(), picture.height());
    if (whole.isEmpty() || target.isEmpty() || bitmap.size() != target.size() || intersectedExtent(target, whole) != target)
        return;
    ConvolveJob job{nullptr, nullptr, kernel.data(), int(kernel.size() / 2), true, target, 0, 0, 0, intensity, whole};
    job.picture = &picture;
    job.bitmapBits = bitmap.bits();
    job.bitmapStride = bitmap.bytesPerLine();
    runConvolve(job);
}

ImageBuffer gaussianBlur(const ImageBuffer &source, double sigma, const QRect &area, QString *error, EdgeMode edges)
{
    return blur(source, sigma, area, error, edges, 0.0f, false);
}

ImageBuffer unsharpMask(const ImageBuffer &source, double sigma, float intensity, const QRect &area, QString *error)
{
    return blur(source, sigma, area, error, EdgeMode::Extend, intensity, false);
}

namespace {

int floorHalf(int v)
{
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

// The cells' own blur: the 2 × 2 means and the three-quarter mixing back up spread a picture by a
// variance of about a pixel² between them, which the cells' Gaussian leaves out.
double cellSigma(double sigma)
{
    return std::sqrt(std::max(sigma * sigma - 1.0, 1.0)) / 2;
}

}  // namespace

int previewBlurMargin(double sigma)
{
    if (sigma <= previewBlurSigma)
        return gaussianHalfWidth(sigma);
    // The half-size blur's reach, in whole pixels, and a cell each side for the cells' grid and the
    // bilinear reading.
    return 2 * gaussianHalfWidth(cellSigma(sigma)) + 4;
}

ImageBuffer previewGaussianBlur(const ImageBuffer &source, double sigma, const QRect &area, QString *error)
{
    if (sigma <= previewBlurSigma)
        return gaussianBlur(source, sigma, area, error);
    // The cells covering the source: cell (i, j) holds the mean of pixels 2i, 2i + 1 by 2j, 2j + 1.
    const QRect e = source.extent();
    const int cx0 = floorHalf(e.x()), cy0 = floorHalf(e.y());
    const int cx1 = floorHalf(e.x() + e.width() + 1), cy1 = floorHalf(e.y() + e.height() + 1);
    ImageBuffer cells = ImageBuffer::createUninitialized(QRect(cx0, cy0, cx1 - cx0, cy1 - cy0), error);
    if (cells.isNull())
        return cells;
    parallelRows(cy1 - cy0, 2 * (cx1 - cx0), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            float *out = cells.row(r);
            const int y = 2 * (cy0 + r);
            for (int i = 0; i < cx1 - cx0; ++i) {
                const int x = 2 * (cx0 + i);
                const RgbaPixel p[4] = {source.pixel(x, y), source.pixel(x + 1, y), source.pixel(x, y + 1),
                                        source.pixel(x + 1, y + 1)};
                out[4 * i] = 0.25f * (p[0].r + p[1].r + p[2].r + p[3].r);
                out[4 * i + 1] = 0.25f * (p[0].g + p[1].g + p[2].g + p[3].g);
                out[4 * i + 2] = 0.25f * (p[0].b + p[1].b + p[2].b + p[3].b);
                out[4 * i + 3] = 0.25f * (p[0].a + p[1].a + p[2].a + p[3].a);
            }
        }
    });
    // The blurred cells the area's bilinear reading touches: pixel x's centre is at (x + 0.5) / 2 in
    // cells, between cells floor(x / 2) − 1 and floor(x / 2) + 1.
    const int hx0 = floorHalf(area.x()) - 1, hy0 = floorHalf(area.y()) - 1;
    const int hx1 = floorHalf(area.x() + area.width() - 1) + 2, hy1 = floorHalf(area.y() + area.height() - 1) + 2;
    const ImageBuffer blurred = gaussianBlur(cells, cellSigma(sigma), QRect(hx0, hy0, hx1 - hx0, hy1 - hy0), error);
    if (blurred.isNull())
        return blurred;
    // Back up bilinearly: pixel 2k's centre lies a quarter of a cell before cell k's, 2k + 1's a
    // quarter after, so every pixel mixes its own cell by three quarters with the neighbour on its
    // side by one quarter, across the rows and then along them.
    ImageBuffer output = ImageBuffer::createUninitialized(area, error);
    if (output.isNull())
        return output;
    const int cellsWide = hx1 - hx0;
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        std::vector<float> mixed(std::size_t(4 * cellsWide));
        for (int r = begin; r < end; ++r) {
            const int y = area.y() + r, k = floorHalf(y);
            const float *own = blurred.row(k - hy0);
            const float *side = blurred.row((y == 2 * k ? k - 1 : k + 1) - hy0);
            for (int i = 0; i < 4 * cellsWide; ++i)
                mixed[std::size_t(i)] = 0.75f * own[i] + 0.25f * side[i];
            float *out = output.row(r);
            for (int i = 0; i < area.width(); ++i) {
                const int x = area.x() + i, c = floorHalf(x);
                const float *a = mixed.data() + 4 * (c - hx0);
                const float *b = mixed.data() + 4 * ((x == 2 * c ? c - 1 : c + 1) - hx0);
                for (int ch = 0; ch < 4; ++ch)
                    out[4 * i + ch] = 0.75f * a[ch] + 0.25f * b[ch];
            }
        }
    });
    return output;
}
