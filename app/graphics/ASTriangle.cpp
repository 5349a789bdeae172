#include "ASTriangle.h"

#include "QuarterTurnAngle.h"

namespace {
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
    // The corners at 0, 90, 180 and 270 degrees: apex up, left, down and right.
    const QuarterTurnAngle::TriangleCorners corners{{
        {QPointF(x, Y), QPointF(cx, y), QPointF(X, Y)},
        {QPointF(X, Y), QPointF(x, cy), QPointF(X, y)},
        {QPointF(x, y), QPointF(cx, Y), QPointF(X, y)},
        {QPointF(x, y), QPointF(X, cy), QPointF(x, Y)},
    }};
    BezierPath path = QuarterTurnAngle::triangleOutline(m_angle, corners);
    applyStrokeStyle(path);
    return path;
}

void ASTriangle::flipHorizontally()
{
    m_angle = QuarterTurnAngle::flipped(m_angle, {0, 270, 180, 90});
    forgetHitOutline();  // the outline turned without a change being announced
}

void ASTriangle::flipVertically()
{
    m_angle = QuarterTurnAngle::flipped(m_angle, {180, 90, 0, 270});
    forgetHitOutline();  // the outline turned without a change being announced
}

PlistDictionary ASTriangle::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASShape::propertyListRepresentation();
    QuarterTurnAngle::save(dictionary, AngleKey, m_angle);
    return dictionary;
}

void ASTriangle::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASShape::loadPropertyListRepresentation(dictionary);
    m_angle = QuarterTurnAngle::loaded(dictionary, AngleKey, m_angle);
}
