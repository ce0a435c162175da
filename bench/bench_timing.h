#pragma once
// Wall-clock time of one call, for the benchmarks' figures and floors.

#include <QElapsedTimer>

#include <functional>

namespace vurn::bench {

inline double timeMs(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace vurn::bench
