// A page leaving the program: an 864 x 864 point page of 20 photos, 20 shapes and 10 text boxes
// rendered by the page renderer at 300 dpi to PNG (bitmap and its encoding) and to PDF (text and shapes
// as vectors, photos as images), beside librsvg rendering an SVG of the same shapes and photos at the
// same resolution to PNG and to PDF in the same program. The SVG is written to
// ALBUMORA_BENCH_DATA/render.svg; run with --render-png PATH the program renders our page to a PNG
// file and ends, so that scripts/bench can time it as a whole process against rsvg-convert.
//
// And File > Export of a page whose photos are files, as a user's are: twenty 2400 x 1600 JPEG photos
// placed at 150 x 100 points, held for the screen at its resolution, so that the export at 300 dpi
// reads each again from its file. The page is saved as a package beside the photos
// (ALBUMORA_BENCH_DATA/photos.albumora) and as SVG naming the same files (photos.svg); librsvg reads
// and decodes the same JPEG files for each render as the export does. With --export-png FOLDER PATH
// the program opens the package in FOLDER, exports it to a PNG file and ends.
#include "ASDocument.h"
#include "ASImage.h"
#include "ASRenderingView.h"
#include "ASTextArea.h"
#include "AttributedString.h"
#include "BitmapWriter.h"
#include "PageBenchSupport.h"
#include "PageSvg.h"
#include "ShapesPage.h"
#include "TextAttributes.h"
#include "UndoManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#ifdef ALBUMORA_WITH_RSVG
#undef signals
#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr double Side = 864.0;

// 300 dpi; a smoke run renders at 36 so that it stays short.
int dpi()
{
    return BenchSupport::smokeRun() ? 36 : 300;
}

struct Photo {
    QImage pixels;
    QRectF bounds;
    QByteArray png;
};

std::vector<Photo> &photos()
{
    static std::vector<Photo> list;
    return list;
}

// Twenty photos of 900 x 600 pixels (smaller in a smoke run) in a grid, the pixels a smooth pattern so
// that PNG encoding does real work; encoded as PNG too for the SVG.
void makePhotos(bool encoded = true)
{
    BenchSupport::Numbers n(7u);
    const QSize pixels = BenchSupport::smokeRun() ? QSize(90, 60) : QSize(900, 600);
    for (int i = 0; i < 20; ++i) {
        QImage image(pixels, QImage::Format_RGB32);
        const int r = int(n.real(0, 255)), g = int(n.real(0, 255));
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((r + x / 4) & 255, (g + y / 3) & 255, (x * y / 97) & 255);
        }
        Photo photo;
        photo.pixels = image;
        photo.bounds = QRectF(20 + (i % 5) * 168, 20 + (i / 5) * 210, 150, 100);
        if (encoded) {
            QBuffer buffer(&photo.png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        photos().push_back(photo);
    }
}

ASDocument::GraphicsTree page()
{
    using namespace TextAttributes;
    GraphicList layer;
    for (int i = 0; i < 10; ++i) {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(40 + (i % 2) * 420, 460 + (i / 2) * 76, 380, 60));
        box->setContents(AttributedString(QStringLiteral("Summer by the sea, page %1: sand, shells and sun").arg(i + 1),
                                          {{Font, makeFont(QStringLiteral("Liberation Sans"), 16)}, {Color, QColor(Qt::black)}}));
        layer.append(box);
    }
    for (const Photo &photo : photos()) {
        auto image = std::make_shared<ASImage>();
        image->setImage(photo.pixels, ASGraphic::FillImage);
        image->setBounds(photo.bounds);
        layer.append(image);
    }
    for (const GraphicPtr &shape : ShapesPage::makePage(20, Side, 170.0, false))
        layer.append(shape);
    return {ASDocument::Layers{GraphicList{}, layer}};
}

std::vector<GraphicPtr> shapesOnly()
{
    return ShapesPage::makePage(20, Side, 170.0, false);
}

// The same shapes, then the photos over them, as SVG.
QByteArray svgOfPage()
{
    QByteArray svg = PageSvg::svgOfPage(shapesOnly(), Side);
    QByteArray images;
    for (const Photo &photo : photos())
        images += "<image x=\"" + PageSvg::number(photo.bounds.x()) + "\" y=\"" + PageSvg::number(photo.bounds.y())
                  + "\" width=\"" + PageSvg::number(photo.bounds.width()) + "\" height=\""
                  + PageSvg::number(photo.bounds.height()) + "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,"
                  + photo.png.toBase64() + "\"/>\n";
    svg.replace("</svg>", images + "</svg>");
    return svg;
}

QByteArray svg;

void counters(benchmark::State &state, qint64 bytes)
{
    state.SetItemsProcessed(state.iterations() * 50);
    state.counters["dpi"] = dpi();
    state.counters["output_bytes"] = double(bytes);
}

QByteArray renderPng(const ASDocument::GraphicsTree &tree)
{
    ASRenderingView renderer(QRectF(0, 0, Side, Side), &tree);
    renderer.updateLabelSettings();
    renderer.setPageNum(0);
    return BitmapWriter::encode(renderer.bitmapForCurrentPageUsingDPI(dpi()), BitmapWriter::Format::Png, 0, 1.0);
}

QByteArray renderPdf(const ASDocument::GraphicsTree &tree)
{
    ASRenderingView renderer(QRectF(0, 0, Side, Side), &tree);
    renderer.updateLabelSettings();
    renderer.preloadHiResImages();
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(dpi());
    writer.setPageSize(QPageSize(QSizeF(Side, Side), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.scale(dpi() / 72.0, dpi() / 72.0);
    renderer.printPages(&painter, 1, 1, {});
    painter.end();
    return pdf;
}

// Renders the page once an iteration with render, which answers the file's bytes.
void renderEachIteration(benchmark::State &state, QByteArray (*render)(const ASDocument::GraphicsTree &))
{
    const ASDocument::GraphicsTree tree = page();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray file = render(tree);
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    counters(state, bytes);
}

// ---- A page of photo files, exported

const QString PhotoPageType = QStringLiteral("Albumora Format");

QSize photoFilePixels()
{
    return BenchSupport::smokeRun() ? QSize(240, 160) : QSize(2400, 1600);
}

QRectF photoFileBounds(int i)
{
    return QRectF(20 + (i % 5) * 168, 20 + (i / 5) * 210, 150, 100);
}

// The photos, the page package holding them and the SVG naming them, in the folder.
bool makePhotoFilePage(const QString &folder)
{
    BenchSupport::Numbers n(11u);
    QByteArray images;
    ASDocument doc;
    doc.undoManager()->disableUndoRegistration();
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        const QString file = QDir(folder).filePath(name);
        QImage image(photoFilePixels(), QImage::Format_RGB32);
        const int r = int(n.real(0, 255)), g = int(n.real(0, 255));
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((r + x / 4) & 255, (g + y / 3) & 255, (x * y / 97) & 255);
        }
        if (!image.save(file, "JPEG", 90))
            return false;
        auto graphic = std::make_shared<ASImage>();
        graphic->setBounds(photoFileBounds(i));
        doc.insertGraphic(graphic, i, 1, 0);
        graphic->setImageFilePath(file, true, false, ASGraphic::FillImage);
        const QRectF b = photoFileBounds(i);
        images += "<image x=\"" + PageSvg::number(b.x()) + "\" y=\"" + PageSvg::number(b.y()) + "\" width=\""
                  + PageSvg::number(b.width()) + "\" height=\"" + PageSvg::number(b.height())
                  + "\" preserveAspectRatio=\"none\" href=\"" + name.toUtf8() + "\"/>\n";
    }
    QString error;
    const QString package = QDir(folder).filePath(QStringLiteral("photos.albumora"));
    QDir(package).removeRecursively();
    if (!doc.writeToFile(package, PhotoPageType, &error))
        return false;
    QByteArray photoSvg = PageSvg::svgOfPage({}, Side);
    photoSvg.replace("</svg>", images + "</svg>");
    QFile out(QDir(folder).filePath(QStringLiteral("photos.svg")));
    return out.open(QIODevice::WriteOnly) && out.write(photoSvg) == photoSvg.size();
}

// The opened page exported as File > Export does: a renderer over the page's graphics, its bitmap at
// the resolution, encoded as PNG.
QByteArray exportPng(ASDocument &doc)
{
    ASRenderingView renderer(QRectF(0, 0, Side, Side), &doc.graphicsArray());
    renderer.updateLabelSettings();
    renderer.setPageNum(0);
    return BitmapWriter::encode(renderer.bitmapForCurrentPageUsingDPI(dpi()), BitmapWriter::Format::Png, 0, 1.0);
}

QString dataFolder;  // set in main

void BM_ExportPhotoPagePng(benchmark::State &state)
{
    ASDocument doc;
    QString error;
    if (!doc.readFromFile(QDir(dataFolder).filePath(QStringLiteral("photos.albumora")), PhotoPageType, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray png = exportPng(doc);
        bytes = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    state.SetItemsProcessed(state.iterations() * 20);
    state.counters["dpi"] = dpi();
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_ExportPhotoPagePng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderPagePng(benchmark::State &state) { renderEachIteration(state, renderPng); }
void BM_RenderPagePdf(benchmark::State &state) { renderEachIteration(state, renderPdf); }
BENCHMARK(BM_RenderPagePng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderPagePdf)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ALBUMORA_WITH_RSVG

cairo_status_t appendBytes(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

struct HandleDeleter {
    void operator()(RsvgHandle *h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// Parsing the SVG is part of librsvg's work here, as reading the page is not part of ours: the SVG is
// parsed once, before the loop.
Handle parsed(benchmark::State &state)
{
    GError *error = nullptr;
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.constData()), gsize(svg.size()), &error));
    if (!handle) {
        state.SkipWithError(error ? error->message : "librsvg cannot read the page");
        if (error)
            g_error_free(error);
    }
    return handle;
}

bool draw(RsvgHandle *handle, cairo_surface_t *surface, double scale)
{
    cairo_t *cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    const RsvgRectangle viewport{0, 0, Side, Side};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    return ok;
}

void BM_RenderPagePng_Rsvg(benchmark::State &state)
{
    Handle handle = parsed(state);
    if (!handle)
        return;
    const int pixels = int(std::lround(Side * dpi() / 72.0));
    qint64 bytes = 0;
    for (auto _ : state) {
        cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
        QByteArray png;
        if (!draw(handle.get(), surface, dpi() / 72.0)
            || cairo_surface_write_to_png_stream(surface, appendBytes, &png) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            state.SkipWithError("librsvg cannot render the page");
            break;
        }
        cairo_surface_destroy(surface);
        bytes = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    counters(state, bytes);
}

void BM_RenderPagePdf_Rsvg(benchmark::State &state)
{
    Handle handle = parsed(state);
    if (!handle)
        return;
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray pdf;
        cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(appendBytes, &pdf, Side, Side);
        cairo_surface_set_fallback_resolution(surface, dpi(), dpi());
        const bool ok = draw(handle.get(), surface, 1.0);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        if (!ok) {
            state.SkipWithError("librsvg cannot render the page");
            break;
        }
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    counters(state, bytes);
}
BENCHMARK(BM_RenderPagePng_Rsvg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderPagePdf_Rsvg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The SVG naming the photo files, read afresh each time so that its photos are decoded each time, as
// the export reads them.
void BM_ExportPhotoPagePng_Rsvg(benchmark::State &state)
{
    const QByteArray path = QDir(dataFolder).filePath(QStringLiteral("photos.svg")).toLocal8Bit();
    const int pixels = int(std::lround(Side * dpi() / 72.0));
    qint64 bytes = 0;
    for (auto _ : state) {
        GError *error = nullptr;
        Handle handle(rsvg_handle_new_from_file(path.constData(), &error));
        if (!handle) {
            state.SkipWithError(error ? error->message : "librsvg cannot read the page");
            if (error)
                g_error_free(error);
            break;
        }
        cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
        QByteArray png;
        if (!draw(handle.get(), surface, dpi() / 72.0)
            || cairo_surface_write_to_png_stream(surface, appendBytes, &png) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            state.SkipWithError("librsvg cannot render the page");
            break;
        }
        cairo_surface_destroy(surface);
        bytes = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    state.SetItemsProcessed(state.iterations() * 20);
    state.counters["dpi"] = dpi();
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_ExportPhotoPagePng_Rsvg)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace

int main(int argc, char **argv)
{
    // Our side of the whole-process comparison: the page rendered to a PNG file, then done.
    QString pngPath;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--render-png") == 0)
            pngPath = QString::fromLocal8Bit(argv[i + 1]);
    if (!pngPath.isEmpty()) {
        BenchSupport::useOffscreenPlatformUnlessAsked();
        QGuiApplication app(argc, argv);
        makePhotos(false);
        return BitmapWriter::writeFileSafely(pngPath, renderPng(page())) ? 0 : 1;
    }
    // The other whole-process command: the photo page opened from its package and exported.
    for (int i = 1; i + 2 < argc; ++i)
        if (std::strcmp(argv[i], "--export-png") == 0) {
            BenchSupport::useOffscreenPlatformUnlessAsked();
            QGuiApplication app(argc, argv);
            ASDocument doc;
            QString error;
            const QString package = QDir(QString::fromLocal8Bit(argv[i + 1])).filePath(QStringLiteral("photos.albumora"));
            if (!doc.readFromFile(package, PhotoPageType, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            return BitmapWriter::writeFileSafely(QString::fromLocal8Bit(argv[i + 2]), exportPng(doc)) ? 0 : 1;
        }
    const BenchSupport::DataFolder folder;
    dataFolder = folder.path();
    return BenchSupport::runWithApplication(argc, argv, [&folder] {
        if (!makePhotoFilePage(folder.path())) {
            std::fprintf(stderr, "cannot make the photo page in %s\n", qPrintable(folder.path()));
            return 1;
        }
        makePhotos();
        svg = svgOfPage();
        QFile out(folder.filePath(QStringLiteral("render.svg")));
        if (!out.open(QIODevice::WriteOnly) || out.write(svg) != svg.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
        return 0;
    });
}
