#pragma once
// What every benchmark program needs to lay out its inputs: a repeatable source of numbers.
#include <QtGlobal>

namespace BenchSupport {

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
