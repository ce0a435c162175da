// The stock count sheet's five fills on both engines over the report data
// generator's voucher lines (VURN_BENCH_LINES, default 1,000,000), each run
// into its private report tables on the common connection in one
// transaction (the three tables emptied first, as a preview does), next to a
// hand-written floor that writes the same rows in one transaction, as
// ratios, with the process's peak memory during each fill; the tables must
// then hold the same rows in every column (the two-column sheet's half
// tables too). Every floor computes each catalogue row as the report prints
// it (the name indented by level, the quantity in the accounting unit and
// the average price rounded half to even in whole numbers; a category shows
// its amount alone) in one WITH ... INSERT ... SELECT over one grouped
// statement, the grouped rows leading and each finding its catalogue row by
// code:
//   - at the end of an account month or of a date range: the signed
//     movements of every kind up to the period's end (transfers, which net
//     to nothing over every warehouse, left out), summed by material; on
//     SQLite each source summed first with its material index kept out of
//     the grouping, on PostgreSQL all rows grouped once; a category shows
//     its own code's amount;
//   - from the stock book: KC grouped by material once, and re-keyed once
//     for each category code length to roll the categories up;
//   - the two-column sheets: the rows whose figures are not all zero,
//     numbered in code order by that statement into the left half table,
//     the right-hand numbers moved to the right half table by two more, and
//     the lines paired from both by a fourth.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_set.h"
#include "report_bench.h"
#include "reports/count_sheet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>

using namespace vurn;

namespace {

constexpr int kYear = 2026;  // the generated set's current year
constexpr int kMonth = 6;

using Set = bench::BenchSet;

std::unique_ptr<Set> newSet(db::Engine e) {
    bench::ReportSetSize size;
    size.firstYear = kYear - 1;
    return bench::generatedSet(e, size);
}

// Every stock movement of a period's end, signed as the stock takes it,
// summed by material; the part after WHERE of each source is the span. A
// transfer takes a line out of one warehouse and into another, so over every
// warehouse it nets to nothing and is not read. SQLite sums each source
// first, its material kept out of the line table's index (which would order
// the grouping by a walk of every line), and adds up the few sums; PostgreSQL
// groups all the rows once by hash.
QString signedMovements(db::Engine e, const QString& span) {
    struct Source {
        const char* head;
        const char* lines;
        const char* material;
        const char* quantity;
        const char* amount;
        const char* sign;
    };
    const Source sources[] = {
        {"QCYET", "QCYEM", "WZBM", "SL", "JE", ""},    {"RKDT", "RKDM", "WZBM", "SL", "JE", ""},
        {"THDT", "THDM", "WZBM", "SL", "JE", "-"},     {"LLDT", "LLDM", "WZBM", "SL", "JE", "-"},
        {"TKDT", "TKDM", "WZBM", "SL", "JE", ""},      {"GTDT", "GTDM", "CWZBM", "CSL", "CJE", "-"},
        {"GTDT", "GTDM", "RWZBM", "RSL", "RJE", ""},   {"PFDT", "PFDM", "WZBM", "SL", "JE", "-"},
    };
    const bool sqlite = e == db::Engine::Sqlite;
    const QString row = sqlite ? QStringLiteral("SELECT +%1 AS M, SUM(%2) AS Q, SUM(%3) AS A FROM %4 WHERE %5 GROUP BY 1")
                               : QStringLiteral("SELECT %1 AS M, %2 AS Q, %3 AS A FROM %4 WHERE %5");
    QStringList selects;
    for (const Source& s : sources)
        selects << row.arg(QStringLiteral("L.") + QLatin1String(s.material),
                           QLatin1String(s.sign) + QStringLiteral("L.") + QLatin1String(s.quantity),
                           QLatin1String(s.sign) + QStringLiteral("L.") + QLatin1String(s.amount),
                           QStringLiteral("%1 H JOIN %2 L ON H.BH = L.BH").arg(QLatin1String(s.head), QLatin1String(s.lines)),
                           span);
    // A stocktake row is a gain or a loss by its kind.
    selects << row.arg(QStringLiteral("H.WZBM"), QStringLiteral("CASE WHEN H.ZL = '盘盈' THEN H.SL ELSE -H.SL END"),
                       QStringLiteral("CASE WHEN H.ZL = '盘盈' THEN H.JE ELSE -H.JE END"), QStringLiteral("PYK H"), span);
    return QStringLiteral("SELECT M, SUM(Q) AS QTY, SUM(A) AS AMT FROM (%1) x GROUP BY M").arg(selects.join(QStringLiteral(" UNION ALL ")));
}

// The span's binds, once for each of the nine parts.
std::vector<db::Value> spanBinds(const std::vector<db::Value>& one) {
    std::vector<db::Value> all;
    for (int i = 0; i < 9; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

const QString kPeriodEnd = QStringLiteral("(H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?))");
const QString kUpToDate = QStringLiteral("H.RQ <= ?");
const QString kStock = QStringLiteral("SELECT WZBM AS M, SUM(KSL) AS QTY, SUM(KJE) AS AMT FROM KC GROUP BY WZBM");

struct Floor {
    QString grouped;
    std::vector<db::Value> binds;
    QStringList writes;
};

// Runs a fill into its tables and the floor with its writes.
void measure(benchmark::State& state, Set* set, const prints::ReportTable& table,
             const std::function<void(prints::ReportRows&)>& fill, const Floor& floor, const bench::TableCheck& check) {
    std::vector<bench::FloorStatement> statements;
    for (const QString& w : floor.writes)
        statements.push_back({w, w.contains(u'?') ? floor.binds : std::vector<db::Value>{}});
    QStringList others = reports::countSheetTables();
    others.removeAll(table.name);
    bench::measureReport(state, set->c, set->common, table, fill, statements, check, others);
    // The two-column sheet's half tables hold its numbered half-rows: the
    // same in both, every column.
    if (table.name == reports::countSheetStandardTable().name) return;
    for (const auto& [half, number] : {std::pair{"BB_KCBBL", "LN"}, std::pair{"BB_KCBBR", "RN"}}) {
        const QString name = QString::fromLatin1(half);
        const QStringList columns{QString::fromLatin1(number), QStringLiteral("LB"), QStringLiteral("BH"), QStringLiteral("MC"),
                                  QStringLiteral("GG"),        QStringLiteral("DW"), QStringLiteral("SL"), QStringLiteral("DJ"),
                                  QStringLiteral("JE")};
        if (const auto d = bench::firstDifference(bench::tableRows(set->common, name, columns),
                                                  bench::tableRows(set->c, name, columns))) {
            std::printf("%s: %s\n", half, qPrintable(*d));
            state.SkipWithError("the report's half-rows differ from the floor's");
        }
    }
}

reports::CountSheetConditions byPeriod() {
    reports::CountSheetConditions c;
    c.period = {prints::DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    return c;
}

reports::CountSheetConditions byDates() {
    reports::CountSheetConditions c;
    c.period = {prints::DateMode::BusinessDates, {}, {}, QDate(kYear, kMonth, 1), QDate(kYear, kMonth, 30)};
    return c;
}

QStringList standardWrites(const QString& grouped, bool rollUp);
QStringList twoColumnWrites(const QString& grouped, bool rollUp);

Floor periodFloor(db::Engine e, bool twoColumns) {
    const QString g = signedMovements(e, kPeriodEnd);
    return {g, spanBinds({kYear, kYear, kMonth}), twoColumns ? twoColumnWrites(g, false) : standardWrites(g, false)};
}

Floor datesFloor(db::Engine e, bool twoColumns) {
    const QString g = signedMovements(e, kUpToDate);
    return {g, spanBinds({QDate(kYear, kMonth, 30)}), twoColumns ? twoColumnWrites(g, false) : standardWrites(g, false)};
}

// Every catalogue row with its figures as the report computes them, from a
// grouped statement G (M, QTY, AMT): the WITH clauses, and a SELECT of BH,
// the name indented by level (MC), GG, DW, whether the row is a material
// (MT), the quantity in the accounting unit (CQ) and the average price (CP,
// amount × 10^8 ÷ (quantity × XS), divided in two steps so no product leaves
// 64 bits), both rounded half to even in whole numbers, and the amount (A).
// A category's figures are those of its subtree from the stock book (the
// grouped book re-keyed once for each category code length), over a period
// its own code's.
struct SheetSql {
    QString with;
    QString rows;
};

SheetSql sheetRows(const QString& grouped, bool rollUp) {
    const QString price = bench::averagePriceSql(QStringLiteral("Q"), QStringLiteral("A"), QStringLiteral("XS"));
    // PostgreSQL sums whole numbers as numeric: the arithmetic wants them whole.
    const QString g = QStringLiteral("G AS MATERIALIZED (SELECT M, CAST(QTY AS BIGINT) AS QTY, CAST(AMT AS BIGINT) AS AMT FROM (%1) G0)")
                          .arg(grouped);
    // The figures lead and each finds its catalogue row by code: SQLite
    // would otherwise scan the grouped rows once for every catalogue row.
    const QString figures =
        rollUp ? QStringLiteral("(SELECT M, QTY, AMT, 1 AS K FROM G UNION ALL SELECT M, QTY, AMT, 0 FROM R) U RIGHT JOIN WZLB W "
                                "ON U.M = W.WZBM AND U.K = CASE WHEN W.MJ IS NOT NULL AND W.MJ <> 0 THEN 1 ELSE 0 END")
               : QStringLiteral("G U RIGHT JOIN WZLB W ON U.M = W.WZBM");
    const QString r = rollUp ? QStringLiteral(", R AS MATERIALIZED (%1)")
                                   .arg(bench::categoryRollUpSql(QStringLiteral("G"), {QStringLiteral("QTY"), QStringLiteral("AMT")}))
                             : QString();
    return {QStringLiteral("WITH ") + g + r,
            QStringLiteral(
                "SELECT BH, MC, GG, DW, MT, %1 AS CQ, %2 AS CP, A FROM "
                "(SELECT W.WZBM AS BH, %4 AS MC, "
                "W.WZGG AS GG, W.JZDW AS DW, (W.MJ IS NOT NULL AND W.MJ <> 0) AS MT, COALESCE(W.XS, 0) AS XS, "
                "COALESCE(U.QTY, 0) AS Q, COALESCE(U.AMT, 0) AS A "
                "FROM %3) S")
                .arg(bench::accountingQuantitySql(QStringLiteral("Q"), QStringLiteral("XS")), price, figures,
                     bench::indentedNameSql(QStringLiteral("W.WZMC"), QStringLiteral("W.JB")))};
}

// The half-row's columns as printed: a category shows its amount alone.
const QString kShown = QStringLiteral("BH, MC, GG, DW, CASE WHEN MT THEN CQ ELSE 0 END, CASE WHEN MT THEN CP ELSE 0 END, A");

// The one-column sheet: every catalogue row as it prints, in one statement.
QStringList standardWrites(const QString& grouped, bool rollUp) {
    const SheetSql s = sheetRows(grouped, rollUp);
    return {QStringLiteral("%1 INSERT INTO BB_KCBBL (BH, MC, GG, DW, SL, DJ, JE) SELECT %2 FROM (%3) T").arg(s.with, kShown, s.rows)};
}

// The two-column sheet: the rows whose computed figures are not all zero
// (a category's own, though it shows its amount alone), numbered in code
// order as half-rows; number n goes right when (n - 1) % 50 >= 25, and left
// number n shares its line with right number n + 25.
QStringList twoColumnWrites(const QString& grouped, bool rollUp) {
    const SheetSql s = sheetRows(grouped, rollUp);
    const QString right = QStringLiteral("(LN - 1) % 50 >= 25");
    QStringList pairs{QStringLiteral("L.LN")};
    for (const char* c : {"BH", "MC", "GG", "DW", "SL", "DJ", "JE"}) pairs << QStringLiteral("L.") + QLatin1String(c);
    pairs << QStringLiteral("COALESCE(CAST(R.RN AS TEXT), '')");
    // A missing right half prints blank texts and zeros; a present one as it is.
    for (const char* c : {"BH", "MC", "GG", "DW"})
        pairs << QStringLiteral("CASE WHEN R.RN IS NULL THEN '' ELSE R.%1 END").arg(QLatin1String(c));
    for (const char* c : {"SL", "DJ", "JE"}) pairs << QStringLiteral("CASE WHEN R.RN IS NULL THEN 0 ELSE R.%1 END").arg(QLatin1String(c));
    return {QStringLiteral("%1 INSERT INTO BB_KCBBL (LN, LB, BH, MC, GG, DW, SL, DJ, JE) "
                           "SELECT ROW_NUMBER() OVER (ORDER BY BH), 'Tarvik', %2 FROM (%3) T "
                           "WHERE CQ <> 0 OR CP <> 0 OR A <> 0")
                .arg(s.with, kShown, s.rows),
            QStringLiteral("INSERT INTO BB_KCBBR (RN, LB, BH, MC, GG, DW, SL, DJ, JE) "
                           "SELECT LN, LB, BH, MC, GG, DW, SL, DJ, JE FROM BB_KCBBL WHERE ") + right,
            QStringLiteral("DELETE FROM BB_KCBBL WHERE ") + right,
            QStringLiteral("INSERT INTO BB_KCBB (LN, LBH, LMC, LGG, LDW, LSL, LDJ, LJE, RN, RBH, RMC, RGG, RDW, RSL, RDJ, RJE) "
                           "SELECT %1 FROM BB_KCBBL L LEFT JOIN BB_KCBBR R ON R.RN = L.LN + 25")
                .arg(pairs.join(QStringLiteral(", ")))};
}

Floor stockFloor(bool twoColumns) {
    return {kStock, {}, twoColumns ? twoColumnWrites(kStock, true) : standardWrites(kStock, true)};
}

// Every row of a sheet's table, every column.
const bench::TableCheck kEveryRow{{}, {}, reports::countSheetStandardTable().columns};
const bench::TableCheck kEveryLine{{}, {}, reports::countSheetTwoColumnTable().columns};

void BM_ByPeriod(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](prints::ReportRows& rows) { reports::FillCountSheet(set->c, byPeriod(), rows); }, periodFloor(set->c.engine(), false),
            kEveryRow);
}

void BM_ByDates(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](prints::ReportRows& rows) { reports::FillCountSheet(set->c, byDates(), rows); }, datesFloor(set->c.engine(), false),
            kEveryRow);
}

void BM_FromStock(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](prints::ReportRows& rows) { reports::FillCountSheetFromStock(set->c, {}, rows); }, stockFloor(false),
            kEveryRow);
}

void BM_TwoColumnByPeriod(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetTwoColumnTable(),
            [&](prints::ReportRows& rows) { reports::FillCountSheetTwoColumn(set->c, set->common, byPeriod(), rows); },
            periodFloor(set->c.engine(), true), kEveryLine);
}

void BM_TwoColumnFromStock(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetTwoColumnTable(),
            [&](prints::ReportRows& rows) { reports::FillCountSheetTwoColumnFromStock(set->c, set->common, {}, rows); },
            stockFloor(true), kEveryLine);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<Set>(argc, argv, newSet, "CountSheet/",
                                       {{"ByPeriod", BM_ByPeriod},
                                        {"ByDates", BM_ByDates},
                                        {"FromStock", BM_FromStock},
                                        {"TwoColumnByPeriod", BM_TwoColumnByPeriod},
                                        {"TwoColumnFromStock", BM_TwoColumnFromStock}});
}
