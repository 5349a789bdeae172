// The page document's side of printing: its own print settings, the print run of one page through
// the renderer (and the calibration page), and images of graphics and of the page.
//
// Printing never changes the page, nor anything of the process: the renderer draws the page's own
// graphics through a print draw context (zoom 1, photos prepared at "Print Quality"), and what they
// render for it, their print-resolution copies included, stays with the renderer.
#include "ASDocument.h"

#include "ASApplicationContext.h"
#include "ASGraphic.h"
#include "ASPrintSystem.h"
#include "ASRenderContactServer.h"
#include "ASRenderingView.h"
#include "ASRenditionStore.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "PainterStateGuard.h"
#include "StringForms.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace {

// The English text is itself the lookup key, so rewording a message here also changes which entry
// is looked up.
QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

// Empty bytes stand for failure, either because the image is null or because the writer could not
// encode it, as when Qt's TIFF plugin is not installed.
QByteArray tiffData(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    // The buffer writes straight into data and has no file name to take a format from, so the
    // writer is told "tiff" outright.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    if (!writer.write(image))
        return {};
    return data;
}

// The calibration test page: a frame one inch in from the paper's edges and a cross through the
// paper's centre, with marks every quarter inch, so the printed offset can be read off with a ruler.
void drawCalibrationPage(QPainter *painter, const QSizeF &paper)
{
    const PainterStateGuard guard(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 0.5);
    painter->setPen(pen);
    // On Letter, 612 by 792 points, the frame runs from (72, 72) to (540, 720) and the cross meets
    // at (306, 396).
    painter->drawRect(QRectF(72, 72, paper.width() - 144, paper.height() - 144));
    const QPointF c(paper.width() / 2, paper.height() / 2);
    painter->drawLine(QPointF(c.x(), 72), QPointF(c.x(), paper.height() - 72));
    painter->drawLine(QPointF(72, c.y()), QPointF(paper.width() - 72, c.y()));
    // d runs from -144 to 144 points in steps of 18, a quarter inch. Every fourth mark is a whole
    // inch and twice as long: i = 4 gives d = 72 with 9 points to either side of the line, i = 1
    // gives d = 18 with 4.5.
    for (int i = -8; i <= 8; ++i) {
        const double d = i * 18.0;
        const double tick = (i % 4 == 0) ? 9.0 : 4.5;
        painter->drawLine(QPointF(c.x() + d, c.y() - tick), QPointF(c.x() + d, c.y() + tick));
        painter->drawLine(QPointF(c.x() - tick, c.y() + d), QPointF(c.x() + tick, c.y() + d));
    }
}

}  // namespace

// The user is asked only when a page window is open, the update flag is on and the paper differs;
// a change of margins or paper name alone goes through unasked. Declining returns before anything
// is stored, so the old settings stay whole.
void ASDocument::setPrintInfo(const PrintSettings &settings)
{
    const QList<ASWindowHost *> windows = pageWindowControllers();
    // The sides are compared exactly, one by one, so 612 by 792 turned into 792 by 612 counts as a
    // change even if the orientation field was left alone.
    const bool paperChanged = settings.orientation != m_printInfo.orientation
                              || settings.paperSize.width() != m_printInfo.paperSize.width()
                              || settings.paperSize.height() != m_printInfo.paperSize.height();
    if (!windows.isEmpty() && m_updateDocumentForPrintInfoChanges && paperChanged) {
        Alert alert;
        alert.messageText = dialogString("Are you sure you want to change the Paper Size/Orientation?");
        alert.informativeText =
            dialogString("If the Paper Size/Orientation is changed in the Page Setup dialog, the selected page may "
                         "not look the same when PRINTED as it does on the screen.")
            + QStringLiteral("\r\r")
            + dialogString("If you want to change the size of the selected album, click the Info button at the "
                           "bottom of the Albumora window.");
        // The order of the buttons carries the meaning: any answer but the first one leaves the
        // method without applying the settings.
        alert.buttons = {dialogString("Save Changes"), QStringLiteral("Cancel")};
        if (alert.runModal(appropriateWindowForDocModalOperations()).button != Alert::FirstButton)
            return;
    }
    for (ASWindowHost *window : windows)
        window->setupForDocument();
    m_printInfo = settings;
}

// Runs one of two jobs: the calibration page, drawn by a plain painter callback, or the page
// itself, drawn by a rendering view that lives only for this call. Both take their parent window
// from the document and pass showPanels on unchanged.
void ASDocument::printShowingPrintPanel(bool showPanels)
{
    ASApplicationContext &context = ASApplicationContext::current();
    ASWindowHost *window = windowController();
    ASRenderContactServer *server = window ? window->renderContactServer() : nullptr;
    ASPrintSystem &system = ASPrintSystem::current();

    if (server)
        server->deselectAll();

    // This branch returns before a renderer exists and sets neither m_printing nor
    // m_printRenderingView, so it needs no printingComplete() to undo them.
    if (context.ASPrintingCalibrationPage) {
        PrintSettings settings = m_printInfo;
        settings.paperName = QStringLiteral("Letter");
        settings.paperSize = QSizeF(612, 792);
        settings.orientation = PrintSettings::Portrait;
        settings.leftMargin = settings.topMargin = settings.rightMargin = settings.bottomMargin = 0.0;
        // The test page's paper is the job's, not the page's: the page keeps its own print settings.
        ASPrintSystem::Job job;
        job.settings = settings;
        job.pageSize = settings.paperSize;
        job.showPanels = showPanels;
        job.window = appropriateWindowForDocModalOperations();
        system.runJob(job, [&settings](QPainter *painter) { drawCalibrationPage(painter, settings.paperSize); });
        if (window)
            window->printOpDidRun();
        return;
    }

    // The view is given the address of m_graphics, not a list made for printing.
    // m_printRenderingView is a bare pointer to what the unique_ptr owns and must not outlive it;
    // printingComplete() is what sets it back to null.
    auto renderer = std::make_unique<ASRenderingView>(QRectF(QPointF(0, 0), documentSize()), &m_graphics);
    m_printRenderingView = renderer.get();
    renderer->setPrintingDocument(this);
    if (server) {
        server->deselectAll();
        renderer->setContactServer(server);
    }
    renderer->updateLabelSettings();
    renderer->preloadHiResImages();

    ASPrintSystem::Job job;
    job.settings = m_printInfo;
    job.pageSize = documentSize();
    job.showPanels = showPanels;
    job.window = appropriateWindowForDocModalOperations();
    const QList<ASPrintSystem::Printer> printers = system.printers();
    // A negative index means that no label printer matched the page's paper manufacturer, and the
    // preferred printer is named instead. A page without that entry passes an empty string.
    const int label = ASPrintSystem::labelPrinterIndex(printers, m_dimensionInfo.value(QStringLiteral("paperManufacturer")).toString());
    job.printerName = label >= 0 ? printers.at(label).name : ASPrintSystem::preferredPrinterName(printers);
    // Printing (the canvas's notice, saves held back) begins once the panel is answered, so the page
    // stays in view while the user chooses.
    job.willRender = [this] { m_printing = true; };
    system.runJob(job, *renderer);
    // The renderer's release ends the run.
    renderer.reset();
}

// Both fields are simply reset, so this also fits a run that ended before willRender had set
// m_printing.
void ASDocument::printingComplete()
{
    m_printRenderingView = nullptr;
    m_printing = false;
}

// Wraps the list as a single layer and leaves the drawing to the overload below.
QByteArray ASDocument::TIFFRepresentationForGraphics(const GraphicList &graphics)
{
    const QRectF bounds = drawingBoundsForGraphics(graphics);
    if (bounds.isEmpty())
        return {};
    Layers layers{graphics};
    return TIFFRepresentationForGraphics(layers);
}

// Draws the layers on a transparent image just large enough for their joint drawing bounds. Layers
// with empty bounds do not widen it, and if all are empty the answer is empty data.
QByteArray ASDocument::TIFFRepresentationForGraphics(const Layers &layers)
{
    QRectF bounds;
    for (qsizetype i = layers.size() - 1; i >= 0; --i) {
        const QRectF layerBounds = drawingBoundsForGraphics(layers.at(i));
        if (!layerBounds.isEmpty())
            bounds = bounds.isEmpty() ? layerBounds : bounds.united(layerBounds);
    }
    if (bounds.isEmpty())
        return {};
    // One point becomes one pixel, rounded up so that a last fraction keeps its pixel: bounds of
    // 200.3 by 100 give an image of 201 by 100.
    const QSize pixels(int(std::ceil(bounds.width())), int(std::ceil(bounds.height())));
    if (pixels.width() > 30000 || pixels.height() > 30000)
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    {
        // Drawn as output at zoom 1; what the graphics render for it is kept apart from the screen's.
        ASRenditionStore renditions;
        const ASDrawContext context = ASDrawContext::output();
        // The enclosing block ends the painter before tiffData() reads the image, and the
        // rendition store, declared earlier, outlives the painter.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the bounds' corner to the image's origin: with bounds starting at (40, 25), a
        // point drawn there lands on pixel (0, 0).
        painter.translate(-bounds.topLeft());
        // Layers and their graphics are held front to back, so both loops run backwards and the
        // frontmost graphic is painted last, over the rest.
        for (qsizetype l = layers.size() - 1; l >= 0; --l) {
            const GraphicList &layer = layers.at(l);
            for (qsizetype i = layer.size() - 1; i >= 0; --i) {
                const GraphicPtr &graphic = layer.at(i);
                if (!graphic)
                    continue;
                // Restores the painter after each graphic, so neither its clip nor any state it
                // sets reaches the next one.
                const PainterStateGuard guard(&painter);
                painter.setClipRect(graphic->shadowDrawingBoundsWithHandles(true));
                const ASRenditionStore::Use use(renditions, *graphic, context);
                graphic->drawInView(&painter, context, false);
            }
        }
    }
    return tiffData(image);
}

// Makes a thumbnail of the page with the caller's graphics, not the document's own, at most 128
// points on its longer side. Smaller pages keep their size. The comparisons are written so that a
// NaN size is refused along with zero and negative ones.
QByteArray ASDocument::TIFFRepresentationForPageWithGraphics(const GraphicsTree &graphics)
{
    const QSizeF size = editableDocumentSize();
    const double w = size.width(), h = size.height();
    if (!(w > 0) || !(h > 0))
        return {};
    const double m = std::max(w, h);
    const QSizeF thumbnail = m > 128 ? QSizeF(w * 128 / m, h * 128 / m) : QSizeF(w, h);
    const int t = dimensionType();
    ASRenderingView renderer(QRectF(-w, -h, w, h), &graphics);
    if (ASRenderContactServer *server = windowController() ? windowController()->renderContactServer() : nullptr)
        renderer.setContactServer(server);
    renderer.updateLabelSettings();
    renderer.preloadHiResImages();
    if (t == 1 || t == 2)
        renderer.setZeroMargins();
    renderer.setPageNum(0);
    const double scale = std::min(1.0, 128.0 / m);
    // Rendered at twice the thumbnail's resolution and then smoothed down. A page of 612 by 792
    // has a scale of 128 / 792, about 0.162, which gives 23 dpi and a final image of 99 by 128.
    QImage page = renderer.bitmapForCurrentPageUsingDPI(std::max(1, int(std::lround(72.0 * scale * 2))));
    if (page.isNull())
        return {};
    // The target already has the page's proportions, so the aspect ratio is ignored to get exactly
    // the rounded size.
    page = page.scaled(QSize(int(std::lround(thumbnail.width())), int(std::lround(thumbnail.height()))),
                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // 72 dots per inch come to 2835 per metre, so a reader that honours the resolution shows one
    // pixel as one point.
    const int dotsPerMeter = int(std::lround(72.0 / 0.0254));
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    return tiffData(page);
}

// Renders the document's own graphics in preview mode, without preloading the high-resolution
// photos as the thumbnail does.
QImage ASDocument::renderedPageImage(double scale)
{
    const QSizeF size = editableDocumentSize();
    constexpr double MaxSide = 16384;
    // Stated as what must hold, so that a NaN size or scale fails too. At scale 2 a page of 612 by
    // 792 needs 1584 pixels on its longer side and is rendered at 144 dpi.
    if (!(size.width() >= 1 && size.height() >= 1 && size.width() * scale <= MaxSide && size.height() * scale <= MaxSide))
        return QImage();
    ASRenderingView renderer(QRectF(QPointF(0, 0), size), &m_graphics);
    renderer.setDrawsPreview(true);
    if (ASRenderContactServer *server = windowController() ? windowController()->renderContactServer() : nullptr)
        renderer.setContactServer(server);
    renderer.updateLabelSettings();
    renderer.setPageNum(0);
    return renderer.bitmapForCurrentPageUsingDPI(std::max(1, int(std::lround(72.0 * scale))));
}
