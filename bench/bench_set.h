#pragma once
// The scratch account set the report and query benchmarks run on: a database
// of its own on each engine (PostgreSQL from VURNMAT_TEST_PG), the account
// set's tables and this connection's report tables, filled by the report data
// generator and analysed, so every benchmark measures on the same footing.
// A report runs as the program runs it: it reads on the account set's
// connection and writes its private report table on a second one (the
// program's common connection; here a second connection to the same
// database, which holds the catalogue the common reads need).
//
// VURN_BENCH_LINES sets the number of generated voucher lines (default
// 1,000,000; a smoke run's few thousand), so every report and query
// benchmark runs at any scale.

#include "bench_engines.h"
#include "bench_smoke.h"
#include "report_generator.h"
#include "support/test_support.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vurn::bench {

struct BenchSet {
    std::unique_ptr<test::ScratchDatabase> scratch;
    db::Connection c;       // the account set's connection
    db::Connection common;  // the report tables' connection
    ReportSet generated;    // empty for a set a benchmark fills itself
};

// The voucher lines a benchmark generates: VURN_BENCH_LINES when set to a
// positive number, else `fallback` (in a smoke run the smoke's lines).
inline qint64 benchLines(qint64 fallback = 1000000) {
    bool ok = false;
    const qint64 n = qEnvironmentVariable("VURN_BENCH_LINES").toLongLong(&ok);
    return ok && n > 0 ? n : sized(fallback, kSmokeLines);
}

// An empty account set with the report tables of its connection.
inline std::unique_ptr<BenchSet> emptySet(db::Engine e) {
    auto s = std::make_unique<BenchSet>();
    s->scratch = std::make_unique<test::ScratchDatabase>(e);
    s->c = s->scratch->connect();
    db::createAccountSetSchema(s->c);
    db::createPerConnectionTables(s->c);
    s->common = s->scratch->connect();
    db::createPerConnectionTables(s->common);
    return s;
}

// Statistics for the planner once the rows are in, as a login takes them,
// and on the server the rows vacuumed, as a running server's autovacuum does
// soon after a load: otherwise the first statement to read the fresh rows
// sets every row's commit mark and pays for it alone, whichever is timed
// first, the program's or its floor's. Then a checkpoint, so the load's
// writes are not still going to disk beside the first benchmarks' runs.
inline void analyse(const db::Connection& c) {
    if (c.isPostgres()) c.exec(QStringLiteral("VACUUM"));
    db::refreshAccountSetStatistics(c);
    if (c.isPostgres()) c.exec(QStringLiteral("CHECKPOINT"));
}

// The generator's set of the given make, of benchLines() voucher lines;
// `more` writes a benchmark's own rows before the statistics are taken.
inline std::unique_ptr<BenchSet> generatedSet(db::Engine e, ReportSetSize size = {},
                                              const std::function<void(BenchSet&)>& more = {}) {
    size.voucherLines = benchLines(size.voucherLines);
    auto s = emptySet(e);
    QElapsedTimer timer;
    timer.start();
    s->generated = generateReportSet(s->c, size);
    if (more) more(*s);
    analyse(s->c);
    std::printf("%s: %lld voucher lines (%d reversed vouchers) written in %.1f s, current period %d/%d\n",
                test::engineName(e).c_str(), static_cast<long long>(s->generated.voucherLines),
                s->generated.reversedVouchers, double(timer.elapsed()) / 1000, s->generated.currentYear,
                s->generated.currentMonth);
    return s;
}

// The connections a benchmark reads and writes through.
inline std::vector<const db::Connection*> connectionsOf(const BenchSet& s) { return {&s.c, &s.common}; }

// A serial run on PostgreSQL: no parallel workers on the given connections
// while it lasts, for the program and its floor alike, as on a server whose
// cores are busy with other work.
class SerialPlans {
public:
    explicit SerialPlans(std::vector<const db::Connection*> connections) : connections_(std::move(connections)) {
        for (const db::Connection* c : connections_)
            if (c->isPostgres()) c->exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    }
    ~SerialPlans() {
        for (const db::Connection* c : connections_)
            if (c->isPostgres()) c->exec(QStringLiteral("SET max_parallel_workers_per_gather = DEFAULT"));
    }
    SerialPlans(const SerialPlans&) = delete;
    SerialPlans& operator=(const SerialPlans&) = delete;

private:
    std::vector<const db::Connection*> connections_;
};

// Registers a benchmark as `name`, and on PostgreSQL once more as
// "<name>/serial", run without parallel workers on `connections`: the
// program and its floor are held to each plan. Returns what was registered,
// for the caller's settings.
inline std::vector<benchmark::internal::Benchmark*> registerEachPlan(const std::string& name, db::Engine e,
                                                                     std::vector<const db::Connection*> connections,
                                                                     std::function<void(benchmark::State&)> fn) {
    std::vector<benchmark::internal::Benchmark*> out{benchmark::RegisterBenchmark(name.c_str(), fn)};
    if (e == db::Engine::Postgres)
        out.push_back(benchmark::RegisterBenchmark((name + "/serial").c_str(), [fn, connections](benchmark::State& s) {
            SerialPlans serial(connections);
            fn(s);
        }));
    return out;
}

// A benchmark program's main: makes one set per engine, registers each
// named benchmark on it as "<prefix><name>/<engine>" (and on PostgreSQL
// "<prefix><name>/<engine>/serial"), and runs those the command line
// selects.
template <class Set>
int runOnEachEngine(int argc, char** argv, const std::function<std::unique_ptr<Set>(db::Engine)>& newSet,
                    const std::string& prefix,
                    std::initializer_list<std::pair<const char*, void (*)(benchmark::State&, Set*)>> benchmarks,
                    int iterations = 3) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<std::unique_ptr<Set>> sets;
    for (db::Engine e : benchEngines()) {
        sets.push_back(newSet(e));
        Set* set = sets.back().get();
        const std::string engine = test::engineName(e);
        for (const auto& [name, fn] : benchmarks)
            for (benchmark::internal::Benchmark* b :
                 registerEachPlan(prefix + name + "/" + engine, e, connectionsOf(*set), [fn, set](benchmark::State& s) { fn(s, set); }))
                b->Iterations(runs(iterations))->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vurn::bench
