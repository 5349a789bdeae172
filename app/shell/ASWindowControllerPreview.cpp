// The picture of the open page that a save writes as the page's previews: the page as the canvas shows
// it, with its background colour and picture, the placeholder looks and the graphics of every shown
// layer, but without handles, grid or guides.
#include "ASWindowController.h"

#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASRenditionStore.h"
#include "PainterStateGuard.h"

#include <QPainter>
#include <QtMath>

QImage ASWindowController::previewImageFromGraphicView()
{
    // A page saved off screen (an album-size change) is the printing document while it saves.
    ASDocument *page = backgroundDocument();
    if (!page)
        return QImage();
    const QSizeF size = page->editableDocumentSize();
    if (!(size.width() >= 1 && size.height() >= 1 && size.width() <= MaxPreviewSide && size.height() <= MaxPreviewSide))
        return QImage();
    QImage image(QSize(qCeil(size.width()), qCeil(size.height())), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF pageRect(QPointF(0, 0), size);
    drawBackgroundColor(&painter, pageRect);
    drawBackgroundImage(&painter, pageRect, pageRect);
    const ASDocument::Layers layers = page->graphicsOnPage(0);
    // The graphics draw where they stand on the page, whatever the canvas's page origin, and what they
    // render for the preview is kept apart from what the canvas shows.
    ASRenditionStore renditions;
    const ASDrawContext context = ASDrawContext::preview();
    for (int layer = 0; layer < layers.size(); ++layer) {
        // With the back layer selected every layer is shown, as the page view shows them.
        if (page->selectedLayerIndex() != 0 && !page->layerAtIndexIsVisible(layer))
            continue;
        const GraphicList &graphics = layers.at(layer);
        for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
            ASGraphic *graphic = graphics.at(i).get();
            if (!graphic)
                continue;
            const PainterStateGuard placed(&painter);
            painter.translate(-graphic->visiblePageOrigin());
            const ASRenditionStore::Use use(renditions, *graphic, context);
            graphic->drawInView(&painter, context, false);
        }
    }
    painter.end();
    return image;
}
