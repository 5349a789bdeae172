#include "JpegWriter.h"

#include "ParallelWork.h"

#include <QSaveFile>

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace {

// As in the reader: a fault of the encoder jumps back to the setjmp of the call under way, and every
// call into it is made by one of these small functions, whose frames hold nothing with a destructor.
struct JpegEncoder
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    unsigned char *output = nullptr;  // the encoder's memory destination, grown with malloc
    unsigned long outputSize = 0;
    bool created = false;
    bool started = false;

    static void fail(j_common_ptr common)
    {
        auto *self = static_cast<JpegEncoder *>(common->client_data);
        (*common->err->format_message)(common, self->message);
        std::longjmp(self->jump, 1);
    }
    static void warn(j_common_ptr, int) {}

    JpegEncoder()
    {
        std::memset(&info, 0, sizeof info);
        info.err = jpeg_std_error(&errors);
        errors.error_exit = &fail;
        errors.emit_message = &warn;
        info.client_data = this;
    }
    ~JpegEncoder()
    {
        if (created)
            jpeg_destroy_compress(&info);
        std::free(output);
    }

    bool start(int width, int height, int quality, J_COLOR_SPACE in)
    {
        if (setjmp(jump))
            return false;
        jpeg_create_compress(&info);
        created = true;
        jpeg_mem_dest(&info, &output, &outputSize);
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = 4;
        info.in_color_space = in;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        started = true;
        return true;
    }
    bool writeRows(unsigned char **rows, int count)
    {
        if (setjmp(jump))
            return false;
        jpeg_write_scanlines(&info, rows, JDIMENSION(count));
        return true;
    }
    bool finish()
    {
        if (setjmp(jump))
            return false;
        jpeg_finish_compress(&info);
        return true;
    }
};

}  // namespace

namespace {

// The encoder's input layout for the formats it reads in place: bytes R, G, B, x or, for a 32-bit
// 0xAARRGGBB word on a little-endian machine, B, G, R, x.
bool layoutOf(QImage::Format format, J_COLOR_SPACE *space)
{
    switch (format) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        *space = JCS_EXT_RGBX;
        return true;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
        *space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        return true;
    default:
        return false;
    }
}

// A block of the colour halved both ways covers 16 × 16 pixels: strips are whole rows of them.
constexpr int BlockRows = 16;
// Below this many pixels one encoder is quick enough.
constexpr qint64 ParallelPixels = qint64(1) << 20;

struct Piece
{
    QImage band;
    int first = 0, count = 0;  // rows of band
};

// One strip's rows, as they came, and what its encoder made of them.
struct Strip
{
    int rows = 0;
    int filled = 0;
    std::vector<Piece> pieces;
    QByteArray bytes;
    QString error;
};

// The strip as a JPEG file of its own.
void encodeStrip(Strip &strip, int width, int quality)
{
    JpegEncoder e;
    QImage::Format format = QImage::Format_Invalid;
    unsigned char *rows[32];
    for (Piece &piece : strip.pieces) {
        J_COLOR_SPACE space = JCS_EXT_RGBX;
        QImage converted;
        const QImage *source = &piece.band;
        int from = piece.first;
        if (!layoutOf(piece.band.format(), &space) || (e.started && piece.band.format() != format)) {
            // These rows in the layout the encoder already takes (or RGBX for a first piece).
            const QImage::Format target = e.started ? format : QImage::Format_RGBX8888;
            converted = piece.band.copy(0, piece.first, width, piece.count).convertToFormat(target);
            layoutOf(target, &space);
            source = &converted;
            from = 0;
        }
        if (!e.started) {
            if (!e.start(width, strip.rows, quality, space)) {
                strip.error = QString::fromLocal8Bit(e.message);
                return;
            }
            format = source->format();
        }
        for (int done = 0; done < piece.count;) {
            const int n = std::min<int>(int(std::size(rows)), piece.count - done);
            for (int i = 0; i < n; ++i)
                rows[i] = const_cast<unsigned char *>(source->constScanLine(from + done + i));
            if (!e.writeRows(rows, n)) {
                strip.error = QString::fromLocal8Bit(e.message);
                return;
            }
            done += n;
        }
        piece.band = QImage();  // its rows are coded: let the band go
    }
    if (!e.finish()) {
        strip.error = QString::fromLocal8Bit(e.message);
        return;
    }
    strip.bytes = QByteArray(reinterpret_cast<const char *>(e.output), qsizetype(e.outputSize));
}

// Where the marker segments of a JPEG file written by the encoder lie: the frame header (for its
// height), the scan header and, after it, the coded data up to the closing marker.
struct Layout
{
    qsizetype frame = -1, scan = -1, data = -1, end = -1;
};

bool layoutOfFile(const QByteArray &file, Layout *layout)
{
    const auto *b = reinterpret_cast<const uchar *>(file.constData());
    const qsizetype n = file.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[n - 2] != 0xFF || b[n - 1] != 0xD9)
        return false;
    for (qsizetype at = 2; at + 4 <= n;) {
        if (b[at] != 0xFF)
            return false;
        const uchar marker = b[at + 1];
        const qsizetype length = qsizetype(b[at + 2]) << 8 | b[at + 3];
        if (marker >= 0xC0 && marker <= 0xC2)
            layout->frame = at;
        if (marker == 0xDA) {
            layout->scan = at;
            layout->data = at + 2 + length;
            layout->end = n - 2;
            return layout->frame >= 0 && layout->data <= layout->end;
        }
        at += 2 + length;
    }
    return false;
}

// The strips' files as one: the first one's headers with the whole height and a restart interval of
// one strip's blocks, then each strip's coded data, a restart marker between each two.
QByteArray joinStrips(const std::vector<Strip> &strips, int width, int height, int stripRows, QString *error)
{
    std::vector<Layout> layouts(strips.size());
    qsizetype total = 6 + 2 * qsizetype(strips.size());
    for (std::size_t i = 0; i < strips.size(); ++i) {
        if (!layoutOfFile(strips[i].bytes, &layouts[i])) {
            *error = QStringLiteral("the encoder wrote a strip that cannot be joined");
            return {};
        }
        total += (i == 0 ? layouts[i].data : 0) + layouts[i].end - layouts[i].data;
    }
    const QByteArray &head = strips[0].bytes;
    const Layout &first = layouts[0];
    QByteArray out;
    out.reserve(total);
    out.append(head.constData(), first.scan);
    // The frame header's height, in the copy: its two bytes after the length and the precision.
    out[first.frame + 5] = char(height >> 8);
    out[first.frame + 6] = char(height & 0xFF);
    const int interval = (width + BlockRows - 1) / BlockRows * (stripRows / BlockRows);
    const char restart[] = {char(0xFF), char(0xDD), 0, 4, char(interval >> 8), char(interval & 0xFF)};
    out.append(restart, sizeof restart);
    out.append(head.constData() + first.scan, first.data - first.scan);
    for (std::size_t i = 0; i < strips.size(); ++i) {
        if (i > 0) {
            const char marker[] = {char(0xFF), char(0xD0 + (i - 1) % 8)};
            out.append(marker, 2);
        }
        out.append(strips[i].bytes.constData() + layouts[i].data, layouts[i].end - layouts[i].data);
    }
    const char end[] = {char(0xFF), char(0xD9)};
    out.append(end, 2);
    return out;
}

}  // namespace

// The strips of a picture and the threads that encode them as they fill.
struct JpegWriter::Strips
{
    std::vector<Strip> strips;
    int stripRows = 0;
    int width = 0, quality = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::size_t> waiting;
    std::vector<std::thread> workers;
    std::size_t encoded = 0;
    bool closing = false;

    void submit(std::size_t index)
    {
        if (strips.size() == 1)
            return;  // encoded in finish(), on the caller's thread
        const std::lock_guard lock(mutex);
        waiting.push_back(index);
        if (workers.size() < std::min<std::size_t>(4, std::size_t(ParallelWork::threadCount())))
            workers.emplace_back([this] { work(); });
        changed.notify_all();
    }
    void work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return !waiting.empty() || closing; });
            if (waiting.empty())
                return;
            const std::size_t index = waiting.front();
            waiting.pop_front();
            lock.unlock();
            encodeStrip(strips[index], width, quality);
            lock.lock();
            ++encoded;
            changed.notify_all();
        }
    }
    void stop()
    {
        {
            const std::lock_guard lock(mutex);
            closing = true;
            changed.notify_all();
        }
        for (std::thread &t : workers)
            t.join();
        workers.clear();
    }
    ~Strips() { stop(); }
};

int JpegWriter::stripRows(int width, int height)
{
    if (qint64(width) * height < ParallelPixels || ParallelWork::threadCount() < 2)
        return height;
    // Sixteen rows of blocks, fewer where a strip's blocks would pass the 65535 a restart interval holds.
    const int blocksAcross = (width + BlockRows - 1) / BlockRows;
    const int rows = BlockRows * std::clamp(65535 / std::max(1, blocksAcross), 1, 16);
    return rows >= height ? height : rows;
}

JpegWriter::JpegWriter(int width, int height, int quality, Parts parts)
    : m_width(width), m_height(height), m_quality(std::clamp(quality, 1, 100))
{
    if (width <= 0 || height <= 0 || width > 65500 || height > 65500) {
        m_error = QStringLiteral("a JPEG picture cannot be %1 × %2 pixels").arg(width).arg(height);
        return;
    }
    m_strips = std::make_unique<Strips>();
    m_strips->width = width;
    m_strips->quality = m_quality;
    m_strips->stripRows = parts == Parts::One ? height : stripRows(width, height);
    for (int y = 0; y < height; y += m_strips->stripRows)
        m_strips->strips.push_back(Strip{std::min(m_strips->stripRows, height - y), 0, {}, {}, {}});
}

JpegWriter::~JpegWriter() = default;

bool JpegWriter::writeRows(const QImage &band)
{
    if (!m_error.isEmpty())
        return false;
    const int count = band.height();
    if (band.isNull() || band.width() != m_width || m_next + count > m_height) {
        m_error = QStringLiteral("%1 rows %2 wide do not fit a picture %3 × %4 with %5 rows written")
                      .arg(count).arg(band.width()).arg(m_width).arg(m_height).arg(m_next);
        return false;
    }
    // Each strip's share of the band; a strip whose rows are all in goes to be encoded.
    for (int row = 0; row < count;) {
        const std::size_t index = std::size_t(m_next / m_strips->stripRows);
        Strip &strip = m_strips->strips[index];
        const int n = std::min(count - row, strip.rows - strip.filled);
        strip.pieces.push_back(Piece{band, row, n});
        strip.filled += n;
        row += n;
        m_next += n;
        if (strip.filled == strip.rows)
            m_strips->submit(index);
    }
    return true;
}

QByteArray JpegWriter::finish(QString *error)
{
    const auto failed = [&] {
        if (error)
            *error = m_error;
        return QByteArray();
    };
    if (!m_error.isEmpty())
        return failed();
    if (m_next != m_height) {
        m_error = QStringLiteral("only %1 of the picture's %2 rows were written").arg(m_next).arg(m_height);
        m_strips.reset();
        return failed();
    }
    Strips &s = *m_strips;
    if (s.strips.size() == 1) {
        encodeStrip(s.strips[0], m_width, m_quality);
    } else {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.encoded == s.strips.size(); });
    }
    s.stop();
    QByteArray bytes;
    for (const Strip &strip : s.strips)
        if (!strip.error.isEmpty())
            m_error = QStringLiteral("cannot write the JPEG picture: %1").arg(strip.error);
    if (m_error.isEmpty())
        bytes = s.strips.size() == 1 ? s.strips[0].bytes : joinStrips(s.strips, m_width, m_height, s.stripRows, &m_error);
    m_strips.reset();
    if (!m_error.isEmpty())
        return failed();
    m_error = QStringLiteral("the JPEG picture was finished already");
    return bytes;
}

QByteArray JpegWriter::encode(const QImage &image, int quality, QString *error, Parts parts)
{
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("no picture to write");
        return {};
    }
    JpegWriter writer(image.width(), image.height(), quality, parts);
    writer.writeRows(image);
    return writer.finish(error);
}

bool JpegWriter::writeFile(const QImage &image, const QString &path, int quality, QString *error)
{
    QString why;
    const QByteArray bytes = encode(image, quality, &why);
    if (bytes.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
