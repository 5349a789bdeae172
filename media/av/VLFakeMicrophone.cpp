/*
 * Turns the time passed on a clock into buffers of a sine tone. start() hooks pump() to a manual
 * clock or to a worker thread, and pump() sends each whole run that has fallen due since the last
 * one. Position is kept as a sample index counted from the first start, from which tone, amplitude
 * and timestamps are all worked out, so they agree however unevenly pump() is called.
 */
#include "VLFakeMicrophone.h"

#include "VLManualClock.h"

#include <cmath>
#include <numbers>

VLFakeMicrophone::VLFakeMicrophone(const Settings &settings)
    : m_settings(settings), m_clock(settings.clock ? settings.clock : &VLClock::systemClock())
{
    // The lower bound also keeps a run from being empty: 8000 Hz gives 80 samples, so the loop in
    // pump() moves on each turn.
    m_settings.sampleRate = qBound(8000, m_settings.sampleRate, 192000);
    m_settings.channelCount = qBound(1, m_settings.channelCount, 8);
    if (m_settings.script.isEmpty())
        m_settings.script = {{0, 0.5f}};
}

VLFakeMicrophone::~VLFakeMicrophone()
{
    stop();
}

// The last step in the list that has begun wins, so steps must be in rising order of time. With
// steps {0, 0.2} and {500, 0.8}, 499 ms gives 0.2 and 500 ms gives 0.8.
float VLFakeMicrophone::amplitudeAt(const QList<Step> &script, qint64 ms)
{
    if (script.isEmpty())
        return 0;
    float amplitude = script.first().amplitude;
    for (const Step &step : script)
        if (ms >= step.fromMs)
            amplitude = step.amplitude;
    return amplitude;
}

float VLFakeMicrophone::sampleAt(const Settings &settings, qint64 index)
{
    const double seconds = double(index) / settings.sampleRate;
    const float amplitude = amplitudeAt(settings.script, index * 1000 / settings.sampleRate);
    return amplitude * float(std::sin(2.0 * std::numbers::pi * settings.frequency * seconds));
}

void VLFakeMicrophone::start(BufferHandler handler)
{
    // Ends an earlier worker first, since it uses the handler and the index without a lock.
    stop();
    if (m_unplugged.load())
        return;
    m_handler = std::move(handler);
    const qint64 now = m_clock->nowUs();
    // Set once and kept over restarts, so the script and the timestamps run on. At 48000 Hz a
    // restart two seconds after the first start goes on from index 96000.
    if (m_firstStartUs < 0)
        m_firstStartUs = now;
    // Sound of the time the microphone was stopped is not sent later: it starts from now.
    m_nextIndex = qMax(m_nextIndex, (now - m_firstStartUs) * m_settings.sampleRate / 1000000);
    m_running.store(true);
    if (m_clock->isManual()) {
        static_cast<VLManualClock *>(m_clock)->addListener(this, [this] { pump(); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Left true by an earlier stop(), it would end the new worker at once.
        m_stopWorker = false;
    }
    m_worker = std::thread([this] { workerLoop(); });
}

void VLFakeMicrophone::stop()
{
    if (!m_running.exchange(false))
        return;
    if (m_clock->isManual()) {
        static_cast<VLManualClock *>(m_clock)->removeListener(this);
    } else {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the mutex, so the worker cannot miss it between testing the flag and going
            // to sleep.
            m_stopWorker = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable())
            m_worker.join();
    }
    // Cleared only once nothing can call pump() any more.
    m_handler = nullptr;
}

bool VLFakeMicrophone::isRunning() const
{
    return m_running.load();
}

void VLFakeMicrophone::setUnplugged()
{
    m_unplugged.store(true);
}

void VLFakeMicrophone::pump()
{
    const int rate = m_settings.sampleRate;
    const qint64 run = qint64(rate) * RunMs / 1000;
    const qint64 dueIndex = (m_clock->nowUs() - m_firstStartUs) * rate / 1000000;
    // More than a second behind: the missed sound is dropped, as a busy device would.
    if (dueIndex - m_nextIndex > rate)
        m_nextIndex = dueIndex - dueIndex % run;
    // Only whole runs go out; the rest waits. After a drop little is left: at 48000 Hz, with 50000
    // due and nothing sent, the index jumps to 49920, and the next run of 480 is not yet complete.
    while (m_nextIndex + run <= dueIndex) {
        if (m_unplugged.load()) {
            m_nextIndex += run;
            continue;
        }
        auto buffer = std::make_shared<VLAudioBuffer>();
        buffer->sampleRate = rate;
        buffer->channelCount = m_settings.channelCount;
        // Taken from the index, not from the clock, so a late pump() still gives evenly spaced
        // times: index 480 at 48000 Hz is 10000 us after the first start.
        buffer->timestampUs = m_firstStartUs + m_nextIndex * 1000000 / rate;
        buffer->samples.resize(size_t(run * m_settings.channelCount));
        for (qint64 i = 0; i < run; ++i) {
            const float sample = sampleAt(m_settings, m_nextIndex + i);
            for (int channel = 0; channel < m_settings.channelCount; ++channel)
                buffer->samples[size_t(i * m_settings.channelCount + channel)] = sample;
        }
        m_nextIndex += run;
        m_framesSent.fetch_add(run);
        if (m_handler)
            m_handler(buffer);
    }
}

void VLFakeMicrophone::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopWorker) {
        // Unlocked while pumping, so stop() can set its flag while the handler is busy.
        lock.unlock();
        pump();
        lock.lock();
        m_wake.wait_for(lock, std::chrono::milliseconds(RunMs / 2), [this] { return m_stopWorker; });
    }
}
