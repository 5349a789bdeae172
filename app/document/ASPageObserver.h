#pragma once
// Changes of a page document, as the views that show its pages need them: a graphic changed in a
// rectangle on a page, and pages inserted, removed or moved. The canvas, the edit area, the hit-test
// index and the previews observe a document through this, registered with
// ASDocument::addPageObserver; a document tells each of its observers once per change, in the order
// they were added. It is the one road of a change to the views: an observer redraws from the
// rectangle it is told and asks for nothing again.
#include "ASGraphicChange.h"

#include <QRectF>

class ASGraphic;

class ASPageObserver
{
public:
    virtual ~ASPageObserver() = default;

    // The graphic's area on page `page` needs drawing again because of `change`: rect is where it
    // draws now (its drawing bounds grown by its shadow and its handles, turned with it), or where it
    // drew for a graphic removed from the page, in page coordinates.
    virtual void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) = 0;
    virtual void pageInserted(int /*page*/) {}
    virtual void pageRemoved(int /*page*/) {}
    virtual void pageMoved(int /*from*/, int /*to*/) {}
};
