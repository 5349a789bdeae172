#include "RunLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the event loop until done() holds or the time is up; answers done().
bool runUntil(const std::function<bool()> &done, int timeoutMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

// Lets a little time go by with the event loop running, for checks that something did NOT happen.
void runFor(int milliseconds)
{
    runUntil([] { return false; }, milliseconds);
}

// Every test uses its own targets and cancels them, so nothing leaks into the next test.
class RunLoopTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        RunLoop::cancelPreviousPerformRequests(&m_target);
        RunLoop::cancelPreviousPerformRequests(&m_other);
    }
    const void *target() const { return &m_target; }
    const void *other() const { return &m_other; }

private:
    int m_target = 0;
    int m_other = 0;
};

TEST_F(RunLoopTest, PerformRunsOnALaterPassNotInTheCall)
{
    bool ran = false;
    RunLoop::perform(target(), [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 1);
    EXPECT_TRUE(runUntil([&] { return ran; }));
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 0);
}

TEST_F(RunLoopTest, EqualDelaysRunInTheOrderMadeAndShorterDelaysFirst)
{
    QStringList order;
    RunLoop::performAfterDelay(target(), [&] { order << "late1"; }, 30);
    RunLoop::perform(other(), [&] { order << "next1"; });
    RunLoop::performAfterDelay(other(), [&] { order << "late2"; }, 30);
    RunLoop::perform(target(), [&] { order << "next2"; });
    RunLoop::performAfterDelay(target(), [&] { order << "late3"; }, 30);
    RunLoop::performAfterDelay(target(), [&] { order << "negative"; }, -5);  // counts as no delay
    EXPECT_TRUE(runUntil([&] { return order.size() == 6; }));
    EXPECT_EQ(order, (QStringList{"next1", "next2", "negative", "late1", "late2", "late3"}));
}

TEST_F(RunLoopTest, ADelayedRequestWaitsItsDelay)
{
    QElapsedTimer clock;
    qint64 ranAfter = -1;
    clock.start();
    RunLoop::performAfterDelay(target(), [&] { ranAfter = clock.elapsed(); }, 100);
    runFor(20);
    EXPECT_EQ(ranAfter, -1);
    EXPECT_TRUE(runUntil([&] { return ranAfter >= 0; }));
    EXPECT_GE(ranAfter, 100);
}

TEST_F(RunLoopTest, CancelDropsOnlyThatTargetsRequests)
{
    int targetRuns = 0, otherRuns = 0;
    RunLoop::perform(target(), [&] { ++targetRuns; });
    RunLoop::performAfterDelay(target(), [&] { ++targetRuns; }, 10);
    RunLoop::perform(other(), [&] { ++otherRuns; });
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 2);

    RunLoop::cancelPreviousPerformRequests(target());
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 0);
    EXPECT_EQ(RunLoop::pendingRequestCount(other()), 1);
    runFor(40);
    EXPECT_EQ(targetRuns, 0);
    EXPECT_EQ(otherRuns, 1);
}

TEST_F(RunLoopTest, AWorkMayCancelTheRequestsQueuedBehindIt)
{
    QStringList order;
    RunLoop::perform(target(), [&] {
        order << "first";
        RunLoop::cancelPreviousPerformRequests(target());
    });
    RunLoop::perform(target(), [&] { order << "second"; });
    RunLoop::perform(other(), [&] { order << "other"; });
    EXPECT_TRUE(runUntil([&] { return order.contains("other"); }));
    runFor(10);
    EXPECT_EQ(order, (QStringList{"first", "other"}));
}

TEST_F(RunLoopTest, AWorkThatReschedulesItselfLetsTheEventLoopGoOn)
{
    // Without the next-pass rule this would spin inside one timer event and never return.
    int runs = 0;
    std::function<void()> again = [&] {
        if (++runs < 1000)
            RunLoop::perform(target(), again);
    };
    RunLoop::perform(target(), again);
    EXPECT_TRUE(runUntil([&] { return runs > 0; }));
    EXPECT_LT(runs, 1000);
    RunLoop::cancelPreviousPerformRequests(target());
}

TEST_F(RunLoopTest, RequestsOfADestroyedQObjectAreDropped)
{
    bool ran = false;
    auto object = std::make_unique<QObject>();
    const void *address = object.get();
    RunLoop::perform(object.get(), [&] { ran = true; });
    RunLoop::performAfterDelay(object.get(), [&] { ran = true; }, 5);
    EXPECT_EQ(RunLoop::pendingRequestCount(address), 2);
    object.reset();
    EXPECT_EQ(RunLoop::pendingRequestCount(address), 0);  // an object reusing the address starts clean
    runFor(30);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, QObjectTargetsAreCancelledByTheirAddress)
{
    QObject object;
    bool ran = false;
    RunLoop::perform(&object, [&] { ran = true; });
    RunLoop::cancelPreviousPerformRequests(&object);
    runFor(10);
    EXPECT_FALSE(ran);

    RunLoop::perform(&object, [&] { ran = true; });
    EXPECT_TRUE(runUntil([&] { return ran; }));
}

TEST_F(RunLoopTest, AnEmptyWorkIsIgnored)
{
    RunLoop::perform(target(), RunLoop::Work());
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 0);
}

}  // namespace
