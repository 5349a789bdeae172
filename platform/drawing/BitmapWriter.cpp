/*
 * Turns a QImage into the bytes of a TIFF, JPEG or PNG and puts them on disk. encode picks the
 * encoder: libtiff by way of a temporary file, Qt's image writer into a memory buffer, or the
 * strip encoder for the PNG images it accepts. An empty byte array is the failure signal between
 * the steps, with the reason going to the IoError. writeImage encodes completely before it touches
 * the destination, then hands the bytes to writeFileSafely.
 */
#include "BitmapWriter.h"

#include "StripPngEncoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <tiffio.h>

#include <algorithm>
#include <cmath>

namespace {

// A missing resolution (0 or less) counts as 72. For 72 dpi an image holds 2835 dots per metre,
// which is 72.009 and within the 0.0127 tolerance, so 72 comes back; 2840 gives 72.136 and stays
// as it is.
double dotsPerInch(int dotsPerMeter)
{
    if (dotsPerMeter <= 0)
        return 72.0;
    // An image keeps whole dots per metre, so a whole number of dots per inch comes back up to half a
    // dot per metre off (300 reads 299.9994): within that, it is the whole number it was made from.
    const double dpi = double(dotsPerMeter) * 0.0254;
    const double whole = std::round(dpi);
    // The tiny extra term absorbs floating-point rounding when the difference is exactly half a
    // dot per metre.
    return std::abs(dpi - whole) <= 0.5 * 0.0254 + 1e-9 ? whole : dpi;
}

QByteArray encodeTiff(const QImage &source, int compression, IoError *error)
{
    // Checked before any conversion or file work, so a refused code costs nothing.
    if (compression != BitmapWriter::TiffNone && compression != BitmapWriter::TiffLzw
        && compression != BitmapWriter::TiffPackBits) {
        IoError::fail(error, QStringLiteral("TIFF compression %1 is not written").arg(compression));
        return {};
    }
    const bool alpha = source.hasAlphaChannel();
    // Both formats hold their bytes in R, G, B(, A) order on every platform, as the RGB tags below
    // need. The RGBA one is not premultiplied, which matches the unassociated alpha tag.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull()) {
        IoError::fail(error, QStringLiteral("The image could not be converted for TIFF"));
        return {};
    }
    // libtiff writes files; the data is read back from a private temporary one.
    QTemporaryFile file;
    // The file gets its unique name only by being opened, and libtiff needs that name. It is
    // deleted when `file` goes out of scope, on every return path.
    if (!file.open()) {
        IoError::fail(error, QStringLiteral("No temporary file for TIFF: %1").arg(file.errorString()));
        return {};
    }
    TIFF *tiff = TIFFOpen(QFile::encodeName(file.fileName()).constData(), "w");
    if (!tiff) {
        IoError::fail(error, QStringLiteral("libtiff could not open its output"));
        return {};
    }
    const uint32_t width = uint32_t(image.width());
    const uint32_t height = uint32_t(image.height());
    const uint16_t samples = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(compression));
    if (alpha) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dotsPerInch(image.dotsPerMeterX())));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dotsPerInch(image.dotsPerMeterY())));
    // Must follow the size, sample and compression tags, since libtiff works out its default strip
    // from them.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    bool written = true;
    // Rows are copied without QImage's padding to 4 bytes: an RGB row 5 pixels wide passes 15 of
    // its 16 bytes. The first row that fails ends the loop.
    for (uint32_t row = 0; row < height && written; ++row) {
        // libtiff takes a writable row even though it does not change it when no predictor is set.
        QByteArray line(reinterpret_cast<const char *>(image.constScanLine(int(row))), qsizetype(width) * samples);
        written = TIFFWriteScanline(tiff, line.data(), row, 0) >= 0;
    }
    // Closing writes out the buffered strip and the directory, so it has to come before the file
    // is read back. It also runs after a failed row, to release the handle.
    TIFFClose(tiff);
    if (!written) {
        IoError::fail(error, QStringLiteral("libtiff could not write the image"));
        return {};
    }
    QFile reread(file.fileName());
    if (!reread.open(QIODevice::ReadOnly)) {
        IoError::fail(error, QStringLiteral("The TIFF could not be read back: %1").arg(reread.errorString()));
        return {};
    }
    return reread.readAll();
}

// A negative quality leaves the format's default in place.
QByteArray encodeWithQt(const QImage &image, const char *format, int quality, IoError *error)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        IoError::fail(error, QStringLiteral("The image could not be encoded: %1").arg(writer.errorString()));
        return {};
    }
    return data;
}

}  // namespace

QByteArray BitmapWriter::encode(const QImage &image, Format format, int tiffCompression, double jpegQuality, IoError *error)
{
    if (image.isNull()) {
        IoError::fail(error, QStringLiteral("There is no image to write"));
        return {};
    }
    switch (format) {
    case Format::Tiff:
        return encodeTiff(image, tiffCompression, error);
    case Format::Jpeg: {
        // NaN and infinities count as best quality; other values are clamped and scaled to Qt's 0
        // to 100, so 0.8 becomes 80 and 1.7 becomes 100.
        const double q = std::isfinite(jpegQuality) ? std::clamp(jpegQuality, 0.0, 1.0) : 1.0;
        // JPEG has no alpha channel, hence the opaque format.
        return encodeWithQt(image.convertToFormat(QImage::Format_RGB32), "jpeg", int(std::lround(q * 100.0)), error);
    }
    case Format::Png:
        // Page bitmaps are opaque RGB: encoded in strips at once; anything else through Qt.
        if (StripPngEncoder::canEncode(image))
            return StripPngEncoder::encode(image, error);
        return encodeWithQt(image, "png", -1, error);
    }
    return {};
}

// Each early return leaves the QSaveFile uncommitted, so its temporary file is discarded and the
// destination stays as it was.
bool BitmapWriter::writeFileSafely(const QString &path, const QByteArray &data, IoError *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return IoError::fail(error, file.errorString(), path);
    // A short write counts as a failure too.
    if (file.write(data) != data.size())
        return IoError::fail(error, file.errorString(), path);
    // Only here do the new bytes replace the destination.
    if (!file.commit())
        return IoError::fail(error, file.errorString(), path);
    return true;
}

bool BitmapWriter::writeImage(const QString &path, const QImage &image, Format format, int tiffCompression,
                              double jpegQuality, IoError *error)
{
    const QByteArray data = encode(image, format, tiffCompression, jpegQuality, error);
    // Returning before the write keeps a failed encoding from replacing the existing file with an
    // empty one.
    if (data.isEmpty())
        return false;
    return writeFileSafely(path, data, error);
}
