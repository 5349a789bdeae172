// A page of twenty 12-megapixel JPEG photos, each shown 300 × 225 points: opening its package with the
// downsampled ("D") copies a save stores beside the photos, opening the same package without them (every
// photo read whole and reduced to the display resolution), and reducing one photo on its own. Every case
// reports the photos per second. A smoke run uses four small photos.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASImage.h"
#include "ASImageDownsampler.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int Photos = 20;             // 4 in a smoke run
QSize PhotoPixels(4000, 3000);  // 1000 × 750 in a smoke run
const QSizeF PhotoPoints(300, 225);
const QString PageType = QStringLiteral("Albumora Format");
QString folder;  // set in main

QString dataPath(const QString &name)
{
    return QDir(folder).filePath(name);
}

// A photo with detail everywhere, so that neither JPEG nor the reduction has an easy time: a gradient
// under a fine pattern of lines, a little different for each photo.
QImage photo(int index)
{
    QImage image(PhotoPixels, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 37 + 180) % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
    for (int x = index % 7; x < image.width(); x += 9)
        painter.drawLine(x, 0, x + image.height() / 3, image.height());
    painter.end();
    return image;
}

// The page package with its "D" copies, and a copy of it without them; made once per run.
bool makePackages(QString *error)
{
    const QString withCopies = dataPath(QStringLiteral("photos.albumora"));
    const QString withoutCopies = dataPath(QStringLiteral("photos-whole.albumora"));
    QDir(withCopies).removeRecursively();
    QDir(withoutCopies).removeRecursively();
    QDir().mkpath(dataPath(QStringLiteral("Pictures")));

    ASDocument doc;
    doc.undoManager()->disableUndoRegistration();
    for (int i = 0; i < Photos; ++i) {
        const QString file = dataPath(QStringLiteral("Pictures/photo%1.jpg").arg(i));
        if (!QFileInfo::exists(file) || QImage(file).size() != PhotoPixels) {
            if (!photo(i).save(file, "JPEG", 90)) {
                *error = QStringLiteral("cannot write ") + file;
                return false;
            }
        }
        auto graphic = std::make_shared<ASImage>();
        graphic->setBounds(QRectF(QPointF((i % 5) * 310.0, (i / 5) * 235.0), PhotoPoints));
        doc.insertGraphic(graphic, i, 1, 0);
        graphic->setImageFilePath(file, true, false, ASGraphic::FillImage);
        if (!graphic->imageWasDownsampled()) {
            *error = QStringLiteral("the photo was not reduced");
            return false;
        }
    }
    if (!doc.writeToFile(withCopies, PageType, error))
        return false;

    QDir().mkpath(withoutCopies);
    QDirIterator it(withCopies, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString name = it.fileName();
        if (name.startsWith(QLatin1Char('D')) && name.size() > 1 && name.at(1).isDigit())
            continue;
        if (!QFile::copy(entry, QDir(withoutCopies).filePath(name))) {
            *error = QStringLiteral("cannot copy ") + entry;
            return false;
        }
    }
    return true;
}

void openPage(benchmark::State &state, const QString &package)
{
    for (auto _ : state) {
        ASDocument doc;
        QString error;
        if (!doc.readFromFile(package, PageType, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        const GraphicPtr first = doc.graphicsOnPage(0).value(1).value(0);
        if (!first || first->imageOfType(ASGraphic::FillImage).isNull()) {
            state.SkipWithError("the page opened without its photos");
            break;
        }
        benchmark::DoNotOptimize(first->imageOfType(ASGraphic::FillImage).width());
    }
    state.SetItemsProcessed(state.iterations() * Photos);
}

void BM_PhotoPageOpenWithDownsampledCopies(benchmark::State &state)
{
    openPage(state, dataPath(QStringLiteral("photos.albumora")));
}
BENCHMARK(BM_PhotoPageOpenWithDownsampledCopies)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoPageOpenWithoutDownsampledCopies(benchmark::State &state)
{
    openPage(state, dataPath(QStringLiteral("photos-whole.albumora")));
}
BENCHMARK(BM_PhotoPageOpenWithoutDownsampledCopies)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoDownsampleOne(benchmark::State &state)
{
    const QImage full = QImage(dataPath(QStringLiteral("Pictures/photo0.jpg")));
    if (full.isNull()) {
        state.SkipWithError("cannot read the photo");
        return;
    }
    for (auto _ : state) {
        const QImage reduced = ASImageDownsampler::downsampleImage(full, PhotoPoints, 150.0);
        if (reduced.cacheKey() == full.cacheKey()) {
            state.SkipWithError("the photo was not reduced");
            break;
        }
        benchmark::DoNotOptimize(reduced.width());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhotoDownsampleOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun()) {
        Photos = 4;
        PhotoPixels = QSize(1000, 750);  // still more than the display resolution needs
    }
    const BenchSupport::DataFolder data;
    folder = data.path();
    return BenchSupport::runWithApplication(argc, argv, [] {
        ASApplicationContext::current().ASImageDisplayDPI = 150.0;
        QString error;
        if (!makePackages(&error)) {
            qWarning("Cannot make the photo page: %s", qPrintable(error));
            return 1;
        }
        return 0;
    });
}
