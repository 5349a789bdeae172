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

// Whoever sets `claimed` first runs the work; a pool thread that comes too late does nothing.
struct ParallelWork::Task::State {
    explicit State(std::function<void()> work) : work(std::move(work)) {}
    std::function<void()> work;
    std::atomic<bool> claimed{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;  // under mutex

    void run()
    {
        work();
        work = nullptr;  // what it captured goes with it, on the thread that ran it
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        finished.notify_all();
    }
};

ParallelWork::Task::Task(std::function<void()> work) : m_state(std::make_shared<State>(std::move(work)))
{
    if (threadCount() > 1)
        QThreadPool::globalInstance()->start([state = m_state] {
            if (!state->claimed.exchange(true))
                state->run();
        });
}

ParallelWork::Task::~Task()
{
    wait();
}

void ParallelWork::Task::wait()
{
    if (!m_state->claimed.exchange(true)) {
        m_state->run();
        return;
    }
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->finished.wait(lock, [this] { return m_state->done; });
}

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
