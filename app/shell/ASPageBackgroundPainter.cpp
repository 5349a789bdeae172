// The page background of the main window's pages: the colour by the page's drawing and printing
// flags, the background picture by its scaling and opacity, and a placeholder's label.
#include "ASPageBackgroundPainter.h"

#include "ASDocument.h"
#include "PainterStateGuard.h"
#include "PdfPicture.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

ASPageBackgroundPainter::ASPageBackgroundPainter(const Source &source) : m_source(source) {}

namespace {
constexpr double kPlaceholderLabelInset = 18.0;
constexpr double kPlaceholderLabelPointSize = 24.0;

// The picture at its own size in points, drawn stretched over target.
void drawBackgroundPicture(QPainter *painter, const QImage &image, const PdfPicture &pdf, const QRectF &target)
{
    if (!pdf.isNull())
        pdf.draw(painter, target);
    else
        painter->drawImage(target, image);
}

// Repeats the picture over the page, starting at its top-left corner.
void tileBackgroundPicture(QPainter *painter, const QImage &image, const PdfPicture &pdf, const QSizeF &own,
                           const QRectF &page, const QRectF &area)
{
    QImage tile = image;
    if (!pdf.isNull()) {
        // Rendered once for the device pixels a tile covers, not once per tile.
        const QTransform device = painter->deviceTransform();
        const qreal scale = std::clamp(std::hypot(device.m11(), device.m12()), 0.01, 64.0);
        tile = pdf.render(0, scale);
        if (tile.isNull())
            return;
        tile.setDevicePixelRatio(tile.width() / own.width());
    }
    const qreal ratio = tile.devicePixelRatio();
    QBrush brush(tile);
    brush.setTransform(QTransform().translate(page.x(), page.y()).scale(1.0 / ratio, 1.0 / ratio));
    painter->fillRect(area, brush);
}

void drawPlaceholderLabel(QPainter *painter, const ASDocument &document, const QRectF &page)
{
    const QString label = document.placeholderLabel();
    if (label.isEmpty())
        return;
    const PainterStateGuard saved(painter);
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(kPlaceholderLabelPointSize);
    painter->setFont(font);
    const QColor color = document.placeholderLabelColor();
    painter->setPen(color.isValid() ? color : QColor(128, 128, 128));
    QRectF frame = page;
    if (document.placeholderLabelIsVertical()) {
        // The page's frame seen by text running bottom to top.
        painter->translate(page.center());
        painter->rotate(-90.0);
        frame = QRectF(-page.height() / 2.0, -page.width() / 2.0, page.height(), page.width());
    }
    frame.adjust(kPlaceholderLabelInset, kPlaceholderLabelInset, -kPlaceholderLabelInset, -kPlaceholderLabelInset);
    Qt::Alignment alignment = Qt::AlignCenter;
    switch (document.placeholderLabelPosition()) {
    case 1: alignment = Qt::AlignTop | Qt::AlignHCenter; break;
    case 2: alignment = Qt::AlignBottom | Qt::AlignHCenter; break;
    case 3: alignment = Qt::AlignLeft | Qt::AlignVCenter; break;
    case 4: alignment = Qt::AlignRight | Qt::AlignVCenter; break;
    default: break;
    }
    painter->drawText(frame, int(alignment) | Qt::TextWordWrap, label);
}
} // namespace

void ASPageBackgroundPainter::drawBackgroundColor(QPainter *painter, const QRectF &rect)
{
    if (!painter)
        return;
    ASDocument *document = m_source.backgroundDocument();
    QColor fill(Qt::white);
    if (document && document->backgroundColor().isValid()
        && ((document->drawBackgroundColor() && m_source.drawsToScreen()) || document->printBackgroundColor()))
        fill = document->backgroundColor();
    painter->fillRect(rect, fill);
}

void ASPageBackgroundPainter::drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds)
{
    ASDocument *document = m_source.backgroundDocument();
    if (!painter || !document)
        return;
    const QRectF area = rect.intersected(viewBounds);
    if (area.isEmpty())
        return;
    const PainterStateGuard clipped(painter);
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const QImage image = document->backgroundImage();
    const PdfPicture pdf = document->backgroundPdfPicture();
    const QSizeF own = !pdf.isNull() ? pdf.pageSize(0) : QSizeF(image.size()) / image.devicePixelRatio();
    if ((!pdf.isNull() || !image.isNull()) && own.width() > 0 && own.height() > 0) {
        const PainterStateGuard faded(painter);
        painter->setOpacity(painter->opacity() * std::clamp(document->backgroundImageTransparency(), 0.0, 1.0));
        const QRectF &page = viewBounds;
        switch (document->backgroundImageScaling()) {
        case ASDocument::BackgroundCentered:
            drawBackgroundPicture(painter, image, pdf, QRectF(page.center() - QPointF(own.width(), own.height()) / 2.0, own));
            break;
        case ASDocument::BackgroundStretched:
            drawBackgroundPicture(painter, image, pdf, page);
            break;
        case ASDocument::BackgroundFitted: {
            const double k = std::min(page.width() / own.width(), page.height() / own.height());
            const QSizeF size = own * k;
            drawBackgroundPicture(painter, image, pdf, QRectF(page.center() - QPointF(size.width(), size.height()) / 2.0, size));
            break;
        }
        default:
            tileBackgroundPicture(painter, image, pdf, own, page, area);
            break;
        }
    }
    if (document->hasBackgroundPlaceholder())
        drawPlaceholderLabel(painter, *document, viewBounds);
}
