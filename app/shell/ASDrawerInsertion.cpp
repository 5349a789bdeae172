/*
 * Checks that a canvas is selected, then passes graphics on to the edit controller; placeholders
 * go directly to the canvas.
 */
#include "ASDrawerInsertion.h"

#include "ASEditController.h"
#include "ASGraphicView.h"


QRectF ASDrawerInsertion::visiblePartOfPage(const ASGraphicView &canvas)
{
    // With the page scrolled out of sight the intersection is empty, and the page's own rectangle
    // stands in, so its centre remains a usable drop point.
    const QRectF visible = canvas.visibleRect().intersected(canvas.visiblePageRect());
    return visible.isEmpty() ? canvas.visiblePageRect() : visible;
}

bool ASDrawerInsertion::insertGraphic(ASEditController &edit, const GraphicPtr &graphic)
{
    if (!graphic || !edit.selectedGraphicView())
        return false;
    edit.insertGraphic(graphic, false);
    return true;
}

bool ASDrawerInsertion::insertGraphics(ASEditController &edit, const GraphicList &graphics)
{
    if (graphics.isEmpty() || !edit.selectedGraphicView())
        return false;
    edit.insertGraphics(graphics, false);
    return true;
}

bool ASDrawerInsertion::fillPlaceholder(ASGraphicView &canvas, const GraphicPtr &placeholder, const QString &path,
                                        const QPointF &dropPoint)
{
    return canvas.replacePlaceholderGraphic(placeholder, QImage(), path, dropPoint);
}
