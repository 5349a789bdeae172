#pragma once
// Writes 8-bit pictures as JPEG straight from their rows: the encoder reads the four-byte pixels of the
// forms the image filters make and read (Format_RGBA8888, _Premultiplied, RGBX8888, ARGB32,
// _Premultiplied, RGB32) itself, so no converted copy of the picture is made first. Other formats are
// converted a band at a time. JPEG has no alpha: the colour bytes are written as they are stored, so a
// premultiplied picture comes out as if laid over black and a straight one as its colour alone.
//
// Quality 1 to 100 as libjpeg counts it (clamped); colour is written as YCbCr with the colour halved
// both ways (4:2:0), libjpeg's usual form, baseline, with libjpeg's standard tables.
//
// A picture of a million pixels or more is encoded in strips of whole rows of blocks on several
// threads at once, each strip as soon as its rows are in, and the strips' coded data joined into one
// scan with a restart marker between them (the standard way to let a decoder resynchronise; every
// decoder reads it). The pixels decoded are the very ones a single encoder gives: the strips share
// every table, and the colour is halved within each block alone. Parts::One keeps to one encoder.
//
// A picture can also be written a band of rows at a time, as the rows become ready:
//     JpegWriter writer(width, height, 85);
//     writer.writeRows(topBand); … writer.writeRows(bottomBand);
//     QByteArray bytes = writer.finish(&error);
// Each band is a picture of the writer's width holding the next rows, top down (kept, shared, until
// its strip is encoded); finish() answers the file's bytes, or empty bytes with *error set when rows
// are missing or the encoder failed.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class JpegWriter
{
public:
    enum class Parts { Automatic, One };

    JpegWriter(int width, int height, int quality, Parts parts = Parts::Automatic);
    ~JpegWriter();
    JpegWriter(const JpegWriter &) = delete;
    JpegWriter &operator=(const JpegWriter &) = delete;

    // The rows of `band` as the picture's next rows; false (and finish() fails) when it is not of the
    // writer's width or holds more rows than are left.
    bool writeRows(const QImage &band);
    QByteArray finish(QString *error = nullptr);

    static QByteArray encode(const QImage &image, int quality, QString *error = nullptr,
                             Parts parts = Parts::Automatic);
    // Through QSaveFile: a file that was there stays whole until the new one is complete.
    static bool writeFile(const QImage &image, const QString &path, int quality, QString *error = nullptr);

    // The height of the strips a picture of that size is encoded in (its height for one strip).
    static int stripRows(int width, int height);

private:
    struct Strips;
    std::unique_ptr<Strips> m_strips;
    int m_width, m_height, m_quality;
    int m_next = 0;
    QString m_error;
};
