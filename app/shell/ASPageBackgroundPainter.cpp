/*
 * Paints a page's background in layers: a colour fill, then a picture or its tiles, then a
 * placeholder's label. Callers run the colour and image steps separately, and the image step draws
 * the label itself when the document has a placeholder. The document is asked from the source at
 * each call, so nothing about the page is kept between calls. The geometry sits in static
 * functions that need no painter and work in page points, which the drawing methods then apply.
 */
#include "ASPageBackgroundPainter.h"

#include "ASDocument.h"
#include "FontSubstitutions.h"
#include "PainterStateGuard.h"
#include "PdfPicture.h"
#include "TextAttributes.h"

#include <QDebug>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>

ASPageBackgroundPainter::ASPageBackgroundPainter(const Source &source) : m_source(source) {}

namespace {
// Ordered from largest to smallest, because placeholderLabelPlacement stops at the first size that
// fits.
constexpr double kLabelSizes[] = {16.0, 14.0, 12.0, 10.0, 8.0};
// Tiles past this many in either direction are never drawn: no page is that many points across.
constexpr double kMaxTilesAcross = 1e6;

// Both the measuring and the drawing take their font from here; with different fonts a label
// measured as fitting could wrap when drawn.
QFont labelFont(double pointSize)
{
    installFontSubstitutions();
    QFont font = TextAttributes::makeFont(QStringLiteral("Courier New"), pointSize, QFont::Bold);
    font.setStyleHint(QFont::TypeWriter);
    return TextAttributes::layoutFont(font);
}

// The label laid out at the width (0: on one line), its size in points.
QSizeF layOutLabel(QTextLayout &layout, double width)
{
    QTextOption option;
    option.setWrapMode(width > 0.0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0.0;
    double widest = 0.0;
    // Each line is stacked under the one before by adding up heights; createLine answers an
    // invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        // Without wrapping the line still needs a width, so it gets one far beyond a label's
        // length.
        line.setLineWidth(width > 0.0 ? width : 1e7);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        widest = std::max(widest, double(line.naturalTextWidth()));
    }
    layout.endLayout();
    // The width is that of the text itself, not the width the lines were given, so a one-line
    // measurement can be compared with the page.
    return {widest, y};
}

QSizeF measuredLabel(const QString &label, double pointSize)
{
    QTextLayout layout(label, labelFont(pointSize), TextAttributes::pointDevice());
    return layOutLabel(layout, 0.0);
}

// A PDF wins over the bitmap when the document has both, the same preference drawBackgroundImage
// uses for the size.
void drawPicture(QPainter *painter, const QImage &image, const PdfPicture &pdf, const QRectF &target)
{
    if (!pdf.isNull())
        pdf.draw(painter, target);
    else
        painter->drawImage(target, image);
}
}  // namespace

QColor ASPageBackgroundPainter::backgroundFill(const QColor &color, bool drawColor, bool printColor, bool toScreen)
{
    // Drawn on screen when switched on; printed and exported only when it is also set to print.
    if (color.isValid() && drawColor && (toScreen || printColor))
        return color;
    return Qt::white;
}

void ASPageBackgroundPainter::drawBackgroundColor(QPainter *painter, const QRectF &rect)
{
    if (!painter)
        return;
    // Without a document the area is still filled, in white, so what stood there before does not
    // show through.
    ASDocument *document = m_source.backgroundDocument();
    const QColor fill = document ? backgroundFill(document->backgroundColor(), document->drawBackgroundColor(),
                                                  document->printBackgroundColor(), m_source.drawsToScreen())
                                 : QColor(Qt::white);
    painter->fillRect(rect, fill);
}

// Counts the tiles from the page's corner. A 612 x 792 page with a 101 x 101 image has steps of
// 100, so int(6.12 + 1) = 7 columns and int(7.92 + 1) = 8 rows, the last ones running over the
// edge. A grid with 0 rows means nothing is to be tiled.
ASPageBackgroundPainter::TileGrid ASPageBackgroundPainter::tileGrid(const QSizeF &page, const QSizeF &image)
{
    TileGrid grid;
    // The checks on these are written as negated comparisons so that a NaN size also ends in the
    // empty grid.
    const double stepX = image.width() - 1.0;
    const double stepY = image.height() - 1.0;
    // An image a point wide or less would never step on.
    if (!(stepX > 0.0) || !(stepY > 0.0) || !(page.width() >= 0.0) || !(page.height() >= 0.0))
        return grid;
    // The cap comes before the cast, because converting a double beyond int's range is undefined.
    grid.columns = int(std::min(page.width() / stepX + 1.0, kMaxTilesAcross));
    grid.rows = int(std::min(page.height() / stepY + 1.0, kMaxTilesAcross));
    grid.step = QSizeF(stepX, stepY);
    return grid;
}

std::optional<QRectF> ASPageBackgroundPainter::imageRectForScaling(int scaling, const QRectF &page, const QSizeF &image)
{
    const double bx = page.x(), by = page.y(), bw = page.width(), bh = page.height();
    const double iw = image.width(), ih = image.height();
    switch (scaling) {
    // The offset turns negative for an image larger than the page: 800 wide on a page of 600
    // starts 100 left of it, so the middle of the image shows.
    case 0:
        return QRectF(bx + (bw - iw) / 2.0, by + (bh - ih) / 2.0, iw, ih);
    case 2:
        return page;
    case 3: {
        if (!(iw > 0.0) || !(ih > 0.0))
            return std::nullopt;
        // The larger ratio wins so that no gap is left. A 300 x 200 image on a 600 x 800 page has
        // ratios 2 and 4; by 4 it becomes 1200 x 800 and starts at x = -300.
        const double sx = bw / iw;
        const double sy = bh / ih;
        if (sx > sy)
            return QRectF(bx, by + (bh - sx * ih) / 2.0, bw, sx * ih);
        return QRectF(bx + (bw - sy * iw) / 2.0, by, sy * iw, bh);
    }
    default:
        return std::nullopt;
    }
}

void ASPageBackgroundPainter::drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds)
{
    ASDocument *document = m_source.backgroundDocument();
    if (!painter || !document)
        return;
    const QImage image = document->backgroundImage();
    const PdfPicture pdf = document->backgroundPdfPicture();
    // The image's size in points: the first PDF page's size, or the pixels divided by the device
    // pixel ratio, so 200 pixels at ratio 2 count as 100.
    const QSizeF own = !pdf.isNull() ? pdf.pageSize(0) : QSizeF(image.size()) / image.devicePixelRatio();
    if ((!pdf.isNull() || !image.isNull()) && own.width() > 0 && own.height() > 0) {
        // The clip and opacity set here belong to the image alone; this scope closes before the
        // placeholder label is drawn.
        const PainterStateGuard saved(painter);
        painter->setClipRect(rect, Qt::IntersectClip);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The document's value acts as an opacity, 1 drawing fully and 0 not at all, and
        // multiplies what the painter already has: 0.5 on 0.5 gives 0.25.
        painter->setOpacity(painter->opacity() * std::clamp(document->backgroundImageTransparency(), 0.0, 1.0));
        const QRectF &page = viewBounds;
        const int scaling = document->backgroundImageScaling();
        if (scaling == 1) {
            const TileGrid grid = tileGrid(page.size(), own);
            QImage tile = image;
            if (!pdf.isNull() && grid.rows > 0) {
                // Rendered once for the device pixels a tile covers, not once per tile.
                const QTransform device = painter->deviceTransform();
                // The length of the transformed x unit, so rotation does not matter: a scale of 2
                // turned by 90 degrees has m11 = 0 and m12 = 2 and still gives 2. The clamp bounds
                // the size of the rendered tile.
                const qreal scale = std::clamp(std::hypot(device.m11(), device.m12()), 0.01, 64.0);
                tile = pdf.render(0, scale);
            }
            // Only the tiles that meet the area being drawn: the others could not show.
            const QRectF area = rect.intersected(page);
            if (!tile.isNull() && grid.rows > 0 && !area.isEmpty()) {
                // A tile reaches right from its start by the image's full width, so that width is
                // taken off first. With the area at 350, a width of 101 and steps of 100,
                // floor(2.49) = 2, which begins at most one column early.
                const int firstColumn = std::max(0, int(std::floor((area.left() - page.x() - own.width()) / grid.step.width())));
                const int firstRow = std::max(0, int(std::floor((area.top() - page.y() - own.height()) / grid.step.height())));
                const int lastColumn = std::min(grid.columns - 1, int((area.right() - page.x()) / grid.step.width()));
                const int lastRow = std::min(grid.rows - 1, int((area.bottom() - page.y()) / grid.step.height()));
                for (int row = firstRow; row <= lastRow; ++row)
                    for (int column = firstColumn; column <= lastColumn; ++column)
                        painter->drawImage(QRectF(QPointF(page.x() + column * grid.step.width(), page.y() + row * grid.step.height()), own), tile);
            }
        } else if (const std::optional<QRectF> target = imageRectForScaling(scaling, page, own)) {
            drawPicture(painter, image, pdf, *target);
        }
    }
    if (document->hasBackgroundPlaceholder())
        drawPlaceholderText(painter, viewBounds);
}

// Positions 1, 5 and 6 stand at the top, 2, 7 and 8 at the bottom, and other values in the middle;
// an unknown position is centred both ways.
ASPageBackgroundPainter::LabelPlacement ASPageBackgroundPainter::placeholderLabelPlacement(const QString &label, int position,
                                                                                         bool vertical, const QRectF &page)
{
    LabelPlacement placement;
    switch (position) {
    case 3: case 5: case 7: placement.alignment = Qt::AlignLeft; break;
    case 4: case 6: case 8: placement.alignment = Qt::AlignRight; break;
    default: placement.alignment = Qt::AlignHCenter; break;
    }
    const double x = page.x(), y = page.y(), w = page.width(), h = page.height();
    const QPointF centre = page.center();
    // For a vertical label the sides are swapped about the centre. A 600 x 800 page at the origin
    // gives, before margins, an area at (-100, 100) of 800 x 600, which covers the page once
    // turned.
    auto areaFor = [&](double margin) {
        return vertical ? QRectF(centre.x() - h / 2.0 + margin, centre.y() - w / 2.0, h - 2.0 * margin, w)
                        : QRectF(x + margin, y, w - 2.0 * margin, h);
    };
    QRectF area;
    bool fitted = false;
    for (const double size : kLabelSizes) {
        placement.pointSize = size;
        placement.margin = size == 8.0 ? 3.0 : 6.0;
        area = areaFor(placement.margin);
        placement.measuredSize = measuredLabel(label, size);
        if (placement.measuredSize.width() < area.width()) {
            fitted = true;
            break;
        }
    }
    if (!fitted) {
        placement.pointSize = 8.0;
        placement.margin = 3.0;
        area = areaFor(placement.margin);
    }
    const double m = placement.margin;
    const double textHeight = placement.measuredSize.height();
    double top = area.y() + (area.height() - textHeight) / 2.0;
    if (position == 1 || position == 5 || position == 6)
        top = area.y() + m;
    else if (position == 2 || position == 7 || position == 8)
        top = area.y() + area.height() - m - textHeight;
    // The height is the whole area's, not the text's; drawing takes only the left edge, top and
    // width from it.
    placement.textRect = QRectF(area.x(), top, area.width(), area.height());
    return placement;
}

void ASPageBackgroundPainter::drawPlaceholderText(QPainter *painter, const QRectF &viewBounds)
{
    ASDocument *document = m_source.backgroundDocument();
    if (!painter || !document)
        return;
    const QString label = document->placeholderLabel();
    if (label.isEmpty())
        return;
    const bool vertical = document->placeholderLabelIsVertical();
    const LabelPlacement placement = placeholderLabelPlacement(label, document->placeholderLabelPosition(), vertical, viewBounds);
    // A page no wider than its two margins leaves no room: 6 points less 3 on each side gives 0,
    // and nothing is drawn.
    const QRectF &r = placement.textRect;
    if (!(r.width() > 0.0) || !(r.height() > 0.0))
        return;
    const PainterStateGuard saved(painter);
    if (vertical) {
        const QPointF centre = viewBounds.center();
        // Painter transforms reach a point last one first: the centre moves to the origin, the
        // turn happens there, and the centre moves back.
        painter->translate(centre);
        painter->rotate(-90.0);
        painter->translate(-centre);
    }
    QTextLayout layout(label, labelFont(placement.pointSize), TextAttributes::pointDevice());
    layOutLabel(layout, r.width());
    const QColor color = document->placeholderLabelColor();
    painter->setPen(color.isValid() ? color : QColor(Qt::black));
    // The share of a line's spare width put on its left: a 388-point line in 588 points has 200 to
    // spare, so centred text starts 100 in.
    const double alignment = placement.alignment & Qt::AlignLeft ? 0.0 : placement.alignment & Qt::AlignRight ? 1.0 : 0.5;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // Only the area's top is added, because the glyph positions already hold each line's
        // offset within the layout.
        const QPointF origin(r.x() + (r.width() - line.naturalTextWidth()) * alignment, r.y());
        for (const QGlyphRun &run : line.glyphRuns())
            painter->drawGlyphRun(origin, run);
    }
}
