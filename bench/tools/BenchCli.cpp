// Our side of scripts/bench's whole-process comparisons: each command starts from files and ends with
// a file, as the peer's command it is timed against does, so both pay for starting, decoding and
// encoding alike.
//   albumora-bench-cli blur IN OUT RADIUS           like vips gaussblur / convert -blur
//   albumora-bench-cli filter NAME IN OUT [KEY=NUMBER...]
//                                                   any image filter by name, with number parameters
//   albumora-bench-cli effects IN OUT               a picture graphic of the photo's size with sepia,
//                                                   inverted colours and a blur of radius 16, as in
//                                                   bench_effectspipeline, like a chain of vips commands
//   albumora-bench-cli plist IN.xml OUT.xml         like plistutil -i IN.xml -o OUT.xml -f xml
//   albumora-bench-cli page OUT.png                 the 500-shape page of bench_shapes, like
//                                                   rsvg-convert of the same page as SVG
//   albumora-bench-cli page-without-shadows OUT.png the same page without its shadows
//   albumora-bench-cli --self-test FOLDER           every command once on small inputs (the test build)
// Pictures: IN is a JPEG (read by JpegReader straight into the filters' form) or any file Qt reads;
// OUT ending in .jpg is written by JpegWriter at quality 85, any other as a binary PPM. From a JPEG
// to a JPEG the three overlap, as the peer's pipeline does: the picture is decoded on one thread,
// the filter makes the bitmap band by band from the top as the rows it reads arrive
// (ImageFilter::BitmapProgress), and a third thread encodes each band as it is done.
#include "../PageBenchSupport.h"
#include "../ShapesPage.h"

#include "ASImage.h"
#include "BitmapWriter.h"
#include "ImageFilter.h"
#include "IoError.h"
#include "JpegReader.h"
#include "JpegWriter.h"
#include "PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QStringList>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "albumora-bench-cli: %s\n", qPrintable(message));
    return 1;
}

// A binary PPM written in one piece, as the peers write theirs: QImage's own PPM writer goes a pixel
// at a time and takes longer than the filters.
bool writePpm(const QImage &picture, const QString &path)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QSaveFile file(path);
    if (rgb.isNull() || !file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray header = QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
    bool ok = file.write(header) == header.size();
    const qsizetype rowBytes = qsizetype(rgb.width()) * 3;
    if (rgb.bytesPerLine() == rowBytes) {
        ok = ok && file.write(reinterpret_cast<const char *>(rgb.constBits()), rowBytes * rgb.height()) == rowBytes * rgb.height();
    } else {
        for (int y = 0; ok && y < rgb.height(); ++y)
            ok = file.write(reinterpret_cast<const char *>(rgb.constScanLine(y)), rowBytes) == rowBytes;
    }
    return ok && file.commit();
}

constexpr int jpegQuality = 85;

// A JPEG through our reader, anything else through Qt's.
QImage readPicture(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (JpegReader::looksLikeJpeg(bytes))
        return JpegReader::readBytes(bytes, error);
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        *error = QStringLiteral("cannot read %1").arg(path);
    return image;
}

bool writePicture(const QImage &picture, const QString &path, QString *error)
{
    if (path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return JpegWriter::writeFile(picture, path, jpegQuality, error);
    if (!writePpm(picture, path)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// From a JPEG file to a JPEG file with reading, filtering and writing under way at once.
int filterStreamed(const ImageFilter &made, const QByteArray &bytes, const QString &out, const QVariantMap &params)
{
    JpegReader reader(bytes);
    QString problem;
    if (!reader.readHeader(&problem))
        return fail(problem);
    std::mutex mutex;
    std::condition_variable changed;
    QImage picture;  // shared with the reader as it fills it in
    int decoded = 0;
    bool decoderDone = false;
    QString decodeError;
    std::thread decoder([&] {
        QString why;
        const QImage whole = reader.read(&why, [&](const QImage &filling, int rows) {
            const std::lock_guard lock(mutex);
            if (picture.isNull())
                picture = filling;
            decoded = rows;
            changed.notify_all();
        });
        const std::lock_guard lock(mutex);
        if (whole.isNull())
            decodeError = why;
        decoderDone = true;
        changed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !picture.isNull() || decoderDone; });
    }
    if (picture.isNull()) {
        decoder.join();
        return fail(decodeError);
    }
    // The bands the encoder has yet to write, in order; an empty picture ends them.
    std::deque<QImage> bands;
    bool encodeFailed = false;
    QByteArray encoded;
    std::thread encoder;
    const auto startEncoder = [&](const QSize &size) {
        encoder = std::thread([&, size] {
            JpegWriter writer(size.width(), size.height(), jpegQuality);
            for (;;) {
                QImage band;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return !bands.empty(); });
                    band = std::move(bands.front());
                    bands.pop_front();
                }
                if (band.isNull())
                    break;
                writer.writeRows(band);
            }
            QString why;
            encoded = writer.finish(&why);
            if (encoded.isEmpty()) {
                const std::lock_guard lock(mutex);
                encodeFailed = true;
                problem = why;
            }
        });
    };
    ImageFilter::BitmapProgress progress;
    progress.waitForRows = [&](int rows) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return decoded >= rows || decoderDone; });
        return decoded >= rows;
    };
    progress.rowsReady = [&](const QImage &bitmap, int first, int count) {
        if (!encoder.joinable())
            startEncoder(bitmap.size());
        QImage band = bitmap.copy(0, first, bitmap.width(), count);
        const std::lock_guard lock(mutex);
        bands.push_back(std::move(band));
        changed.notify_all();
    };
    QString error;
    const QImage result = made.applyToBitmap(picture, params, &error, 1 << 20, &progress);
    if (encoder.joinable()) {
        {
            const std::lock_guard lock(mutex);
            bands.emplace_back();
            changed.notify_all();
        }
        encoder.join();
    }
    decoder.join();
    if (!decodeError.isEmpty())
        return fail(decodeError);
    if (result.isNull())
        return fail(error);
    if (encodeFailed)
        return fail(problem);
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

int filter(const QString &name, const QString &in, const QString &out, const QVariantMap &params)
{
    if (out.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
        QFile file(in);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const auto made = ImageFilter::create(name);
        if (!made)
            return fail(QStringLiteral("no filter %1").arg(name));
        if (JpegReader::looksLikeJpeg(bytes))
            return filterStreamed(*made, bytes, out, params);
    }
    QString problem;
    const QImage source = readPicture(in, &problem);
    if (source.isNull())
        return fail(problem);
    const auto made = ImageFilter::create(name);
    if (!made)
        return fail(QStringLiteral("no filter %1").arg(name));
    // The path the program takes for a picture: from its bytes to a bitmap of its own size (a blur's
    // spread beyond the picture left out, as the peers leave it), a scaled result whole.
    QString error;
    const QImage picture = made->applyToBitmap(source, params, &error);
    if (picture.isNull())
        return fail(error);
    if (!writePicture(picture, out, &error))
        return fail(error);
    return 0;
}

int effects(const QString &in, const QString &out)
{
    QString problem;
    const QImage source = readPicture(in, &problem);
    if (source.isNull())
        return fail(problem);
    // Kinds 2, 1 and 24: sepia, invert, blur (radius 20 / 5000 of the longer side).
    auto graphic = std::make_shared<ASImage>();
    graphic->setBounds(QRectF(0, 0, source.width(), source.height()));
    graphic->setImage(source, ASGraphic::FillImage);
    const QPointF centre(0.5, 0.5);
    graphic->addEffect(2, 100, 0, 0, 0, 0, 0, centre, centre, centre, centre, QColor(), false);
    graphic->addEffect(1, 0, 0, 0, 0, 0, 0, centre, centre, centre, centre, QColor(), false);
    graphic->addEffect(24, 20, 0, 0, 0, 0, 0, centre, centre, centre, centre, QColor(), false);
    graphic->recacheImage(false);
    const QImage picture = graphic->cachedCIImage();
    if (picture.size() != source.size())
        return fail(QStringLiteral("the effects made no picture of the photo's size"));
    if (!writePicture(picture, out, &problem))
        return fail(problem);
    return 0;
}

int blur(const QString &in, const QString &out, double radius)
{
    return filter(QStringLiteral("GaussianBlur"), in, out, {{QStringLiteral("inputRadius"), radius}});
}

int plist(const QString &in, const QString &out)
{
    PropertyList::Error error;
    const QVariant value = PropertyList::readFile(in, &error);
    if (error.isError())
        return fail(error.message);
    QString message;
    if (!PropertyList::writeXmlFile(out, value, &message))
        return fail(message);
    return 0;
}

int page(const QString &out, bool shadows = true)
{
    const std::vector<GraphicPtr> shapes = ShapesPage::makePage(500, ShapesPage::PageSide, 170.0, shadows);
    const int pixels = int(ShapesPage::PageSide);
    // An opaque page bitmap written by the writer File > Export uses, as the program exports a page.
    QImage image(pixels, pixels, QImage::Format_RGB32);
    BenchSupport::paintPage(image, shapes);
    IoError error;
    if (!BitmapWriter::writeImage(out, image, BitmapWriter::Format::Png, BitmapWriter::TiffNone, 1.0, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(out, error.message));
    return 0;
}

int selfTest(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make %1").arg(folder));
    const QDir dir(folder);
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
    if (!picture.save(dir.filePath(QStringLiteral("in.png"))))
        return fail(QStringLiteral("cannot write the test picture"));
    const QVariantMap list{{QStringLiteral("Name"), QStringLiteral("page")},
                           {QStringLiteral("Sizes"), QVariantList{1, 2.5, QStringLiteral("three")}}};
    if (!PropertyList::writeXmlFile(dir.filePath(QStringLiteral("in.xml")), list))
        return fail(QStringLiteral("cannot write the test list"));
    if (int status = blur(dir.filePath(QStringLiteral("in.png")), dir.filePath(QStringLiteral("out.ppm")), 3.0))
        return status;
    if (QImage(dir.filePath(QStringLiteral("out.ppm"))).size() != picture.size())
        return fail(QStringLiteral("the blurred picture has another size"));
    if (int status = filter(QStringLiteral("LanczosScaleTransform"), dir.filePath(QStringLiteral("in.png")),
                            dir.filePath(QStringLiteral("quarter.ppm")), {{QStringLiteral("inputScale"), 0.25}}))
        return status;
    if (int status = effects(dir.filePath(QStringLiteral("in.png")), dir.filePath(QStringLiteral("effects.ppm"))))
        return status;
    // JPEG in and out, as scripts/bench times the filters.
    if (!JpegWriter::writeFile(picture, dir.filePath(QStringLiteral("in.jpg")), 90))
        return fail(QStringLiteral("cannot write the test JPEG"));
    if (int status = blur(dir.filePath(QStringLiteral("in.jpg")), dir.filePath(QStringLiteral("out.jpg")), 3.0))
        return status;
    if (JpegReader::readFile(dir.filePath(QStringLiteral("out.jpg"))).size() != picture.size())
        return fail(QStringLiteral("the blurred JPEG has another size"));
    if (int status = plist(dir.filePath(QStringLiteral("in.xml")), dir.filePath(QStringLiteral("out.xml"))))
        return status;
    if (PropertyList::readFile(dir.filePath(QStringLiteral("out.xml"))) != QVariant(list))
        return fail(QStringLiteral("the list read back differs"));
    if (int status = page(dir.filePath(QStringLiteral("page.png"))))
        return status;
    if (QImage(dir.filePath(QStringLiteral("page.png"))).width() != int(ShapesPage::PageSide))
        return fail(QStringLiteral("the page picture has another size"));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // Only the commands that draw (fonts, the platform's pixmaps) need the GUI, whose start alone
    // costs some tens of milliseconds: a filter or a list, like the peers' commands, does without.
    const bool draws = argc > 1 && std::strcmp(argv[1], "blur") != 0 && std::strcmp(argv[1], "filter") != 0
                       && std::strcmp(argv[1], "plist") != 0;
    std::unique_ptr<QCoreApplication> app;
    if (draws) {
        BenchSupport::useOffscreenPlatformUnlessAsked();
        app = std::make_unique<QGuiApplication>(argc, argv);
        initAlbumoraResources();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("blur") && args.size() == 4)
        return blur(args[1], args[2], args[3].toDouble());
    if (command == QLatin1String("filter") && args.size() >= 4) {
        QVariantMap params;
        for (const QString &pair : args.mid(4)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            bool ok = false;
            const double number = eq > 0 ? pair.mid(eq + 1).toDouble(&ok) : 0.0;
            if (!ok)
                return fail(QStringLiteral("a parameter is KEY=NUMBER, not %1").arg(pair));
            params.insert(pair.left(eq), number);
        }
        return filter(args[1], args[2], args[3], params);
    }
    if (command == QLatin1String("effects") && args.size() == 3)
        return effects(args[1], args[2]);
    if (command == QLatin1String("plist") && args.size() == 3)
        return plist(args[1], args[2]);
    if (command == QLatin1String("page") && args.size() == 2)
        return page(args[1]);
    if (command == QLatin1String("page-without-shadows") && args.size() == 2)
        return page(args[1], false);
    if (command == QLatin1String("--self-test") && args.size() == 2)
        return selfTest(args[1]);
    return fail(QStringLiteral("usage: blur IN OUT RADIUS | filter NAME IN OUT [KEY=NUMBER...] | effects IN OUT | plist IN.xml OUT.xml | page OUT.png | page-without-shadows OUT.png | --self-test FOLDER"));
}
