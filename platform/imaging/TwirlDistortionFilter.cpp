#include "TwirlDistortionFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

// Turns each point within `radius` of `c` back by angle × (1 − d / radius)² about it.
ImageBuffer swirl(const ImageBuffer &source, const QRect &area, QString *error, QPointF c, double radius, double angle)
{
    return warpPixels(source, area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y(), d2 = dx * dx + dy * dy;
        sx = x, sy = y;
        // Outside the radius nothing turns: most pixels of a small twirl, and no root to take.
        if (radius <= 0 || d2 >= radius * radius)
            return true;
        const double d = std::sqrt(d2);
        const double f = 1.0 - d / radius, turn = -angle * f * f;
        const double ct = std::cos(turn), st = std::sin(turn);
        sx = c.x() + ct * dx - st * dy, sy = c.y() + st * dx + ct * dy;
        return true;
    });
}

}  // namespace

QVariantMap TwirlDistortionFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputRadius"), 300.0}, {QStringLiteral("inputAngle"), M_PI}};
}

std::optional<QRect> TwirlDistortionFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect TwirlDistortionFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer TwirlDistortionFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                         QString *error) const
{
    return swirl(image(inputs, inputImageKey), area, error, pointParameter(params, QStringLiteral("inputCenter")),
                 number(params, QStringLiteral("inputRadius")), angleInRadians(number(params, QStringLiteral("inputAngle"))));
}
