#pragma once
// Wall-clock time of one call, and a measurement's figures against its floor
// over every run, for the benchmarks' counters.

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace vurn::bench {

inline double timeMs(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Adds up each run's time and its floor's, and sets the counters from the
// totals: the means (`ms`, `floor_ms`) and the ratio of the totals
// (`x_of_floor`), so one slow run moves the figures no more than its share.
// `oursName` names our mean where a bench says what it timed (`post_ms`).
class FloorRatio {
public:
    explicit FloorRatio(const char* oursName = "ms") : oursName_(oursName) {}
    void add(double oursMs, double floorMs) {
        ours_ += oursMs;
        floor_ += floorMs;
        ++runs_;
    }
    // `prefix` goes before each counter's name, where one benchmark measures
    // several things against floors of their own.
    void report(benchmark::State& state, const std::string& prefix = std::string()) const {
        if (runs_ == 0) return;
        state.counters[prefix + oursName_] = ours_ / runs_;
        state.counters[prefix + "floor_ms"] = floor_ / runs_;
        state.counters[prefix + "x_of_floor"] = floor_ > 0 ? ours_ / floor_ : 0;
    }

    // The means so far, for figures derived from them (lines a second).
    double oursMs() const { return runs_ ? ours_ / runs_ : 0; }
    double floorMs() const { return runs_ ? floor_ / runs_ : 0; }

private:
    const char* oursName_;
    double ours_ = 0, floor_ = 0;
    int runs_ = 0;
};

}  // namespace vurn::bench
