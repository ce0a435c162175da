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
// Before timing, the summary's floor is checked to read the rows the query
// gives (codes, names and the four sums) and the table's to read its rows
// (every row's texts, a material's figures converted as the table converts
// them); the pies' floors read the groups the pies are cut from, not checked.
// On SQLite a floor groups by a line column (the payment pies: by the head's
// supplier) written with a unary plus, the form that engine runs best on an
// analysed set (bench::groupedForEngine).
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_timing.h"
#include "bench_set.h"
#include "report_bench.h"

#include "charts/pie_charts.h"
#include "charts/plan_actual.h"
#include "db/row_reader.h"
#include "db/schema.h"
#include "queries/payment_queries.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace vurn;

namespace {

constexpr int kYear = 2026;  // the generated set's current year

using bench::timeMs;

using Set = bench::BenchSet;

// The generator's set: two account years, the second being kYear.
std::unique_ptr<Set> newSet(db::Engine e) { return bench::generatedSet(e); }


using Figure = std::function<qint64()>;

// The floor's rows, each column as text (NULL as 0: the program shows a
// missing sum as 0), and sums as whole numbers on both engines.
QStringList floorRows(const Set* set, const QString& sql, const std::vector<db::Value>& values,
                      const std::function<QString(const QSqlQuery&)>& row) {
    QSqlQuery q(set->c.qt());
    q.prepare(bench::groupedForEngine(set->c.engine(), sql));
    for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i].toVariant(set->c.engine()));
    q.exec();
    QStringList out;
    while (q.next()) out << row(q);
    return out;
}

// A sum the floor read, in ten-thousandths.
qint64 sumAt(const QSqlQuery& q, int i) { return q.isNull(i) ? 0 : q.value(i).toLongLong(); }

// Outside the timing: the floor reads the rows the program gives.
bool sameRows(benchmark::State& state, const QStringList& ours, const QStringList& floor) {
    if (const auto d = bench::firstDifference(ours, floor)) {
        std::printf("%s\n", qPrintable(*d));
        state.SkipWithError("the floor reads other rows than the program gives");
        return false;
    }
    return true;
}

void measure(benchmark::State& state, const Set* set, const Figure& ours, const QString& floorSql,
             const std::vector<db::Value>& floorValues) {
    const QString floor_ = bench::groupedForEngine(set->c.engine(), floorSql);
    bench::FloorRatio ratio;
    qint64 rows = 0;
    // Both run once untimed first, so the figure's first run does not pay
    // alone for the session's first statements and the pages it touches
    // first, which the floor, read after it on the same connection, reuses.
    ours();
    bench::readBare(set->c, floor_, floorValues, 0);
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
    const QString sql = QStringLiteral("SELECT G.BH, G.MC, G.JC, SUM(x.O), SUM(x.V), SUM(x.F), SUM(x.I) FROM GYS G LEFT JOIN ("
                       "SELECT GYSBH AS P, SUM(JE) AS O, 0 AS V, 0 AS F, 0 AS I FROM GYSYF GROUP BY GYSBH "
                       "UNION ALL SELECT H.GBH, 0, SUM(L.JE), 0, 0 FROM RKDT H JOIN RKDM L ON L.BH = H.BH GROUP BY H.GBH "
                       "UNION ALL SELECT GBH, 0, 0, SUM(FK), 0 FROM RKDT GROUP BY GBH "
                       "UNION ALL SELECT GYSBH, 0, 0, 0, SUM(JE) FROM GYSFK GROUP BY GYSBH"
                       ") x ON x.P = G.BH GROUP BY G.BH, G.MC, G.JC ORDER BY G.BH");
    QStringList ours;
    for (const queries::PaymentSummaryRow& r : queries::PaymentSummary(set->c, queries::PartnerSide::Supplier, {}))
        ours << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(r.code, r.name, r.shortName)
                    .arg(r.opening.raw())
                    .arg(r.vouchers.raw())
                    .arg(r.paidOnVouchers.raw())
                    .arg(r.instalments.raw());
    const QStringList floor = floorRows(set, sql, {}, [](const QSqlQuery& q) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
            .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
            .arg(sumAt(q, 3))
            .arg(sumAt(q, 4))
            .arg(sumAt(q, 5))
            .arg(sumAt(q, 6));
    });
    if (!sameRows(state, ours, floor)) return;
    measure(
        state, set,
        [set] {
            return qint64(queries::PaymentSummary(set->c, queries::PartnerSide::Supplier, {}).size());
        },
        sql, {});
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
    const Money exchange = Money::of("1.5");
    const QString sql = QStringLiteral("SELECT W.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, p.Q, p.A, s.Q, s.A FROM WZLB W "
                       "LEFT JOIN (SELECT L.WZBM AS M, SUM(L.SL) AS Q, SUM(L.JE) AS A FROM GCJHT_M H "
                       "JOIN GCJHM_M L ON L.BH = H.BH WHERE H.ZN = ? GROUP BY L.WZBM) p ON p.M = W.WZBM "
                       "LEFT JOIN (SELECT M, SUM(Q) AS Q, SUM(A) AS A FROM ("
                       "SELECT L.WZBM AS M, SUM(L.SL) AS Q, SUM(L.JE) AS A FROM RKDT H JOIN RKDM L ON L.BH = H.BH "
                       "WHERE H.ZN = ? GROUP BY L.WZBM UNION ALL "
                       "SELECT L.WZBM, -SUM(L.SL), -SUM(L.JE) FROM THDT H JOIN THDM L ON L.BH = H.BH "
                       "WHERE H.ZN = ? GROUP BY L.WZBM) u GROUP BY M) s ON s.M = W.WZBM ORDER BY W.WZBM");
    const std::vector<db::Value> values{kYear, kYear, kYear};
    // Every row's texts; a material's figures converted as the table
    // converts them (a category's roll-up is left to C++ by the floor).
    QStringList ours;
    std::map<QString, bool> material;
    for (const charts::PlanActualRow& r : charts::PlanActualTable(set->c, QString(), kYear, exchange)) {
        material[r.code] = r.material;
        QString row = QStringList{r.code, r.name, r.spec, r.unit, r.brand, r.origin}.join(u'|');
        if (r.material)
            row += QStringLiteral("|%1|%2|%3|%4")
                       .arg(r.plannedQuantity.raw())
                       .arg(r.plannedAmount.raw())
                       .arg(r.actualQuantity.raw())
                       .arg(r.actualAmount.raw());
        ours << row;
    }
    std::map<QString, Money> factors;
    {
        db::RowReader f(set->c, QStringLiteral("SELECT WZBM, XS FROM WZLB"));
        f.exec();
        while (f.next()) factors[f.text(0)] = f.isNull(1) ? Money() : f.money(1);
    }
    const QStringList floor = floorRows(set, sql, values, [&](const QSqlQuery& q) {
        const QString code = q.value(0).toString();
        QString row = QStringList{code, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                  q.value(4).toString(), q.value(5).toString()}
                          .join(u'|');
        if (material[code]) {
            const Money xs = factors[code];
            row += QStringLiteral("|%1|%2|%3|%4")
                       .arg(Money::fromRaw(sumAt(q, 6)).times(xs).raw())
                       .arg(Money::fromRaw(sumAt(q, 7)).times(exchange).raw())
                       .arg(Money::fromRaw(sumAt(q, 8)).times(xs).raw())
                       .arg(Money::fromRaw(sumAt(q, 9)).times(exchange).raw());
        }
        return row;
    });
    if (!sameRows(state, ours, floor)) return;
    measure(
        state, set,
        [set, exchange] { return qint64(charts::PlanActualTable(set->c, QString(), kYear, exchange).size()); }, sql,
        values);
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
            for (benchmark::internal::Benchmark* b : bench::registerEachPlan(
                     std::string(what) + "/" + name, e, bench::connectionsOf(*set),
                     [f, set](benchmark::State& s) { f(s, set); }))
                b->Iterations(bench::runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);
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
