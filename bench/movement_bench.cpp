// Movement totals on both engines over the report data generator's voucher
// lines of every kind over two years (VURN_BENCH_LINES, default 1,000,000),
// each figure next to a hand-written floor over the same rows, as ratios:
//   - the totals of every kind grouped by material over a year, against ONE
//     hand-written statement read whole that reads each source once: on
//     SQLite every line table grouped by material in one UNION ALL, the
//     opening balance's three pairs of columns and the stocktake's gains and
//     losses (by CASE) as columns of one grouping, a transfer's lines once
//     for both its sides; on PostgreSQL every line of the large sources in
//     one UNION ALL grouped once by material and kind, which the server runs
//     in parallel, and the opening balances grouped apart;
//   - the stock figures of every material and warehouse at the end of the
//     year, checked against the stock book KC, against the one grouped
//     statement of the posted effect read bare.
// On SQLite a floor groups by a line column written with a unary plus, the
// form that engine runs best on an analysed set (bench::groupedForEngine).
// The grouped floor is read whole through the database's own client
// interface, as the program reads a grouped result (a forward-only driver
// query costs more per row than the statement on the server).
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_timing.h"
#include "bench_set.h"
#include "reports/movement_totals.h"
#include "support/stock_invariant.h"
#include "support/test_support.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace vurn;

namespace {

constexpr int kYear = 2026;  // the generated set's current year

using bench::timeMs;

using Set = bench::BenchSet;

// The report data generator's lines over two account years, with
// the stock book they make.
std::unique_ptr<Set> newSet(db::Engine e) {
    bench::ReportSetSize size;
    size.firstYear = kYear - 1;
    auto s = bench::generatedSet(e, size);
    if (!test::stockDifferences(s->c).empty()) std::printf("the generated stock book differs from the posted vouchers\n");
    return s;
}


void BM_TotalsByMaterialOverAYear(benchmark::State& state, const Set* set) {
    const db::Connection& c = set->c;
    reports::MovementRequest r;
    r.span = reports::MovementSpan::yearToDate(kYear, 12);
    r.grouping = reports::MovementGrouping::Material;
    // The floor: each source read once, grouped by material, in one
    // statement; a source with several kinds carries them as columns.
    const char* const groupedOnce =
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE), SUM(L.RSL), SUM(L.RJE), SUM(L.CSL), SUM(L.CJE) FROM QCYET H "
        "JOIN QCYEM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM "
        "UNION ALL SELECT L.WZBM, SUM(L.SL), SUM(L.JE), 0, 0, 0, 0 FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM "
        "UNION ALL SELECT L.WZBM, SUM(L.SL), SUM(L.JE), 0, 0, 0, 0 FROM THDT H JOIN THDM L ON H.BH = L.BH "
        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM "
        "UNION ALL SELECT L.WZBM, SUM(L.SL), SUM(L.JE), 0, 0, 0, 0 FROM LLDT H JOIN LLDM L ON H.BH = L.BH "
        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM "
        "UNION ALL SELECT L.WZBM, SUM(L.SL), SUM(L.JE), 0, 0, 0, 0 FROM TKDT H JOIN TKDM L ON H.BH = L.BH "
        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM "
        "UNION ALL SELECT L.WZBM, SUM(L.SL), SUM(L.JE), 0, 0, 0, 0 FROM CKDT H JOIN CKDM L ON H.BH = L.BH "
        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM "
        "UNION ALL SELECT L.CWZBM, SUM(L.CSL), SUM(L.CJE), 0, 0, 0, 0 FROM GTDT H JOIN GTDM L ON H.BH = L.BH "
        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.CWZBM "
        "UNION ALL SELECT L.RWZBM, SUM(L.RSL), SUM(L.RJE), 0, 0, 0, 0 FROM GTDT H JOIN GTDM L ON H.BH = L.BH "
        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.RWZBM "
        "UNION ALL SELECT L.WZBM, SUM(L.SL), SUM(L.JE), 0, 0, 0, 0 FROM PFDT H JOIN PFDM L ON H.BH = L.BH "
        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM "
        "UNION ALL SELECT WZBM, SUM(CASE WHEN ZL = ? THEN SL ELSE 0 END), SUM(CASE WHEN ZL = ? THEN JE ELSE 0 END), "
        "SUM(CASE WHEN ZL = ? THEN 0 ELSE SL END), SUM(CASE WHEN ZL = ? THEN 0 ELSE JE END), 0, 0 FROM PYK "
        "WHERE ZN = ? AND ZY <= ? GROUP BY WZBM";
    // On the server: the large sources' lines in one UNION ALL grouped once
    // by material and kind (T), which the server splits across its workers
    // (the groupings above run one after another there); the opening
    // balances' three pairs of columns in a grouping of their own.
    const char* const linesGroupedOnce =
        "SELECT M, T, SUM(Q), SUM(A), 0, 0, 0, 0 FROM ("
        "SELECT L.WZBM AS M, 1 AS T, L.SL AS Q, L.JE AS A FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
        "UNION ALL SELECT L.WZBM, 2, L.SL, L.JE FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
        "UNION ALL SELECT L.WZBM, 3, L.SL, L.JE FROM LLDT H JOIN LLDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
        "UNION ALL SELECT L.WZBM, 4, L.SL, L.JE FROM TKDT H JOIN TKDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
        "UNION ALL SELECT L.WZBM, 5, L.SL, L.JE FROM CKDT H JOIN CKDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
        "UNION ALL SELECT L.CWZBM, 6, L.CSL, L.CJE FROM GTDT H JOIN GTDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
        "UNION ALL SELECT L.RWZBM, 7, L.RSL, L.RJE FROM GTDT H JOIN GTDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
        "UNION ALL SELECT L.WZBM, 8, L.SL, L.JE FROM PFDT H JOIN PFDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
        "UNION ALL SELECT WZBM, CASE WHEN ZL = ? THEN 9 ELSE 10 END, SL, JE FROM PYK WHERE ZN = ? AND ZY <= ?"
        ") u GROUP BY M, T "
        "UNION ALL SELECT L.WZBM, 0, SUM(L.SL), SUM(L.JE), SUM(L.RSL), SUM(L.RJE), SUM(L.CSL), SUM(L.CJE) FROM QCYET H "
        "JOIN QCYEM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM";
    std::vector<db::Value> floorValues;
    QString floorSql;
    if (c.isPostgres()) {
        for (int part = 0; part < 8; ++part) floorValues.insert(floorValues.end(), {kYear, 12});
        floorValues.insert(floorValues.end(), {QStringLiteral("盘盈"), kYear, 12, kYear, 12});
        floorSql = QString::fromUtf8(linesGroupedOnce);
    } else {
        for (int part = 0; part < 9; ++part) floorValues.insert(floorValues.end(), {kYear, 12});
        for (int i = 0; i < 4; ++i) floorValues.emplace_back(QStringLiteral("盘盈"));
        floorValues.insert(floorValues.end(), {kYear, 12});
        floorSql = bench::groupedForEngine(c.engine(), QString::fromLatin1(groupedOnce));
    }
    bench::FloorRatio ratio;
    qint64 rows = 0, floorRows = 0;
    for (auto _ : state) {
        rows = 0;
        const double ours = timeMs([&] { reports::streamMovementTotals(c, r, [&](const reports::MovementTotal&) { ++rows; }); });
        const double floor = timeMs([&] {
            floorRows = bench::readWhole(c, floorSql, floorValues, 7);
        });
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["groups"] = double(rows);
    state.counters["floor_groups"] = double(floorRows);
}

void BM_StockOfEveryPairAtYearEnd(benchmark::State& state, const Set* set) {
    const db::Connection& c = set->c;
    reports::MovementFilter posted;
    posted.postedOnly = true;
    const reports::MovementSpan span = reports::MovementSpan::upToPeriodEnd(kYear, 12);
    const test::PostedEffectQuery effect = test::postedEffectQuery();
    bench::FloorRatio ratio;
    std::size_t books = 0;
    for (auto _ : state) {
        std::map<std::pair<QString, QString>, reports::QuantityAmount> stock;
        const double ours = timeMs([&] {
            reports::streamStockFigures(c, span, posted, [&](const reports::StockFigure& f) {
                stock[{f.material, f.warehouse}] = {f.quantity, f.amount};
            });
        });
        // Every pair equals the stock book.
        std::size_t differ = 0;
        books = 0;
        db::Statement kc(c, QStringLiteral("SELECT WZBM, CKBH, KSL, KJE FROM KC"), db::Statement::Mode::Streaming);
        kc.exec();
        while (kc.next()) {
            ++books;
            const auto it = stock.find({kc.text(0), kc.text(1)});
            const reports::QuantityAmount want{kc.money(2), kc.money(3)};
            if (it == stock.end() ? want != reports::QuantityAmount{} : it->second != want) ++differ;
        }
        if (differ != 0 || stock.size() != books) state.SkipWithError("the stock figures differ from the stock book");
        const double floor = timeMs([&] { bench::readBare(c, effect.sql, effect.values); });
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["pairs"] = double(books);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<db::Engine> engines = bench::benchEngines();
    std::vector<std::unique_ptr<Set>> sets;
    for (db::Engine e : engines) {
        sets.push_back(newSet(e));
        const Set* set = sets.back().get();
        const std::string name = test::engineName(e);
        benchmark::RegisterBenchmark(("TotalsByMaterialOverAYear/" + name).c_str(), BM_TotalsByMaterialOverAYear, set)
            ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StockOfEveryPairAtYearEnd/" + name).c_str(), BM_StockOfEveryPairAtYearEnd, set)
            ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
