#pragma once
// What every benchmark program needs to lay out its inputs: a repeatable source of numbers, and
// whether this is the test build's smoke run.
#include <QtGlobal>

namespace BenchSupport {

// The test build runs every program once with ALBUMORA_BENCH_SMOKE set and each case for a single
// iteration, to show that it runs to its end and writes the CSV form scripts/bench reads. Programs
// with large generated inputs make them small then: the figures mean nothing, the time stays short.
inline bool smokeRun()
{
    return qEnvironmentVariableIsSet("ALBUMORA_BENCH_SMOKE");
}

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

}  // namespace BenchSupport
