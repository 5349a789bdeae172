/*
 * Draws document pages onto a painter, for a printer, a preview or a bitmap. For a print run,
 * printPages takes each page through rectForPage, which sets the page number, beginPageInRect,
 * which fetches a picture file or loads the page's graphics, and drawRect, which paints. drawRect
 * paints nothing while m_pageNum is -1 or m_okToDraw is unset, so a page must be chosen and
 * updateLabelSettings called first. m_drawsPreview and m_bitmapZoom decide the context graphics
 * are drawn in, and m_drawsToPrinter whether prepared high-resolution copies stand in for them.
 */
#include "ASRenderingView.h"

#include "ASImage.h"
#include "ASRenderContactServer.h"
#include "ASSettings.h"
#include "ASTextArea.h"
#include "AttributedString.h"
#include "PainterStateGuard.h"
#include "StringForms.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QPainter>

#include <cmath>

namespace {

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
    // A copy would turn registration on a second time when it is destroyed.
    UndoRegistrationPause(const UndoRegistrationPause &) = delete;
    UndoRegistrationPause &operator=(const UndoRegistrationPause &) = delete;

private:
    UndoManager *m_manager;
};

// Null entries are skipped here, so a visitor may dereference what it is given.
template <typename Visit>
void forEachGraphic(const ASDocument::GraphicsTree &tree, Visit visit)
{
    for (const ASDocument::Layers &page : tree)
        for (const GraphicList &layer : page)
            for (const GraphicPtr &graphic : layer)
                if (graphic)
                    visit(graphic);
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
    // Both lists are emptied before the document and the controller hear that printing is
    // complete.
    m_hiResImageArray.clear();
    m_graphics.clear();
    if (ASDocument *document = m_printingDocument.data())
        document->printingComplete();
    // A controller that no longer reports printing is left alone, so a run that has already ended
    // is not ended again from here.
    if (m_printingWindowController && m_printingWindowController->printing())
        m_printingWindowController->printingComplete();
}

int ASRenderingView::printQuality()
{
    return ASSettings::PrintQuality.resolution();
}

void ASRenderingView::setGraphics(const ASDocument::GraphicsTree &tree)
{
    // The tree's own graphics: what they rendered for another page's run has no use for these.
    m_graphics = tree;
    m_renditions.clear();
}

ASDrawContext ASRenderingView::drawContext() const
{
    // Preview is tested first because it may carry a bitmap zoom too; without one it falls back to
    // zoom 1.
    if (m_drawsPreview)
        return ASDrawContext::preview(m_bitmapZoom > 0.0 ? m_bitmapZoom : 1.0);
    // Zoom times 72 gives the resolution back: a 144 dpi bitmap has zoom 2 and passes 2 and 144.
    if (m_bitmapZoom > 0.0)
        return ASDrawContext::exportAt(m_bitmapZoom, m_bitmapZoom * 72.0);
    return ASDrawContext::print(printQuality());
}

QTransform ASRenderingView::graphicTransform(const ASGraphic &graphic) const
{
    // A graphic's bounds include the origin of the page on the canvas it was last shown in; on the
    // page it lies that much nearer the page's corner.
    const QPointF origin = graphic.visiblePageOrigin();
    // Qt applies the leftmost factor first: the origin comes off, then the scale, then the offset.
    // With origin (20, 20), scale 2 and offset (5, 0), the point (30, 40) becomes (10, 20), then
    // (20, 40), then (25, 40).
    return QTransform::fromTranslate(-origin.x(), -origin.y()) * QTransform::fromScale(m_scale, m_scale)
           * QTransform::fromTranslate(m_offset.x(), m_offset.y());
}

ASDocument *ASRenderingView::openDocument() const
{
    return m_contactServer ? m_contactServer->document() : nullptr;
}

void ASRenderingView::setContactServer(ASRenderContactServer *server)
{
    m_contactServer = server;
    // Keeps drawRect from painting until rectForPage or loadPageAtIndex has chosen a page.
    m_pageNum = -1;
    if (ASDocument *document = openDocument())
        m_dimensionType = document->dimensionType();
}

void ASRenderingView::updateLabelSettings()
{
    ASDocument *document = openDocument();
    // Without an open document, or with another dimension type, the label fields keep their
    // earlier values.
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
    // Set outside the branch, so pages that are not label sheets may draw too.
    m_okToDraw = true;
}

// Call this after updateLabelSettings, which would otherwise write a label document's margins over
// the zeros.
void ASRenderingView::setZeroMargins()
{
    m_topMargin = 0.0;
    m_leftMargin = 0.0;
}

int ASRenderingView::numberOfPages() const
{
    const int pages = m_contactServer ? m_contactServer->numberOfPagesToPrint() : 1;
    // An empty album list answers 0; raising it to 1 keeps knowsPageRange from giving a range that
    // ends before it begins.
    return pages < 1 ? 1 : pages;
}

void ASRenderingView::loadPageAtIndex(int printedPage)
{
    m_pageNum = printedPage;
    // Everything of the previous page goes before the next is asked for: a filler has no printing
    // document, and it prints blank only because the tree is already empty.
    m_graphics.clear();
    m_renditions.clear();
    m_hiResImageArray.clear();
    m_renderedImage = QImage();
    m_drawRenderedImage = false;
    if (!m_contactServer)
        return;
    m_contactServer->loadPrintingPageAtIndex(printedPage);
    if (ASDocument *document = m_contactServer->printingDocument()) {
        // The tree must be set before the preload, since setGraphics clears the renditions that
        // the preload makes.
        setGraphics(document->graphicsArray());
        preloadHiResImages();
    }
}

void ASRenderingView::prepareRenditions(const ASDrawContext &context)
{
    // These are bare pointers to graphics that m_graphics keeps alive; setGraphics and
    // loadPageAtIndex clear the renditions whenever they replace that tree.
    QList<ASGraphic *> graphics;
    forEachGraphic(m_graphics, [&graphics](const GraphicPtr &graphic) { graphics.append(graphic.get()); });
    m_renditions.prepare(graphics, context);
}

void ASRenderingView::preloadHiResImages()
{
    const ASDrawContext print = ASDrawContext::print(printQuality());
    prepareRenditions(print);
    forEachGraphic(m_graphics, [this, &print](const GraphicPtr &graphic) {
        auto *image = dynamic_cast<ASImage *>(graphic.get());
        // The copies made here go into m_hiResImageArray, where drawGraphic looks for them when it
        // draws to a printer.
        if (graphic->shouldCreateHiResImageWhenPrinting()
            || (image && image->specialImageType() == ASImage::PrintThroughCopyImage)) {
            // The same graphic is both the one drawn into the picture and the key its copy is
            // found by.
            createHiResImageFromGraphic(graphic, graphic);
        } else if (image) {
            // Rendered for print once, into this run's renditions: the screen keeps its own.
            const ASRenditionStore::Use use(m_renditions, *image, print);
            image->transformedImage(true, print.zoom);
        }
    });
}

void ASRenderingView::createHiResImageFromGraphic(const GraphicPtr &g, const GraphicPtr &s)
{
    if (!g)
        return;
    const auto *sourceImage = dynamic_cast<const ASImage *>(s.get());
    // A print-through copy keeps one pixel per point. Otherwise a print quality of 288 gives k =
    // 4, and bounds of 100 by 50 points make a picture of 400 by 200 pixels.
    const double k = (sourceImage && sourceImage->specialImageType() == ASImage::PrintThroughCopyImage)
                         ? 1.0
                         : double(printQuality()) / 72.0;

    // The graphic drawn k times larger: the painter scales it, and the context tells it the zoom, so
    // that its stroke, arrows, shadow and text grow with it as they would on a canvas at that zoom.
    const QRectF b = g->shadowDrawingBoundsWithHandles(false);
    const QSize pixels(int(std::ceil(b.width() * k)), int(std::ceil(b.height() * k)));
    // Empty bounds, or a side longer than 30000 pixels, make no copy.
    if (pixels.isEmpty() || pixels.width() > 30000 || pixels.height() > 30000)
        return;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    // A new QImage starts with undefined pixels, which would show wherever the graphic leaves the
    // picture uncovered.
    picture.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the picture is handed to the copy.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaling comes before the shift so that the shift counts in points: with k = 4 and bounds
        // starting at (10, 20), that point lands on pixel (0, 0) and (11, 20) on (4, 0).
        painter.scale(k, k);
        painter.translate(-b.topLeft());
        const ASDrawContext context = ASDrawContext::exportAt(k, double(printQuality()));
        const ASRenditionStore::Use use(m_renditions, *g, context);
        g->drawInView(&painter, context, false);
    }

    auto c = std::make_shared<ASImage>();
    c->setSourceGraphicForHiResImage(s);
    c->setImage(picture, ASGraphic::FillImage);
    // The corner stays in the source's points, but the size is the picture's in pixels: 400 by 200
    // in the example above, not 100 by 50.
    c->setBoundsNoOtherChanges(QRectF(b.topLeft(), QSizeF(picture.width(), picture.height())));
    // The copy's corner was taken from the source's bounds, which include this origin, so the copy
    // has to carry the same one.
    c->setVisiblePageOrigin(g->visiblePageOrigin());
    c->clearCachedImage();
    c->setScaledForPrinting(true);
    c->transformedImage(true);
    m_hiResImageArray.append(c);
}

std::shared_ptr<ASImage> ASRenderingView::hiResImageFromGraphic(const GraphicPtr &graphic) const
{
    // Matches by the identity of the source graphic, not by its content.
    for (const std::shared_ptr<ASImage> &copy : m_hiResImageArray)
        if (copy->sourceGraphicForHiResImage() == graphic)
            return copy;
    return nullptr;
}

// Answers what was really drawn: the graphic itself, its high-resolution copy, or null when
// nothing was.
GraphicPtr ASRenderingView::drawGraphic(QPainter *painter, const GraphicPtr &graphic)
{
    if (!graphic)
        return nullptr;
    const ASDrawContext context = drawContext();
    if (m_drawsToPrinter && graphic->shouldCreateHiResImageWhenPrinting()) {
        std::shared_ptr<ASImage> copy = hiResImageFromGraphic(graphic);
        // No copy exists when, for instance, its picture would have been empty or too large;
        // nothing is drawn then.
        if (!copy)
            return nullptr;
        copy->drawInView(painter, context, false);
        return copy;
    }
    const ASRenditionStore::Use use(m_renditions, *graphic, context);
    graphic->drawInView(painter, context, false);
    return graphic;
}

void ASRenderingView::renderGraphicsInRect(QPainter *painter, const QRectF &r, int page)
{
    if (m_graphics.isEmpty() || page < 0 || page >= m_graphics.size())
        return;
    const ASDocument::Layers &layers = m_graphics.at(page);
    for (int layer = 0; layer < layers.size(); ++layer) {
        // Without a contact server there is nobody to ask, and every layer draws.
        if (m_contactServer && !m_contactServer->layerAtIndexIsVisible(layer))
            continue;
        const GraphicList &graphics = layers.at(layer);
        // Runs from the last graphic to the first, so the one at index 0 is painted last and lies
        // on top.
        for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
            const GraphicPtr &graphic = graphics.at(i);
            if (!graphic)
                continue;
            const QTransform place = graphicTransform(*graphic);
            const QRectF d = place.mapRect(graphic->drawingBounds());
            // A rectangle of zero width means no restriction: each graphic of a visible layer
            // draws.
            bool draw = r.width() == 0.0 || d.intersects(r);
            if (!draw && (graphic->isTextBox() || graphic->isShapeWithText())) {
                // Text can grow out of its box: a box beside the rectangle still draws when its
                // text may reach into it.
                const auto *text = dynamic_cast<const ASTextArea *>(graphic.get());
                // A text box or shape that is no ASTextArea gets mask 0 and so is not drawn beyond
                // its bounds.
                const quint64 mask = text ? text->textResizeMask() : 0;
                const bool overlapsVertically = r.bottom() > d.y() && d.bottom() > r.y();
                const bool overlapsHorizontally = r.right() > d.x() && d.right() > r.x();
                // Each bit stands for a side the box may lie on: 1 right of the rectangle, 2 left,
                // 4 below, 8 above. With the rectangle spanning x 0 to 100 and a box starting at x
                // 120, bit 1 draws the box if the two also overlap vertically.
                draw = ((mask & 1) && d.x() > r.right() && overlapsVertically)
                       || ((mask & 2) && r.x() > d.right() && overlapsVertically)
                       || ((mask & 4) && d.y() > r.bottom() && overlapsHorizontally)
                       || ((mask & 8) && r.y() > d.bottom() && overlapsHorizontally);
            }
            if (!draw)
                continue;
            // Restores the transform after each graphic; without it the placements would pile up
            // from one graphic to the next.
            const PainterStateGuard saved(painter);
            // Combines with the painter's transform instead of replacing it, which keeps the
            // caller's scale to dots and its page shift.
            painter->setWorldTransform(place, true);
            drawGraphic(painter, graphic);
        }
    }
}

void ASRenderingView::drawRect(QPainter *painter, const QRectF &rect)
{
    if (!painter || !m_drawingEnabled || m_pageNum == -1 || !m_okToDraw)
        return;
    // A page rendered beforehand replaces everything below, background and graphics alike.
    if (m_drawRenderedImage && !m_renderedImage.isNull()) {
        // The file holds the page at a resolution of its own: its pixels are spread over the frame.
        const PainterStateGuard saved(painter);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(QPointF(0, 0), m_frame.size()), m_renderedImage);
        return;
    }
    ASDocument *document = openDocument();
    // Undo registration stays off until drawRect returns; a null manager pauses nothing.
    UndoRegistrationPause pause(document && document->hasUndoManager() ? document->undoManager() : nullptr);
    painter->fillRect(rect, Qt::white);
    const PainterStateGuard saved(painter);
    // Set after the white fill, which therefore covers all of rect, while background and graphics
    // stay inside the page. Intersecting keeps a narrower clip the caller may have set.
    painter->setClipRect(bounds(), Qt::IntersectClip);
    if (m_contactServer) {
        m_contactServer->drawBackgroundColor(painter, rect);
        if (document && document->backgroundImageScaling() >= 0 && document->backgroundImageScaling() <= 3)
            m_contactServer->drawBackgroundImage(painter, rect, bounds());
    }
    // Only the first page of the tree is drawn; an album moves on by loadPageAtIndex replacing the
    // tree, not by raising this index.
    renderGraphicsInRect(painter, rect, 0);
}

bool ASRenderingView::knowsPageRange(int *first, int *last, const QString &printerName)
{
    // An empty name, as a PDF job gives, or one without a record leaves the adjustment as it was.
    // This must run before rectForPage, which applies it.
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
    // The print system counts pages from 1 and the contact server from 0, so page 1 is stored as
    // 0. beginPageInRect and drawRect both rely on this number.
    m_pageNum = page - 1;
    return bounds().translated(m_printerCalibrationAdjustment);
}

void ASRenderingView::beginPageInRect(const QRectF &)
{
    if (m_pageNum < 0 || !m_contactServer)
        return;
    const QString path = m_contactServer->filePathForPrintedPage(int(m_pageNum));
    if (path.isEmpty()) {
        // When album pages are not loaded here, the graphics already set stay in place and are
        // drawn.
        if (m_loadsAlbumPages)
            loadPageAtIndex(int(m_pageNum));
        return;
    }
    // Cleared before reading, so that if the file cannot be read drawRect finds a null image and
    // not an earlier page's picture.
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
        // The painter already stands on its first page, so a new one is asked for only between
        // pages: 2 to 4 asks twice and returns 3. A refusal ends the run with the pages drawn so
        // far.
        if (drawn > 0 && nextPage && !nextPage())
            break;
        const QRectF rect = rectForPage(page);
        beginPageInRect(rect);
        const PainterStateGuard saved(painter);
        // Brings the rectangle's corner to the painter's origin: with a calibration adjustment of
        // (3, 2), the page's point (3, 2) lands there, moving the page 3 points left and 2 up.
        painter->translate(-rect.topLeft());
        drawRect(painter, rect);
        ++drawn;
    }
    return drawn;
}

QImage ASRenderingView::bitmapForCurrentPageUsingDPI(int dpi)
{
    const double k = double(dpi) / 72.0;
    // The bitmap is drawn from the graphics, even if a picture file was read for this page.
    m_drawRenderedImage = false;
    // A frame of 612 by 792 points at 300 dpi gives 2550 by 3300 pixels.
    const QSize pixels(int(std::lround(m_frame.width() * k)), int(std::lround(m_frame.height() * k)));
    if (pixels.isEmpty() || dpi <= 0)
        return QImage();
    // A page is opaque (drawRect fills it with white first), so its bitmap carries no alpha channel:
    // encoders then write three channels instead of four and need not unpremultiply.
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // drawRect can return without painting, for example before a page is chosen; the bitmap is
    // then plain white.
    image.fill(Qt::white);
    const bool toPrinter = m_drawsToPrinter;
    // Rendering into a bitmap counts as a screen destination: the graphics draw themselves, at the
    // bitmap's zoom.
    m_drawsToPrinter = false;
    // Must be set before drawContext is called, both for the renditions prepared next and inside
    // drawRect, so that the two use the same context.
    m_bitmapZoom = k;
    prepareRenditions(drawContext());
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (k != 1.0)
            painter.scale(k, k);
        drawRect(&painter, bounds());
    }
    // Back to 0, or later drawing to a printer would still get the bitmap's context.
    m_bitmapZoom = 0.0;
    m_drawsToPrinter = toPrinter;
    // An inch is 0.0254 metres, so 300 dpi becomes 11811 dots per metre.
    const int dotsPerMeter = int(std::lround(double(dpi) / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

void ASRenderingView::moveGraphicsBy(const QPointF &offset)
{
    if (ASDocument *document = m_printingDocument.data())
        document->setPrinting(true);
    // The offset applies after the scale, so the page moves by exactly this many points whatever
    // m_scale is.
    m_offset += offset;
}

void ASRenderingView::scaleGraphicsByFactor(double factor)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    m_scale *= factor;
    // The offset already collected grows too, so the order of calls matters: moving by 10 and then
    // scaling by 2 leaves an offset of 20, the other way round 10.
    m_offset *= factor;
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
    // Each mark is centred on its edge, so half of it lies outside rect: with the right edge at
    // 612, the 36 wide bar runs from 594 to 630.
    for (const auto &[picture, at] : {std::pair{h, QPointF(rect.right() - h.width() / 2.0, rect.center().y() - h.height() / 2.0)},
                                      std::pair{v, QPointF(rect.center().x() - v.width() / 2.0, rect.bottom() - v.height() / 2.0)}}) {
        auto graphic = std::make_shared<ASImage>();
        graphic->setImage(picture, ASGraphic::FillImage);
        graphic->setBoundsNoOtherChanges(QRectF(at, QSizeF(picture.size())));
        const PainterStateGuard saved(painter);
        // Drawn without graphicTransform, so m_scale and m_offset do not shift the marks.
        graphic->drawInView(painter, drawContext(), false);
    }
}

// Each line keeps its own line end, so joinLinesIntoString restores the text exactly: "a\r\nb\n"
// gives "a\r\n" and "b\n", with no empty line after them. Empty text gives an empty list.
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
    // What follows the last line end is a line too, though it has no end of its own.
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
