// The shared parallel-work helper: every index once, whatever the count and however deep the nesting.
#include "ParallelWork.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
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
