#include "ImageBuffer.h"

#include "ImageFilter.h"
#include "ImagingKernels.h"
#include "KernelTargets.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <array>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

#if ALBUMORA_X86
#include <immintrin.h>
#endif

QString ImageBuffer::sizeProblem(qint64 width, qint64 height)
{
    if (width < 0 || height < 0)
        return QStringLiteral("image size %1 × %2 is negative").arg(width).arg(height);
    if (width > maxSide || height > maxSide)
        return QStringLiteral("image size %1 × %2 exceeds %3 pixels a side").arg(width).arg(height).arg(maxSide);
    if (width * height > maxPixels)
        return QStringLiteral("image size %1 × %2 exceeds %3 pixels").arg(width).arg(height).arg(maxPixels);
    return {};
}

namespace {

// Released blocks kept for the next buffer of about the same size. A filter chain over one picture asks
// for the same few sizes again and again, and a kept block is already mapped, so reusing it spares the
// page faults of fresh memory. The pool keeps at most maxBlocks blocks and maxBytes bytes (a filter
// reads one buffer and writes one or two, a blur at half resolution holds four: its input, the
// half-size cells, their blur and its output; more kept would only raise the peak); a block
// is reused only for a request of at least half its size, so a small image never pins a large block,
// while the bands at a picture's edges, whose margins are cut off, still take the blocks of the bands
// between them.
class BlockPool
{
public:
    static BlockPool &shared()
    {
        static BlockPool pool;
        return pool;
    }

    float *take(std::size_t samples, std::size_t *capacity)
    {
        std::vector<Block> outgrown;
        {
            std::lock_guard lock(m_mutex);
            std::size_t best = m_blocks.size();
            for (std::size_t i = 0; i < m_blocks.size(); ++i) {
                const std::size_t c = m_blocks[i].samples;
                if (c >= samples && c / 2 <= samples && (best == m_blocks.size() || c < m_blocks[best].samples))
                    best = i;
            }
            if (best != m_blocks.size()) {
                const Block b = m_blocks[best];
                m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(best));
                m_bytes -= b.samples * sizeof(float);
                *capacity = b.samples;
                return b.data;
            }
            // A block too small for this request but more than half its size was most likely outgrown
            // by it (the bands at the top of a picture grow until their margins fit): kept, it would
            // stay resident beside the new block and raise the peak by its size, for nothing.
            for (std::size_t i = 0; i < m_blocks.size();) {
                const std::size_t c = m_blocks[i].samples;
                if (c < samples && c >= samples / 2) {
                    outgrown.push_back(m_blocks[i]);
                    m_bytes -= c * sizeof(float);
                    m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(i));
                } else {
                    ++i;
                }
            }
        }
        for (const Block &b : outgrown)
            freeBlock(b.data, b.samples);
        *capacity = samples;
        return allocateBlock(samples);
    }

    void give(float *data, std::size_t samples)
    {
        std::vector<Block> dropped;
        {
            std::lock_guard lock(m_mutex);
            m_blocks.push_back({data, samples});
            m_bytes += samples * sizeof(float);
            // Oldest first out.
            while (m_blocks.size() > maxBlocks || m_bytes > maxBytes) {
                dropped.push_back(m_blocks.front());
                m_bytes -= m_blocks.front().samples * sizeof(float);
                m_blocks.erase(m_blocks.begin());
            }
        }
        for (const Block &b : dropped)
            freeBlock(b.data, b.samples);
    }

    void clear()
    {
        std::vector<Block> dropped;
        {
            std::lock_guard lock(m_mutex);
            dropped.swap(m_blocks);
            m_bytes = 0;
        }
        for (const Block &b : dropped)
            freeBlock(b.data, b.samples);
    }

    ~BlockPool() { clear(); }

private:
    struct Block
    {
        float *data;
        std::size_t samples;
    };

    // Large blocks are mapped from the system directly and unmapped when dropped: through the C
    // library's heap, freed blocks of a few tens of megabytes stay resident, and a run of bands of
    // slightly different sizes made the process grow by a band's size at every picture.
    static constexpr std::size_t mapFrom = std::size_t(1) << 20;  // bytes

    static float *allocateBlock(std::size_t samples)
    {
        const std::size_t bytes = samples * sizeof(float);
        if (bytes < mapFrom)
            return static_cast<float *>(::operator new(bytes, std::align_val_t(64)));
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<float *>(p);
    }

    static void freeBlock(float *data, std::size_t samples)
    {
        const std::size_t bytes = samples * sizeof(float);
        if (bytes < mapFrom)
            ::operator delete(data, std::align_val_t(64));
        else
            munmap(data, bytes);
    }
    static constexpr std::size_t maxBlocks = 5;
    static constexpr std::size_t maxBytes = std::size_t(256) << 20;
    std::mutex m_mutex;
    std::vector<Block> m_blocks;
    std::size_t m_bytes = 0;
};

// One row of 8-bit samples to premultiplied floats. Layout: bytes in R, G, B, A order or one 32-bit
// 0xAARRGGBB word per pixel (B, G, R, A bytes on a little-endian machine); whether alpha is present,
// and whether colour is already premultiplied by it. Straight loops over bytes, so that each build
// vectorises them.
template <bool Word, bool Opaque, bool Straight>
ALBUMORA_INLINE void rowToFloat(const uchar *in, float *out, int w)
{
    constexpr float unit = 1.0f / 255.0f;
    for (int x = 0; x < w; ++x) {
        const uchar *p = in + 4 * x;
        const float r = float(Word ? p[2] : p[0]), g = float(p[1]), b = float(Word ? p[0] : p[2]);
        const float a = Opaque ? 1.0f : float(p[3]) * unit;
        const float k = Straight ? a * unit : unit;
        out[4 * x] = r * k;
        out[4 * x + 1] = g * k;
        out[4 * x + 2] = b * k;
        out[4 * x + 3] = a;
    }
}

// One row of floats to premultiplied RGBA bytes: samples clamped to [0, 1], colour to at most alpha,
// rounded to nearest.
ALBUMORA_INLINE void rowToBytes(const float *in, uchar *out, int w)
{
    for (int x = 0; x < w; ++x) {
        const float a = std::min(std::max(in[4 * x + 3], 0.0f), 1.0f);
        for (int c = 0; c < 3; ++c)
            out[4 * x + c] = uchar(int(std::min(std::max(in[4 * x + c], 0.0f), a) * 255.0f + 0.5f));
        out[4 * x + 3] = uchar(int(a * 255.0f + 0.5f));
    }
}

enum class Layout { Rgba, RgbaPremultiplied, Rgbx, Argb, ArgbPremultiplied, Xrgb };

ALBUMORA_INLINE void convertRow(Layout layout, const uchar *in, float *out, int w)
{
    switch (layout) {
    case Layout::Rgba: return rowToFloat<false, false, true>(in, out, w);
    case Layout::RgbaPremultiplied: return rowToFloat<false, false, false>(in, out, w);
    case Layout::Rgbx: return rowToFloat<false, true, false>(in, out, w);
    case Layout::Argb: return rowToFloat<true, false, true>(in, out, w);
    case Layout::ArgbPremultiplied: return rowToFloat<true, false, false>(in, out, w);
    case Layout::Xrgb: return rowToFloat<true, true, false>(in, out, w);
    }
}

bool layoutOf(QImage::Format format, Layout *layout)
{
    switch (format) {
    case QImage::Format_RGBA8888: *layout = Layout::Rgba; return true;
    case QImage::Format_RGBA8888_Premultiplied: *layout = Layout::RgbaPremultiplied; return true;
    case QImage::Format_RGBX8888: *layout = Layout::Rgbx; return true;
    case QImage::Format_ARGB32: *layout = Layout::Argb; return true;
    case QImage::Format_ARGB32_Premultiplied: *layout = Layout::ArgbPremultiplied; return true;
    case QImage::Format_RGB32: *layout = Layout::Xrgb; return true;
    default: return false;
    }
}

void convertRowSse(Layout layout, const uchar *in, float *out, int w)
{
    convertRow(layout, in, out, w);
}
void rowToBytesSse(const float *in, uchar *out, int w)
{
    rowToBytes(in, out, w);
}

#if ALBUMORA_X86
// The same conversions written out for AVX2, two pixels to a register: the compiler's own
// vectorisation of the loops above spent most of a colour filter's time on shuffling the
// interleaved samples one by one. Each gives exactly the samples the loops above give.
template <bool Word, bool Opaque, bool Straight>
ALBUMORA_AVX2 void rowToFloatAvx2(const uchar *in, float *out, int w)
{
    // Blue and red swapped within each pixel of a 0xAARRGGBB word.
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256 unit = _mm256_set1_ps(1.0f / 255.0f);
    const __m256 one = _mm256_set1_ps(1.0f);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 4 * x));
        if (Word)
            bytes = _mm_shuffle_epi8(bytes, swap);
        for (int half = 0; half < 2; ++half) {
            const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(half ? _mm_srli_si128(bytes, 8) : bytes));
            __m256 r;
            if (Opaque) {
                r = _mm256_blend_ps(_mm256_mul_ps(v, unit), one, 0x88);
            } else if (Straight) {
                // Colour × a / 255², alpha / 255: the loops' a × (1 / 255) × (1 / 255) order kept.
                const __m256 a = _mm256_mul_ps(_mm256_permute_ps(v, 0xFF), unit);
                r = _mm256_blend_ps(_mm256_mul_ps(v, _mm256_mul_ps(a, unit)), a, 0x88);
            } else {
                r = _mm256_mul_ps(v, unit);
            }
            _mm256_storeu_ps(out + 4 * x + 8 * half, r);
        }
    }
    rowToFloat<Word, Opaque, Straight>(in + 4 * x, out + 4 * x, w - x);
}

ALBUMORA_AVX2 void convertRowAvx2(Layout layout, const uchar *in, float *out, int w)
{
    switch (layout) {
    case Layout::Rgba: return rowToFloatAvx2<false, false, true>(in, out, w);
    case Layout::RgbaPremultiplied: return rowToFloatAvx2<false, false, false>(in, out, w);
    case Layout::Rgbx: return rowToFloatAvx2<false, true, false>(in, out, w);
    case Layout::Argb: return rowToFloatAvx2<true, false, true>(in, out, w);
    case Layout::ArgbPremultiplied: return rowToFloatAvx2<true, false, false>(in, out, w);
    case Layout::Xrgb: return rowToFloatAvx2<true, true, false>(in, out, w);
    }
}

// Two pixels of floats to eight 32-bit samples, clamped and rounded as rowToBytes does.
ALBUMORA_AVX2 inline __m256i quantised(const float *in)
{
    const __m256 v = _mm256_loadu_ps(in);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 a = _mm256_min_ps(_mm256_max_ps(_mm256_permute_ps(v, 0xFF), zero), _mm256_set1_ps(1.0f));
    const __m256 c = _mm256_blend_ps(_mm256_min_ps(_mm256_max_ps(v, zero), a), a, 0x88);
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
}

ALBUMORA_AVX2 void rowToBytesAvx2(const float *in, uchar *out, int w)
{
    // packs and packus work within each 128-bit half; the permutation puts the pixels back in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const float *p = in + 4 * x;
        const __m256i low = _mm256_packs_epi32(quantised(p), quantised(p + 8));
        const __m256i high = _mm256_packs_epi32(quantised(p + 16), quantised(p + 24));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 4 * x), bytes);
    }
    rowToBytes(in + 4 * x, out + 4 * x, w - x);
}
#else
void convertRowAvx2(Layout layout, const uchar *in, float *out, int w)
{
    convertRow(layout, in, out, w);
}
void rowToBytesAvx2(const float *in, uchar *out, int w)
{
    rowToBytes(in, out, w);
}
#endif

}  // namespace

void ImageBuffer::BlockReturn::operator()(float *block) const
{
    BlockPool::shared().give(block, samples);
}

void ImageBuffer::releasePooledMemory()
{
    BlockPool::shared().clear();
}

ImageBuffer ImageBuffer::allocate(const QRect &extent, QString *error)
{
    const QString problem = sizeProblem(extent.width(), extent.height());
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    ImageBuffer image;
    const std::size_t samples = std::size_t(extent.width()) * std::size_t(extent.height()) * 4;
    if (samples > 0) {
        try {
            std::size_t capacity = 0;
            float *block = BlockPool::shared().take(samples, &capacity);
            image.m_pixels = std::unique_ptr<float[], BlockReturn>(block, BlockReturn{capacity});
        } catch (const std::bad_alloc &) {
            if (error)
                *error = QStringLiteral("not enough memory for an image of %1 × %2").arg(extent.width()).arg(extent.height());
            return {};
        }
    }
    image.m_extent = extent;
    image.m_valid = true;
    return image;
}

ImageBuffer ImageBuffer::createUninitialized(const QRect &extent, QString *error)
{
    return allocate(extent, error);
}

ImageBuffer ImageBuffer::create(const QRect &extent, QString *error)
{
    ImageBuffer image = allocate(extent, error);
    if (image.isNull())
        return image;
    const int w = image.width();
    parallelRows(image.height(), w, [&](int begin, int end) {
        std::fill(image.row(begin), image.row(begin) + std::size_t(end - begin) * std::size_t(w) * 4, 0.0f);
    });
    return image;
}

ImageBuffer::ImageBuffer(const ImageBuffer &other)
{
    *this = other;
}

ImageBuffer &ImageBuffer::operator=(const ImageBuffer &other)
{
    if (this == &other)
        return *this;
    if (other.isNull()) {
        *this = ImageBuffer();
        return *this;
    }
    ImageBuffer copy = allocate(other.m_extent, nullptr);
    if (copy.isNull())
        throw std::bad_alloc();
    const int w = other.width();
    parallelRows(other.height(), w, [&](int begin, int end) {
        std::copy(other.row(begin), other.row(begin) + std::size_t(end - begin) * std::size_t(w) * 4, copy.row(begin));
    });
    *this = std::move(copy);
    return *this;
}

ImageBuffer ImageBuffer::fromQImage(const QImage &source, QString *error)
{
    return fromQImage(source, QRect(0, 0, source.width(), source.height()), error);
}

ImageBuffer ImageBuffer::fromQImage(const QImage &source, const QRect &wanted, QString *error)
{
    if (source.isNull()) {
        if (error)
            *error = QStringLiteral("no image");
        return {};
    }
    const QRect part = intersectedExtent(wanted, QRect(0, 0, source.width(), source.height()));
    ImageBuffer image = createUninitialized(part, error);
    if (image.isNull())
        return image;
    // The usual decoded forms are read in place, straight from the decoder's rows; anything else is
    // converted once first.
    Layout layout = Layout::RgbaPremultiplied;
    QImage converted;
    if (!layoutOf(source.format(), &layout))
        converted = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage &rgba = converted.isNull() ? source : converted;
    const int w = part.width();
    const int h = rgba.height();
    const bool avx2 = haveAvx2();
    parallelRows(part.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const uchar *in = rgba.constScanLine(h - 1 - (part.y() + r)) + 4 * part.x();
            if (avx2)
                convertRowAvx2(layout, in, image.row(r), w);
            else
                convertRowSse(layout, in, image.row(r), w);
        }
    });
    return image;
}

QImage ImageBuffer::toQImage() const
{
    if (isNull())
        return {};
    return toQImage(m_extent);
}

QImage ImageBuffer::toQImage(const QRect &area) const
{
    if (isNull() || area.width() <= 0 || area.height() <= 0)
        return {};
    QImage result(area.width(), area.height(), QImage::Format_RGBA8888_Premultiplied);
    if (result.isNull())
        return result;
    const int w = area.width();
    const int h = area.height();
    const int x0 = std::max(area.x(), m_extent.x()), x1 = std::min(area.x() + w, m_extent.x() + width());
    const bool avx2 = haveAvx2();
    parallelRows(h, w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            uchar *out = result.scanLine(h - 1 - r);
            const int y = area.y() + r;
            if (y < m_extent.y() || y >= m_extent.y() + height() || x1 <= x0) {
                std::fill(out, out + 4 * w, uchar(0));
                continue;
            }
            std::fill(out, out + 4 * (x0 - area.x()), uchar(0));
            std::fill(out + 4 * (x1 - area.x()), out + 4 * w, uchar(0));
            const float *in = row(y - m_extent.y()) + 4 * (x0 - m_extent.x());
            uchar *o = out + 4 * (x0 - area.x());
            if (avx2)
                rowToBytesAvx2(in, o, x1 - x0);
            else
                rowToBytesSse(in, o, x1 - x0);
        }
    });
    return result;
}

bool ImageBuffer::readRow(const QImage &image, int line, float *out)
{
    Layout layout;
    if (!layoutOf(image.format(), &layout))
        return false;
    if (haveAvx2())
        convertRowAvx2(layout, image.constScanLine(line), out, image.width());
    else
        convertRowSse(layout, image.constScanLine(line), out, image.width());
    return true;
}

void ImageBuffer::readRowPart(const QImage &image, int line, int x, int count, float *out)
{
    Layout layout = Layout::RgbaPremultiplied;
    layoutOf(image.format(), &layout);
    const uchar *in = image.constScanLine(line) + 4 * x;
    if (haveAvx2())
        convertRowAvx2(layout, in, out, count);
    else
        convertRowSse(layout, in, out, count);
}

bool ImageBuffer::readsRowsOf(const QImage &image)
{
    Layout layout;
    return layoutOf(image.format(), &layout);
}

void ImageBuffer::writeRow(const float *in, uchar *out, int width)
{
    if (haveAvx2())
        rowToBytesAvx2(in, out, width);
    else
        rowToBytesSse(in, out, width);
}

void ImageBuffer::drawInto(QImage &bitmap, QPoint origin) const
{
    if (isNull() || bitmap.isNull() || bitmap.format() != QImage::Format_RGBA8888_Premultiplied)
        return;
    const QRect part = intersectedExtent(m_extent, QRect(origin, bitmap.size()));
    if (part.isEmpty())
        return;
    const int h = bitmap.height();
    const bool avx2 = haveAvx2();
    parallelRows(part.height(), part.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const int y = part.y() + r;
            const float *in = row(y - m_extent.y()) + 4 * (part.x() - m_extent.x());
            uchar *out = bitmap.scanLine(h - 1 - (y - origin.y())) + 4 * (part.x() - origin.x());
            if (avx2)
                rowToBytesAvx2(in, out, part.width());
            else
                rowToBytesSse(in, out, part.width());
        }
    });
}

RgbaPixel ImageBuffer::pixel(int x, int y) const
{
    if (!contains(x, y))
        return {};
    const float *p = row(y - m_extent.y()) + 4 * (x - m_extent.x());
    return {p[0], p[1], p[2], p[3]};
}

void ImageBuffer::setPixel(int x, int y, const RgbaPixel &value)
{
    if (!contains(x, y))
        return;
    float *p = row(y - m_extent.y()) + 4 * (x - m_extent.x());
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

void ImageBuffer::fill(const RgbaPixel &value)
{
    const int w = width();
    parallelRows(height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            float *p = row(r);
            for (int x = 0; x < w; ++x) {
                p[4 * x] = value.r;
                p[4 * x + 1] = value.g;
                p[4 * x + 2] = value.b;
                p[4 * x + 3] = value.a;
            }
        }
    });
}
