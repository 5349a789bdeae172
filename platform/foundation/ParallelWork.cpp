#include "ParallelWork.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Below this many samples a range is done on the calling thread: handing it over costs more.
constexpr long long SamplesPerRange = 1 << 18;

// What the caller and the pool's helpers share; helpers that start late find nothing left to do.
struct Batch {
    Batch(int count, const std::function<void(int)> &body) : count(count), body(body) {}
    const int count;
    const std::function<void(int)> &body;  // lives in the caller, which waits for every index
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::mutex mutex;
    std::condition_variable allDone;

    void work()
    {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            body(i);
            if (finished.fetch_add(1) + 1 == count) {
                std::lock_guard<std::mutex> lock(mutex);
                allDone.notify_all();
            }
        }
    }
};

} // namespace

int ParallelWork::threadCount()
{
    return std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

void ParallelWork::forEach(int count, const std::function<void(int)> &body)
{
    if (count <= 0)
        return;
    const int helpers = std::min(count, threadCount()) - 1;
    if (helpers <= 0) {
        for (int i = 0; i < count; ++i)
            body(i);
        return;
    }
    auto batch = std::make_shared<Batch>(count, body);
    for (int h = 0; h < helpers; ++h)
        QThreadPool::globalInstance()->start([batch] { batch->work(); });
    batch->work();
    std::unique_lock<std::mutex> lock(batch->mutex);
    batch->allDone.wait(lock, [&] { return batch->finished.load() == count; });
}

void ParallelWork::forRows(int rows, long long samplesPerRow, const std::function<void(int, int)> &body)
{
    if (rows <= 0)
        return;
    const long long work = static_cast<long long>(rows) * std::max(samplesPerRow, 1LL);
    const int ranges = int(std::min<long long>({threadCount(), rows, std::max(1LL, work / SamplesPerRange)}));
    if (ranges <= 1) {
        body(0, rows);
        return;
    }
    const int step = (rows + ranges - 1) / ranges;
    forEach((rows + step - 1) / step, [&](int range) {
        const int begin = range * step;
        body(begin, std::min(rows, begin + step));
    });
}
