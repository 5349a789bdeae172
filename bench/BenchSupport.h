#pragma once
// What every benchmark program needs to lay out its inputs: a repeatable source of numbers, and
// whether this is the test build's smoke run.
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace BenchSupport {

// The test build runs every program once with ALBUMORA_BENCH_SMOKE set and each case for a single
// iteration, to show that it runs to its end and writes the CSV form scripts/bench reads. Programs
// with large generated inputs make them small then: the figures mean nothing, the time stays short.
inline bool smokeRun()
{
    return qEnvironmentVariableIsSet("ALBUMORA_BENCH_SMOKE");
}

// A case that asks to be timed for at least `Milliseconds` (Apply(atLeast<300>)): a case's own
// minimum time outlasts the smoke run's --benchmark_min_time=0, so there it runs one iteration.
template <int Milliseconds>
void atLeast(benchmark::internal::Benchmark *b)
{
    if (smokeRun())
        b->Iterations(1);
    else
        b->MinTime(Milliseconds / 1000.0);
}

// Programs whose graphics draw run on the offscreen platform unless another is asked for.
inline void useOffscreenPlatformUnlessAsked()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The folder for the inputs a program generates and the peers read: ALBUMORA_BENCH_DATA (made when
// missing), or a temporary folder that lasts as long as this object.
class DataFolder
{
public:
    DataFolder()
    {
        m_path = qEnvironmentVariable("ALBUMORA_BENCH_DATA");
        if (m_path.isEmpty()) {
            m_temporary = std::make_unique<QTemporaryDir>();
            m_path = m_temporary->path();
        } else {
            QDir().mkpath(m_path);
        }
    }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return QDir(m_path).filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_path;
};

// A small linear congruential generator: the same inputs on every machine and every run.
class Numbers
{
public:
    explicit Numbers(quint32 seed = 20240229u) : m_state(seed) {}
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    double real(double low, double high) { return low + (high - low) * (next() % 100000) / 100000.0; }

private:
    quint32 m_state;
};

// A photo-like picture of width x height with gradients and a fine pattern, the same in every run, so
// that filters and their peers work on equal pixels.
inline QImage testPhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int pattern = ((x * 37 + y * 91) ^ (x * y)) & 63;
            line[4 * x] = uchar((x * 255 / width + pattern) % 256);
            line[4 * x + 1] = uchar((y * 255 / height + pattern / 2) % 256);
            line[4 * x + 2] = uchar(((x + y) * 255 / (width + height) + pattern / 3) % 256);
            line[4 * x + 3] = 255;
        }
    }
    return image;
}

// Resident ("VmRSS") or peak resident ("VmHWM") memory in MB, from /proc/self/status.
inline double statusMB(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0)
            return std::stod(line.substr(n + 1)) / 1024.0;
    return 0;
}

// The peak resident memory of the smoke run so far, kept across the resets of resetPeakMemory.
inline double &smokeRunEarlierPeakMB()
{
    static double peak = 0;
    return peak;
}

// Starts a new peak ("VmHWM") from the memory resident now, for a case that reports its own peak.
inline void resetPeakMemory()
{
    smokeRunEarlierPeakMB() = std::max(smokeRunEarlierPeakMB(), statusMB("VmHWM:"));
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The smoke runs go beside a whole test suite run in parallel, on machines of a few GB a core: each
// keeps to this peak resident memory, the sanitizers' shadow memory and quarantine of freed blocks
// (256 MB) included, and fails at its end when it went over.
constexpr double SmokeRunPeakBudgetMB = 512;

inline void failSmokeRunOverItsMemoryBudget()
{
    const double peak = std::max(smokeRunEarlierPeakMB(), statusMB("VmHWM:"));
    if (peak > SmokeRunPeakBudgetMB) {
        std::fprintf(stderr, "the smoke run held %.0f MB at its peak, over its budget of %.0f MB: give it smaller inputs\n",
                     peak, SmokeRunPeakBudgetMB);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

// Every program checks its smoke run's memory as it ends.
struct SmokeRunMemoryBudget {
    SmokeRunMemoryBudget()
    {
        if (smokeRun())
            std::atexit(failSmokeRunOverItsMemoryBudget);
    }
};
inline const SmokeRunMemoryBudget smokeRunMemoryBudget;

// The one-minute load average of the machine (the first figure of /proc/loadavg), 0 when unknown. The
// machine is shared: a figure means little without the load it was measured at.
inline double loadAverage()
{
    double load = 0;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

// The arguments with alternating rounds and medians asked for, unless the caller chose repetitions
// itself or this is the smoke run: every case runs `rounds` times, the rounds of all cases shuffled
// together, so that a pair of cases sees the same changes of the machine's load, and each case is
// reported by its median (and mean, spread) over the rounds. Keeps the strings it adds alive.
class AlternatingRounds
{
public:
    AlternatingRounds(int &argc, char **&argv, int rounds)
    {
        bool chosen = false;
        for (int i = 1; i < argc; ++i)
            chosen = chosen || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
        m_args.assign(argv, argv + argc);
        if (!chosen && !smokeRun()) {
            m_extra = {"--benchmark_repetitions=" + std::to_string(rounds), "--benchmark_enable_random_interleaving=true",
                       "--benchmark_report_aggregates_only=true"};
            for (std::string &a : m_extra)
                m_args.push_back(a.data());
        }
        m_args.push_back(nullptr);
        argc = int(m_args.size()) - 1;
        argv = m_args.data();
    }

private:
    std::vector<std::string> m_extra;
    std::vector<char *> m_args;
};

}  // namespace BenchSupport
