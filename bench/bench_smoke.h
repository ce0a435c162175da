#pragma once
// A smoke run: ctest runs every benchmark program once with
// VURN_BENCH_SMOKE=1 (bench/smoke_run.cmake), to show that each runs to its
// end on each engine, not to measure. Every benchmark then runs once, at its
// smallest size; without the variable nothing changes.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace vurn::bench {

inline bool smokeRun() {
    static const bool smoke = qEnvironmentVariable("VURN_BENCH_SMOKE") == QLatin1String("1");
    return smoke;
}

// The voucher lines a set is generated with in a smoke run.
constexpr qint64 kSmokeLines = 5000;

// `n` runs (iterations) of a benchmark, one in a smoke run.
inline int runs(int n) { return smokeRun() ? 1 : n; }

// `normal`, or `small` in a smoke run.
template <class T>
T sized(T normal, T small) {
    return smokeRun() ? small : normal;
}

// The sizes a benchmark runs at: the smallest alone in a smoke run.
inline std::vector<int> sizes(std::initializer_list<int> all) {
    if (smokeRun()) return {std::min(all)};
    return all;
}

}  // namespace vurn::bench
