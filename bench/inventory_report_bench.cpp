// The inventory summary and statistics reports on both engines over the
// report data generator's voucher lines (VURN_BENCH_LINES, default
// 1,000,000) and 5,000 materials, each report (its rows written into its
// private report table on the common connection in one transaction that
// empties it first, as a preview does) next to a hand-written floor that
// writes the same rows into the same table in one transaction, as ratios,
// with the process's peak memory during each report. After each run the two
// tables must hold the same rows in every column.
//   - the standard, cumulative, by-kind and by-units inventory layouts: ONE
//     WITH ... INSERT ... SELECT each: every source of movements in one
//     UNION ALL, each source's lines up to the period's end read once and
//     grouped by material in a part of its own (which PostgreSQL runs side
//     by side), the spans as sums of their own (every line, the month's,
//     the earlier years'); a source with a sub-kind or unit the layout
//     splits by is read in two parts, the lines before the month by
//     material, the month's by material and sub-kind or unit; the opening
//     balance's three pairs of columns by one scan in the cumulative
//     layout. The opening, the month and the year to date are then split by
//     CASE over the source and its sub-kind or unit, grouped by material,
//     and every catalogue row is written as the report prints it: names
//     indented by level, a material's quantities in the accounting unit and
//     prices rounded half to even, a category's amounts of every material
//     under its code (the grouped figures re-keyed once for each category
//     code length);
//   - the stock-in statistics by supplier (summary): one statement that
//     groups the stock-in lines by supplier and by the code's prefix at the
//     longest category length, those groups again at each shorter one, and
//     writes every supplier with every category and its amount, every column
//     as the summary prints it (the pairs without stock-in joined on SQLite,
//     added as zeros by UNION ALL on PostgreSQL);
//   - the cumulative stock-in table: one statement that sums the opening
//     vouchers' receipts, the stock-in and the purchase returns up to the
//     date by material (on SQLite each source in a part of its own first),
//     and writes every catalogue row as the layouts' floors do.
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
using namespace vurn::prints;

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
    {"PYK H", "H.WZBM", "H.SL", "H.JE", "CASE H.ZL WHEN '盘盈' THEN 5 WHEN '盘亏' THEN 10 END", "''", "''"},
    {"LLDT H JOIN LLDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "6", "H.ZL", "H.LBH"},
    {"TKDT H JOIN TKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "7", "H.ZL", "H.LBH"},
    {"PFDT H JOIN PFDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "9", "''", "''"},
    {"QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "11", "''", "''"},
};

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

// The spans a figure takes, from each source's sums by material: T every
// line up to the period's end, P the period's month, E the earlier years.
enum class When { Before, Period, UpToEnd, YearToDate };

// SUM(CASE ...) of the quantity and of the amount: the combination `cases`
// (WHEN ... THEN V ...) of the sums of the span `when`; `binds` are the
// values of one `cases`.
void figure(Sql& sql, When when, const QString& cases, const std::vector<db::Value>& binds = {}) {
    for (const char* v : {"Q", "A"}) {
        const QString value = QLatin1String(v);
        QString of;
        switch (when) {
        case When::Before: of = QStringLiteral("(T%1 - P%1)").arg(value); break;
        case When::Period: of = QStringLiteral("P") + value; break;
        case When::YearToDate: of = QStringLiteral("(T%1 - E%1)").arg(value); break;
        case When::UpToEnd: of = QStringLiteral("T") + value; break;
        }
        sql.add(QStringLiteral(", SUM(CASE ") + QString(cases).replace(u'V', of) +
                QStringLiteral(" ELSE 0 END) AS F%1").arg(sql.figures++));
        sql.values.insert(sql.values.end(), binds.begin(), binds.end());
    }
}

// The lines up to the period's end.
const char* const kUpToEnd = "(H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?))";
void upToEnd(Sql& sql) { sql.values.insert(sql.values.end(), {kYear, kYear, kMonth}); }

// The span sums of a line column `v` named T<name>, P<name> and (when
// `earlier`) E<name>: every line, the month's, the earlier years'.
QString spanSumsOf(const QString& v, const QString& name, bool earlier, Sql& sql) {
    QString out = QStringLiteral("SUM(%1) AS T%2, SUM(CASE WHEN H.ZN = ? AND H.ZY = ? THEN %1 ELSE 0 END) AS P%2").arg(v, name);
    sql.values.insert(sql.values.end(), {kYear, kMonth});
    if (earlier) {
        out += QStringLiteral(", SUM(CASE WHEN H.ZN = ? THEN 0 ELSE %1 END) AS E%2").arg(v, name);
        sql.values.emplace_back(kYear);
    }
    return out;
}

// One source's rows of the UNION ALL in the span-sums form: (M, C[, K][, U],
// TQ, PQ[, EQ], TA, PA[, EA]), the source's lines grouped by material. Only
// the month's lines are split by sub-kind or unit: a source that has one
// is read in two parts, its lines before the month grouped by material
// alone and the month's lines (by their own index) by material and sub-kind
// or unit. On SQLite the grouping's material carries a unary plus (the
// column itself is selected bare, so that it keeps its affinity).
QString spanSumRows(const Source& s, db::Engine e, bool withKind, bool withUnit, bool earlier, Sql& sql) {
    const bool split = (withKind && qstrcmp(s.kind, "''") != 0) || (withUnit && qstrcmp(s.unit, "''") != 0);
    // The part of the lines `span` selects (all up to the period's end, the
    // earlier ones, the month's), split by sub-kind or unit when `bySplit`.
    enum class Span { UpToEnd, BeforeMonth, Month };
    auto part = [&](Span span, bool bySplit) {
        const QString material = QLatin1String(s.material);
        QStringList columns{material + QStringLiteral(" AS M"), QString::fromUtf8(s.cls) + QStringLiteral(" AS C")};
        QStringList groups{(e == db::Engine::Sqlite ? QStringLiteral("+") : QString()) + material};
        if (QByteArray(s.cls).startsWith("CASE")) groups << QStringLiteral("2");
        auto splitColumn = [&](bool with, const char* column, const char* alias) {
            if (!with) return;
            if (!bySplit || qstrcmp(column, "''") == 0) {
                columns << QStringLiteral("CAST('' AS TEXT) AS ") + QLatin1String(alias);
                return;
            }
            columns << QStringLiteral("CAST(%1 AS TEXT) AS %2").arg(QLatin1String(column), QLatin1String(alias));
            groups << QString::number(columns.size());
        };
        splitColumn(withKind, s.kind, "K");
        splitColumn(withUnit, s.unit, "U");
        // The server sums whole numbers as numeric: each part's columns
        // take one type, so that the parts can run side by side.
        const QString zero = e == db::Engine::Postgres ? QStringLiteral("CAST(0 AS NUMERIC)") : QStringLiteral("0");
        for (const auto& [v, name] : {std::pair{QLatin1String(s.qty), QStringLiteral("Q")}, {QLatin1String(s.amount), QStringLiteral("A")}}) {
            switch (span) {
            case Span::UpToEnd: columns << spanSumsOf(v, name, earlier, sql); break;
            case Span::BeforeMonth:
                columns << QStringLiteral("SUM(%1) AS T%2, %3 AS P%2").arg(v, name, zero);
                if (earlier) {
                    columns << QStringLiteral("SUM(CASE WHEN H.ZN = ? THEN 0 ELSE %1 END) AS E%2").arg(v, name);
                    sql.values.emplace_back(kYear);
                }
                break;
            case Span::Month:
                columns << QStringLiteral("SUM(%1) AS T%2, SUM(%1) AS P%2").arg(v, name);
                if (earlier) columns << zero + QStringLiteral(" AS E") + name;
                break;
            }
        }
        QString where = QLatin1String(kUpToEnd);
        switch (span) {
        case Span::UpToEnd: upToEnd(sql); break;
        case Span::BeforeMonth:
            where = QStringLiteral("(H.ZN < ? OR (H.ZN = ? AND H.ZY < ?))");
            upToEnd(sql);
            break;
        case Span::Month:
            where = QStringLiteral("H.ZN = ? AND H.ZY = ?");
            sql.values.insert(sql.values.end(), {kYear, kMonth});
            break;
        }
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %4")
            .arg(columns.join(QStringLiteral(", ")), QLatin1String(s.from), where, groups.join(u','));
    };
    if (!split) return part(Span::UpToEnd, false);
    const QString before = part(Span::BeforeMonth, false);
    return before + QStringLiteral(" UNION ALL ") + part(Span::Month, true);
}

// The opening balance's lines in the span-sums form by one scan: each
// material's sums of its three pairs of columns, split by a join.
QString openingThreeWaysSpanSums(db::Engine e, bool withKind, bool withUnit, Sql& sql) {
    const QString extra = QString(withKind ? QStringLiteral(", CAST('' AS TEXT) AS K") : QString()) +
                          (withUnit ? QStringLiteral(", CAST('' AS TEXT) AS U") : QString());
    QStringList picks, sums;
    // In the order of the other sources' columns: UNION ALL matches them by place.
    for (const char* v : {"Q", "A"}) {
        for (const char* span : {"T", "P", "E"}) {
            const bool q = *v == 'Q';
            picks << QStringLiteral("CASE k.C WHEN 11 THEN g.%1%2 WHEN 12 THEN g.%1%3 ELSE g.%1%4 END AS %1%5")
                         .arg(QLatin1String(span), q ? QStringLiteral("SL") : QStringLiteral("JE"),
                              q ? QStringLiteral("RSL") : QStringLiteral("RJE"), q ? QStringLiteral("CSL") : QStringLiteral("CJE"),
                              QLatin1String(v));
        }
    }
    for (const char* c : {"SL", "JE", "RSL", "RJE", "CSL", "CJE"})
        sums << spanSumsOf(QStringLiteral("L.") + QLatin1String(c), QLatin1String(c), true, sql);
    upToEnd(sql);
    return QStringLiteral("SELECT g.M, k.C AS C%1, %2 FROM (SELECT L.WZBM AS M, %3 FROM QCYET H JOIN QCYEM L ON H.BH = L.BH "
                          "WHERE %4 GROUP BY %5L.WZBM) g CROSS JOIN (SELECT 11 AS C UNION ALL SELECT 12 UNION ALL SELECT 13) k")
        .arg(extra, picks.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), QLatin1String(kUpToEnd),
             e == db::Engine::Sqlite ? QStringLiteral("+") : QString());
}

// A material's figure as the report prints it from the stored sums Q and A
// and the factor XS: the quantity in the accounting unit (Q × XS, four
// decimals, half to even), the price A × 10^8 ÷ (Q × XS) (divided in two
// steps so that no product leaves 64 bits; 0 at quantity 0), the amount.
// A category's Q is 0, so that only its amount shows.
QString quantityOf(const QString& q) { return bench::accountingQuantitySql(q, QStringLiteral("XS")); }
QString priceOf(const QString& q, const QString& a) { return bench::averagePriceSql(q, a, QStringLiteral("XS")); }

// The report's columns after its texts, by figure: quantity, price (empty
// where the layout prints none) and amount.
struct FigureColumns {
    QString quantity, price, amount;
};
std::vector<FigureColumns> figureColumnsOf(const ReportTable& table) {
    std::vector<FigureColumns> out;
    const QStringList& c = table.columns;
    for (qsizetype i = 4; i + 1 < c.size();) {
        if (i + 2 < c.size() && c[i + 1].contains(QStringLiteral("DJ"))) {
            out.push_back({c[i], c[i + 1], c[i + 2]});
            i += 3;
        } else {
            out.push_back({c[i], {}, c[i + 1]});
            i += 2;
        }
    }
    return out;
}

// The statement that writes every catalogue row of `table` as the report
// prints it from the grouped figures G (M and the figures' F0, F1, ... as
// quantity and amount pairs, by material): the names indented by level (at
// most `deepest` - 1 blanks), a material's own figures, a category's the
// amounts of every material under its code (G re-keyed once for each
// category code length). `materialised` says how the statement's grouped
// parts are kept (SQLite would run them again for each row).
QString catalogueRows(const ReportTable& table, int deepest, const QString& grouped, bool materialised) {
    const std::vector<FigureColumns> figures = figureColumnsOf(table);
    const QString keep = materialised ? QStringLiteral("MATERIALIZED ") : QString();
    // PostgreSQL sums whole numbers as numeric: the arithmetic wants them whole.
    QStringList whole, rolled, picks, outs;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        whole << QStringLiteral("CAST(F%1 AS BIGINT) AS F%1, CAST(F%2 AS BIGINT) AS F%2").arg(2 * i).arg(2 * i + 1);
        rolled << QStringLiteral("CAST(SUM(G.F%1) AS BIGINT) AS F%1").arg(2 * i + 1);
        picks << QStringLiteral("COALESCE(G.F%1, 0) AS Q%2, COALESCE(G.F%3, R.F%3, 0) AS A%2").arg(2 * i).arg(i).arg(2 * i + 1);
        const QString q = QStringLiteral("Q%1").arg(i), a = QStringLiteral("A%1").arg(i);
        outs << quantityOf(q);
        if (!figures[i].price.isEmpty()) outs << priceOf(q, a);
        outs << a;
    }
    QStringList columns = table.columns.mid(0, 4);
    for (const FigureColumns& f : figures) {
        columns << f.quantity;
        if (!f.price.isEmpty()) columns << f.price;
        columns << f.amount;
    }
    return QStringLiteral(
               "WITH G0 AS %1(%2), G AS %1(SELECT M, %3 FROM G0), "
               "R AS %1(SELECT CAST(SUBSTR(G.M, 1, N.N) AS TEXT) AS M, %4 FROM G JOIN "
               "(SELECT DISTINCT LENGTH(WZBM) AS N FROM WZLB WHERE MJ IS NULL OR MJ = 0) N ON LENGTH(G.M) >= N.N "
               "GROUP BY SUBSTR(G.M, 1, N.N)) "
               "INSERT INTO %5(%6) SELECT BM, MC, GG, DW, %7 FROM ("
               "SELECT W.WZBM AS BM, SUBSTR('%8', 1, CASE WHEN W.JB BETWEEN 1 AND %9 THEN W.JB - 1 ELSE %9 - 1 END) || "
               "W.WZMC AS MC, W.WZGG AS GG, W.JZDW AS DW, COALESCE(W.XS, 0) AS XS, %10 FROM WZLB W "
               "LEFT JOIN G ON G.M = W.WZBM AND W.MJ IS NOT NULL AND W.MJ <> 0 "
               "LEFT JOIN R ON R.M = W.WZBM AND (W.MJ IS NULL OR W.MJ = 0)) S")
        .arg(keep, grouped, whole.join(QStringLiteral(", ")), rolled.join(QStringLiteral(", ")), table.name,
             columns.join(u','), outs.join(QStringLiteral(", ")), QString(deepest - 1, u' '))
        .arg(deepest)
        .arg(picks.join(QStringLiteral(", ")));
}

// The layout's one statement into `table`: the figures `figures` writes (a
// quantity and an amount each, in the order of the table's figure columns),
// grouped by material over every source up to the period's end, written as
// the report prints them; `withKind`, `withUnit` carry the sub-kind (K) and
// the unit (U) of each line; `threeWays` reads the opening balance's receipts
// and issues too.
FloorStatement layoutFloor(db::Engine e, const ReportTable& table, int deepest, const std::function<void(Sql&)>& figures,
                           bool withKind, bool withUnit, bool threeWays) {
    Sql sql;
    sql.add(QStringLiteral("SELECT M"));
    figures(sql);
    Q_ASSERT(std::size_t(sql.figures) == 2 * figureColumnsOf(table).size());
    sql.add(QStringLiteral(" FROM ("));
    QStringList parts;
    for (const Source& s : kSources) {
        if (threeWays && qstrcmp(s.cls, "11") == 0) parts << openingThreeWaysSpanSums(e, withKind, withUnit, sql);
        else parts << spanSumRows(s, e, withKind, withUnit, threeWays, sql);
    }
    sql.add(parts.join(QStringLiteral(" UNION ALL ")));
    sql.add(QStringLiteral(") x GROUP BY M"));
    // Grouped once before the join: SQLite would otherwise push the join's
    // code into the grouped UNION ALL and run it again for each material.
    return {catalogueRows(table, deepest, sql.text, e == db::Engine::Sqlite), sql.values};
}

// The opening, the month's receipts and issues, the closing stock.
void standardFigures(Sql& sql) {
    figure(sql, When::Before, QLatin1String(kNet));
    figure(sql, When::Period, QLatin1String(kReceipts));
    figure(sql, When::Period, QLatin1String(kIssues));
    figure(sql, When::UpToEnd, QLatin1String(kNet));
}

std::vector<FloorStatement> standardFloor(db::Engine e) {
    return {layoutFloor(e, inventoryStandardTable(), 6, standardFigures, false, false, false)};
}

std::vector<FloorStatement> cumulativeFloor(db::Engine e) {
    // The year's receipts with the opening vouchers' own; its issues with
    // theirs, stocktake losses left out.
    return {layoutFloor(e, inventoryCumulativeTable(), 6,
                        [](Sql& sql) {
                            standardFigures(sql);
                            figure(sql, When::YearToDate, QStringLiteral("WHEN C IN (1,3,4,5,12) THEN V WHEN C = 2 THEN -V"));
                            figure(sql, When::YearToDate, QStringLiteral("WHEN C IN (3,6,8,9,13) THEN V WHEN C = 7 THEN -V"));
                        },
                        false, false, true)};
}

std::vector<FloorStatement> byKindFloor(db::Engine e) {
    return {layoutFloor(e, inventoryByKindTable(), 6,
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

std::vector<FloorStatement> byUnitsFloor(db::Engine e, const QStringList& units) {
    return {layoutFloor(e, inventoryByUnitsTable(), 4,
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
                            // A blank slot's columns stay empty.
                            for (qsizetype n = units.size(); n < 4; ++n) figure(sql, When::Period, QStringLiteral("WHEN C = 0 THEN V"));
                        },
                        false, true, false)};
}

InventoryConditions june() {
    InventoryConditions ic;
    ic.period = {DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    return ic;
}

// Every row of the report's table must be the floor's, in every column.
bench::TableCheck everyRow(const ReportTable& table) { return {{}, {}, table.columns}; }

void measureLayout(benchmark::State& state, Set* set, const ReportTable& table,
                   void (*fill)(const db::Connection&, const db::Connection&, const InventoryConditions&, ReportRows&),
                   std::vector<FloorStatement> (*floor)(db::Engine)) {
    bench::measureReport(state, set->c, set->common, table,
                         [&](ReportRows& r) { fill(set->c, set->common, june(), r); }, floor(set->c.engine()),
                         everyRow(table));
}

void BM_Standard(benchmark::State& state, Set* set) {
    measureLayout(state, set, inventoryStandardTable(), FillInventoryStandard, standardFloor);
}

void BM_Cumulative(benchmark::State& state, Set* set) {
    measureLayout(state, set, inventoryCumulativeTable(), FillInventoryCumulative, cumulativeFloor);
}

void BM_ByKind(benchmark::State& state, Set* set) {
    measureLayout(state, set, inventoryByKindTable(), FillInventoryByKind, byKindFloor);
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
                         byUnitsFloor(c.engine(), units), everyRow(table));
}

// Every supplier with every category and the amount of the stock-in lines
// under it: the lines grouped by supplier and the code's prefix at the
// longest category length, those groups again at each shorter one.
//
// The zero rows: on SQLite every supplier and category left-joined to the
// groups; on PostgreSQL the pairs with a zero amount added to the groups in
// one UNION ALL and grouped again, since the server would merge-join the
// left join on the code alone and filter millions of pairs by the supplier.
FloorStatement bySupplierFloor(const db::Connection& c, bool zeroRowsByUnion) {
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
    // Every column as the summary prints it: a category row carries its
    // amount alone, and none of a line's own texts.
    const QString row = QStringLiteral(
        "SELECT G.BH, G.MC, G.JC, NULL, W.WZBM, SUBSTR('   ', 1, CASE WHEN W.JB BETWEEN 1 AND 4 THEN W.JB - 1 ELSE 3 END) || W.WZMC, "
        "W.WZGG, W.JZDW, W.PP, W.CD, 0, 0, %1, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM ");
    sql.add(QStringLiteral(") INSERT INTO BB_RKGYS(") + statisticsTable().columns.join(u',') + QStringLiteral(") "));
    if (zeroRowsByUnion) {
        sql.add(row.arg(QStringLiteral("t.A")) +
                QStringLiteral("(SELECT P, K, SUM(A) AS A FROM (SELECT G.BH AS P, W.WZBM AS K, 0 AS A FROM GYS G CROSS JOIN WZLB W "
                               "WHERE W.MJ = 0 UNION ALL SELECT P, K, A FROM s) u GROUP BY P, K) t "
                               "JOIN GYS G ON G.BH = t.P JOIN WZLB W ON W.WZBM = t.K WHERE W.MJ = 0"));
        return {sql.text, sql.values};
    }
    sql.add(row.arg(QStringLiteral("COALESCE(s.A, 0)")) +
            QStringLiteral("WZLB W CROSS JOIN GYS G LEFT JOIN s ON s.P = G.BH AND s.K = W.WZBM WHERE W.MJ = 0"));
    return {sql.text, sql.values};
}

void BM_StockInBySupplier(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    StatisticsConditions sc;
    sc.period = {DateMode::All, {}, {}, {}, {}};
    bench::measureReport(
        state, c, set->common, statisticsTable(),
        [&](ReportRows& r) { FillStatistics(statisticsMember(StatisticsMember::StockInBySupplier), c, sc, r); },
        {bySupplierFloor(c, c.isPostgres())}, everyRow(statisticsTable()));
}

void BM_CumulativeInOut(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    CumulativeConditions cc;
    cc.kind = QStringLiteral("入");
    cc.cutOff = QDate(kYear, kMonth, 30);
    const QDate d = cc.cutOff;
    // SQLite sums each source by material in a part of its own (by the
    // column with a unary plus, so that the lines' material index does not
    // order the grouping), then the parts once more; the server groups every
    // line once, in parallel.
    const QString grouped =
        c.isPostgres()
            ? QStringLiteral("SELECT M, SUM(Q) AS F0, SUM(A) AS F1 FROM ("
                             "SELECT L.WZBM AS M, L.RSL AS Q, L.RJE AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.RQ <= ? "
                             "UNION ALL SELECT L.WZBM, L.SL, L.JE FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.RQ <= ? "
                             "UNION ALL SELECT L.WZBM, -L.SL, -L.JE FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.RQ <= ?"
                             ") u GROUP BY M")
            : QStringLiteral("SELECT M, SUM(Q) AS F0, SUM(A) AS F1 FROM ("
                             "SELECT L.WZBM AS M, SUM(L.RSL) AS Q, SUM(L.RJE) AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH "
                             "WHERE H.RQ <= ? GROUP BY +L.WZBM "
                             "UNION ALL SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.RQ <= ? "
                             "GROUP BY +L.WZBM "
                             "UNION ALL SELECT L.WZBM, -SUM(L.SL), -SUM(L.JE) FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.RQ <= ? "
                             "GROUP BY +L.WZBM) u GROUP BY M");
    const ReportTable table = cumulativeInOutTable();
    bench::measureReport(state, c, set->common, table, [&](ReportRows& r) { FillCumulativeInOut(c, cc, r); },
                         {{catalogueRows(table, 4, grouped, !c.isPostgres()), {d, d, d}}}, everyRow(table));
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<Set>(
        argc, argv, [](db::Engine e) { return bench::generatedSet(e); }, "",
        {{"InventoryStandard", BM_Standard}, {"InventoryCumulative", BM_Cumulative}, {"InventoryByKind", BM_ByKind},
         {"InventoryByUnits", BM_ByUnits}, {"StockInBySupplier", BM_StockInBySupplier},
         {"CumulativeInOut", BM_CumulativeInOut}});
}
