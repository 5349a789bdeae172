#include "ASIsocelesTrapezoid.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASIsocelesTrapezoid"),
                                                []() -> GraphicPtr { return std::make_shared<ASIsocelesTrapezoid>(); });
}

ASIsocelesTrapezoid::ASIsocelesTrapezoid()
{
    setModifier1(0.25);
}

ASIsocelesTrapezoid::~ASIsocelesTrapezoid() = default;

GraphicPtr ASIsocelesTrapezoid::newGraphicOfSameClass() const
{
    return std::make_shared<ASIsocelesTrapezoid>();
}

QPointF ASIsocelesTrapezoid::modifierKnob1Point() const
{
    const QRectF b = bounds();
    return {b.x() + b.width() - modifier1() * b.width(), b.y()};
}

KnobNumber ASIsocelesTrapezoid::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (knob != 9)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    const QRectF b = bounds();
    setModifier1(dragFraction(b.x() + b.width() - point.x(), b.width()));
    return knob;
}

BezierPath ASIsocelesTrapezoid::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth);
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double cut = modifier1() * r.width();
    BezierPath path;
    path.appendPolygon({{x, Y}, {X, Y}, {X - cut, y}, {x + cut, y}}, true);
    applyStrokeStyle(path);
    return path;
}
