#pragma once
// Reads a JPEG picture straight into the 8-bit form the image filters read row by row
// (QImage::Format_RGBX8888: red, green, blue and a filler byte of 255 a pixel), with no conversion pass
// after the decoder and, when asked, at the decoder's own reduced sizes (1/2, 1/4 or 1/8 of each side,
// which skip most of the work of the full-size picture).
//
//     JpegReader reader(bytes);                 // the bytes are shared with the caller, not copied
//     if (!reader.readHeader(&error)) ...       // the size, checked before anything is allocated
//     reader.setReduction(JpegReader::reductionFor(reader.size(), wanted));
//     QImage picture = reader.read(&error);
//
// What the decoder cannot turn into RGB itself (CMYK and YCCK pictures) is read through Qt's own
// reader instead and converted to the same form, so every JPEG that Qt reads is read here too.
// Faults (not a JPEG, damaged headers or data the decoder gives up on) answer a null picture and a
// message; a picture larger than Qt's allocation limit (QImageReader::allocationLimit()) is refused
// before its pixels are allocated. Warnings the decoder recovers from (a file cut short is finished in
// grey) still give the picture, as Qt's reader does.
//
// read() may report its progress: rowsDone(picture, n) is called on the reading thread each time the
// first n rows of the picture are complete, so that work on them can start before the rest is
// decoded. `picture` is the one being filled: a copy of it taken there shares its pixels and sees
// the rows that follow as they come (read only; the reader writes the rest behind it).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class JpegReader
{
public:
    explicit JpegReader(const QByteArray &bytes);
    ~JpegReader();
    JpegReader(const JpegReader &) = delete;
    JpegReader &operator=(const JpegReader &) = delete;

    // Whether the bytes begin like a JPEG file (its start-of-image marker).
    static bool looksLikeJpeg(const QByteArray &bytes);

    // Reads the header: false, with *error set, when the bytes are no JPEG or the picture too large.
    bool readHeader(QString *error = nullptr);
    // The picture's full size (valid after readHeader).
    QSize size() const { return m_size; }

    // 1, 2, 4 or 8: each side divided by it, rounded up, as the decoder reduces it; anything else is 1.
    void setReduction(int divisor);
    int reduction() const { return m_reduction; }
    // The size read() answers at the current reduction.
    QSize outputSize() const;
    // The largest of the decoder's reductions that keeps both sides at least those of `wanted` (1 when
    // `wanted` is empty or as large as the picture).
    static int reductionFor(const QSize &full, const QSize &wanted);

    // Decodes the picture (readHeader first, if it was not called). Answers a null QImage with *error
    // set on a fault; the reader is spent either way.
    QImage read(QString *error = nullptr, const std::function<void(const QImage &picture, int rows)> &rowsDone = {});

    // The whole of a file or of bytes in one call, at full size.
    static QImage readFile(const QString &path, QString *error = nullptr);
    static QImage readBytes(const QByteArray &bytes, QString *error = nullptr);

private:
    struct Decoder;
    QImage readThroughQt(QString *error) const;

    const QByteArray m_bytes;
    std::unique_ptr<Decoder> m_decoder;
    QSize m_size;
    int m_reduction = 1;
    bool m_headerRead = false;
    bool m_needsQt = false;  // a colour space the decoder does not turn into RGB
};
