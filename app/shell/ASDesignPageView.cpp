/*
 * Paints either a message or the document's page, fitted and centred on a grey backdrop. pageRect
 * decides which: it is empty while a message is set, even if a document is present, so the message
 * must be cleared before the page shows. paintEvent derives its scale from that rectangle and then
 * draws in page coordinates. Document and controller are held by guarded pointers that turn null
 * when the object is destroyed.
 */
#include "ASDesignPageView.h"

#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASWindowController.h"

#include <QPainter>

namespace {
constexpr double kMargin = 20.0;
const QColor kBackdrop(230, 230, 230);
}

ASDesignPageView::ASDesignPageView(ASWindowController *controller, QWidget *parent)
    : ASGraphicView(parent), m_controller(controller)
{
    // paintEvent covers the whole widget itself, so no automatic fill is needed.
    setAutoFillBackground(false);
}

void ASDesignPageView::setDocument(ASDocument *document)
{
    m_document = document;
    update();
}

ASDocument *ASDesignPageView::document() const
{
    return m_document.data();
}

void ASDesignPageView::setMessage(const QString &message)
{
    m_message = message;
    update();
}

QRectF ASDesignPageView::pageRect() const
{
    if (!m_document || !m_message.isEmpty())
        return {};
    const QSizeF size = m_document->documentSize();
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const double zoom = m_controller ? m_controller->zoomFactor() : 1.0;
    // The tighter direction wins. In a view of 840 by 640 a page of 400 by 600 could grow by 2
    // across but only by 1 down, so fit is 1 and at zoom 1 it lies at (220, 20). A view smaller
    // than its margins gives 0, hence an empty rectangle.
    const double fit = qMax(0.0, qMin((width() - 2 * kMargin) / size.width(), (height() - 2 * kMargin) / size.height()));
    const QSizeF shown = size * (fit * zoom);
    return QRectF(QPointF((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0), shown);
}

void ASDesignPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackdrop);
    const QRectF page = pageRect();
    if (page.isEmpty()) {
        if (!m_message.isEmpty()) {
            painter.setPen(QColor(110, 110, 110));
            QFont font = painter.font();
            font.setPointSizeF(16.0);
            painter.setFont(font);
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_message);
        }
        return;
    }
    // A non-empty page rectangle proves that the document exists and has a positive size.
    ASDocument *document = m_document.data();
    const QSizeF size = document->documentSize();
    const double scale = page.width() / size.width();
    painter.fillRect(page.translated(2, 2), QColor(0, 0, 0, 50));  // the page's shadow on the backdrop
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    const QRectF bounds(QPointF(0, 0), size);
    // Set after the transform, so the clip is in page units and cuts off graphics that reach past
    // the page edge.
    painter.setClipRect(bounds);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_controller) {
        m_controller->drawBackgroundColor(&painter, bounds);
        m_controller->drawBackgroundImage(&painter, bounds, bounds);
    } else {
        painter.fillRect(bounds, Qt::white);
    }
    ASDrawContext context = drawContext(&painter);
    // The graphics are told the full scale, fit times zoom, rather than the window's zoom alone.
    context.zoom = scale;
    const ASDocument::Layers layers = document->graphicsOnPage(0);
    // Layer 0 is painted first and so lies beneath the later layers.
    for (int layer = 0; layer < layers.size(); ++layer) {
        if (!document->layerAtIndexIsVisible(layer))
            continue;
        const GraphicList &graphics = layers.at(layer);
        // Front to back in the layer, so the last is drawn first.
        for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
            if (const GraphicPtr &graphic = graphics.at(i))
                graphic->drawInView(&painter, context, false);
        }
    }
    painter.restore();
}
