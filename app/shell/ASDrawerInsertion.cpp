#include "ASDrawerInsertion.h"

#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "LocalizedString.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <algorithm>

namespace {

constexpr double CascadeStep = 20.0;

// The picture a graphic names is read before it lands, so the page never shows an empty frame.
void readLazyPicture(ASGraphic &graphic)
{
    auto *image = dynamic_cast<ASImage *>(&graphic);
    if (!image || image->lazyImagePath().isEmpty() || !image->imageOfType(ASGraphic::FillImage).isNull())
        return;
    image->setImageFilePath(image->lazyImagePath(), true, true, ASGraphic::FillImage);
    if (image->bounds().size().isEmpty())
        image->makeNaturalSize();
}

}  // namespace

QRectF ASDrawerInsertion::visiblePartOfPage(const ASGraphicView &canvas)
{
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
    (void)placeholder;
    auto image = std::make_shared<ASImage>();
    image->setLazyImagePath(path);
    return insertCentredOn(canvas, GraphicList{image}, dropPoint, false);
}

bool ASDrawerInsertion::insertCentredOn(ASGraphicView &canvas, const GraphicList &graphics, const QPointF &centre,
                                        bool select)
{
    ASDocument *page = canvas.document();
    if (!page || page->layerCount() <= 0)
        return false;
    const int layer = int(std::clamp<qint64>(page->selectedLayerIndex(), 0, page->layerCount() - 1));
    const int pageIndex = int(canvas.multitextPageNum());
    const QPointF origin = canvas.visiblePageRect().topLeft();

    UndoManager *undo = page->undoManager();
    UndoGroupGuard group(undo);
    if (select)
        canvas.clearSelection();
    QPointF at = centre;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        readLazyPicture(*graphic);
        QRectF bounds = graphic->bounds();
        bounds.moveCenter(at);
        graphic->setVisiblePageOrigin(origin);
        graphic->setBoundsNoOtherChanges(bounds);
        // A layer lists its graphics front to back: each new one goes in front of what stands there.
        page->insertGraphic(graphic, 0, layer, pageIndex);
        if (select)
            canvas.selectGraphic(graphic);
        at += QPointF(CascadeStep, CascadeStep);
    }
    if (undo)
        undo->setActionName(LocalizedString(QStringLiteral("Insert"), QStringLiteral("UndoStrings")));
    return true;
}
