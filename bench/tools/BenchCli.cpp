// Our side of scripts/bench's whole-process comparisons: each command starts from files and ends with
// a file, as the peer's command it is timed against does, so both pay for starting, decoding and
// encoding alike.
//   albumora-bench-cli blur IN.png OUT.ppm RADIUS   like vips gaussblur / convert -gaussian-blur
//   albumora-bench-cli filter NAME IN.png OUT.ppm [KEY=NUMBER...]
//                                                   any image filter by name, with number parameters
//   albumora-bench-cli effects IN.png OUT.ppm       a picture graphic of the photo's size with sepia,
//                                                   inverted colours and a blur of radius 16, as in
//                                                   bench_effectspipeline, like a chain of vips commands
//   albumora-bench-cli plist IN.xml OUT.xml         like plistutil -i IN.xml -o OUT.xml -f xml
//   albumora-bench-cli page OUT.png                 the 500-shape page of bench_shapes, like
//                                                   rsvg-convert of the same page as SVG
//   albumora-bench-cli --self-test FOLDER           every command once on small inputs (the test build)
#include "../PageBenchSupport.h"
#include "../ShapesPage.h"

#include "ASImage.h"
#include "ImageFilter.h"
#include "PropertyList.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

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

int filter(const QString &name, const QString &in, const QString &out, const QVariantMap &params)
{
    const QImage source(in);
    if (source.isNull())
        return fail(QStringLiteral("cannot read %1").arg(in));
    const auto made = ImageFilter::create(name);
    if (!made)
        return fail(QStringLiteral("no filter %1").arg(name));
    // The path the program takes for a picture: from its bytes to a bitmap of its own size (a blur's
    // spread beyond the picture left out, as the peers leave it), a scaled result whole.
    QString error;
    const QImage picture = made->applyToBitmap(source, params, &error);
    if (picture.isNull())
        return fail(error);
    if (!writePpm(picture, out))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

int effects(const QString &in, const QString &out)
{
    const QImage source(in);
    if (source.isNull())
        return fail(QStringLiteral("cannot read %1").arg(in));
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
    if (!writePpm(picture, out))
        return fail(QStringLiteral("cannot write %1").arg(out));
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

int page(const QString &out)
{
    const std::vector<GraphicPtr> shapes = ShapesPage::makePage(500, ShapesPage::PageSide, 170.0, true);
    const int pixels = int(ShapesPage::PageSide);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    BenchSupport::paintPage(image, shapes);
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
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
    BenchSupport::useOffscreenPlatformUnlessAsked();
    QGuiApplication app(argc, argv);
    initAlbumoraResources();
    const QStringList args = app.arguments().mid(1);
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
    if (command == QLatin1String("--self-test") && args.size() == 2)
        return selfTest(args[1]);
    return fail(QStringLiteral("usage: blur IN.png OUT.ppm RADIUS | filter NAME IN.png OUT.ppm [KEY=NUMBER...] | effects IN.png OUT.ppm | plist IN.xml OUT.xml | page OUT.png | --self-test FOLDER"));
}
