#include "ASRectangle.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASRectangle"),
                                                []() -> GraphicPtr { return std::make_shared<ASRectangle>(); });
}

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
