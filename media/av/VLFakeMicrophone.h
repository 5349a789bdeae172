#pragma once
// A microphone that makes its own sound: a sine tone whose amplitude follows a script, so a test
// knows what level the meter must show at each moment. Sound comes in runs of 10 ms on the clock,
// like the fake camera's pictures: on a worker thread with the system clock, on the main thread when a
// manual clock moves. The script's times count from the first start of the microphone; before the
// first step the amplitude is the first step's, after the last the last one's stands.
#include "VLAudioSource.h"
#include "VLClock.h"

#include <QList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class VLFakeMicrophone : public VLAudioSource
{
public:
    struct Step {
        qint64 fromMs = 0;
        float amplitude = 0.5f;
    };
    struct Settings {
        int sampleRate = 48000;
        int channelCount = 1;
        double frequency = 440.0;
        QList<Step> script{{0, 0.5f}};
        VLClock *clock = nullptr;  // none: the system clock
    };
    static constexpr int RunMs = 10;

    explicit VLFakeMicrophone(const Settings &settings);
    ~VLFakeMicrophone() override;

    void start(BufferHandler handler) override;
    void stop() override;
    bool isRunning() const override;

    void setUnplugged();
    const Settings &settings() const { return m_settings; }
    qint64 framesSent() const { return m_framesSent.load(); }

    // The amplitude of the script at ms after the first start.
    static float amplitudeAt(const QList<Step> &script, qint64 ms);
    // Sample `index` (counted from the first start) of channel 0; every channel carries the same.
    static float sampleAt(const Settings &settings, qint64 index);

private:
    Settings m_settings;
    VLClock *m_clock;
    BufferHandler m_handler;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_unplugged{false};
    std::atomic<qint64> m_framesSent{0};
    qint64 m_firstStartUs = -1;
    qint64 m_nextIndex = 0;  // the next sample to send, counted from the first start

    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopWorker = false;

    void pump();
    void workerLoop();
};
