#pragma once
// What the programs that measure the canvas give it to stand on: a host that answers for one page
// document on a white backdrop at a zoom the program sets, and a counter of the paints a widget
// receives (a change should cost one).
#include "ASCanvasHost.h"
#include "ASDocument.h"

#include <QEvent>
#include <QObject>
#include <QPainter>

namespace BenchSupport {

class CanvasBenchHost : public ASCanvasHost
{
public:
    ASDocument *document() const override { return doc; }
    double zoomFactor() const override { return zoom; }
    bool selectedPageIsSpread() const override { return false; }
    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override { painter->fillRect(rect, Qt::white); }
    void drawBackgroundImage(QPainter *, const QRectF &, const QRectF &) override {}
    ASDocument *doc = nullptr;
    double zoom = 1.0;
};

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

}  // namespace BenchSupport
