#pragma once
// A graphic's shadow as one scope: the shadow starts when the scope is made and is composited when
// it ends, however the scope is left, so an early return cannot leave a shadow layer open. It is cast
// at the zoom of the drawing's context.
//
//     {
//         const ShadowScope shadow(graphic, painter, context, reach);
//         path.fill(shadow.painter(), color);   // casts the shadow
//     }                                         // shadow composited, the drawing on top
//
// Draw with painter() inside the scope, never with the painter given: while the graphic casts a
// shadow the drawing goes to the shadow's layer. Without a shadow (type 0), or when `active` is
// false, painter() is the painter given and nothing is started. One scope per graphic at a time:
// the shadow has one layer.
#include <QRectF>

class ASGraphic;
class QPainter;
struct ASDrawContext;

class ShadowScope
{
public:
    ShadowScope(ASGraphic &graphic, QPainter *painter, const ASDrawContext &context,
                const QRectF &drawingBounds = QRectF(), bool active = true);
    ~ShadowScope();
    ShadowScope(const ShadowScope &) = delete;
    ShadowScope &operator=(const ShadowScope &) = delete;

    QPainter *painter() const { return m_painter; }
    // Composites the shadow now; the scope's end then does nothing.
    void stop();

private:
    ASGraphic *m_graphic = nullptr;  // null once stopped, or when nothing was started
    QPainter *m_painter = nullptr;
};
