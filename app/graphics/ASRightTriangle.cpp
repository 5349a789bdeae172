#include "ASRightTriangle.h"

#include "QuarterTurnAngle.h"

namespace {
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
    // The corners at 0, 90, 180 and 270 degrees: the right angle at the bottom right, top right,
    // bottom left and top left.
    const QuarterTurnAngle::TriangleCorners corners{{
        {QPointF(x, Y), QPointF(X, Y), QPointF(X, y)},
        {QPointF(x, y), QPointF(X, y), QPointF(X, Y)},
        {QPointF(x, y), QPointF(x, Y), QPointF(X, Y)},
        {QPointF(x, Y), QPointF(x, y), QPointF(X, y)},
    }};
    BezierPath path = QuarterTurnAngle::triangleOutline(m_angle, corners);
    applyStrokeStyle(path);
    return path;
}

void ASRightTriangle::flipHorizontally()
{
    m_angle = QuarterTurnAngle::flipped(m_angle, {180, 270, 0, 90});
    forgetHitOutline();  // the outline turned without a change being announced
}

void ASRightTriangle::flipVertically()
{
    m_angle = QuarterTurnAngle::flipped(m_angle, {90, 0, 270, 180});
    forgetHitOutline();  // the outline turned without a change being announced
}

PlistDictionary ASRightTriangle::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASShape::propertyListRepresentation();
    QuarterTurnAngle::save(dictionary, AngleKey, m_angle);
    return dictionary;
}

void ASRightTriangle::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASShape::loadPropertyListRepresentation(dictionary);
    m_angle = QuarterTurnAngle::loaded(dictionary, AngleKey, m_angle);
}
