// The stock status at a period and the material ledger on both engines over
// the report data generator's voucher lines (VURN_BENCH_LINES, default
// 1,000,000) of two account years (every voucher posted, every factor 1),
// each figure next to a hand-written floor over the same rows, as ratios:
//   - KCSJD over every pair of the stock book, by account period and by a
//     date span, against hand-written SQL for the same rows, read bare: the
//     faster of one statement (the stock book's pairs in code order with
//     their material's and warehouse's names, left-joined to the signed
//     movements up to the period's end grouped by material and warehouse)
//     and the same two parts read one after the other (SQLite runs the join
//     of the grouped movements slower than reading them apart), each read
//     whole through the engine's own interface as the query reads them;
//     checked once before timing to read the pairs KCSJD gives, with the
//     same names, quantities and amounts;
//   - a twelve-month ledger of the busiest material over every warehouse,
//     written into the private BB_LS on the common connection, against two
//     hand-written INSERT ... SELECT into the account set connection's own
//     BB_LS: the brought-forward row, then the span's lines with the balance
//     running on by a window in the ledger's order within a day (its kinds'
//     places, then number and line), each row as the ledger prints it (kind
//     texts, prices rounded half to even, a text a line lacks empty, not
//     NULL); both tables must then hold the
//     same rows in every column. Each runs once untimed first, so neither
//     alone pays for a fresh session.
// Before timing, KCSJD at the last period with every factor 1 is checked to
// equal KCDQ (the stock book) row by row.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_timing.h"
#include "report_bench.h"
#include "db/schema.h"
#include "bench_set.h"
#include "queries/stock_status.h"
#include "reports/material_ledger.h"
#include "prints/report_run.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace vurn;

namespace {

constexpr int kLines = 1000000;
constexpr int kYear = 2026;

using bench::timeMs;

struct Set {
    std::unique_ptr<bench::BenchSet> base;
    std::unique_ptr<test::ScratchDatabase> commonScratch;
    db::Connection common;
    QString busiest;  // the material with the most lines
};

std::unique_ptr<Set> newSet(db::Engine e) {
    auto s = std::make_unique<Set>();
    // The report data of two account years, every voucher posted, every
    // factor 1, with the stock book they make.
    bench::ReportSetSize size;
    size.voucherLines = kLines;
    size.everythingPosted = true;
    size.variedFactors = false;
    s->base = bench::generatedSet(e, size);
    const db::Connection& c = s->base->c;
    db::Statement busiest(c, QStringLiteral(
        "SELECT M, COUNT(*) AS N FROM (SELECT WZBM AS M FROM RKDM UNION ALL SELECT WZBM FROM LLDM UNION ALL "
        "SELECT WZBM FROM THDM UNION ALL SELECT WZBM FROM TKDM UNION ALL SELECT WZBM FROM CKDM UNION ALL "
        "SELECT WZBM FROM PFDM UNION ALL SELECT WZBM FROM QCYEM UNION ALL SELECT CWZBM FROM GTDM UNION ALL "
        "SELECT RWZBM FROM GTDM UNION ALL SELECT WZBM FROM PYK) x GROUP BY M ORDER BY COUNT(*) DESC, M"));
    busiest.exec();
    busiest.next();
    s->busiest = busiest.text(0);

    s->commonScratch = std::make_unique<test::ScratchDatabase>(e);
    s->common = s->commonScratch->connect();
    test::createCommonSchema(s->common);
    db::createPerConnectionTables(s->common);
    return s;
}


// The signed movements of every kind, one part per source, each with the
// span condition %1 on its own head (H) or row.
const char* const kSignedMovements =
    "SELECT L.WZBM AS M, H.CKBH AS W, L.SL AS Q, L.JE AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.WZBM, H.CBH, L.SL, L.JE FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.WZBM, H.CBH, -L.SL, -L.JE FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.WZBM, H.CCBH, -L.SL, -L.JE FROM CKDT H JOIN CKDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.WZBM, H.RCBH, L.SL, L.JE FROM CKDT H JOIN CKDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.CWZBM, H.CBH, -L.CSL, -L.CJE FROM GTDT H JOIN GTDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.RWZBM, H.CBH, L.RSL, L.RJE FROM GTDT H JOIN GTDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.WZBM, H.CBH, -L.SL, -L.JE FROM LLDT H JOIN LLDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.WZBM, H.CBH, L.SL, L.JE FROM TKDT H JOIN TKDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT L.WZBM, H.CBH, -L.SL, -L.JE FROM PFDT H JOIN PFDM L ON H.BH = L.BH WHERE %1 "
    "UNION ALL SELECT H.WZBM, H.CKBH, CASE WHEN H.ZL = ? THEN H.SL ELSE -H.SL END, "
    "CASE WHEN H.ZL = ? THEN H.JE ELSE -H.JE END FROM PYK H WHERE %1";

struct Span {
    const char* name;
    queries::StockPeriod period;
    QString condition;  // on H
    std::vector<db::Value> values;  // of one part
};

std::vector<Span> spans() {
    queries::StockPeriod byPeriod{queries::StockPeriod::Mode::AccountPeriod, QStringLiteral("2026"), QStringLiteral("6"), {}, {}};
    queries::StockPeriod byDates{queries::StockPeriod::Mode::BusinessDates, {}, {}, QDate(2026, 3, 1), QDate(2026, 6, 30)};
    return {{"period", byPeriod, QStringLiteral("(H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?))"), {kYear, kYear, 6}},
            {"dates", byDates, QStringLiteral("H.RQ <= ?"), {QDate(2026, 6, 30)}}};
}

void BM_StockAtPeriodOfEveryPair(benchmark::State& state, const Set* set, const Span span) {
    const db::Connection& c = set->base->c;
    // The floor: every pair of the stock book with its names and its signed
    // movements grouped by hand, read bare, in one statement or in two.
    const QString pairs = QStringLiteral(
        "SELECT KC.WZBM, KC.CKBH, W.WZMC, W.WZGG, W.CD, W.PP, W.DW, W.XS, C.MC FROM KC "
        "LEFT JOIN WZLB W ON W.WZBM = KC.WZBM LEFT JOIN CK C ON C.BH = KC.CKBH");
    const QString grouped = QStringLiteral("SELECT M, W, SUM(Q) AS Q, SUM(A) AS A FROM (%1) x GROUP BY M, W")
                                .arg(QString::fromLatin1(kSignedMovements).arg(span.condition));
    const QString floorSql =
        QStringLiteral("SELECT P.*, G.Q, G.A FROM (%1) P LEFT JOIN (%2) G ON G.M = P.WZBM AND G.W = P.CKBH "
                       "ORDER BY P.WZBM, P.CKBH")
            .arg(pairs, grouped);
    const QString pairsSql = pairs + QStringLiteral(" ORDER BY KC.WZBM, KC.CKBH");
    std::vector<db::Value> floorValues;
    for (int part = 0; part < 11; ++part) {
        if (part == 10) floorValues.insert(floorValues.end(), {QStringLiteral("盘盈"), QStringLiteral("盘盈")});
        floorValues.insert(floorValues.end(), span.values.begin(), span.values.end());
    }
    // Outside the timing: the floor reads the pairs KCSJD gives, with the
    // same names and figures (every factor 1: the stored quantities).
    {
        QStringList ours, floor;
        queries::KCSJD(c, Money::fromInt(1), span.period, {}, [&](const queries::StockStatusRow& r) {
            ours << QStringList{r.material, r.warehouse, r.name, r.warehouseName, QString::number(r.quantity.raw()),
                                QString::number(r.amount.raw())}
                        .join(u'|');
        });
        QSqlQuery q(c.qt());
        q.prepare(floorSql);
        for (std::size_t i = 0; i < floorValues.size(); ++i) q.bindValue(int(i), floorValues[i].toVariant(c.engine()));
        q.exec();
        while (q.next())
            floor << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(8).toString(),
                                 QString::number(q.value(9).toLongLong()), QString::number(q.value(10).toLongLong())}
                         .join(u'|');
        ours.sort();
        floor.sort();
        if (const auto d = bench::firstDifference(ours, floor)) {
            std::printf("KCSJD: %s\n", qPrintable(*d));
            state.SkipWithError("the floor reads other pairs than KCSJD gives");
            return;
        }
    }
    bench::FloorRatio ratio;
    int rows = 0;
    qint64 floorRows = 0;
    for (auto _ : state) {
        const double ours = timeMs([&] {
            rows = queries::KCSJD(c, Money::fromInt(1), span.period, {}, [](const queries::StockStatusRow& r) {
                benchmark::DoNotOptimize(r.amount);
            });
        });
        const double joined = timeMs([&] { floorRows = bench::readWhole(c, floorSql, floorValues, 11); });
        const double apart = timeMs([&] {
            bench::readWhole(c, pairsSql, {}, 9);
            bench::readWhole(c, grouped, floorValues, 4);
        });
        const double floor = std::min(joined, apart);
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["pairs"] = rows;
    state.counters["floor_rows"] = double(floorRows);
    if (floorRows != rows) state.SkipWithError("the floor gives another number of pairs");
}

void BM_LedgerOfTheBusiestMaterialOverAYear(benchmark::State& state, Set* set) {
    const db::Connection& c = set->base->c;
    db::Connection& common = set->common;
    const reports::LedgerRequest request{QString(), set->busiest, QDate(kYear, 1, 1), QDate(kYear, 12, 31)};
    // The floor, on the account set's connection into its own BB_LS: the
    // brought-forward row by one INSERT ... SELECT of the signed movements
    // before the first date, then every line of the span by one INSERT ...
    // SELECT, receipts and issues apart, the balance running on from the
    // brought-forward row by a window, in the ledger's order within a day
    // (its kinds' places, then number and line); each row as the ledger
    // prints it, its prices rounded half to even (every factor is 1).
    struct Part {
        const char* from;
        const char* material;
        const char* qty;
        const char* amount;
        const char* in;     // 1 when the line adds to stock (SQL)
        const char* label;  // the kind text shown; empty: the voucher's own
        int rank;           // the place in a day; 0: by the voucher's kind text from `kinds`
        int firstRank;      // the place of the first of `kinds`, each next four on
        int otherRank;      // the place of a kind text not among them
        std::vector<const char*> kinds;
    };
    const std::vector<const char*> stockIn{"采购入库", "调拨入库", "甲方供货", "暂估入库"};
    const std::vector<const char*> purchaseReturn{"采购退货", "调拨退货", "甲方供货退货", "暂估退货"};
    const std::vector<const char*> stockOut{"领料出库", "调拨出库", "销售出库", "其它出库"};
    const std::vector<const char*> returnToStock{"领料退库", "调拨退库", "销售退库", "其它退库"};
    const Part parts[] = {
        {"QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "1", "期初余额", 2, 0, 0, {}},
        {"RKDT H JOIN RKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "1", "", 0, 4, 19, stockIn},
        {"THDT H JOIN THDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "0", "", 0, 6, 19, purchaseReturn},
        {"CKDT H JOIN CKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "0", "仓库调库出", 20, 0, 0, {}},
        {"CKDT H JOIN CKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "1", "仓库调库入", 22, 0, 0, {}},
        {"GTDT H JOIN GTDM L ON H.BH = L.BH", "L.CWZBM", "L.CSL", "L.CJE", "0", "规调出", 24, 0, 0, {}},
        {"GTDT H JOIN GTDM L ON H.BH = L.BH", "L.RWZBM", "L.RSL", "L.RJE", "1", "规调入", 26, 0, 0, {}},
        {"LLDT H JOIN LLDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "0", "", 0, 28, 43, stockOut},
        {"TKDT H JOIN TKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "1", "", 0, 30, 43, returnToStock},
        {"PFDT H JOIN PFDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "0", "物资报废", 44, 0, 0, {}},
    };
    auto movements = [&](const char* span, std::vector<db::Value>& values, const std::vector<db::Value>& spanValues) {
        QStringList sql;
        for (const Part& p : parts) {
            QString label = QStringLiteral("H.ZL"), rank = QString::number(p.rank);
            std::vector<db::Value> texts;
            if (*p.label) {
                label = QStringLiteral("?");
                texts.emplace_back(QString::fromUtf8(p.label));
            }
            if (!p.rank) {
                rank = QStringLiteral("CASE H.ZL");
                for (std::size_t i = 0; i < p.kinds.size(); ++i) {
                    rank += QStringLiteral(" WHEN ? THEN %1").arg(p.firstRank + 4 * int(i));
                    texts.emplace_back(QString::fromUtf8(p.kinds[i]));
                }
                rank += QStringLiteral(" ELSE %1 END").arg(p.otherRank);
            }
            sql << QStringLiteral("SELECT H.RQ AS D, %1 AS R, %2 AS Z, H.BH AS B, L.ID AS K, %3 AS I, %4 AS Q, %5 AS A FROM %6 "
                                  "WHERE %7 = ? AND %8")
                       .arg(rank, label, QLatin1String(p.in), QLatin1String(p.qty), QLatin1String(p.amount),
                            QLatin1String(p.from), QLatin1String(p.material), QLatin1String(span));
            // A part binds either its label or its rank's kind texts.
            values.insert(values.end(), texts.begin(), texts.end());
            values.emplace_back(request.material);
            values.insert(values.end(), spanValues.begin(), spanValues.end());
        }
        sql << QStringLiteral("SELECT H.RQ, CASE WHEN H.ZL = ? THEN 46 ELSE 48 END, H.ZL, '', H.ID, "
                              "CASE WHEN H.ZL = ? THEN 1 ELSE 0 END, H.SL, H.JE FROM PYK H WHERE H.WZBM = ? AND %1")
                   .arg(QLatin1String(span));
        values.insert(values.end(), {QStringLiteral("盘盈"), QStringLiteral("盘盈"), request.material});
        values.insert(values.end(), spanValues.begin(), spanValues.end());
        return sql.join(QStringLiteral(" UNION ALL "));
    };
    // A quantity's or balance's price as the ledger rounds it (PostgreSQL
    // sums whole numbers as numeric: the sums are cast back to whole ones).
    auto price = [](const char* q, const char* a) {
        return bench::averagePriceSql(QLatin1String(q), QLatin1String(a), QStringLiteral("10000"));
    };
    std::vector<db::Value> forwardValues{QStringLiteral("上期结转")};
    const QString forwardSql =
        QStringLiteral("INSERT INTO BB_LS(RQ, BH, ZL, RSL, RDJ, RJE, LSL, LDJ, LJE, JSL, JDJ, JJE, LB) "
                       "SELECT '', '', ?, 0, 0, 0, 0, 0, 0, Q, %1, A, '' FROM (SELECT "
                       "CAST(COALESCE(SUM(CASE WHEN I = 1 THEN Q ELSE -Q END), 0) AS BIGINT) AS Q, "
                       "CAST(COALESCE(SUM(CASE WHEN I = 1 THEN A ELSE -A END), 0) AS BIGINT) AS A FROM (%2) x) y")
            .arg(price("Q", "A"), movements("H.RQ < ?", forwardValues, {request.from}));
    std::vector<db::Value> spanValues;
    const QString spanSql =
        QStringLiteral("INSERT INTO BB_LS(RQ, BH, ZL, RSL, RDJ, RJE, LSL, LDJ, LJE, JSL, JDJ, JJE, LB) "
                       "SELECT D, B, Z, RSL, %1, RJE, LSL, %2, LJE, JSL, %3, JJE, '' FROM ("
                       "SELECT D, B, Z, CASE WHEN I = 1 THEN Q ELSE 0 END AS RSL, CASE WHEN I = 1 THEN A ELSE 0 END AS RJE, "
                       "CASE WHEN I = 1 THEN 0 ELSE Q END AS LSL, CASE WHEN I = 1 THEN 0 ELSE A END AS LJE, "
                       "CAST(f.JSL + SUM(CASE WHEN I = 1 THEN Q ELSE -Q END) OVER w AS BIGINT) AS JSL, "
                       "CAST(f.JJE + SUM(CASE WHEN I = 1 THEN A ELSE -A END) OVER w AS BIGINT) AS JJE "
                       "FROM (%4) x CROSS JOIN (SELECT JSL, JJE FROM BB_LS) f "
                       "WINDOW w AS (ORDER BY D, R, B, K ROWS UNBOUNDED PRECEDING)) y")
            .arg(price("RSL", "RJE"), price("LSL", "LJE"), price("JSL", "JJE"),
                 movements("H.RQ >= ? AND H.RQ <= ?", spanValues, {request.from, request.to}));
    const prints::ReportTable table = reports::LedgerTable();
    bench::FloorRatio ratio;
    int lines = 0, floorLines = 0;
    auto runOurs = [&] {
        db::Transaction tx(common);
        common.exec(QStringLiteral("DELETE FROM BB_LS"));
        prints::ReportRows rows(common, table.name, table.columns, {});
        reports::WriteLedger(c, Money::fromInt(1), request, rows);
        rows.flush();
        tx.commit();
    };
    auto runFloor = [&] {
        db::Transaction tx(set->base->c);
        set->base->c.exec(QStringLiteral("DELETE FROM BB_LS"));
        set->base->c.exec(forwardSql, forwardValues);
        set->base->c.exec(spanSql, spanValues);
        tx.commit();
    };
    // Both run once untimed first: the floor runs on the connection the
    // ledger reads on, after it, so it would otherwise never pay for the
    // first statements of a fresh session (the server's catalogue look-ups)
    // and the ledger's first run always would.
    runOurs();
    runFloor();
    for (auto _ : state) {
        const double ours = timeMs(runOurs);
        const double floor = timeMs(runFloor);
        // What is in the two tables, not what the ledger says it wrote.
        lines = int(common.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_LS")).toLongLong());
        floorLines = int(set->base->c.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_LS")).toLongLong());
        if (lines != floorLines) state.SkipWithError("the ledger's table holds another number of rows than the floor's");
        else if (const auto d = bench::firstDifference(bench::tableRows(common, table.name, table.columns),
                                                       bench::tableRows(set->base->c, table.name, table.columns))) {
            std::printf("BB_LS: %s\n", qPrintable(*d));
            state.SkipWithError("the ledger's table holds other rows than the floor's");
        }
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["lines"] = lines;
    state.counters["floor_lines"] = floorLines;
}

// KCSJD at the last period equals the stock book row by row.
bool checkAgainstStockBook(const Set& set) {
    std::vector<queries::StockStatusRow> book, rebuilt;
    queries::KCDQ(set.base->c, {}, [&](const queries::StockStatusRow& r) { book.push_back(r); });
    const queries::StockPeriod last{queries::StockPeriod::Mode::AccountPeriod, QStringLiteral("2026"), QStringLiteral("12"), {}, {}};
    queries::KCSJD(set.base->c, Money::fromInt(1), last, {}, [&](const queries::StockStatusRow& r) { rebuilt.push_back(r); });
    if (book.size() != rebuilt.size()) return false;
    for (std::size_t i = 0; i < book.size(); ++i)
        if (book[i].material != rebuilt[i].material || book[i].warehouse != rebuilt[i].warehouse ||
            book[i].quantity != rebuilt[i].quantity || book[i].amount != rebuilt[i].amount || book[i].price != rebuilt[i].price)
            return false;
    std::printf("KCSJD at 2026/12 equals KCDQ on all %zu pairs\n", book.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<db::Engine> engines = bench::benchEngines();
    std::vector<std::unique_ptr<Set>> sets;
    for (db::Engine e : engines) {
        sets.push_back(newSet(e));
        Set* set = sets.back().get();
        const std::string name = test::engineName(e);
        if (!checkAgainstStockBook(*set)) {
            std::printf("KCSJD at the last period differs from the stock book on %s\n", name.c_str());
            return 1;
        }
        const std::vector<const db::Connection*> connections{&set->base->c, &set->base->common, &set->common};
        std::vector<benchmark::internal::Benchmark*> registered;
        for (const Span& s : spans())
            for (benchmark::internal::Benchmark* b :
                 bench::registerEachPlan("StockAtPeriodOfEveryPair/" + std::string(s.name) + "/" + name, e, connections,
                                         [set, s](benchmark::State& st) { BM_StockAtPeriodOfEveryPair(st, set, s); }))
                registered.push_back(b);
        for (benchmark::internal::Benchmark* b :
             bench::registerEachPlan("LedgerOfTheBusiestMaterialOverAYear/" + name, e, connections,
                                     [set](benchmark::State& st) { BM_LedgerOfTheBusiestMaterialOverAYear(st, set); }))
            registered.push_back(b);
        for (benchmark::internal::Benchmark* b : registered)
            b->Iterations(bench::runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
