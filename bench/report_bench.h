#pragma once
// One measurement of a report against its floor, as the report benchmarks
// take it: the report fills its private table the way a preview does (in one
// transaction that empties the table, writes the computation's rows and
// commits), and the floor does the same work by hand in SQL (in one
// transaction that empties the same table, runs the hand-written statements,
// writes the same number of rows and commits). Both times, their ratio, the
// rows written and the process's peak memory during the report go into the
// benchmark's counters.

#include "bench_read.h"
#include "bench_timing.h"

#include "reports/report_run.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace vurn::bench {

// A hand-written statement of a floor: read bare when it is a SELECT, run
// when it writes.
struct FloorStatement {
    QString sql;
    std::vector<db::Value> values;
};

inline FloorStatement floorStatement(const char* sql, std::vector<db::Value> values = {}) {
    return {QString::fromUtf8(sql), std::move(values)};
}

// Empties the report's table and the tables it also writes.
inline void emptyTables(db::Connection& c, const QString& table, const QStringList& alsoEmptied) {
    c.exec(QStringLiteral("DELETE FROM ") + table);
    for (const QString& t : alsoEmptied) c.exec(QStringLiteral("DELETE FROM ") + t);
}

// Runs the floor's statements in one transaction that first empties the
// report's tables; a SELECT is read bare, anything else run.
inline void runFloor(db::Connection& c, const QString& table, const std::vector<FloorStatement>& statements,
                     const QStringList& alsoEmptied = {}) {
    db::Transaction tx(c);
    emptyTables(c, table, alsoEmptied);
    for (const FloorStatement& s : statements) {
        if (s.sql.startsWith(QLatin1String("SELECT"))) readBare(c, s.sql, s.values, 0);
        else c.exec(s.sql, s.values);
    }
    tx.commit();
}

// Runs the report and its floor; the report's time is the benchmark's.
// `alsoEmptied` names the other tables a report writes besides its own.
inline void measureReport(benchmark::State& state, db::Connection& c, const reports::ReportTable& table,
                          const std::function<void(reports::ReportRows&)>& fill,
                          const std::vector<FloorStatement>& floor, const QStringList& alsoEmptied = {}) {
    FloorRatio ratio;
    double peakMb = 0;
    int rows = 0;
    for (auto _ : state) {
        resetPeak();
        const double ours = timeMs([&] {
            db::Transaction tx(c);
            emptyTables(c, table.name, alsoEmptied);
            reports::ReportRows out(c, table.name, table.columns, {});
            fill(out);
            out.flush();
            rows = out.count();
            tx.commit();
        });
        peakMb = std::max(peakMb, double(procStatusKb("VmHWM:")) / 1024);
        const double floorMs = timeMs([&] { runFloor(c, table.name, floor, alsoEmptied); });
        // The floor leaves as many rows as the report wrote.
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table.name).toLongLong() != rows) state.SkipWithError("the floor writes another number of rows than the report");
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floorMs);
    }
    ratio.report(state);
    state.counters["rows"] = rows;
    state.counters["peak_mb"] = peakMb;
}

}  // namespace vurn::bench
