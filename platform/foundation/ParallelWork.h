#pragma once
// Parallel work of the whole program goes through here: one thread pool sized to the machine (the
// application's global pool), shared by the image filters, the shadow blur and whatever else splits
// its work, so that two of them running at once do not each start a thread per core.
//
// forEach runs body(0) … body(count - 1), each exactly once, spread over the pool; the calling thread
// takes indices too and returns when every one has finished. Because the caller works through the
// indices itself, a call from inside a pool thread (nested parallel work) cannot deadlock waiting for
// a pool that is busy: at worst the caller does all the work alone. Bodies must not throw.
#include <functional>
#include <memory>

namespace ParallelWork {

// The number of threads work is spread over: the pool's size, at least 1.
int threadCount();

void forEach(int count, const std::function<void(int)> &body);

// Splits rows [0, rows) into contiguous ranges and runs body(begin, end) for each, in parallel when the
// work (rows × samplesPerRow) is large enough to pay for the hand-off; on one range otherwise.
void forRows(int rows, long long samplesPerRow, const std::function<void(int, int)> &body);

// One piece of work handed to the pool while the caller goes on with something else. wait() returns
// once it has run: on a pool thread, or on the calling thread when no pool thread has begun it yet, so
// waiting never depends on a free pool thread (nor deadlocks inside one). The destructor waits.
class Task
{
public:
    explicit Task(std::function<void()> work);
    ~Task();
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;

    void wait();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace ParallelWork
