/*
 * Averages each 2 × 2 block of source pixels into one output pixel. The pixel format picks one
 * instantiation of the row function, which ParallelWork runs over ranges of output rows; each row
 * reads only its own two source rows. The repeated form feeds each result back in until the next
 * halving would be too small or is refused.
 */
#include "ImageHalving.h"

#include "ParallelWork.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// One pixel as four premultiplied channels in the byte order of QImage's 32-bit ARGB forms on this
// machine, widened for summing.
struct Sum
{
    uint32_t c[4] = {0, 0, 0, 0};
};

enum class Layout { Argb, ArgbUnpremultiplied, Rgba, RgbaUnpremultiplied };

// Adds the pixel at p (in `layout`) to s, as premultiplied ARGB32 bytes.
template <Layout layout>
inline void add(Sum &s, const uchar *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (layout == Layout::Rgba || layout == Layout::RgbaUnpremultiplied) {
        // Bytes R, G, B, A in memory whatever the machine; QRgb holds 0xAARRGGBB.
        v = qFromBigEndian(v);
        // Moves alpha from the low byte to the top: bytes 11 22 33 44 read as 0x11223344 become
        // 0x44112233. This must precede qPremultiply, which expects alpha there.
        v = (v >> 8) | (v << 24);
    }
    // Weights colour by alpha before summing, so a fully transparent pixel adds no colour to its
    // neighbours.
    if constexpr (layout == Layout::ArgbUnpremultiplied || layout == Layout::RgbaUnpremultiplied)
        v = qPremultiply(v);
    s.c[0] += v & 0xff;
    s.c[1] += (v >> 8) & 0xff;
    s.c[2] += (v >> 16) & 0xff;
    s.c[3] += v >> 24;
}

template <Layout layout>
void halveRows(const QImage &image, QImage &half, int begin, int end, bool opaque)
{
    const int w = half.width();
    for (int y = begin; y < end; ++y) {
        const uchar *a = image.constScanLine(2 * y);
        const uchar *b = image.constScanLine(2 * y + 1);
        auto *out = reinterpret_cast<uint32_t *>(half.scanLine(y));
        for (int x = 0; x < w; ++x, a += 8, b += 8) {
            Sum s;
            add<layout>(s, a);
            add<layout>(s, a + 4);
            add<layout>(s, b);
            add<layout>(s, b + 4);
            // Rounded to the nearest, as an average of four.
            const uint32_t alpha = opaque ? 0xffu : (s.c[3] + 2) >> 2;
            // The largest sum, 4 × 255 = 1020, gives 1022 >> 2 = 255, so no channel spills into
            // the next byte.
            out[x] = ((s.c[0] + 2) >> 2) | (((s.c[1] + 2) >> 2) << 8) | (((s.c[2] + 2) >> 2) << 16) | (alpha << 24);
        }
    }
}

}  // namespace

QImage halvedImage(const QImage &image)
{
    const int w = image.width(), h = image.height();
    // Even sides guarantee that row 2y + 1 and the second pixel of each pair exist.
    if (image.isNull() || w < 2 || h < 2 || w % 2 != 0 || h % 2 != 0)
        return {};
    void (*rows)(const QImage &, QImage &, int, int, bool) = nullptr;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        rows = halveRows<Layout::Argb>;
        break;
    case QImage::Format_ARGB32:
        rows = halveRows<Layout::ArgbUnpremultiplied>;
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
        rows = halveRows<Layout::Rgba>;
        break;
    case QImage::Format_RGBA8888:
        rows = halveRows<Layout::RgbaUnpremultiplied>;
        break;
    default:
        return {};
    }
    // Without an alpha channel the fourth byte's sum is ignored and 0xff written.
    const bool opaque = !image.hasAlphaChannel();
    QImage half(w / 2, h / 2, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (half.isNull())
        return {};
    ParallelWork::forRows(half.height(), 4LL * w, [&](int begin, int end) { rows(image, half, begin, end, opaque); });
    half.setDevicePixelRatio(image.devicePixelRatio());
    half.setDotsPerMeterX(image.dotsPerMeterX());
    half.setDotsPerMeterY(image.dotsPerMeterY());
    return half;
}

QImage halvedWhileAtLeast(const QImage &image, const QSize &target, int times, int *factor)
{
    QImage picture = image;
    if (target.isEmpty() || times < 1)
        return picture;
    // Twice the floor, so the halved result still meets it: for target 100 × 100 and times 2, the
    // limit is 400, and 1000 × 1000 stops at 250 × 250. 64 bits keep the product from overflowing.
    const qint64 w = qint64(times) * target.width() * 2, h = qint64(times) * target.height() * 2;
    while (picture.width() >= w && picture.height() >= h) {
        QImage half = halvedImage(picture);
        // A refused halving, such as at an odd side, keeps the last good picture.
        if (half.isNull())
            break;
        picture = std::move(half);
        // Multiplied, not set, so the caller must initialise it.
        if (factor)
            *factor *= 2;
    }
    return picture;
}
