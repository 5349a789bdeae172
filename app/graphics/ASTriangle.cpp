#include "ASTriangle.h"

#include "Beep.h"
#include "StringForms.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASTriangle"),
                                                []() -> GraphicPtr { return std::make_shared<ASTriangle>(); });
const QString AngleKey = QStringLiteral("TriangleAngle");
}

GraphicPtr ASTriangle::newGraphicOfSameClass() const
{
    return std::make_shared<ASTriangle>();
}

GraphicPtr ASTriangle::copy() const
{
    GraphicPtr graphic = ASShape::copy();
    if (auto *triangle = dynamic_cast<ASTriangle *>(graphic.get()))
        triangle->setAngle(m_angle);
    return graphic;
}

BezierPath ASTriangle::bezierPathForStrokeWidth(double strokeWidth) const
{
    // The whole stroke width rather than half: the miter at the sharp apex reaches well past half the
    // stroke width, and this keeps more of it inside the bounds.
    const QRectF r = insetBounds(strokeWidth);
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double cx = x + r.width() / 2.0, cy = y + r.height() / 2.0;
    BezierPath path;
    switch (m_angle) {
    case 0:
        path.appendPolygon({QPointF(x, Y), QPointF(cx, y), QPointF(X, Y)});
        break;
    case 90:
        path.appendPolygon({QPointF(X, Y), QPointF(x, cy), QPointF(X, y)});
        break;
    case 180:
        path.appendPolygon({QPointF(x, y), QPointF(cx, Y), QPointF(X, y)});
        break;
    case 270:
        path.appendPolygon({QPointF(x, y), QPointF(X, cy), QPointF(x, Y)});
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

void ASTriangle::flipHorizontally()
{
    if (m_angle == 90)
        m_angle = 270;
    else if (m_angle == 270)
        m_angle = 90;
}

void ASTriangle::flipVertically()
{
    if (m_angle == 0)
        m_angle = 180;
    else if (m_angle == 180)
        m_angle = 0;
}

PlistDictionary ASTriangle::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASShape::propertyListRepresentation();
    dictionary.insert(AngleKey, formatInt(m_angle));
    return dictionary;
}

void ASTriangle::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASShape::loadPropertyListRepresentation(dictionary);
    const auto found = dictionary.constFind(AngleKey);
    if (found != dictionary.cend())
        setAngle(intValue(*found));
}
