// The shared parallel-work helper: every index once, whatever the count and however deep the nesting.
#include "ParallelWork.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

TEST(ParallelWork, RunsEveryIndexExactlyOnce)
{
    for (int count : {0, 1, 2, 7, ParallelWork::threadCount(), 1000}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(std::max(count, 1)));
        ParallelWork::forEach(count, [&](int i) { runs[std::size_t(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(runs[std::size_t(i)].load(), 1) << i;
    }
}

TEST(ParallelWork, NestedWorkFinishesEvenWhenThePoolIsBusy)
{
    // Every pool thread runs an outer index that itself splits its work: the callers do what the
    // busy pool cannot take, so nothing waits for ever.
    const int outer = ParallelWork::threadCount() * 2;
    std::atomic<int> inner{0};
    ParallelWork::forEach(outer, [&](int) {
        ParallelWork::forEach(50, [&](int) {
            inner.fetch_add(1);
            QThread::usleep(50);
        });
    });
    EXPECT_EQ(inner.load(), outer * 50);
}

// A task runs once, on the pool or on the thread that waits for it; waiting inside a pool whose
// every thread is waiting too does the work itself rather than waiting for ever.
TEST(ParallelWork, ATaskRunsOnceWhoeverTakesItAndWaitingNeverHangs)
{
    {
        std::atomic<int> runs{0};
        std::vector<std::unique_ptr<ParallelWork::Task>> tasks;
        for (int i = 0; i < 200; ++i)
            tasks.push_back(std::make_unique<ParallelWork::Task>([&runs] { runs.fetch_add(1); }));
        for (auto &task : tasks) {
            task->wait();
            task->wait();  // a second wait returns at once
        }
        EXPECT_EQ(runs.load(), 200);
    }
    {
        std::atomic<int> runs{0};
        {
            const ParallelWork::Task unwaited([&runs] {
                QThread::usleep(2000);
                runs.fetch_add(1);
            });
        }  // the destructor waits: `runs` is still alive when the work ends
        EXPECT_EQ(runs.load(), 1);
    }
    std::atomic<int> inner{0};
    ParallelWork::forEach(ParallelWork::threadCount() * 2, [&](int) {
        std::vector<std::unique_ptr<ParallelWork::Task>> tasks;
        for (int i = 0; i < 4; ++i)
            tasks.push_back(std::make_unique<ParallelWork::Task>([&inner] {
                QThread::usleep(100);
                inner.fetch_add(1);
            }));
        for (auto &task : tasks)
            task->wait();
    });
    EXPECT_EQ(inner.load(), ParallelWork::threadCount() * 8);
}

TEST(ParallelWork, RowsAreCoveredOnceByContiguousRanges)
{
    struct Case {
        int rows;
        long long samplesPerRow;
    };
    for (const Case c : {Case{0, 100}, Case{1, 1}, Case{10, 10}, Case{3000, 4000}, Case{17, 1 << 20}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.samplesPerRow);
        std::mutex mutex;
        std::vector<std::pair<int, int>> ranges;
        ParallelWork::forRows(c.rows, c.samplesPerRow, [&](int begin, int end) {
            std::lock_guard<std::mutex> lock(mutex);
            ranges.emplace_back(begin, end);
        });
        std::sort(ranges.begin(), ranges.end());
        int next = 0;
        for (const auto &[begin, end] : ranges) {
            EXPECT_EQ(begin, next);
            EXPECT_LT(begin, end);
            next = end;
        }
        EXPECT_EQ(next, c.rows);
    }
}

} // namespace
