/*
 * Checks how requests queued with RunLoop run, wait and are dropped, on the real clock and on a
 * manual one. Tests on the real clock queue work that sets a local variable, then pump the Qt
 * event loop through runUntil until the variable changes. Tests on the manual clock call advance
 * instead, so they can state exact times and orders. The queued lambdas refer to locals of the
 * test body, so whatever is left over has to be cancelled before the event loop runs again; the
 * fixture does this for its two target addresses.
 */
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
    // This measures real time, so the limit also holds while a manual clock drives the requests.
    QElapsedTimer clock;
    clock.start();
    // The condition is asked before each pass, so one that already holds returns without handling
    // an event.
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        // The short sleep keeps the wait from using a whole processor core.
        QThread::msleep(1);
    }
    // Asked once more, because the last pass may have met the condition just as the time ran out.
    return done();
}

// Lets a little time go by with the event loop running, for checks that something did NOT happen.
void runFor(int milliseconds)
{
    // The condition never holds, so only the time limit ends the loop, and the false answer is
    // dropped.
    runUntil([] { return false; }, milliseconds);
}

// Every test uses its own targets and cancels them, so nothing leaks into the next test.
class RunLoopTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // By now the locals of the test body are gone. Cancelling here, before another event pass,
        // keeps leftover lambdas from touching them.
        RunLoop::cancelPreviousPerformRequests(&m_target);
        RunLoop::cancelPreviousPerformRequests(&m_other);
    }
    const void *target() const { return &m_target; }
    const void *other() const { return &m_other; }

private:
    // The values are never read; the two members only supply distinct addresses to use as targets.
    int m_target = 0;
    int m_other = 0;
};

// The cases below that are about order and cancelling rather than time run on a manual clock.
class ManualClockTest : public RunLoopTest
{
protected:
    // As a member it outlives TearDown, so the base class cancels its requests while the manual
    // clock is still in force.
    RunLoop::ManualClock clock;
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

// The calls alternate between two targets, so a queue kept per target would give a different order
// from the single one expected here.
TEST_F(RunLoopTest, EqualDelaysRunInTheOrderMadeAndShorterDelaysFirst)
{
    QStringList order;
    RunLoop::performAfterDelay(target(), [&] { order << "late1"; }, 30);
    RunLoop::perform(other(), [&] { order << "next1"; });
    RunLoop::performAfterDelay(other(), [&] { order << "late2"; }, 30);
    RunLoop::perform(target(), [&] { order << "next2"; });
    RunLoop::performAfterDelay(target(), [&] { order << "late3"; }, 30);
    // Were -5 taken as a time, this would come before "next1". As a delay of 0 it takes its place
    // by order of making, after "next2".
    RunLoop::performAfterDelay(target(), [&] { order << "negative"; }, -5);  // counts as no delay
    EXPECT_TRUE(runUntil([&] { return order.size() == 6; }));
    EXPECT_EQ(order, (QStringList{"next1", "next2", "negative", "late1", "late2", "late3"}));
}

TEST_F(RunLoopTest, ADelayedRequestWaitsItsDelay)
{
    QElapsedTimer clock;
    // -1 stands for "not run yet", since 0 would be a possible elapsed time.
    qint64 ranAfter = -1;
    // Started before the request is made, so the measured time cannot come out shorter than the
    // delay itself. There is no exact upper check, as a busy machine may run the work late.
    clock.start();
    RunLoop::performAfterDelay(target(), [&] { ranAfter = clock.elapsed(); }, 100);
    runFor(20);
    EXPECT_EQ(ranAfter, -1);
    EXPECT_TRUE(runUntil([&] { return ranAfter >= 0; }));
    EXPECT_GE(ranAfter, 100);
}

TEST_F(ManualClockTest, CancelDropsOnlyThatTargetsRequests)
{
    int targetRuns = 0, otherRuns = 0;
    RunLoop::perform(target(), [&] { ++targetRuns; });
    RunLoop::performAfterDelay(target(), [&] { ++targetRuns; }, 10);
    RunLoop::perform(other(), [&] { ++otherRuns; });
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 2);

    RunLoop::cancelPreviousPerformRequests(target());
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 0);
    EXPECT_EQ(RunLoop::pendingRequestCount(other()), 1);
    // This reaches the moment the cancelled delayed request was due, so a count of 0 means it was
    // dropped and not merely still waiting.
    clock.advance(10);
    EXPECT_EQ(targetRuns, 0);
    EXPECT_EQ(otherRuns, 1);
}

// All three requests are due in the same advance. "second" must still be skipped, so the queue has
// to heed a cancel made while it is being worked through, and "other" must survive it.
TEST_F(ManualClockTest, AWorkMayCancelTheRequestsQueuedBehindIt)
{
    QStringList order;
    RunLoop::perform(target(), [&] {
        order << "first";
        RunLoop::cancelPreviousPerformRequests(target());
    });
    RunLoop::perform(target(), [&] { order << "second"; });
    RunLoop::perform(other(), [&] { order << "other"; });
    clock.advance(0);
    EXPECT_EQ(order, (QStringList{"first", "other"}));
}

TEST_F(RunLoopTest, AWorkThatReschedulesItselfLetsTheEventLoopGoOn)
{
    // Without the next-pass rule this would spin inside one timer event and never return.
    int runs = 0;
    // The limit of 1000 lets a wrong implementation finish and fail the check below instead of
    // hanging the test.
    std::function<void()> again = [&] {
        if (++runs < 1000)
            RunLoop::perform(target(), again);
    };
    RunLoop::perform(target(), again);
    EXPECT_TRUE(runUntil([&] { return runs > 0; }));
    EXPECT_LT(runs, 1000);
    // One more link of the chain may be queued here, and it refers to runs and again, which end
    // with this body.
    RunLoop::cancelPreviousPerformRequests(target());
}

TEST_F(ManualClockTest, RequestsOfADestroyedQObjectAreDropped)
{
    bool ran = false;
    auto object = std::make_unique<QObject>();
    // Kept aside because object.get() is null after the reset. From then on it serves only as a
    // key and is not dereferenced.
    const void *address = object.get();
    RunLoop::perform(object.get(), [&] { ran = true; });
    RunLoop::performAfterDelay(object.get(), [&] { ran = true; }, 5);
    EXPECT_EQ(RunLoop::pendingRequestCount(address), 2);
    object.reset();
    EXPECT_EQ(RunLoop::pendingRequestCount(address), 0);  // an object reusing the address starts clean
    clock.advance(5);
    EXPECT_FALSE(ran);
}

TEST_F(ManualClockTest, QObjectTargetsAreCancelledByTheirAddress)
{
    QObject object;
    bool ran = false;
    RunLoop::perform(&object, [&] { ran = true; });
    RunLoop::cancelPreviousPerformRequests(&object);
    clock.advance(0);
    EXPECT_FALSE(ran);

    // Cancelling is no lasting block: the same target can queue work again.
    RunLoop::perform(&object, [&] { ran = true; });
    clock.advance(0);
    EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, AnEmptyWorkIsIgnored)
{
    // An empty work has no effect to observe, so the pending count is what shows that it was not
    // queued.
    RunLoop::perform(target(), RunLoop::Work());
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 0);
}

TEST_F(ManualClockTest, ADelayPassesOnlyWhenTheClockIsAdvancedPastIt)
{
    QStringList ran;
    RunLoop::performAfterDelay(target(), [&] { ran << "100"; }, 100);
    RunLoop::performAfterDelay(target(), [&] { ran << "250"; }, 250);
    runFor(30);  // real time does not count
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty());
    // 99 and then 1 test the edge: a request of 100 is due when the clock reads exactly 100.
    clock.advance(99);
    EXPECT_TRUE(ran.isEmpty());
    clock.advance(1);
    EXPECT_EQ(ran, QStringList{"100"});
    clock.advance(1000);
    EXPECT_EQ(ran, (QStringList{"100", "250"}));
    // 99 + 1 + 1000: the clock goes the full distance, not just to the last due time of 250.
    EXPECT_EQ(clock.elapsed(), 1100);
    EXPECT_EQ(RunLoop::pendingRequestCount(target()), 0);
}

// The clock must step from one due time to the next. At 40 the outer work asks for 40 + 30 = 70
// and for 40 again; the request at 50 falls between them. A clock that jumped straight to 100
// would record 100 throughout.
TEST_F(ManualClockTest, EachWorkRunsAtItsOwnTimeAndWorkItSchedulesOnTheWayRunsInTheSameAdvance)
{
    QList<qint64> at;
    RunLoop::performAfterDelay(target(), [&] {
        at << clock.elapsed();
        RunLoop::performAfterDelay(target(), [&] { at << clock.elapsed(); }, 30);  // at 70
        RunLoop::perform(target(), [&] { at << clock.elapsed(); });                 // at 40
    }, 40);
    RunLoop::performAfterDelay(target(), [&] { at << clock.elapsed(); }, 50);
    clock.advance(100);
    EXPECT_EQ(at, (QList<qint64>{40, 40, 50, 70}));
}

TEST_F(ManualClockTest, RequestsOfNoDelayStillRunOnTheNextPassOfTheEventLoop)
{
    bool ran = false;
    RunLoop::perform(target(), [&] { ran = true; });
    EXPECT_FALSE(ran);
    // The clock is not advanced here: passes of the event loop alone run a request without delay,
    // and the manual time stays at 0.
    EXPECT_TRUE(runUntil([&] { return ran; }));
    EXPECT_EQ(clock.elapsed(), 0);

    // advance(0) runs them at once, and what they ask for now as well.
    QStringList order;
    RunLoop::perform(target(), [&] {
        order << "first";
        RunLoop::perform(target(), [&] { order << "second"; });
    });
    clock.advance(0);
    EXPECT_EQ(order, (QStringList{"first", "second"}));
}

TEST_F(RunLoopTest, AfterAManualClockTheRealClockCountsTheDelayThatWasLeft)
{
    bool ran = false;
    QElapsedTimer real;
    {
        // The inner block ends the manual clock while the request is still pending, which hands
        // the rest of the wait to real time.
        RunLoop::ManualClock clock;
        RunLoop::performAfterDelay(target(), [&] { ran = true; }, 10040);
        clock.advance(10000);  // 40 ms left
        real.start();
    }
    EXPECT_EQ(RunLoop::ManualClock::current(), nullptr);
    // If the full 10040 ms were counted again, runUntil would give up after its 2000 ms.
    EXPECT_TRUE(runUntil([&] { return ran; }));
    EXPECT_LT(real.elapsed(), 2000);
}

TEST_F(ManualClockTest, ARepeatingTimerFiresOncePerPeriodPassedAndASingleShotOnce)
{
    RunLoop::Timer repeating;
    QList<qint64> ticks;
    QObject::connect(&repeating, &RunLoop::Timer::timeout, [&] { ticks << clock.elapsed(); });
    repeating.start(100);
    EXPECT_TRUE(repeating.isActive());
    EXPECT_EQ(repeating.interval(), 100);
    // Due at 100, 200 and 300; the next is at 400, beyond the 350 reached.
    clock.advance(350);
    EXPECT_EQ(ticks, (QList<qint64>{100, 200, 300}));
    EXPECT_TRUE(repeating.isActive());

    RunLoop::Timer once;
    once.setSingleShot(true);
    int fired = 0;
    QObject::connect(&once, &RunLoop::Timer::timeout, [&] { ++fired; });
    // Started at 350, so it is due at 370. The advance to 450 passes that and also the repeating
    // timer's 400.
    once.start(20);
    clock.advance(100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(once.isActive());
    EXPECT_EQ(ticks.size(), 4);  // 400
}

TEST_F(ManualClockTest, StartingAgainCountsFromNowAndStoppingInsideTimeoutStopsIt)
{
    RunLoop::Timer timer;
    int fired = 0;
    QObject::connect(&timer, &RunLoop::Timer::timeout, [&] {
        if (++fired == 2)
            timer.stop();
    });
    timer.start(100);
    clock.advance(60);
    timer.start();  // again from here: due at 160
    clock.advance(60);
    EXPECT_EQ(fired, 0);
    clock.advance(40);
    EXPECT_EQ(fired, 1);
    // The second firing comes at 260 and stops the timer. Without the stop it would go on each 100
    // up to 1160.
    clock.advance(1000);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(ManualClockTest, ADestroyedTimerNeverFires)
{
    int fired = 0;
    {
        RunLoop::Timer timer;
        QObject::connect(&timer, &RunLoop::Timer::timeout, [&] { ++fired; });
        timer.start(10);
        // A running timer counts as a pending request under its own address.
        EXPECT_EQ(RunLoop::pendingRequestCount(&timer), 1);
    }
    clock.advance(100);
    EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopTest, ATimerOnTheRealClockFiresFromTheEventLoop)
{
    RunLoop::Timer timer;
    int fired = 0;
    QObject::connect(&timer, &RunLoop::Timer::timeout, [&] { ++fired; });
    timer.start(5);
    EXPECT_EQ(fired, 0);
    // Waiting for two firings shows that the timer repeats; real time allows no exact count.
    EXPECT_TRUE(runUntil([&] { return fired >= 2; }));
    timer.stop();
}

}  // namespace
