#include "ASRightTriangle.h"

#include "Beep.h"
#include "StringForms.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASRightTriangle"),
                                                []() -> GraphicPtr { return std::make_shared<ASRightTriangle>(); });
const QString AngleKey = QStringLiteral("RightTriangleAngle");
}

GraphicPtr ASRightTriangle::newGraphicOfSameClass() const
{
    return std::make_shared<ASRightTriangle>();
}

GraphicPtr ASRightTriangle::copy() const
{
    GraphicPtr graphic = ASShape::copy();
    if (auto *triangle = dynamic_cast<ASRightTriangle *>(graphic.get()))
        triangle->setAngle(m_angle);
    return graphic;
}

BezierPath ASRightTriangle::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    BezierPath path;
    switch (m_angle) {
    case 0:
        path.appendPolygon({QPointF(x, Y), QPointF(X, Y), QPointF(X, y)});
        break;
    case 90:
        path.appendPolygon({QPointF(x, y), QPointF(X, y), QPointF(X, Y)});
        break;
    case 180:
        path.appendPolygon({QPointF(x, y), QPointF(x, Y), QPointF(X, Y)});
        break;
    case 270:
        path.appendPolygon({QPointF(x, Y), QPointF(x, y), QPointF(X, y)});
        break;
    default:
        // Only the four quarter turns have corners; an angle from elsewhere (a damaged file, a
        // script) is refused rather than guessed at, and the empty outline draws nothing.
        Beep();
        path.closePath();
        break;
    }
    applyStrokeStyle(path);
    return path;
}

void ASRightTriangle::flipHorizontally()
{
    switch (m_angle) {
    case 0: m_angle = 180; break;
    case 180: m_angle = 0; break;
    case 90: m_angle = 270; break;
    case 270: m_angle = 90; break;
    default: break;
    }
}

void ASRightTriangle::flipVertically()
{
    switch (m_angle) {
    case 0: m_angle = 90; break;
    case 90: m_angle = 0; break;
    case 180: m_angle = 270; break;
    case 270: m_angle = 180; break;
    default: break;
    }
}

PlistDictionary ASRightTriangle::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASShape::propertyListRepresentation();
    dictionary.insert(AngleKey, formatInt(m_angle));
    return dictionary;
}

void ASRightTriangle::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASShape::loadPropertyListRepresentation(dictionary);
    const auto found = dictionary.constFind(AngleKey);
    if (found != dictionary.cend())
        setAngle(intValue(*found));
}
