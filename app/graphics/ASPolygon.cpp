#include "ASPolygon.h"

#include <cmath>

ASPolygon::ASPolygon()
{
    setModifier1(5.0);
}

ASPolygon::~ASPolygon() = default;

GraphicPtr ASPolygon::newGraphicOfSameClass() const
{
    return std::make_shared<ASPolygon>();
}

QString ASPolygon::modifier1Title() const
{
    return sliderTitle(QStringLiteral("Sides"));
}

BezierPath ASPolygon::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const int sides = int(std::trunc(modifier1()));
    QList<QPointF> vertices;
    vertices.reserve(sides);
    // Starting half a step past straight down puts the two vertices either side of it on one level.
    for (int k = 0; k < sides; ++k)
        vertices << pointOnEllipse(r, 90.0 + 180.0 / sides - k * 360.0 / sides);
    BezierPath path;
    path.appendPolygon(vertices, true);
    applyStrokeStyle(path);
    return path;
}
