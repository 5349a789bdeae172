#pragma once
// How the graphics drawer's pictures reach the page: the one place the drawer, its clip-art and
// photo browsers and its kit graphic builder insert through.
//
// Single graphics and batches go through the edit area's insertion of new graphics (centred in the
// visible part of the page, papers and quick pages asked about and placed as such, pictures copied on
// landing). A picture for the one selected placeholder goes into it through the canvas's replacement
// of placeholders, which asks before it replaces a picture the placeholder already shows.
#include "GraphicPtr.h"

#include <QPointF>
#include <QRectF>
#include <QString>

class ASEditController;
class ASGraphicView;

class ASDrawerInsertion
{
public:
    // Each answers false, doing nothing, without a canvas showing a page.
    static bool insertGraphic(ASEditController &edit, const GraphicPtr &graphic);
    static bool insertGraphics(ASEditController &edit, const GraphicList &graphics);
    // The picture file in the selected placeholder (see above); false when it is not in it (yet).
    static bool fillPlaceholder(ASGraphicView &canvas, const GraphicPtr &placeholder, const QString &path,
                                const QPointF &dropPoint);
    // The visible rectangle of the canvas within its visible page, in the canvas's units.
    static QRectF visiblePartOfPage(const ASGraphicView &canvas);
};
