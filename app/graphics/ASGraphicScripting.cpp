// The scripting properties of a graphic: the top-left corner and the unrotated size of its bounds, in
// points. Moving a member of a group along an axis moves the group's bounds with it.
#include "ASGraphic.h"

void ASGraphic::setXPosition(double x)
{
    const QRectF old = bounds();
    setBounds(QRectF(x, old.y(), old.width(), old.height()));
    if (m_isGrouped)
        setGroupBounds(groupBounds().translated(x - old.x(), 0.0));
}

void ASGraphic::setYPosition(double y)
{
    const QRectF old = bounds();
    setBounds(QRectF(old.x(), y, old.width(), old.height()));
    if (m_isGrouped)
        setGroupBounds(groupBounds().translated(0.0, y - old.y()));
}

void ASGraphic::setWidth(double width)
{
    const QRectF old = bounds();
    setBounds(QRectF(old.x(), old.y(), width, old.height()));
}

void ASGraphic::setHeight(double height)
{
    const QRectF old = bounds();
    setBounds(QRectF(old.x(), old.y(), old.width(), height));
}
