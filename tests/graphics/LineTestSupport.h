#pragma once
// Shared pieces of the line and curve tests: a fixture that puts one line or curve on a page of a
// document (so the setters and edits record undo, one registration per step), beeps counted instead
// of sounded, and point and rectangle comparisons with readable failures.
#include "ASLine.h"
#include "Beep.h"
#include "FakeDocumentHost.h"
#include "TempHome.h"
#include "UndoManager.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

// In a namespace of their own: other test files of this program define helpers of the same names.
namespace linetest {

inline std::string describe(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17).toStdString();
}

inline std::string describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.x(), 0, 'g', 17)
        .arg(r.y(), 0, 'g', 17)
        .arg(r.width(), 0, 'g', 17)
        .arg(r.height(), 0, 'g', 17)
        .toStdString();
}

inline ::testing::AssertionResult pointNear(const QPointF &actual, const QPointF &expected, double tolerance = 1e-9)
{
    if (std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "point " << describe(actual) << ", expected " << describe(expected)
                                         << " within " << tolerance;
}

inline ::testing::AssertionResult rectNear(const QRectF &actual, const QRectF &expected, double tolerance = 1e-9)
{
    if (std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance
        && std::abs(actual.width() - expected.width()) <= tolerance
        && std::abs(actual.height() - expected.height()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect " << describe(actual) << ", expected " << describe(expected)
                                         << " within " << tolerance;
}

// Whether `outer` holds `inner` entirely.
inline ::testing::AssertionResult rectHolds(const QRectF &outer, const QRectF &inner)
{
    if (outer.left() <= inner.left() && outer.top() <= inner.top() && outer.right() >= inner.right()
        && outer.bottom() >= inner.bottom())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(outer) << " does not hold " << describe(inner);
}

// One graphic of class T on page 0 of a fresh document, with undo registrations counted one
// by one (no grouping by event) and the insertion itself not on the stack.
template <class T>
class OnPageTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
        document = std::make_unique<FakeDocumentHost>();
        undo = document->undoManager();
        ASSERT_NE(undo, nullptr);
        graphic = std::make_shared<T>();
        document->place(graphic);
        ASSERT_EQ(graphic->document(), document.get());
    }
    void TearDown() override
    {
        graphic.reset();
        document.reset();
        TempHomeTest::TearDown();
    }

    std::unique_ptr<FakeDocumentHost> document;
    UndoManager *undo = nullptr;
    std::shared_ptr<T> graphic;
};

}  // namespace linetest
