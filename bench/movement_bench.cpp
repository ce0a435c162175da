// Movement totals on both engines over the report data generator's voucher
// lines of every kind over two years (VURN_BENCH_LINES, default 1,000,000),
// each figure next to a hand-written floor over the same rows, as ratios:
//   - the totals of every kind grouped by material over a year, against the
//     faster of two hand-written statements read whole, each checked first
//     to give exactly the program's totals (kind, material, quantity and
//     amount of every group): every source read once, grouped by material
//     in a part of its own, the parts in one UNION ALL with one column type
//     each (which the server runs side by side), the opening balance's
//     three pairs of columns and the stocktake's gains and losses (by CASE)
//     as columns of one grouping, a transfer's lines once for both its
//     sides, an adjustment's lines once for each of its two materials; and,
//     on PostgreSQL, every line of the sources with one side in one UNION
//     ALL grouped once by material and kind, the opening balances grouped
//     apart;
//   - the stock figures of every material and warehouse at the end of the
//     year, checked against the stock book KC, against the one grouped
//     statement of the posted effect read bare.
// On SQLite a floor groups by a line column written with a unary plus, the
// form that engine runs best on an analysed set.
// The grouped floor is read whole through the database's own client
// interface, as the program reads a grouped result (a forward-only driver
// query costs more per row than the statement on the server).
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "report_bench.h"
#include "bench_timing.h"
#include "bench_set.h"
#include "reports/movement_totals.h"
#include "support/stock_invariant.h"
#include "support/test_support.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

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

// The floor's rows are wide: material M, source T, up to three pairs of
// quantity and amount (Q1 A1, Q2 A2, Q3 A3) and whether the first two
// hold lines (N1, N2: their lines counted, or 1 and 0). What a row stands for, by T: 0 the opening balance's
// three kinds (pairs 1-3); 7 a transfer's lines, both its sides (pair 1);
// 12 the stocktake's gains (pair 1, N1) and losses (pair 2, N2); 13 the
// stocktake's losses alone (pair 1); any other T the kind T (pair 1). Kinds
// are numbered as MovementKind.

// One source's lines grouped by material in a part of its own: `select`
// gives the columns after M and T.
QString groupedPart(db::Engine e, const char* table, const char* material, int t, const QString& select) {
    const QString head = QString::fromLatin1(table);
    return QStringLiteral("SELECT L.%1 AS M, %2 AS T, %3 FROM %4T H JOIN %4M L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? "
                          "GROUP BY %5L.%1")
        .arg(QLatin1String(material))
        .arg(t)
        .arg(select, head.left(head.size() - 1), e == db::Engine::Sqlite ? QStringLiteral("+") : QString());
}

// Each source read once (an adjustment's lines once for each of their two
// sides, which are different materials), grouped by material in
// a part of its own, the parts in one UNION ALL, which the server runs side
// by side when every part gives the same column types: the opening balance's
// three pairs of columns and the stocktake's gains and losses (by CASE) as
// columns of one grouping; a transfer's lines once for both its sides.
struct WideFloor {
    QString sql;
    std::vector<db::Value> values;
};

WideFloor groupedOnce(db::Engine e, int year, int month) {
    const bool pg = e == db::Engine::Postgres;
    const QString zero = pg ? QStringLiteral("CAST(0 AS NUMERIC)") : QStringLiteral("0");
    const QString one = pg ? QStringLiteral("CAST(1 AS BIGINT)") : QStringLiteral("1");
    const QString none = pg ? QStringLiteral("CAST(0 AS BIGINT)") : QStringLiteral("0");
    auto single = [&](const char* q, const char* a) {
        return QStringLiteral("SUM(L.%1), SUM(L.%2), %3, %3, %3, %3, %4, %5")
            .arg(QLatin1String(q), QLatin1String(a), zero, one, none);
    };
    QStringList parts;
    std::vector<db::Value> values;
    parts << groupedPart(e, "QCYET", "WZBM", 0,
                         QStringLiteral("SUM(L.SL), SUM(L.JE), SUM(L.RSL), SUM(L.RJE), SUM(L.CSL), SUM(L.CJE), %1, %2")
                             .arg(one, none));
    for (const auto& [table, material, t] :
         {std::tuple{"RKDT", "WZBM", 3}, {"THDT", "WZBM", 4}, {"LLDT", "WZBM", 5}, {"TKDT", "WZBM", 6}, {"CKDT", "WZBM", 7},
          {"GTDT", "CWZBM", 9}, {"GTDT", "RWZBM", 10}, {"PFDT", "WZBM", 11}}) {
        const bool gt = t == 9 || t == 10;
        parts << groupedPart(e, table, material, t, single(gt ? (t == 9 ? "CSL" : "RSL") : "SL", gt ? (t == 9 ? "CJE" : "RJE") : "JE"));
    }
    for (int i = 0; i < 9; ++i) values.insert(values.end(), {year, month});
    parts << QStringLiteral("SELECT WZBM, 12, SUM(CASE WHEN ZL = ? THEN SL ELSE 0 END), SUM(CASE WHEN ZL = ? THEN JE ELSE 0 END), "
                            "SUM(CASE WHEN ZL = ? THEN SL ELSE 0 END), SUM(CASE WHEN ZL = ? THEN JE ELSE 0 END), %2, %2, "
                            "SUM(CASE WHEN ZL = ? THEN 1 ELSE 0 END), SUM(CASE WHEN ZL = ? THEN 1 ELSE 0 END) FROM PYK "
                            "WHERE ZN = ? AND ZY <= ? AND ZL IN (?, ?) GROUP BY %1WZBM")
                 .arg(pg ? QString() : QStringLiteral("+"), zero);
    const QString gain = QStringLiteral("盘盈"), loss = QStringLiteral("盘亏");
    values.insert(values.end(), {gain, gain, loss, loss, gain, loss, year, month, gain, loss});
    return {parts.join(QStringLiteral(" UNION ALL ")), values};
}

// Every line of the sources with one side in one UNION ALL, grouped once by
// material and kind (which the server splits across its workers in one
// grouping); the opening balances' three pairs of columns in a grouping of
// their own.
WideFloor linesGroupedOnce(int year, int month) {
    QStringList lines;
    std::vector<db::Value> values;
    for (const auto& [table, material, t] :
         {std::tuple{"RKDT", "WZBM", 3}, {"THDT", "WZBM", 4}, {"LLDT", "WZBM", 5}, {"TKDT", "WZBM", 6}, {"CKDT", "WZBM", 7},
          {"GTDT", "CWZBM", 9}, {"GTDT", "RWZBM", 10}, {"PFDT", "WZBM", 11}}) {
        const QString head = QString::fromLatin1(table);
        const QString side = QString::fromLatin1(material).left(qstrlen(material) - 4);
        lines << QStringLiteral("SELECT L.%1 AS M, %2 AS T, L.%3SL AS Q, L.%3JE AS A FROM %4 H JOIN %5M L ON H.BH = L.BH "
                                "WHERE H.ZN = ? AND H.ZY <= ?")
                     .arg(QLatin1String(material))
                     .arg(t)
                     .arg(side, head, head.left(head.size() - 1));
        values.insert(values.end(), {year, month});
    }
    lines << QStringLiteral("SELECT WZBM, CASE WHEN ZL = ? THEN 12 ELSE 13 END, SL, JE FROM PYK WHERE ZN = ? AND ZY <= ? AND ZL IN (?, ?)");
    const QString gain = QStringLiteral("盘盈"), loss = QStringLiteral("盘亏");
    values.insert(values.end(), {gain, year, month, gain, loss});
    values.insert(values.end(), {year, month});
    return {QStringLiteral("SELECT M, T, SUM(Q), SUM(A), 0, 0, 0, 0, 1, 0 FROM (%1) u GROUP BY M, T UNION ALL "
                           "SELECT L.WZBM, 0, SUM(L.SL), SUM(L.JE), SUM(L.RSL), SUM(L.RJE), SUM(L.CSL), SUM(L.CJE), 1, 0 "
                           "FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM")
                .arg(lines.join(QStringLiteral(" UNION ALL "))),
            values};
}

// A total as text: kind, material, quantity and amount as stored.
QString totalText(int kind, const QString& material, const QString& quantity, const QString& amount) {
    return QStringLiteral("%1|%2|%3|%4").arg(kind).arg(material, quantity, amount);
}

// The totals a wide floor's rows stand for, sorted.
QStringList floorTotals(const db::Connection& c, const WideFloor& f) {
    QSqlQuery q(c.qt());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);  // sums as their digits
    q.prepare(f.sql);
    for (std::size_t i = 0; i < f.values.size(); ++i) q.bindValue(int(i), f.values[i].toVariant(c.engine()));
    QStringList out;
    if (!q.exec()) return {QStringLiteral("(floor failed: %1)").arg(q.lastError().text())};
    while (q.next()) {
        const QString m = q.value(0).toString();
        const int t = q.value(1).toInt();
        auto pair = [&](int n) { return std::pair{q.value(2 * n).toString(), q.value(2 * n + 1).toString()}; };
        auto add = [&](int kind, int n) { out << totalText(kind, m, pair(n).first, pair(n).second); };
        switch (t) {
        case 0: add(0, 1), add(1, 2), add(2, 3); break;
        case 7: add(7, 1), add(8, 1); break;
        case 12:
            if (q.value(8).toLongLong() > 0) add(12, 1);
            if (q.value(9).toLongLong() > 0) add(13, 2);
            break;
        default: add(t, 1);
        }
    }
    out.sort();
    return out;
}

void BM_TotalsByMaterialOverAYear(benchmark::State& state, const Set* set) {
    const db::Connection& c = set->c;
    reports::MovementRequest r;
    r.span = prints::MovementSpan::yearToDate(kYear, 12);
    r.grouping = reports::MovementGrouping::Material;
    // The candidate floors: each timed, the faster one taken.
    std::vector<WideFloor> floors{groupedOnce(c.engine(), kYear, 12)};
    if (c.isPostgres()) floors.push_back(linesGroupedOnce(kYear, 12));
    // The same totals as the program's, not only as many.
    QStringList ours;
    reports::streamMovementTotals(c, r, [&](const reports::MovementTotal& t) {
        ours << totalText(int(t.kind), t.material, QString::number(t.quantity.raw()), QString::number(t.amount.raw()));
    });
    ours.sort();
    for (const WideFloor& f : floors) {
        if (const auto d = bench::firstDifference(ours, floorTotals(c, f))) {
            std::printf("TotalsByMaterialOverAYear: %s\n", qPrintable(*d));
            state.SkipWithError("the floor reads other totals than the program");
            return;
        }
    }
    bench::FloorRatio ratio;
    qint64 rows = 0, floorRows = 0;
    for (auto _ : state) {
        rows = 0;
        const double ours = timeMs([&] { reports::streamMovementTotals(c, r, [&](const reports::MovementTotal&) { ++rows; }); });
        double floor = 0;
        for (std::size_t i = 0; i < floors.size(); ++i) {
            qint64 read = 0;
            const double ms = timeMs([&] { read = bench::readWhole(c, floors[i].sql, floors[i].values, 10); });
            if (i == 0 || ms < floor) {
                floor = ms;
                floorRows = read;
            }
        }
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
    const prints::MovementSpan span = prints::MovementSpan::upToPeriodEnd(kYear, 12);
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
        using Bench = void (*)(benchmark::State&, const Set*);
        for (const auto& [what, f] : {std::pair<const char*, Bench>{"TotalsByMaterialOverAYear/", BM_TotalsByMaterialOverAYear},
                                      std::pair<const char*, Bench>{"StockOfEveryPairAtYearEnd/", BM_StockOfEveryPairAtYearEnd}})
            for (benchmark::internal::Benchmark* b : bench::registerEachPlan(
                     what + name, e, bench::connectionsOf(*set), [f = f, set](benchmark::State& s) { f(s, set); }))
                b->Iterations(bench::runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
