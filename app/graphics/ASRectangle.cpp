/*
 * Outlines the bounds shrunk by half the stroke width, so a stroke 4 wide insets them by 2.
 */
#include "ASRectangle.h"

GraphicPtr ASRectangle::newGraphicOfSameClass() const
{
    return std::make_shared<ASRectangle>();
}

BezierPath ASRectangle::bezierPathForStrokeWidth(double strokeWidth) const
{
    BezierPath path;
    path.appendRect(insetBounds(strokeWidth / 2.0));
    applyStrokeStyle(path);
    return path;
}
