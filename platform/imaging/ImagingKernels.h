#pragma once
// The loops the image filters share: row-parallel execution, Gaussian convolution, sampling.
#include "ImageBuffer.h"

#include <QPointF>
#include <QVariantMap>

#include <cmath>
#include <algorithm>
#include <functional>
#include <vector>

// Runs body(beginRow, endRow) over [0, rows), split over the program's shared thread pool when the
// work is large enough to pay for the hand-off (about a quarter of a million samples a range);
// otherwise in the calling thread. Each row is handled by exactly one call.
void parallelRows(int rows, int rowWidth, const std::function<void(int, int)> &body);

// Parameter readers for the filters: a point ("inputCenter" and the like, a QPointF) and a colour as a
// premultiplied pixel.
QPointF pointParameter(const QVariantMap &params, const QString &key);
RgbaPixel colorParameter(const QVariantMap &params, const QString &key);

// Straight colour of a premultiplied pixel (zero where alpha is zero), and back.
inline void unpremultiply(const float *p, float rgb[3])
{
    const float a = p[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = a > 0 ? p[c] / a : 0.0f;
}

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
// EdgeMode::Extend. `area` must already have passed the size check. One pass over the picture: each
// worker takes a tile of columns, runs the horizontal pass into a ring of rows that stays in cache and
// the vertical pass from the ring straight into the output.
ImageBuffer separableConvolve(const ImageBuffer &source, const std::vector<float> &kernel,
                              const QRect &area, QString *error, EdgeMode edges = EdgeMode::Transparent);

// A Gaussian of standard deviation sigma over `area`, edges as separableConvolve. Up to
// recursiveBlurSigma the exact kernel of gaussianKernel(); above it a recursive filter (Deriche's
// fourth-order approximation in double precision), whose cost does not grow with sigma and whose
// impulse response is within about 5e-4 of the Gaussian's peak.
constexpr double recursiveBlurSigma = 20.0;
ImageBuffer gaussianBlur(const ImageBuffer &source, double sigma, const QRect &area, QString *error,
                         EdgeMode edges = EdgeMode::Transparent);
// For a picture drawn on screen only (print stays exact): above previewBlurSigma, the blur of the
// picture reduced by half (the means of 2 × 2 pixels on the even grid of the filter space, so that
// bands of one picture agree), blurred by about sigma / 2 and drawn back up bilinearly, for a quarter of
// the pixels and half the taps; up to it, gaussianBlur. Levels within about a hundredth of the exact
// blur's. Edges transparent. It reads previewBlurMargin(sigma) pixels beyond `area`.
constexpr double previewBlurSigma = 6.0;
int previewBlurMargin(double sigma);
ImageBuffer previewGaussianBlur(const ImageBuffer &source, double sigma, const QRect &area, QString *error);
// The same with the exact kernel whatever sigma (for comparing the two).
ImageBuffer exactGaussianBlur(const ImageBuffer &source, double sigma, const QRect &area, QString *error,
                              EdgeMode edges = EdgeMode::Transparent);

// The exact-kernel blur of an 8-bit picture (a format ImageBuffer::readsRowsOf takes, transparent
// beyond its edges) over `target` (within the picture, y up as ImageBuffer::fromQImage places it)
// written straight into `bitmap` (Format_RGBA8888_Premultiplied, the target's size, rows as
// ImageBuffer::toQImage): the bytes the float path gives, without any image buffer, each tile
// converting the source pixels it reads and the output bytes it writes.
void exactGaussianBlurBitmap(const QImage &picture, double sigma, const QRect &target, QImage &bitmap);

// The unsharp mask in one pass: o + intensity × (o − blur), blur taken with EdgeMode::Extend and o
// transparent outside the source, fused into the blur's last write.
// The same, with the exact kernel, from an 8-bit picture straight into `bitmap` over `target`, as
// exactGaussianBlurBitmap: the bytes the float path gives for a target within the picture.
void unsharpMaskBitmap(const QImage &picture, double sigma, float intensity, const QRect &target, QImage &bitmap);
ImageBuffer unsharpMask(const ImageBuffer &source, double sigma, float intensity, const QRect &area, QString *error);

// Whether the kernels run their AVX2 + FMA versions on this machine.
bool imagingUsesAvx2();

// Applies f(float *rgba) in place to a copy of `source` limited to `area` (pixels of `area` outside
// the source stay transparent and are not passed to f). Row-parallel.
// One pass: every output pixel is written once, by the worker of its row (no clearing beforehand).
template <typename PixelFunction>
ImageBuffer mapPixels(const ImageBuffer &source, const QRect &area, QString *error, PixelFunction f)
{
    ImageBuffer output = ImageBuffer::createUninitialized(area, error);
    if (output.isNull())
        return output;
    const QRect src = source.extent();
    const int w = area.width();
    const int x0 = std::clamp(src.x(), area.x(), area.x() + w), x1 = std::clamp(src.x() + src.width(), x0, area.x() + w);
    parallelRows(area.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const int y = area.y() + r;
            float *out = output.row(r);
            if (y < src.y() || y >= src.y() + src.height() || x1 <= x0) {
                std::fill(out, out + 4 * w, 0.0f);
                continue;
            }
            std::fill(out, out + 4 * (x0 - area.x()), 0.0f);
            std::fill(out + 4 * (x1 - area.x()), out + 4 * w, 0.0f);
            const float *in = source.row(y - src.y()) + 4 * (x0 - src.x());
            float *o = out + 4 * (x0 - area.x());
            for (int i = 0; i < 4 * (x1 - x0); i += 4) {
                std::copy(in + i, in + i + 4, o + i);
                f(o + i);
            }
        }
    });
    return output;
}

// Bilinear sample at (x, y) in the y-up pixel space (pixel centres at half-integers), transparent beyond
// the edges.
inline RgbaPixel sampleBilinear(const ImageBuffer &image, double x, double y)
{
    const double fx = x - 0.5, fy = y - 0.5;
    const double flx = std::floor(fx), fly = std::floor(fy);
    const int ix = int(std::clamp(flx, -1e9, 1e9)), iy = int(std::clamp(fly, -1e9, 1e9));
    const float ax = float(fx - flx), ay = float(fy - fly);
    const auto mix = [&](float a, float b, float c, float d) {
        return (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
    };
    // The four pixels read in place where all lie inside (a distortion samples every output pixel
    // this way); at the edges through pixel(), which answers transparent outside.
    const QRect e = image.extent();
    if (ix >= e.x() && iy >= e.y() && ix + 1 < e.x() + e.width() && iy + 1 < e.y() + e.height()) {
        const float *q0 = image.row(iy - e.y()) + 4 * (ix - e.x());
        const float *q1 = image.row(iy + 1 - e.y()) + 4 * (ix - e.x());
        return {mix(q0[0], q0[4], q1[0], q1[4]), mix(q0[1], q0[5], q1[1], q1[5]), mix(q0[2], q0[6], q1[2], q1[6]),
                mix(q0[3], q0[7], q1[3], q1[7])};
    }
    const RgbaPixel p00 = image.pixel(ix, iy), p10 = image.pixel(ix + 1, iy);
    const RgbaPixel p01 = image.pixel(ix, iy + 1), p11 = image.pixel(ix + 1, iy + 1);
    return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
            mix(p00.a, p10.a, p01.a, p11.a)};
}

// Renders `area` by calling f(x, y, float *rgba) for each pixel, with (x, y) the pixel's integer
// coordinates; f writes all four samples. Row-parallel, no clearing beforehand.
template <typename PixelFunction>
ImageBuffer generatePixels(const QRect &area, QString *error, PixelFunction f)
{
    ImageBuffer output = ImageBuffer::createUninitialized(area, error);
    if (output.isNull())
        return output;
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            float *out = output.row(r);
            for (int x = 0; x < area.width(); ++x)
                f(area.x() + x, area.y() + r, out + 4 * x);
        }
    });
    return output;
}

// Renders `area` by mapping each output pixel centre back to a point of `source` and sampling it
// bilinearly. map(x, y, &sx, &sy) answers false for an output pixel left transparent.
template <typename Map>
ImageBuffer warpPixels(const ImageBuffer &source, const QRect &area, QString *error, Map map)
{
    return generatePixels(area, error, [&](int x, int y, float *out) {
        double sx = 0, sy = 0;
        if (!map(x + 0.5, y + 0.5, sx, sy)) {
            std::fill(out, out + 4, 0.0f);
            return;
        }
        const RgbaPixel p = sampleBilinear(source, sx, sy);
        out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
    });
}

// The monochrome halftone of the dot and circular screens; screen(x, y) gives the screen value in
// [0, 1] at a pixel centre. White where the pixel's straight luma exceeds the screen value, black
// elsewhere; the step's width is 1 − sharpness (at least a hundredth). The screen is squeezed into
// [step / 2, 1 − step / 2] so that white stays white and black black. Alpha is kept.
template <typename Screen>
ImageBuffer halftoneScreen(const ImageBuffer &source, const QRect &area, QString *error, double sharpness, Screen screen)
{
    const float softness = float(std::max(0.01, 1.0 - std::clamp(sharpness, 0.0, 1.0)));
    const QRect e = source.extent();
    return generatePixels(area, error, [&](int x, int y, float *out) {
        if (!e.contains(x, y)) {
            std::fill(out, out + 4, 0.0f);
            return;
        }
        const RgbaPixel p = source.pixel(x, y);
        const float luma = p.a > 0 ? (lumaRed * p.r + lumaGreen * p.g + lumaBlue * p.b) / p.a : 0.0f;
        const float s = softness / 2 + float(screen(x + 0.5, y + 0.5)) * (1 - softness);
        const float v = std::clamp((luma - s) / softness + 0.5f, 0.0f, 1.0f) * p.a;
        out[0] = out[1] = out[2] = v;
        out[3] = p.a;
    });
}

// An extent grown outward to whole pixels around a rectangle given in floating point.
QRect outwardRect(double x0, double y0, double x1, double y1);
