/*
 * Reuses the twirl's rendering with its own defaults and an angle in degrees: 56.55 becomes about
 * 0.987 radians.
 */
#include "VortexDistortionFilter.h"

#include <cmath>

QVariantMap VortexDistortionFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputRadius"), 300.0}, {QStringLiteral("inputAngle"), 56.55}};
}

double VortexDistortionFilter::angleInRadians(double inputAngle) const
{
    return inputAngle * M_PI / 180.0;
}
