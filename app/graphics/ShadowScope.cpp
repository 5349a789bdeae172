/*
 * Exchanges the caller's painter for the one startShadow answers, and keeps the graphic's pointer
 * as the sign that a shadow is still to be stopped.
 */
#include "ShadowScope.h"

#include "ASGraphic.h"

ShadowScope::ShadowScope(ASGraphic &graphic, QPainter *painter, const ASDrawContext &context,
                         const QRectF &drawingBounds, bool active)
    : m_painter(painter)
{
    if (!active)
        return;
    m_graphic = &graphic;
    m_painter = graphic.startShadow(painter, drawingBounds, context.zoom);
}

ShadowScope::~ShadowScope()
{
    stop();
}

void ShadowScope::stop()
{
    if (ASGraphic *graphic = m_graphic) {
        // Cleared before the call, so a further stop(), the destructor's included, finds nothing
        // to do.
        m_graphic = nullptr;
        graphic->stopShadow();
    }
}
