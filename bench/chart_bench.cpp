// The payment and receipt summary and the charts on both engines over the
// report data generator's voucher lines (VURN_BENCH_LINES, default
// 1,000,000; with opening payables, instalments and monthly plans), each
// figure next to one hand-written
// grouped statement over the same rows read bare, as a ratio (x_of_floor):
//   - the payment summary of every supplier over every voucher: every
//     supplier left-joined to its opening payables, voucher lines, amounts
//     paid on the vouchers and instalments, each grouped by supplier in one
//     UNION ALL;
//   - the payment pies of one payment kind over the 200 suppliers;
//   - the stock-in pies over every material;
//   - the plan against actual table over the whole catalogue for a year:
//     every catalogue row left-joined to the year's monthly plans and to its
//     stock-in less purchase returns, each grouped by material (the
//     categories' roll-up and the conversions left to C++, as the reports'
//     floors do).
// On SQLite a floor groups by a line column (the payment pies: by the head's
// supplier) written with a unary plus, the form that engine runs best on an
// analysed set (bench::groupedForEngine).
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_timing.h"
#include "bench_set.h"

#include "charts/pie_charts.h"
#include "charts/plan_actual.h"
#include "db/schema.h"
#include "queries/payment_queries.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace vurn;

namespace {

constexpr int kYear = 2026;  // the generated set's current year

using bench::timeMs;

using Set = bench::BenchSet;

// The generator's set: two account years, the second being kYear.
std::unique_ptr<Set> newSet(db::Engine e) { return bench::generatedSet(e); }


using Figure = std::function<qint64()>;

void measure(benchmark::State& state, const Set* set, const Figure& ours, const QString& floorSql,
             const std::vector<db::Value>& floorValues) {
    const QString floor_ = bench::groupedForEngine(set->c.engine(), floorSql);
    bench::FloorRatio ratio;
    qint64 rows = 0;
    for (auto _ : state) {
        const double ms = timeMs([&] { rows = ours(); });
        const double floor = timeMs([&] { bench::readBare(set->c, floor_, floorValues, 0); });
        state.SetIterationTime(ms / 1000);
        ratio.add(ms, floor);
    }
    ratio.report(state);
    state.counters["rows"] = double(rows);
}

void BM_PaymentSummary(benchmark::State& state, const Set* set) {
    measure(
        state, set,
        [set] {
            return qint64(queries::PaymentSummary(set->c, queries::PartnerSide::Supplier, {}).size());
        },
        QStringLiteral("SELECT G.BH, G.MC, G.JC, SUM(x.O), SUM(x.V), SUM(x.F), SUM(x.I) FROM GYS G LEFT JOIN ("
                       "SELECT GYSBH AS P, SUM(JE) AS O, 0 AS V, 0 AS F, 0 AS I FROM GYSYF GROUP BY GYSBH "
                       "UNION ALL SELECT H.GBH, 0, SUM(L.JE), 0, 0 FROM RKDT H JOIN RKDM L ON L.BH = H.BH GROUP BY H.GBH "
                       "UNION ALL SELECT GBH, 0, 0, SUM(FK), 0 FROM RKDT GROUP BY GBH "
                       "UNION ALL SELECT GYSBH, 0, 0, 0, SUM(JE) FROM GYSFK GROUP BY GYSBH"
                       ") x ON x.P = G.BH GROUP BY G.BH, G.MC, G.JC ORDER BY G.BH"),
        {});
}

void BM_PaymentPiesOverSuppliers(benchmark::State& state, const Set* set) {
    charts::PaymentPieConditions k;
    k.style = charts::PaymentPieStyle::SuppliersOfKind;
    k.kindCode = set->generated.paymentKinds.value(0);
    measure(
        state, set, [set, k] { return qint64(charts::PaymentPies(set->c, k).pies[0].columnCount()); },
        // SQLite groups fastest by the head's column with a unary plus, as
        // bench::groupedForEngine writes a line's.
        QStringLiteral("SELECT H.GBH, H.ZL, SUM(L.JE) FROM RKDT H JOIN RKDM L ON L.BH = H.BH WHERE H.FKBH = ? "
                       "GROUP BY %1H.GBH, H.ZL")
            .arg(set->c.engine() == db::Engine::Sqlite ? QStringLiteral("+") : QString()),
        {k.kindCode});
}

void BM_MaterialPies(benchmark::State& state, const Set* set) {
    measure(
        state, set, [set] { return qint64(charts::MaterialPies(set->c, {}).pies[0].columnCount()); },
        QStringLiteral("SELECT L.WZBM, H.ZL, SUM(L.JE) FROM RKDT H JOIN RKDM L ON L.BH = H.BH GROUP BY L.WZBM, H.ZL"),
        {});
}

void BM_PlanActualTable(benchmark::State& state, const Set* set) {
    measure(
        state, set,
        [set] { return qint64(charts::PlanActualTable(set->c, QString(), kYear, Money::of("1.5")).size()); },
        QStringLiteral("SELECT W.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, p.Q, p.A, s.Q, s.A FROM WZLB W "
                       "LEFT JOIN (SELECT L.WZBM AS M, SUM(L.SL) AS Q, SUM(L.JE) AS A FROM GCJHT_M H "
                       "JOIN GCJHM_M L ON L.BH = H.BH WHERE H.ZN = ? GROUP BY L.WZBM) p ON p.M = W.WZBM "
                       "LEFT JOIN (SELECT M, SUM(Q) AS Q, SUM(A) AS A FROM ("
                       "SELECT L.WZBM AS M, SUM(L.SL) AS Q, SUM(L.JE) AS A FROM RKDT H JOIN RKDM L ON L.BH = H.BH "
                       "WHERE H.ZN = ? GROUP BY L.WZBM UNION ALL "
                       "SELECT L.WZBM, -SUM(L.SL), -SUM(L.JE) FROM THDT H JOIN THDM L ON L.BH = H.BH "
                       "WHERE H.ZN = ? GROUP BY L.WZBM) u GROUP BY M) s ON s.M = W.WZBM ORDER BY W.WZBM"),
        {kYear, kYear, kYear});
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
        auto add = [&](const char* what, void (*f)(benchmark::State&, const Set*)) {
            benchmark::RegisterBenchmark((std::string(what) + "/" + name).c_str(), f, set)
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        };
        add("PaymentSummary", BM_PaymentSummary);
        add("PaymentPiesOverSuppliers", BM_PaymentPiesOverSuppliers);
        add("MaterialPies", BM_MaterialPies);
        add("PlanActualTable", BM_PlanActualTable);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
