#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace quorv::bench {

// splitmix64: the same numbers on every platform and standard library.
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    // Towards the start of the range: a few values come up often, most of them rarely.
    int skewed(int n, double power = 2.0) { return std::min(n - 1, int(n * std::pow(unit(), power))); }

    template<typename T, std::size_t N>
    const T &pick(const T (&pool)[N])
    {
        return pool[below(int(N))];
    }
    template<typename T>
    const T &pick(const std::vector<T> &pool)
    {
        return pool[std::size_t(below(int(pool.size())))];
    }

private:
    quint64 m_state;
};

} // namespace quorv::bench
