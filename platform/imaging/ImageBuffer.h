#pragma once
// A float RGBA image for the image filters: four floats per pixel (red, green, blue, alpha), colour
// premultiplied by alpha, nominally 0 to 1 (filters may go outside; toQImage clamps).
//
// Coordinates point UP, like the filter space the graphic model works in: the extent's origin (x, y)
// is the bottom-left corner, pixel(x, y) is the pixel whose bottom-left corner is (x, y), and rows are
// stored bottom row first. fromQImage/toQImage turn the y-down QImage rows over: the QImage's top row
// is the buffer's top row, extent.y() + height − 1. The extent is a QRect used only for its origin and
// size (never its right()/bottom(), whose meaning is y-down).
//
// Sizes are checked before anything is allocated: create() refuses a negative size, a side above
// maxSide or more than maxPixels pixels and answers a null buffer with a reason.
//
// Pixel memory comes from a small pool of recently released blocks: fresh pages cost a fault on first
// touch, which for a large picture took longer than the filter arithmetic itself. A block taken from the
// pool is already mapped; a new one is first touched by the workers that fill it (create() clears it in
// parallel, createUninitialized() leaves that to the filter, which must then write every pixel).
// Copying a buffer copies its pixels; moving it hands the block over.
#include <QRect>
#include <QString>
#include <cstddef>
#include <memory>

class QImage;

struct RgbaPixel
{
    float r = 0, g = 0, b = 0, a = 0;
};

class ImageBuffer
{
public:
    static constexpr int maxSide = 65536;
    static constexpr qint64 maxPixels = qint64(1) << 27;  // 2 GiB of floats

    ImageBuffer() = default;  // null: no extent, no pixels
    ImageBuffer(const ImageBuffer &other);
    ImageBuffer &operator=(const ImageBuffer &other);
    ImageBuffer(ImageBuffer &&other) noexcept = default;
    ImageBuffer &operator=(ImageBuffer &&other) noexcept = default;

    // A transparent image covering `extent`; null with *error set when the size is refused or the
    // memory cannot be had. An empty extent gives a valid image without pixels.
    static ImageBuffer create(const QRect &extent, QString *error = nullptr);
    static ImageBuffer create(int width, int height, QString *error = nullptr)
    {
        return create(QRect(0, 0, width, height), error);
    }
    // As create(), but the pixels hold whatever the memory held: for a caller that writes every one.
    static ImageBuffer createUninitialized(const QRect &extent, QString *error = nullptr);
    // Gives the blocks the pool keeps back to the system (after a large job, or to measure memory).
    static void releasePooledMemory();
    // Why a size is refused, or empty when it can be allocated.
    static QString sizeProblem(qint64 width, qint64 height);

    // The image at the origin, y turned over as described above. A null QImage gives a null buffer.
    static ImageBuffer fromQImage(const QImage &image, QString *error = nullptr);
    // The part `part` (in the buffer's y-up coordinates of the whole image, clipped to it) of the
    // image, with that extent: a band of a large picture without converting the rest.
    static ImageBuffer fromQImage(const QImage &image, const QRect &part, QString *error = nullptr);
    // Premultiplied 8-bit RGBA (QImage::Format_RGBA8888_Premultiplied), samples clamped to [0, 1] and colour to at most alpha.
    QImage toQImage() const;
    // The pixels of `area` (default: the extent) as a bitmap for output, the same form as toQImage();
    // pixels of `area` outside the extent are transparent. The QImage's top-left pixel is the top-left
    // of `area` (y turned over), so a bitmap of a result whose extent does not start at the origin
    // keeps its place when drawn at area's origin.
    QImage toQImage(const QRect &area) const;
    // Writes the pixels into `bitmap` (Format_RGBA8888_Premultiplied), whose bottom-left pixel is the
    // point `origin` and whose rows are turned over as above; the part of the extent outside the
    // bitmap is left out and the rest of the bitmap is not touched. Row-parallel.
    void drawInto(QImage &bitmap, QPoint origin = QPoint(0, 0)) const;
    // One row of an 8-bit image (QImage line `line`, counted top down) as premultiplied floats, and
    // one row of floats back to Format_RGBA8888_Premultiplied bytes, for work done a row at a time.
    // readRow answers false, writing nothing, for a format it does not read directly.
    static bool readRow(const QImage &image, int line, float *out);
    // `count` pixels of that row from column x on: for work done on a tile of columns. The format must
    // be one readsRowsOf accepts.
    static void readRowPart(const QImage &image, int line, int x, int count, float *out);
    static bool readsRowsOf(const QImage &image);
    static void writeRow(const float *in, uchar *out, int width);

    bool isNull() const { return !m_valid; }
    QRect extent() const { return m_extent; }
    int width() const { return m_extent.width(); }
    int height() const { return m_extent.height(); }
    // Moves the extent without touching the pixels.
    void setOrigin(int x, int y) { m_extent.moveTo(x, y); }

    bool contains(int x, int y) const
    {
        return x >= m_extent.x() && y >= m_extent.y() && x < m_extent.x() + m_extent.width()
               && y < m_extent.y() + m_extent.height();
    }
    // Transparent outside the extent.
    RgbaPixel pixel(int x, int y) const;
    void setPixel(int x, int y, const RgbaPixel &p);  // ignored outside the extent
    void fill(const RgbaPixel &p);

    // Row `row` counted from the bottom (0 is the row at extent.y()), 4 × width floats.
    float *row(int row) { return m_pixels.get() + std::size_t(row) * std::size_t(width()) * 4; }
    const float *row(int row) const { return m_pixels.get() + std::size_t(row) * std::size_t(width()) * 4; }
    float *data() { return m_pixels.get(); }
    const float *data() const { return m_pixels.get(); }
    std::size_t sampleCount() const { return std::size_t(width()) * std::size_t(height()) * 4; }

private:
    struct BlockReturn
    {
        BlockReturn() noexcept : samples(0) {}
        explicit BlockReturn(std::size_t n) noexcept : samples(n) {}
        void operator()(float *block) const;
        std::size_t samples;
    };
    static ImageBuffer allocate(const QRect &extent, QString *error);

    QRect m_extent;
    std::unique_ptr<float[], BlockReturn> m_pixels;
    bool m_valid = false;
};
