#include "ASRenderingView.h"

#include "ASImage.h"
#include "ASLine.h"
#include "ASRenderContactServer.h"
#include "ASTextArea.h"
#include "AttributedString.h"
#include "StringForms.h"
#include "TextStorage.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int DefaultPrintQuality = 300;

double dimensionValue(const QVariantMap &info, const char *key)
{
    return doubleValue(info.value(QString::fromLatin1(key)));
}

// Turns undo registration off for a scope, and back on only when this scope turned it off.
class UndoRegistrationPause
{
public:
    explicit UndoRegistrationPause(UndoManager *manager)
        : m_manager(manager && manager->isUndoRegistrationEnabled() ? manager : nullptr)
    {
        if (m_manager)
            m_manager->disableUndoRegistration();
    }
    ~UndoRegistrationPause()
    {
        if (m_manager)
            m_manager->enableUndoRegistration();
    }
    UndoRegistrationPause(const UndoRegistrationPause &) = delete;
    UndoRegistrationPause &operator=(const UndoRegistrationPause &) = delete;

private:
    UndoManager *m_manager;
};

template <typename Visit>
void forEachGraphic(const ASDocument::GraphicsTree &tree, Visit visit)
{
    for (const ASDocument::Layers &page : tree)
        for (const GraphicList &layer : page)
            for (const GraphicPtr &graphic : layer)
                if (graphic)
                    visit(graphic);
}

// Scales what a graphic's look depends on besides its bounds: the stroke width when it draws one, the
// arrows of a line (so that they keep their look, as their size counts in stroke widths plus 6
// points), the shadow's height and radius (whole numbers), the text's font sizes, and with kerning its
// kerning too (standard kerning left alone).
void scaleLookOfGraphic(ASGraphic &graphic, double k, bool kerning)
{
    double sw = 1.0;
    if (graphic.drawsStroke()) {
        sw = graphic.strokeLineWidth();
        graphic.setStrokeLineWidth(sw * k);
    }
    if (auto *line = dynamic_cast<ASLine *>(&graphic)) {
        const double arrows = (sw + 6.0) * k / (sw * k + 6.0);
        line->setArrow1Size(line->arrow1Size() * arrows);
        line->setArrow2Size(line->arrow2Size() * arrows);
    }
    qint64 height = 0, radius = 0, azimuth = 0;
    double alpha = 0.0;
    const qint64 type = graphic.shadowInfo(&height, &radius, &azimuth, &alpha);
    graphic.setShadowInfo(type, qint64(double(height) * k), qint64(double(radius) * k), azimuth, alpha, QColor());
    if (graphic.isTextBox() || graphic.isShapeWithText())
        if (auto *text = dynamic_cast<ASTextArea *>(&graphic))
            if (TextStorage *contents = text->contents()) {
                ASTextArea::adjustFontSizeInString(*contents, k);
                if (kerning)
                    ASTextArea::adjustKerningInString(*contents, k, true);
            }
}

}  // namespace

ASRenderingView::ASRenderingView(const QRectF &frame, const ASDocument::GraphicsTree *graphics, QObject *parent)
    : QObject(parent), m_frame(frame)
{
    if (graphics)
        setGraphics(*graphics);
}

ASRenderingView::~ASRenderingView()
{
    m_hiResImageArray.clear();
    m_graphics.clear();
    if (ASDocument *document = m_printingDocument.data())
        document->printingComplete();
    if (m_printingWindowController && m_printingWindowController->printing())
        m_printingWindowController->printingComplete();
}

int ASRenderingView::printQuality()
{
    const int quality = UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Print Quality"));
    return quality > 0 ? quality : DefaultPrintQuality;
}

GraphicPtr ASRenderingView::renderCopyOfGraphic(const GraphicPtr &graphic)
{
    if (!graphic)
        return nullptr;
    GraphicPtr copy = graphic->copy();
    if (!copy)
        return nullptr;
    // A picture read from a file is not copied by copy(): the copy takes the pixels already in memory
    // (masked as they are drawn) and only notes the paths, so rendering never reads or writes a file.
    for (qint64 type = ASGraphic::FillImage; type <= ASGraphic::ExternalMaskImage; ++type) {
        const QString path = graphic->imageFilePathOfType(type);
        if (!path.isEmpty())
            copy->setImageFilePath(path, false, false, type);
    }
    if (!graphic->imageFilePathOfType(ASGraphic::FillImage).isEmpty())
        copy->setImage(graphic->imageOfType(ASGraphic::FillImage), ASGraphic::FillImage);
    // A vector picture (PDF) goes to a PDF as vectors, so the copy keeps the data it came from.
    const QByteArray vector = graphic->fillImageSourceData();
    if (!vector.isEmpty())
        copy->setFillImageSourceData(vector);
    copy->setVisiblePageOrigin(graphic->visiblePageOrigin());
    copy->setPageIndex(graphic->pageIndex());
    if (auto *source = dynamic_cast<const ASImage *>(graphic.get()))
        if (auto *image = dynamic_cast<ASImage *>(copy.get()))
            image->setSpecialImageType(source->specialImageType());
    return copy;
}

ASDocument::GraphicsTree ASRenderingView::renderCopyOfTree(const ASDocument::GraphicsTree &tree)
{
    ASDocument::GraphicsTree copied;
    copied.reserve(tree.size());
    for (const ASDocument::Layers &page : tree) {
        ASDocument::Layers layers;
        layers.reserve(page.size());
        for (const GraphicList &layer : page) {
            GraphicList graphics;
            graphics.reserve(layer.size());
            for (const GraphicPtr &graphic : layer)
                if (GraphicPtr copy = renderCopyOfGraphic(graphic))
                    graphics.append(copy);
            layers.append(graphics);
        }
        copied.append(layers);
    }
    return copied;
}

void ASRenderingView::setGraphics(const ASDocument::GraphicsTree &tree)
{
    m_graphics = renderCopyOfTree(tree);
}

ASDocument *ASRenderingView::openDocument() const
{
    return m_contactServer ? m_contactServer->document() : nullptr;
}

void ASRenderingView::setContactServer(ASRenderContactServer *server)
{
    m_contactServer = server;
    m_pageNum = -1;
    if (ASDocument *document = openDocument())
        m_dimensionType = document->dimensionType();
}

void ASRenderingView::updateLabelSettings()
{
    ASDocument *document = openDocument();
    if (document && document->dimensionType() == 1) {
        const QVariantMap &info = document->dimensionInfo();
        m_labelWidth = dimensionValue(info, "labelWidth");
        m_labelHeight = dimensionValue(info, "labelHeight");
        m_labelRows = intValue(info.value(QStringLiteral("numRows")));
        m_labelColumns = intValue(info.value(QStringLiteral("numColumns")));
        m_topMargin = dimensionValue(info, "topMargin");
        m_leftMargin = dimensionValue(info, "leftMargin");
        m_hLabelSpace = dimensionValue(info, "hLabelSpace");
        m_vLabelSpace = dimensionValue(info, "vLabelSpace");
        m_startLabel = intValue(info.value(QStringLiteral("startLabel")));
        m_drawByRows = intValue(info.value(QStringLiteral("labelDirection"))) != 2;
    }
    m_okToDraw = true;
}

void ASRenderingView::setZeroMargins()
{
    m_topMargin = 0.0;
    m_leftMargin = 0.0;
}

int ASRenderingView::numberOfPages() const
{
    const int pages = m_contactServer ? m_contactServer->numberOfPagesToPrint() : 1;
    return pages < 1 ? 1 : pages;
}

void ASRenderingView::loadPageAtIndex(int printedPage)
{
    m_pageNum = printedPage;
    m_graphics.clear();
    m_hiResImageArray.clear();
    m_renderedImage = QImage();
    m_drawRenderedImage = false;
    if (!m_contactServer)
        return;
    m_contactServer->loadPrintingPageAtIndex(printedPage);
    if (ASDocument *document = m_contactServer->printingDocument()) {
        setGraphics(document->graphicsArray());
        preloadHiResImages();
    }
}

void ASRenderingView::preloadHiResImages()
{
    forEachGraphic(m_graphics, [this](const GraphicPtr &graphic) {
        auto *image = dynamic_cast<ASImage *>(graphic.get());
        if (graphic->shouldCreateHiResImageWhenPrinting()
            || (image && image->specialImageType() == ASImage::PrintThroughCopyImage)) {
            createHiResImageFromGraphic(graphic, graphic);
        } else {
            graphic->clearCachedImage();
            if (image)
                image->transformedImage(true);
        }
    });
}

void ASRenderingView::createHiResImageFromGraphic(const GraphicPtr &g, const GraphicPtr &s)
{
    if (!g)
        return;
    // The copy is rendered from a graphic of its own, enlarged by k: the graphic itself, its stroke,
    // arrows, shadow and text all stay exactly as they are.
    const GraphicPtr work = renderCopyOfGraphic(g);
    if (!work)
        return;
    auto c = std::make_shared<ASImage>();
    c->setSourceGraphicForHiResImage(s);
    work->setZoomFactor(1.0);

    const auto *sourceImage = dynamic_cast<const ASImage *>(s.get());
    const double k = (sourceImage && sourceImage->specialImageType() == ASImage::PrintThroughCopyImage)
                         ? 1.0
                         : double(printQuality()) / 72.0;

    const QRectF original = g->bounds();
    work->setBoundsNoOtherChanges(QRectF(original.x(), original.y(), original.width() * k, original.height() * k));
    scaleLookOfGraphic(*work, k, true);
    const QRectF b = work->shadowDrawingBoundsWithHandles(false);
    work->setBoundsNoOtherChanges(QRectF(original.x() - b.x(), original.y() - b.y(), original.width() * k, original.height() * k));

    const QSize pixels(int(std::ceil(b.width())), int(std::ceil(b.height())));
    if (pixels.isEmpty() || pixels.width() > 30000 || pixels.height() > 30000)
        return;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        work->drawInView(&painter, ASDrawContext::output(), false);
    }

    c->setImage(picture, ASGraphic::FillImage);
    c->setBoundsNoOtherChanges(QRectF(0, 0, picture.width(), picture.height()));
    const QPointF at = g->shadowDrawingBoundsWithHandles(false).topLeft();
    c->setBoundsNoOtherChanges(QRectF(at, QSizeF(picture.width(), picture.height())));
    c->clearCachedImage();
    c->setScaledForPrinting(true);
    c->transformedImage(true);
    m_hiResImageArray.append(c);
}

std::shared_ptr<ASImage> ASRenderingView::hiResImageFromGraphic(const GraphicPtr &graphic) const
{
    for (const std::shared_ptr<ASImage> &copy : m_hiResImageArray)
        if (copy->sourceGraphicForHiResImage() == graphic)
            return copy;
    return nullptr;
}

GraphicPtr ASRenderingView::drawGraphic(QPainter *painter, const GraphicPtr &graphic)
{
    if (!graphic)
        return nullptr;
    if (m_drawsToPrinter && graphic->shouldCreateHiResImageWhenPrinting()) {
        std::shared_ptr<ASImage> copy = hiResImageFromGraphic(graphic);
        if (!copy)
            return nullptr;
        copy->drawInView(painter, drawContext(), false);
        return copy;
    }
    graphic->drawInView(painter, drawContext(), false);
    return graphic;
}

void ASRenderingView::renderGraphicsInRect(QPainter *painter, const QRectF &r, int page)
{
    if (m_graphics.isEmpty() || page < 0 || page >= m_graphics.size())
        return;
    const ASDocument::Layers &layers = m_graphics.at(page);
    for (int layer = 0; layer < layers.size(); ++layer) {
        if (m_contactServer && !m_contactServer->layerAtIndexIsVisible(layer))
            continue;
        const GraphicList &graphics = layers.at(layer);
        for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
            const GraphicPtr &graphic = graphics.at(i);
            if (!graphic)
                continue;
            const QRectF d = graphic->drawingBounds();
            bool draw = r.width() == 0.0 || d.intersects(r);
            if (!draw && (graphic->isTextBox() || graphic->isShapeWithText())) {
                // Text can grow out of its box: a box beside the rectangle still draws when its
                // text may reach into it.
                const auto *text = dynamic_cast<const ASTextArea *>(graphic.get());
                const quint64 mask = text ? text->textResizeMask() : 0;
                const bool overlapsVertically = r.bottom() > d.y() && d.bottom() > r.y();
                const bool overlapsHorizontally = r.right() > d.x() && d.right() > r.x();
                draw = ((mask & 1) && d.x() > r.right() && overlapsVertically)
                       || ((mask & 2) && r.x() > d.right() && overlapsVertically)
                       || ((mask & 4) && d.y() > r.bottom() && overlapsHorizontally)
                       || ((mask & 8) && r.y() > d.bottom() && overlapsHorizontally);
            }
            if (!draw)
                continue;
            painter->save();
            drawGraphic(painter, graphic);
            painter->restore();
        }
    }
}

void ASRenderingView::drawRect(QPainter *painter, const QRectF &rect)
{
    if (!painter || !m_drawingEnabled || m_pageNum == -1 || !m_okToDraw)
        return;
    if (m_drawRenderedImage && !m_renderedImage.isNull()) {
        // The file holds the page at a resolution of its own: its pixels are spread over the frame.
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(QPointF(0, 0), m_frame.size()), m_renderedImage);
        painter->restore();
        return;
    }
    ASDocument *document = openDocument();
    UndoRegistrationPause pause(document && document->hasUndoManager() ? document->undoManager() : nullptr);
    painter->fillRect(rect, Qt::white);
    painter->save();
    painter->setClipRect(bounds(), Qt::IntersectClip);
    if (m_contactServer) {
        m_contactServer->drawBackgroundColor(painter, rect);
        if (document && document->backgroundImageScaling() >= 0 && document->backgroundImageScaling() <= 3)
            m_contactServer->drawBackgroundImage(painter, rect, bounds());
    }
    renderGraphicsInRect(painter, rect, 0);
    painter->restore();
}

bool ASRenderingView::knowsPageRange(int *first, int *last, const QString &printerName)
{
    if (!printerName.isEmpty()) {
        const QVariantList calibrations =
            UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("Printer Calibration Array"));
        for (const QVariant &entry : calibrations) {
            const QVariantMap record = entry.toMap();
            if (record.value(QStringLiteral("printerName")).toString() == printerName) {
                m_printerCalibrationAdjustment = pointFromString(record.value(QStringLiteral("printerAdjustment")).toString());
                break;
            }
        }
    }
    if (first)
        *first = 1;
    if (last)
        *last = numberOfPages();
    return true;
}

QRectF ASRenderingView::rectForPage(int page)
{
    m_pageNum = page - 1;
    return bounds().translated(m_printerCalibrationAdjustment);
}

void ASRenderingView::beginPageInRect(const QRectF &)
{
    if (m_pageNum < 0 || !m_contactServer)
        return;
    const QString path = m_contactServer->filePathForPrintedPage(int(m_pageNum));
    if (path.isEmpty()) {
        if (m_loadsAlbumPages)
            loadPageAtIndex(int(m_pageNum));
        return;
    }
    m_renderedImage = QImage();
    QImage read(path);
    if (read.isNull())
        return;  // the page's own graphics are drawn instead
    m_renderedImage = read;
    m_drawRenderedImage = true;
}

int ASRenderingView::printPages(QPainter *painter, int first, int last, const std::function<bool()> &nextPage)
{
    int drawn = 0;
    for (int page = first; page <= last; ++page) {
        if (drawn > 0 && nextPage && !nextPage())
            break;
        const QRectF rect = rectForPage(page);
        beginPageInRect(rect);
        painter->save();
        painter->translate(-rect.topLeft());
        drawRect(painter, rect);
        painter->restore();
        ++drawn;
    }
    return drawn;
}

QImage ASRenderingView::bitmapForCurrentPageUsingDPI(int dpi)
{
    const double k = double(dpi) / 72.0;
    forEachGraphic(m_graphics, [k](const GraphicPtr &graphic) { graphic->setZoomFactor(k); });
    m_drawRenderedImage = false;
    const QSize pixels(int(std::lround(m_frame.width() * k)), int(std::lround(m_frame.height() * k)));
    if (pixels.isEmpty() || dpi <= 0)
        return QImage();
    // A page is opaque (drawRect fills it with white first), so its bitmap carries no alpha channel:
    // encoders then write three channels instead of four and need not unpremultiply.
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    image.fill(Qt::white);
    const bool toPrinter = m_drawsToPrinter;
    // Rendering into a bitmap counts as a screen destination: the graphics draw themselves.
    m_drawsToPrinter = false;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (k != 1.0)
            painter.scale(k, k);
        drawRect(&painter, bounds());
    }
    m_drawsToPrinter = toPrinter;
    const int dotsPerMeter = int(std::lround(double(dpi) / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

void ASRenderingView::setZoomFactorForAllGraphics(double zoom)
{
    forEachGraphic(m_graphics, [zoom](const GraphicPtr &graphic) { graphic->setZoomFactor(zoom); });
}

void ASRenderingView::moveGraphicsBy(const QPointF &offset)
{
    if (ASDocument *document = m_printingDocument.data())
        document->setPrinting(true);
    const auto move = [&offset](const GraphicPtr &graphic) {
        graphic->setBoundsNoOtherChanges(graphic->bounds().translated(offset));
    };
    forEachGraphic(m_graphics, move);
    for (const std::shared_ptr<ASImage> &copy : m_hiResImageArray)
        move(copy);
}

void ASRenderingView::scaleGraphicsByFactor(double factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    forEachGraphic(m_graphics, [factor](const GraphicPtr &graphic) {
        const QRectF b = graphic->bounds();
        graphic->setBoundsNoOtherChanges(QRectF(b.x() * factor, b.y() * factor, b.width() * factor, b.height() * factor));
        scaleLookOfGraphic(*graphic, factor, false);
    });
}

void ASRenderingView::printCalibrationMarksForRect(QPainter *painter, const QRectF &rect)
{
    if (!painter)
        return;
    // The marks: a bar across the edge with a tick in its middle, drawn as picture graphics as the
    // page's own pictures are.
    const auto mark = [](const QSize &size, bool horizontal) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        if (horizontal) {
            p.drawLine(0, size.height() / 2, size.width(), size.height() / 2);
            p.drawLine(size.width() / 2, 0, size.width() / 2, size.height());
        } else {
            p.drawLine(size.width() / 2, 0, size.width() / 2, size.height());
            p.drawLine(0, size.height() / 2, size.width(), size.height() / 2);
        }
        return image;
    };
    const QImage h = mark(QSize(36, 18), true);
    const QImage v = mark(QSize(18, 36), false);
    for (const auto &[picture, at] : {std::pair{h, QPointF(rect.right() - h.width() / 2.0, rect.center().y() - h.height() / 2.0)},
                                      std::pair{v, QPointF(rect.center().x() - v.width() / 2.0, rect.bottom() - v.height() / 2.0)}}) {
        auto graphic = std::make_shared<ASImage>();
        graphic->setImage(picture, ASGraphic::FillImage);
        graphic->setBoundsNoOtherChanges(QRectF(at, QSizeF(picture.size())));
        painter->save();
        graphic->drawInView(painter, drawContext(), false);
        painter->restore();
    }
}

QList<AttributedString> ASRenderingView::breakStringIntoLines(const AttributedString &text)
{
    QList<AttributedString> lines;
    const QString &s = text.string();
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar(0x2028) && c != QChar(0x2029))
            continue;
        if (c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n'))
            ++i;  // one line end of two characters
        lines.append(text.substring(start, i + 1 - start));
        start = i + 1;
    }
    if (start < s.size())
        lines.append(text.substring(start, s.size() - start));
    return lines;
}

AttributedString ASRenderingView::joinLinesIntoString(const QList<AttributedString> &lines)
{
    AttributedString joined;
    for (const AttributedString &line : lines)
        joined.append(line);
    return joined;
}
