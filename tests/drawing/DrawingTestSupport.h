#pragma once
// Small helpers shared by the drawing tests.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <gtest/gtest.h>
#include <cmath>

inline constexpr double kTestPi = 3.14159265358979323846;

inline ::testing::AssertionResult pointNear(const QPointF &actual, const QPointF &expected, double tolerance)
{
    const double d = std::hypot(actual.x() - expected.x(), actual.y() - expected.y());
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") is " << d << " from ("
                                         << expected.x() << ", " << expected.y() << ")";
}

// A transparent premultiplied picture to draw into.
inline QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

inline int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Un-premultiplied colour of one pixel.
inline QColor colorAt(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).toRgb();
}

// Angle difference folded into (−π, π].
inline double angleDifference(double a, double b)
{
    double d = std::fmod(a - b, 2 * kTestPi);
    if (d > kTestPi)
        d -= 2 * kTestPi;
    if (d <= -kTestPi)
        d += 2 * kTestPi;
    return d;
}
