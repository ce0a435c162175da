// The inventory summary and statistics reports on both engines over the
// report data generator's voucher lines (VURN_BENCH_LINES, default
// 1,000,000) and 5,000 materials, each report (its rows written into its
// private report table on the common connection in one transaction that
// empties it first, as a preview does) next to a hand-written floor that
// writes the same rows into the same table in one transaction, as ratios,
// with the process's peak memory during each report. After each run the two
// tables must hold as many rows, and the same amounts on the material rows.
//   - the standard, cumulative, by-kind and by-units inventory layouts: ONE
//     INSERT ... SELECT each: every source of movements in one UNION ALL
//     (each line table read once; the opening balance's three pairs of
//     columns by one scan in the cumulative layout), up to the period's end,
//     the opening, the month and the year to date split by CASE over the
//     source and its sub-kind or unit, grouped once by material and
//     left-joined to every catalogue row;
//   - the stock-in statistics by supplier (summary): one statement that
//     groups the stock-in lines by supplier and by the code's prefix at the
//     longest category length, those groups again at each shorter one, and
//     writes every supplier with every category and its amount;
//   - the cumulative stock-in table: one INSERT ... SELECT of every catalogue
//     row left-joined to the opening vouchers' receipts, the stock-in and the
//     purchase returns up to the date, grouped by material.
// The floors leave out what the rules keep in C++ (prices, the factor
// conversions and, in the layouts, the categories' roll-up by code prefix:
// their category rows carry no figures), so they are lower than any real
// report of the same rows.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_set.h"
#include "report_bench.h"
#include "reports/inventory_summary.h"
#include "reports/stock_statistics.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace vurn;
using namespace vurn::reports;

namespace {

constexpr int kYear = 2026;
constexpr int kMonth = 6;

using Set = bench::BenchSet;
using bench::FloorStatement;

// The class a floor's UNION ALL gives each line (C): 1 stock-in, 2 purchase
// return, 3 transfer, 4 adjustment gained, 5 stocktake gain, 6 stock-out,
// 7 return to stock, 8 adjustment given up, 9 scrap, 10 stocktake loss,
// 11 opening balance, 12 and 13 the opening vouchers' own receipts and
// issues. A transfer moves a material out of one warehouse and into another:
// one line, counted in both the receipts and the issues.

// One source of movements: the FROM of its lines, the material, quantity
// and amount columns, its class (as SQL: PYK's depends on the row), and its
// sub-kind and unit columns ("''" when the source has none).
struct Source {
    const char* from;
    const char* material;
    const char* qty;
    const char* amount;
    const char* cls;
    const char* kind;
    const char* unit;
};
const Source kSources[] = {
    {"RKDT H JOIN RKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "1", "H.ZL", "''"},
    {"THDT H JOIN THDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "2", "H.ZL", "''"},
    {"CKDT H JOIN CKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "3", "''", "''"},
    {"GTDT H JOIN GTDM L ON H.BH = L.BH", "L.RWZBM", "L.RSL", "L.RJE", "4", "''", "''"},
    {"GTDT H JOIN GTDM L ON H.BH = L.BH", "L.CWZBM", "L.CSL", "L.CJE", "8", "''", "''"},
    {"PYK H", "H.WZBM", "H.SL", "H.JE", "CASE WHEN H.ZL = '盘盈' THEN 5 ELSE 10 END", "''", "''"},
    {"LLDT H JOIN LLDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "6", "H.ZL", "H.LBH"},
    {"TKDT H JOIN TKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "7", "H.ZL", "H.LBH"},
    {"PFDT H JOIN PFDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "9", "''", "''"},
    {"QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "11", "''", "''"},
};

// The opening balance's lines by one scan, each line as its balance and its
// own receipts and issues (the cumulative layout).
const char* const kOpeningThreeWays =
    "SELECT L.WZBM AS M, H.ZN AS Y, H.ZY AS P, k.C AS C, CASE k.C WHEN 11 THEN L.SL WHEN 12 THEN L.RSL ELSE L.CSL END AS Q, "
    "CASE k.C WHEN 11 THEN L.JE WHEN 12 THEN L.RJE ELSE L.CJE END AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH "
    "CROSS JOIN (SELECT 11 AS C UNION ALL SELECT 12 UNION ALL SELECT 13) k WHERE (H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?))";

// A statement and its values, built in order; `figures` counts the grouped
// figures named F0, F1, ...
struct Sql {
    QString text;
    std::vector<db::Value> values;
    int figures = 0;
    Sql& add(const QString& part, std::initializer_list<db::Value> v = {}) {
        text += part;
        values.insert(values.end(), v);
        return *this;
    }
};

// The signed combinations of the classes, of the value V (Q or A).
const char* const kNet = "WHEN C IN (1,4,5,7,11) THEN V WHEN C IN (2,6,8,9,10) THEN -V";
const char* const kReceipts = "WHEN C IN (1,3,4,5) THEN V WHEN C = 2 THEN -V";
const char* const kIssues = "WHEN C IN (3,6,8,9,10) THEN V WHEN C = 7 THEN -V";

enum class When { Before, Period, UpToEnd, YearToDate };

// SUM(CASE ...) of the quantity and of the amount: the combination `cases`
// (WHEN ... THEN V ...) over the span `when`; `binds` are the values of one
// `cases`.
void figure(Sql& sql, When when, const QString& cases, const std::vector<db::Value>& binds = {}) {
    for (const char* v : {"Q", "A"}) {
        sql.add(QStringLiteral(", SUM(CASE "));
        switch (when) {
        case When::Before: sql.add(QStringLiteral("WHEN Y = ? AND P = ? THEN 0 "), {kYear, kMonth}); break;
        case When::Period: sql.add(QStringLiteral("WHEN Y <> ? OR P <> ? THEN 0 "), {kYear, kMonth}); break;
        case When::YearToDate: sql.add(QStringLiteral("WHEN Y <> ? THEN 0 "), {kYear}); break;
        case When::UpToEnd: break;
        }
        sql.add(QString(cases).replace(u'V', QLatin1String(v)) +
                QStringLiteral(" ELSE 0 END) AS F%1").arg(sql.figures++));
        sql.values.insert(sql.values.end(), binds.begin(), binds.end());
    }
}

// The layout's one statement into `table`: the catalogue's texts into
// `texts`, the figures `figures` writes (a quantity and an amount each) into
// `columns`, in order, over every source up to the period's end; `withKind`,
// `withUnit` carry the sub-kind (K) and the unit (U) of each line;
// `openingThreeWays` reads the opening balance's receipts and issues too.
FloorStatement layoutFloor(const char* table, const char* texts, const QStringList& columns,
                           const std::function<void(Sql&)>& figures, bool withKind, bool withUnit,
                           bool openingThreeWays) {
    Sql sql;
    sql.add(QStringLiteral("INSERT INTO %1(%2, %3) SELECT W.WZBM, W.WZMC, W.WZGG, W.JZDW")
                .arg(QLatin1String(table), QLatin1String(texts), columns.join(u',')));
    for (int i = 0; i < columns.size(); ++i) sql.add(QStringLiteral(", COALESCE(g.F%1, 0)").arg(i));
    sql.add(QStringLiteral(" FROM WZLB W LEFT JOIN (SELECT M"));
    figures(sql);
    Q_ASSERT(sql.figures == columns.size());
    sql.add(QStringLiteral(" FROM ("));
    const QString span = QStringLiteral(" WHERE (H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?))");
    QStringList parts;
    for (const Source& s : kSources) {
        if (openingThreeWays && qstrcmp(s.cls, "11") == 0) {
            parts << QString::fromLatin1(kOpeningThreeWays)
                         .replace(QStringLiteral(" AS C,"), QStringLiteral(" AS C%1%2,")
                                                                .arg(withKind ? QStringLiteral(", '' AS K") : QString(),
                                                                     withUnit ? QStringLiteral(", '' AS U") : QString()));
        } else {
            parts << QStringLiteral("SELECT %1 AS M, H.ZN AS Y, H.ZY AS P, %2 AS C%3%4, %5 AS Q, %6 AS A FROM %7")
                         .arg(QLatin1String(s.material), QString::fromUtf8(s.cls),
                              withKind ? QStringLiteral(", %1 AS K").arg(QLatin1String(s.kind)) : QString(),
                              withUnit ? QStringLiteral(", %1 AS U").arg(QLatin1String(s.unit)) : QString(),
                              QLatin1String(s.qty), QLatin1String(s.amount), QLatin1String(s.from)) +
                     span;
        }
        sql.values.insert(sql.values.end(), {kYear, kYear, kMonth});
    }
    sql.add(parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") x GROUP BY M) g ON g.M = W.WZBM"));
    return {sql.text, sql.values};
}

// The opening, the month's receipts and issues, the closing stock.
void standardFigures(Sql& sql) {
    figure(sql, When::Before, QLatin1String(kNet));
    figure(sql, When::Period, QLatin1String(kReceipts));
    figure(sql, When::Period, QLatin1String(kIssues));
    figure(sql, When::UpToEnd, QLatin1String(kNet));
}

const QStringList kStandardColumns{"SSL", "SJE", "RSL", "RJE", "OSL", "OJE", "JSL", "JJE"};

std::vector<FloorStatement> standardFloor() {
    return {layoutFloor("BB_JXC", "BM, MC, GG, JZDW", kStandardColumns, standardFigures, false, false, false)};
}

std::vector<FloorStatement> cumulativeFloor() {
    // The year's receipts with the opening vouchers' own; its issues with
    // theirs, stocktake losses left out.
    return {layoutFloor("BB_JXC", "BM, MC, GG, JZDW",
                        kStandardColumns + QStringList{"LRSL", "LRJE", "LOSL", "LOJE"},
                        [](Sql& sql) {
                            standardFigures(sql);
                            figure(sql, When::YearToDate, QStringLiteral("WHEN C IN (1,3,4,5,12) THEN V WHEN C = 2 THEN -V"));
                            figure(sql, When::YearToDate, QStringLiteral("WHEN C IN (3,6,8,9,13) THEN V WHEN C = 7 THEN -V"));
                        },
                        false, false, true)};
}

std::vector<FloorStatement> byKindFloor() {
    QStringList columns{"SSL", "SJE", "JSL", "JJE"};
    for (const char* k : {"RC", "RD", "RJ", "RZ", "LC", "LD", "LX", "LQ"})
        columns << QLatin1String(k) + QStringLiteral("SL") << QLatin1String(k) + QStringLiteral("JE");
    columns << QStringLiteral("PYSL") << QStringLiteral("PYJE") << QStringLiteral("SL") << QStringLiteral("JE");
    return {layoutFloor("BB_JXC", "BM, MC, GG, JZDW", columns,
                        [](Sql& sql) {
                            figure(sql, When::Before, QLatin1String(kNet));
                            figure(sql, When::UpToEnd, QLatin1String(kNet));
                            // Each sub-kind less its own returns.
                            for (const KindPair& p : inventoryKindPairs()) {
                                const bool in = p.kind == MovementKind::StockIn;
                                figure(sql, When::Period,
                                       in ? QStringLiteral("WHEN C = 1 AND K = ? THEN V WHEN C = 2 AND K = ? THEN -V")
                                          : QStringLiteral("WHEN C = 6 AND K = ? THEN V WHEN C = 7 AND K = ? THEN -V"),
                                       {p.text, p.returnText});
                            }
                            figure(sql, When::Period, QStringLiteral("WHEN C = 5 THEN V WHEN C = 10 THEN -V"));
                            // Transfers add up to nothing by material.
                            figure(sql, When::Period, QStringLiteral("WHEN C = 4 THEN V WHEN C = 8 THEN -V"));
                        },
                        true, false, false)};
}

std::vector<FloorStatement> byUnitsFloor(const QStringList& units) {
    QStringList columns{"CSL", "CJE", "RSL", "RJE", "JSL", "JJE"};
    for (int n = 1; n <= units.size(); ++n) columns << QStringLiteral("LSL%1").arg(n) << QStringLiteral("LJE%1").arg(n);
    return {layoutFloor("BB_JXCLLDW", "BH, MC, GG, DW", columns,
                        [&](Sql& sql) {
                            figure(sql, When::Before, QLatin1String(kNet));
                            figure(sql, When::Period, QLatin1String(kReceipts));
                            figure(sql, When::UpToEnd, QLatin1String(kNet));
                            // A unit's issues take the units below it.
                            for (const QString& u : units) {
                                const int n = int(u.size());
                                figure(sql, When::Period,
                                       QStringLiteral("WHEN C = 6 AND SUBSTR(U, 1, CAST(? AS INTEGER)) = ? THEN V "
                                                      "WHEN C = 7 AND SUBSTR(U, 1, CAST(? AS INTEGER)) = ? THEN -V"),
                                       {n, u, n, u});
                            }
                        },
                        false, true, false)};
}

InventoryConditions june() {
    InventoryConditions ic;
    ic.period = {DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    return ic;
}

// The amounts of the material rows must be the floor's.
bench::TableCheck amountsOf(const ReportTable& table, const char* codeColumn) {
    bench::TableCheck check;
    for (const QString& column : table.columns)
        if (column.endsWith(QStringLiteral("JE"))) check.sums << column;
    check.where = bench::materialRows(codeColumn);
    return check;
}

void measureLayout(benchmark::State& state, Set* set, const ReportTable& table,
                   void (*fill)(const db::Connection&, const db::Connection&, const InventoryConditions&, ReportRows&),
                   const std::vector<FloorStatement>& floor) {
    bench::measureReport(state, set->c, set->common, table,
                         [&](ReportRows& r) { fill(set->c, set->common, june(), r); }, floor, amountsOf(table, "BM"));
}

void BM_Standard(benchmark::State& state, Set* set) {
    measureLayout(state, set, inventoryStandardTable(), FillInventoryStandard, standardFloor());
}

void BM_Cumulative(benchmark::State& state, Set* set) {
    measureLayout(state, set, inventoryCumulativeTable(), FillInventoryCumulative, cumulativeFloor());
}

void BM_ByKind(benchmark::State& state, Set* set) {
    measureLayout(state, set, inventoryByKindTable(), FillInventoryByKind, byKindFloor());
}

void BM_ByUnits(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    QStringList units;
    db::Statement s(c, QStringLiteral("SELECT BH FROM LLDW ORDER BY BH"));
    s.exec();
    while (s.next() && units.size() < 4) units << s.text(0);
    InventoryConditions ic = june();
    ic.units = units;
    const ReportTable table = inventoryByUnitsTable();
    bench::measureReport(state, c, set->common, table, [&](ReportRows& r) { FillInventoryByUnits(c, ic, r); },
                         byUnitsFloor(units), amountsOf(table, "BH"));
}

// Every supplier with every category and the amount of the stock-in lines
// under it: the lines grouped by supplier and the code's prefix at the
// longest category length, those groups again at each shorter one.
FloorStatement bySupplierFloor(const db::Connection& c) {
    std::vector<int> lengths;
    db::Statement s(c, QStringLiteral("SELECT DISTINCT LENGTH(WZBM) FROM WZLB WHERE MJ = 0 ORDER BY 1"));
    s.exec();
    while (s.next()) lengths.push_back(int(s.integer(0)));
    if (lengths.empty()) lengths.push_back(0);
    Sql sql;
    // The prefixes are cast to text so that SQLite can index them for the
    // join with the catalogue's codes.
    sql.add(QStringLiteral("WITH g AS (SELECT H.GBH AS P, CAST(SUBSTR(L.WZBM, 1, CAST(? AS INTEGER)) AS TEXT) AS K, SUM(L.JE) AS A FROM RKDT H "
                           "JOIN RKDM L ON H.BH = L.BH GROUP BY 1, 2), s AS (SELECT P, K, A FROM g"),
            {lengths.back()});
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i)
        sql.add(QStringLiteral(" UNION ALL SELECT P, CAST(SUBSTR(K, 1, CAST(? AS INTEGER)) AS TEXT), SUM(A) FROM g GROUP BY 1, 2"), {lengths[i]});
    sql.add(QStringLiteral(") INSERT INTO BB_RKGYS(GYSBH, MC, JC, WZBM, WZMC, GG, JZDW, PP, CD, JE) "
                           "SELECT G.BH, G.MC, G.JC, W.WZBM, W.WZMC, W.WZGG, W.JZDW, W.PP, W.CD, COALESCE(s.A, 0) "
                           "FROM WZLB W CROSS JOIN GYS G LEFT JOIN s ON s.P = G.BH AND s.K = W.WZBM WHERE W.MJ = 0"));
    return {sql.text, sql.values};
}

void BM_StockInBySupplier(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    StatisticsConditions sc;
    sc.period = {DateMode::All, {}, {}, {}, {}};
    bench::measureReport(
        state, c, set->common, statisticsTable(),
        [&](ReportRows& r) { FillStatistics(statisticsMember(StatisticsMember::StockInBySupplier), c, sc, r); },
        {bySupplierFloor(c)}, {{QStringLiteral("JE")}, {}});
}

void BM_CumulativeInOut(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    CumulativeConditions cc;
    cc.kind = QStringLiteral("入");
    cc.cutOff = QDate(kYear, kMonth, 30);
    const QDate d = cc.cutOff;
    bench::measureReport(
        state, c, set->common, cumulativeInOutTable(), [&](ReportRows& r) { FillCumulativeInOut(c, cc, r); },
        {bench::floorStatement(
            "INSERT INTO BB_CRKLJ(BH, MC, GG, DW, SL, JE) SELECT W.WZBM, W.WZMC, W.WZGG, W.JZDW, COALESCE(x.Q, 0), "
            "COALESCE(x.A, 0) FROM WZLB W LEFT JOIN (SELECT M, SUM(Q) AS Q, SUM(A) AS A FROM ("
            "SELECT L.WZBM AS M, L.RSL AS Q, L.RJE AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.RQ <= ? "
            "UNION ALL SELECT L.WZBM, L.SL, L.JE FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.RQ <= ? "
            "UNION ALL SELECT L.WZBM, -L.SL, -L.JE FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.RQ <= ?"
            ") u GROUP BY M) x ON x.M = W.WZBM",
            {d, d, d})},
        {{QStringLiteral("JE")}, bench::materialRows("BH")});
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<Set>(
        argc, argv, [](db::Engine e) { return bench::generatedSet(e); }, "",
        {{"InventoryStandard", BM_Standard}, {"InventoryCumulative", BM_Cumulative}, {"InventoryByKind", BM_ByKind},
         {"InventoryByUnits", BM_ByUnits}, {"StockInBySupplier", BM_StockInBySupplier},
         {"CumulativeInOut", BM_CumulativeInOut}});
}
