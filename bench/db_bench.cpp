// The database layer on both engines, each figure next to a hand-written
// floor over the same rows (a bare QSqlQuery), as ratios:
//   - 100,000 inserts through one prepared statement, against the per-statement
//     path (Connection::exec: prepared, run and dropped each time);
//   - a streaming read of 1,000,000 rows of 8 columns by position, with the
//     peak memory it adds;
//   - a lookup of one voucher's lines by BH among 1,000,000 lines.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_engines.h"
#include "bench_smoke.h"
#include "bench_timing.h"
#include "db/connection.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

using namespace vurn;
using namespace vurn::db;

namespace {

const int kInserts = bench::sized(100000, 2000);
const int kLines = bench::sized(1000000, 5000);
constexpr int kLinesPerVoucher = 5;

const QString kInsert = QStringLiteral("INSERT INTO RKDM(BH, WZBM, SL, DJ, JE, BEI) VALUES(?, ?, ?, ?, ?, ?)");
// Both readers in BM_StreamingRead take these columns by position, so a change of order or number
// has to be made in both. The eighth column is computed by the engine and belongs to no table
// column.
const QString kRead = QStringLiteral("SELECT ID, BH, WZBM, SL, DJ, JE, BEI, SL + JE FROM RKDM");
const QString kLookup = QStringLiteral("SELECT ID, WZBM, SL, DJ, JE FROM RKDM WHERE BH = ?");

// Resident memory in kB: now, and the peak since the last reset.
long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A line such as "VmRSS:   1234 kB" loses its label and padding and is cut at the first blank,
    // giving 1234. A missing file or field gives 0.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}
// On Linux, writing 5 to clear_refs sets the VmHWM mark back to the current resident size, so a
// later VmHWM reading covers only what ran since. Where the file cannot be opened the mark simply
// stays as it was.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Members are destroyed in reverse order, so the connection goes before the scratch database it
// was opened on. Keep c declared after scratch.
struct Engines {
    std::unique_ptr<test::ScratchDatabase> scratch;
    Connection c;
};

// One entry per engine, shared by the benchmarks, so the rows one leaves in RKDM are what the next
// one finds. A map keeps references to its entries valid when another engine is added, which the
// references from setUp rely on.
std::map<Engine, Engines> all;

Engines& setUp(Engine e) {
    auto it = all.find(e);
    if (it != all.end()) return it->second;
    Engines& x = all[e];
    x.scratch = std::make_unique<test::ScratchDatabase>(e);
    x.c = x.scratch->connect();
    createAccountSetSchema(x.c);
    return x;
}

std::vector<Value> lineValues(int i) {
    return {QStringLiteral("R%1").arg(i / kLinesPerVoucher), QStringLiteral("M%1").arg(i % 5000), Money::fromInt(i % 97),
            Money::of("12.345"), Money::fromInt(i % 97).times(Money::of("12.345")), QStringLiteral("备注")};
}

using bench::timeMs;

void emptyLines(Connection& c) { c.exec(QStringLiteral("DELETE FROM RKDM")); }

// Each path inserts the same rows in one transaction.
void BM_Inserts(benchmark::State& state, Engine e) {
    Engines& x = setUp(e);
    Connection& c = x.c;
    bench::FloorRatio ratio("prepared_ms");
    double perStatementMs = 0;
    int runs = 0;
    for (auto _ : state) {
        emptyLines(c);
        // The timing takes in the begin, the one prepare and the commit, as it does for the floor;
        // emptying the table stays outside.
        const double prepared = timeMs([&] {
            Transaction tx(c);
            Statement s(c, kInsert);
            for (int i = 0; i < kInserts; ++i) s.exec(lineValues(i));
            tx.commit();
        });
        emptyLines(c);
        const double perStatement = timeMs([&] {
            Transaction tx(c);
            for (int i = 0; i < kInserts; ++i) c.exec(kInsert, lineValues(i));
            tx.commit();
        });
        emptyLines(c);
        const double floor = timeMs([&] {
            Transaction tx(c);
            // The bare query runs on the same underlying connection, so its rows fall inside tx
            // like those of the other two paths.
            QSqlQuery q(c.qt());
            q.prepare(kInsert);
            for (int i = 0; i < kInserts; ++i) {
                // The values are built inside the loop in all three paths, so that cost weighs on
                // each equally.
                const auto v = lineValues(i);
                for (int k = 0; k < int(v.size()); ++k) q.bindValue(k, v[size_t(k)].toVariant(e));
                q.exec();
            }
            tx.commit();
        });
        emptyLines(c);
        state.SetIterationTime(prepared / 1000);
        ratio.add(prepared, floor);
        perStatementMs += perStatement;
        ++runs;
    }
    ratio.report(state);
    if (runs > 0) {
        state.counters["per_statement_ms"] = perStatementMs / runs;
        state.counters["x_faster_than_per_statement"] = perStatementMs / runs / ratio.oursMs();
    }
}

// The row count decides whether the table can be reused: after BM_Inserts it is empty and gets
// filled, while a second reading benchmark finds it full and pays only for the count.
void fillLines(Connection& c) {
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDM")).toLongLong() == kLines) return;
    emptyLines(c);
    // The recursion starts at 0 and adds a row while i is below kLines - 1, which yields exactly
    // kLines rows; for 1,000,000 lines the last i is 999,999.
    c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO RKDM(BH, WZBM, SL, DJ, JE, BEI) "
                          "SELECT 'R' || CAST(i / %2 AS VARCHAR(20)), 'M' || CAST(i % 5000 AS VARCHAR(20)), "
                          "(i % 97) * 10000, 123450, (i % 97) * 123450, '备注' FROM n")
               .arg(kLines - 1)
               .arg(kLinesPerVoucher));
    if (c.isPostgres()) c.exec(QStringLiteral("ANALYZE RKDM"));
}

void BM_StreamingRead(benchmark::State& state, Engine e) {
    Engines& x = setUp(e);
    Connection& c = x.c;
    fillLines(c);
    bench::FloorRatio ratio("read_ms");
    long peak = 0;  // the highest of the runs
    for (auto _ : state) {
        // Summing every column makes both readers fetch and convert each value, and lets the
        // totals be compared afterwards. Money enters as its raw integer, the form the floor reads
        // directly.
        qint64 check = 0;
        const long before = statusKb("VmRSS:");
        resetPeak();
        const double ours = timeMs([&] {
            Statement s(c, kRead, Statement::Mode::Streaming);
            s.exec();
            while (s.next()) {
                check += s.integer(0) + s.text(1).size() + s.text(2).size() + s.money(3).raw() + s.money(4).raw() +
                         s.money(5).raw() + s.text(6).size() + s.money(7).raw();
            }
        });
        // Taken before the floor runs, so the floor's own memory is not counted in this run's
        // peak.
        peak = std::max(peak, statusKb("VmHWM:") - before);
        // The floor: a bare forward-only query (SQLite) or cursor (PostgreSQL).
        qint64 check2 = 0;
        const double floor = timeMs([&] {
            QSqlQuery q(c.qt());
            q.setForwardOnly(true);
            auto row = [&] {
                check2 += q.value(0).toLongLong() + q.value(1).toString().size() + q.value(2).toString().size() +
                          q.value(3).toLongLong() + q.value(4).toLongLong() + q.value(5).toLongLong() +
                          q.value(6).toString().size() + q.value(7).toLongLong();
            };
            if (c.isPostgres()) {
                // The loop below ends on q.size(), which Qt's PostgreSQL driver does not report
                // for a forward-only query. Memory stays bounded all the same, as a batch holds at
                // most 2000 rows.
                q.setForwardOnly(false);
                // A cursor declared without WITH HOLD lives only inside a transaction, hence the
                // explicit BEGIN and COMMIT around the fetches.
                q.exec(QStringLiteral("BEGIN"));
                q.exec(QStringLiteral("DECLARE floor_cur NO SCROLL CURSOR FOR ") + kRead);
                for (;;) {
                    q.exec(QStringLiteral("FETCH 2000 FROM floor_cur"));
                    if (q.size() <= 0) break;
                    while (q.next()) row();
                }
                q.exec(QStringLiteral("COMMIT"));
            } else {
                q.exec(kRead);
                while (q.next()) row();
            }
        });
        if (check != check2) state.SkipWithError("the two reads differ");
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["rows"] = kLines;
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

void BM_LookupByVoucher(benchmark::State& state, Engine e) {
    Engines& x = setUp(e);
    Connection& c = x.c;
    fillLines(c);
    // The fixed seed draws the same sequence of vouchers for each engine.
    std::mt19937 rng(7);
    // Both ends are inclusive, hence the - 1: with 1,000,000 lines the picks run from R0 to
    // R199999, and each has lines to find.
    std::uniform_int_distribution<int> pick(0, kLines / kLinesPerVoucher - 1);
    // Both statements are prepared once, outside the loop, so a lookup's time is binding, running
    // and reading alone.
    Statement s(c, kLookup);
    QSqlQuery floor(c.qt());
    floor.prepare(kLookup);
    double floorMs = 0;
    double oursMs = 0;
    long lookups = 0;
    for (auto _ : state) {
        const QString bh = QStringLiteral("R%1").arg(pick(rng));
        // Our read adds one for each line whose quantity is not negative, which holds for all the
        // generated lines, and the floor takes one off per line, so equal results end at 0.
        int rows = 0;
        oursMs += timeMs([&] {
            s.exec({bh});
            while (s.next()) rows += s.money(2).isNegative() ? 0 : 1;
        });
        // The pause keeps the floor out of the time the library reports; the counters come from
        // the separate sums kept by timeMs.
        state.PauseTiming();
        floorMs += timeMs([&] {
            floor.bindValue(0, bh);
            floor.exec();
            while (floor.next()) rows -= 1;
        });
        ++lookups;
        if (rows != 0) state.SkipWithError("lookups differ");
        state.ResumeTiming();
    }
    state.counters["lookup_ms"] = oursMs / double(lookups);
    state.counters["floor_ms"] = floorMs / double(lookups);
    state.counters["x_of_floor"] = oursMs / floorMs;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (Engine e : bench::benchEngines()) {
        const std::string name = test::engineName(e);
        // UseManualTime makes the library report what SetIterationTime was given, here the
        // prepared path alone, though one iteration runs all three paths.
        benchmark::RegisterBenchmark(("Inserts100k/" + name).c_str(), BM_Inserts, e)
            ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StreamingRead1M/" + name).c_str(), BM_StreamingRead, e)
            ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LookupByBH/" + name).c_str(), BM_LookupByVoucher, e)
            ->Iterations(bench::runs(2000))->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    all.clear();  // drops the scratch databases while the application still runs
    return 0;
}
