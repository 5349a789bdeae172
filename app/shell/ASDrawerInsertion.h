#pragma once
// How the graphics drawer's pictures reach the page: the one place the drawer, its clip-art and
// photo browsers and its kit graphic builder insert through. It stands in for the edit controller's
// own insertion of new graphics (ASEditController's single and multiple insert with their placing,
// and the canvas's placeholder replacement); once those exist, these three calls forward to them and
// nothing else in the drawer changes.
//
// What it does until then, with what the page has today: a graphic carrying a picture file (an
// ASImage with a lazy image path) reads its picture first, and takes the picture's natural size when
// it was given none; it goes onto the page's selected layer as one undoable step, and the canvas
// selects it. A single graphic is centred in the visible part of the page; several are centred there
// one after another, each 20 points further right and down. The kit paper and quick-page markers
// (special image types 9 and 6) are kept as they came: resolving them is the edit controller's.
#include "GraphicPtr.h"

#include <QPointF>
#include <QRectF>
#include <QString>

class ASEditController;
class ASGraphicView;

class ASDrawerInsertion
{
public:
    // Each answers whether anything reached the page (false without a canvas showing a page).
    static bool insertGraphic(ASEditController &edit, const GraphicPtr &graphic);
    static bool insertGraphics(ASEditController &edit, const GraphicList &graphics);
    // The picture file in place of the selected placeholder. Until the canvas replaces placeholders,
    // the picture is put on the page centred on the drop point, the placeholder left as it stands
    // and the selection untouched, which is where the canvas puts it when the user declines filling.
    static bool fillPlaceholder(ASGraphicView &canvas, const GraphicPtr &placeholder, const QString &path,
                                const QPointF &dropPoint);
    // The visible rectangle of the canvas within its visible page, in the canvas's units.
    static QRectF visiblePartOfPage(const ASGraphicView &canvas);

private:
    static bool insertCentredOn(ASGraphicView &canvas, const GraphicList &graphics, const QPointF &centre, bool select);
};
