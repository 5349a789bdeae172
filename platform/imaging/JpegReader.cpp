#include "JpegReader.h"

#include "ParallelWork.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include <jpeglib.h>

// The decoder reports a fault by calling error_exit, which must not return; it jumps back to the
// setjmp of the call that was under way. Every call into the decoder is made by one of the small
// functions below, whose own frames hold nothing with a destructor, so that the jump skips none.
struct JpegReader::Decoder
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool created = false;
    bool started = false;

    static void fail(j_common_ptr common)
    {
        auto *self = static_cast<Decoder *>(common->client_data);
        (*common->err->format_message)(common, self->message);
        std::longjmp(self->jump, 1);
    }
    // Warnings (data it recovered from) are not printed.
    static void warn(j_common_ptr, int) {}

    Decoder()
    {
        std::memset(&info, 0, sizeof info);
        info.err = jpeg_std_error(&errors);
        errors.error_exit = &fail;
        errors.emit_message = &warn;
        info.client_data = this;
    }
    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    bool open(const QByteArray &bytes)
    {
        if (setjmp(jump))
            return false;
        jpeg_create_decompress(&info);
        created = true;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)(bytes.size()));
        return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    }
    bool start(int reduction, J_COLOR_SPACE out)
    {
        if (setjmp(jump))
            return false;
        info.out_color_space = out;
        info.scale_num = 1;
        info.scale_denom = unsigned(reduction);
        started = jpeg_start_decompress(&info);
        return started;
    }
    bool readRows(unsigned char **rows, int count, int *read)
    {
        if (setjmp(jump))
            return false;
        *read = int(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
        return true;
    }
    bool skipRows(int count)
    {
        if (setjmp(jump))
            return false;
        return jpeg_skip_scanlines(&info, JDIMENSION(count)) == JDIMENSION(count);
    }
    bool finish()
    {
        if (setjmp(jump))
            return false;
        jpeg_finish_decompress(&info);
        return true;
    }
};

JpegReader::JpegReader(const QByteArray &bytes) : m_bytes(bytes) {}

JpegReader::~JpegReader() = default;

bool JpegReader::looksLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

bool JpegReader::readHeader(QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        m_decoder.reset();
        return false;
    };
    if (m_headerRead)
        return m_decoder != nullptr;
    m_headerRead = true;
    if (!looksLikeJpeg(m_bytes))
        return fail(QStringLiteral("not a JPEG picture"));
    m_decoder = std::make_unique<Decoder>();
    if (!m_decoder->open(m_bytes))
        return fail(QStringLiteral("damaged JPEG picture: %1").arg(QString::fromLocal8Bit(m_decoder->message)));
    const jpeg_decompress_struct &info = m_decoder->info;
    const qint64 w = info.image_width, h = info.image_height;
    if (w <= 0 || h <= 0)
        return fail(QStringLiteral("the JPEG picture has no pixels"));
    // Four bytes a pixel, as Qt's own reader counts them against its limit.
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (w > 32767 || h > 32767 || (limit > 0 && w * h * 4 > limit))
        return fail(QStringLiteral("the JPEG picture of %1 × %2 pixels is too large").arg(w).arg(h));
    m_size = QSize(int(w), int(h));
    m_needsQt = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    return true;
}

void JpegReader::setReduction(int divisor)
{
    m_reduction = divisor == 2 || divisor == 4 || divisor == 8 ? divisor : 1;
}

QSize JpegReader::outputSize() const
{
    const auto reduced = [&](int side) { return (side + m_reduction - 1) / m_reduction; };
    return QSize(reduced(m_size.width()), reduced(m_size.height()));
}

int JpegReader::reductionFor(const QSize &full, const QSize &wanted)
{
    if (wanted.isEmpty())
        return 1;
    int best = 1;
    for (const int divisor : {2, 4, 8}) {
        const int w = (full.width() + divisor - 1) / divisor, h = (full.height() + divisor - 1) / divisor;
        if (w >= wanted.width() && h >= wanted.height())
            best = divisor;
    }
    return best;
}

QImage JpegReader::readThroughQt(QString *error) const
{
    QBuffer buffer;
    buffer.setData(m_bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (m_reduction > 1)
        reader.setScaledSize(outputSize());
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("damaged JPEG picture: %1").arg(reader.errorString());
        return {};
    }
    return image.convertToFormat(QImage::Format_RGBX8888);
}

namespace {

// How many parts of rows a picture is decoded in, each by a decoder of its own.
int partsFor(const jpeg_decompress_struct &info)
{
    // A progressive picture is decoded whole before its first row comes out: every part would do all
    // of that again.
    if (info.progressive_mode || jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct *>(&info)))
        return 1;
    // The entropy-coded data cannot be entered in the middle: a part below the first runs through the
    // rows above it without making their pixels (jpeg_skip_scanlines), which costs about two fifths
    // of decoding them. Four parts bring the last one's end to a little over half the time of one
    // decoder; more gain little for the work they repeat. Parts below a million pixels are not worth
    // a thread.
    const qint64 pixels = qint64(info.output_width) * info.output_height;
    return int(std::clamp<qint64>(pixels >> 20, 1, std::min(4, ParallelWork::threadCount())));
}

}  // namespace

QImage JpegReader::read(QString *error, const std::function<void(const QImage &, int)> &rowsDone)
{
    if (!readHeader(error))
        return {};
    std::unique_ptr<Decoder> decoder = std::move(m_decoder);
    if (m_needsQt)
        return readThroughQt(error);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    const auto damaged = [&](const Decoder &d) {
        return fail(QStringLiteral("damaged JPEG picture: %1").arg(QString::fromLocal8Bit(d.message)));
    };
    const QSize out = outputSize();
    QImage image(out, QImage::Format_RGBX8888);
    if (image.isNull())
        return fail(QStringLiteral("not enough memory for a picture of %1 × %2").arg(out.width()).arg(out.height()));
    if (!decoder->start(m_reduction, JCS_EXT_RGBX))
        return damaged(*decoder);
    const jpeg_decompress_struct &info = decoder->info;
    if (int(info.output_width) != out.width() || int(info.output_height) != out.height())
        return fail(QStringLiteral("the JPEG decoder made a picture of another size"));
    // The rows are written through the pixels' address taken now: scanLine() would copy the pixels
    // once the progress report shares them.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int height = out.height();

    // Parts of whole rows of blocks, the first on this thread and the others each on a thread of its
    // own with a decoder of its own; every part writes its own rows of the one picture.
    const int parts = partsFor(info);
    const int blockRows = int(info.max_v_samp_factor) * int(info.min_DCT_scaled_size);
    const int partRows = (height + parts - 1) / parts;
    const int step = std::max(blockRows, (partRows + blockRows - 1) / blockRows * blockRows);
    struct Part
    {
        std::unique_ptr<Decoder> decoder;
        int first = 0, end = 0;
        std::atomic<int> done{0};  // rows of the part written so far
        bool failed = false;  // under the mutex
    };
    std::vector<Part> all(std::size_t(std::max(1, (height + step - 1) / step)));
    std::mutex mutex;
    std::condition_variable progressed;
    std::atomic<bool> stop{false};
    // Decodes one part; the only part, alone on this thread, reports its own progress.
    const auto decodePart = [&](Part &part, bool report) {
        unsigned char *rows[16];
        Decoder &d = *part.decoder;
        bool failed = part.first > 0 && !d.skipRows(part.first);
        for (int row = part.first; !failed && row < part.end && !stop;) {
            const int count = std::min<int>(int(std::size(rows)), part.end - row);
            for (int i = 0; i < count; ++i)
                rows[i] = bits + stride * (row + i);
            int read = 0;
            if (!d.readRows(rows, count, &read) || read <= 0) {
                failed = true;
                if (read <= 0 && !*d.message)
                    std::snprintf(d.message, sizeof d.message, "the decoder stopped at row %d", row);
                break;
            }
            row += read;
            if (report) {
                part.done = row - part.first;
                if (rowsDone)
                    rowsDone(image, row);
                continue;
            }
            const std::lock_guard lock(mutex);
            part.done = row - part.first;
            progressed.notify_all();
        }
        const std::lock_guard lock(mutex);
        part.failed = failed;
        if (failed)
            stop = true;
        progressed.notify_all();
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].first = int(i) * step;
        all[i].end = std::min(height, all[i].first + step);
    }
    all[0].decoder = std::move(decoder);
    for (std::size_t i = 1; i < all.size(); ++i) {
        all[i].decoder = std::make_unique<Decoder>();
        if (!all[i].decoder->open(m_bytes) || !all[i].decoder->start(m_reduction, JCS_EXT_RGBX))
            return damaged(*all[i].decoder);
    }
    std::vector<std::thread> threads;
    if (all.size() == 1) {
        decodePart(all[0], true);
    } else {
        for (Part &part : all)
            threads.emplace_back([&] { decodePart(part, false); });
        // The rows complete from the top: the parts done before the first that is not, and what
        // that one has written.
        int reported = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            int top = 0;
            bool finished = true;
            for (const Part &part : all) {
                top = part.first + part.done;
                if (part.first + part.done < part.end || part.failed) {
                    finished = false;
                    break;
                }
            }
            if (top > reported && rowsDone && !stop) {
                reported = top;
                lock.unlock();
                rowsDone(image, top);
                lock.lock();
                continue;  // more may have come meanwhile
            }
            if (finished || stop)
                break;
            progressed.wait(lock);
        }
    }
    for (std::thread &t : threads)
        t.join();
    for (const Part &part : all)
        if (part.failed)
            return damaged(*part.decoder);
    for (const Part &part : all)
        part.decoder->finish();
    return image;
}

QImage JpegReader::readBytes(const QByteArray &bytes, QString *error)
{
    JpegReader reader(bytes);
    return reader.read(error);
}

QImage JpegReader::readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return {};
    }
    // A file far larger than any picture the limit lets through is not read into memory.
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (limit > 0 && file.size() > limit) {
        if (error)
            *error = QStringLiteral("%1 is too large for a JPEG picture (%2 bytes)").arg(path).arg(file.size());
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    QString why;
    const QImage image = readBytes(bytes, &why);
    if (image.isNull() && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return image;
}
