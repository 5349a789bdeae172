#pragma once
// Shared pieces of the shape tests: every plain shape class made directly (which also keeps each
// class's object file, and so its registration in the class table, in the test program), rectangle and
// point comparisons, and a fixture that counts beeps instead of sounding them.
#include "ASCircle.h"
#include "ASCloud.h"
#include "ASDiamond.h"
#include "ASFlowDocument.h"
#include "ASRectangle.h"
#include "ASRightTriangle.h"
#include "ASSemiCircle.h"
#include "ASShape.h"
#include "ASSpeechBubble.h"
#include "ASStar.h"
#include "ASTriangle.h"
#include "Beep.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

struct ShapeClass
{
    const char *name;
    std::shared_ptr<ASShape> (*make)();
};

template <class T>
std::shared_ptr<ASShape> makeShapeOf()
{
    return std::make_shared<T>();
}

inline const QList<ShapeClass> &plainShapeClasses()
{
    static const QList<ShapeClass> classes = {
        {"ASRectangle", &makeShapeOf<ASRectangle>},       {"ASCircle", &makeShapeOf<ASCircle>},
        {"ASSemiCircle", &makeShapeOf<ASSemiCircle>},     {"ASStar", &makeShapeOf<ASStar>},
        {"ASDiamond", &makeShapeOf<ASDiamond>},           {"ASCloud", &makeShapeOf<ASCloud>},
        {"ASFlowDocument", &makeShapeOf<ASFlowDocument>}, {"ASSpeechBubble", &makeShapeOf<ASSpeechBubble>},
        {"ASTriangle", &makeShapeOf<ASTriangle>},         {"ASRightTriangle", &makeShapeOf<ASRightTriangle>},
    };
    return classes;
}

inline std::shared_ptr<ASShape> makeShape(const QString &name)
{
    for (const ShapeClass &c : plainShapeClasses())
        if (name == QLatin1String(c.name))
            return c.make();
    if (name == QLatin1String("ASShape"))
        return std::make_shared<ASShape>();
    ADD_FAILURE() << "no shape class " << name.toStdString();
    return nullptr;
}

inline std::string describeRect(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

inline std::string describePoint(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()).toStdString();
}

inline ::testing::AssertionResult rectNear(const QRectF &actual, const QRectF &expected, double tolerance)
{
    if (std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance
        && std::abs(actual.width() - expected.width()) <= tolerance
        && std::abs(actual.height() - expected.height()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect " << describeRect(actual) << ", expected " << describeRect(expected)
                                         << " within " << tolerance;
}

inline ::testing::AssertionResult pointNear(const QPointF &actual, const QPointF &expected, double tolerance = 1e-9)
{
    if (std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "point " << describePoint(actual) << ", expected " << describePoint(expected);
}

// The end points of a path's move and line elements, in order (closes left out).
inline QList<QPointF> cornerPoints(const BezierPath &path)
{
    QList<QPointF> points;
    for (const BezierPath::Element &e : path.elements())
        if (e.type == BezierPath::ElementType::MoveTo || e.type == BezierPath::ElementType::LineTo)
            points << e.points[0];
    return points;
}

// Beeps are counted from zero for each test and never sounded.
class SilentBeepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
    }
};
