// The stock count sheet's four fills on both engines over the report data
// generator's voucher lines (VURN_BENCH_LINES, default 1,000,000), each run
// into its private report tables on the common connection in one
// transaction (the three tables emptied first, as a preview does), next to a
// hand-written floor that writes the same rows in one transaction, as
// ratios, with the process's peak memory during each fill; the tables must
// then hold as many rows, and the one-column sheet the same rows in every
// column:
//   - the one-column sheets: one WITH ... INSERT ... SELECT that writes
//     every catalogue row as the report prints it (indented names,
//     quantities in the accounting unit and average prices rounded half to
//     even in whole numbers) from one grouped statement: at the end of an
//     account month or of a date range, the signed movements of every kind
//     up to the period's end (a category shows its own code's amount); from
//     the stock book, KC grouped by material once and re-keyed once for each
//     category code length to roll the categories up;
//   - the two-column sheets of both sources: the numbered half-rows written
//     by one INSERT ... SELECT and paired into lines by a second one. These
//     floors leave out the prices and the categories' roll-up, so they are
//     lower than the report of the same rows.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_set.h"
#include "report_bench.h"
#include "reports/count_sheet.h"

#include <benchmark/benchmark.h>

#include <memory>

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

// Every stock movement of a period's end, signed as the stock takes it;
// the part after WHERE of each source is the span.
QString signedMovements(const QString& span) {
    struct Source {
        const char* head;
        const char* lines;
        const char* material;
        const char* quantity;
        const char* amount;
        const char* sign;
        const char* extra;
    };
    const Source sources[] = {
        {"QCYET", "QCYEM", "WZBM", "SL", "JE", "", ""},
        {"RKDT", "RKDM", "WZBM", "SL", "JE", "", ""},
        {"THDT", "THDM", "WZBM", "SL", "JE", "-", ""},
        {"LLDT", "LLDM", "WZBM", "SL", "JE", "-", ""},
        {"TKDT", "TKDM", "WZBM", "SL", "JE", "", ""},
        {"CKDT", "CKDM", "WZBM", "SL", "JE", "-", ""},
        {"CKDT", "CKDM", "WZBM", "SL", "JE", "", ""},
        {"GTDT", "GTDM", "CWZBM", "CSL", "CJE", "-", ""},
        {"GTDT", "GTDM", "RWZBM", "RSL", "RJE", "", ""},
        {"PFDT", "PFDM", "WZBM", "SL", "JE", "-", ""},
    };
    QStringList selects;
    for (const Source& s : sources)
        selects << QStringLiteral("SELECT L.%1 AS M, %2L.%3 AS Q, %2L.%4 AS A FROM %5 H JOIN %6 L ON H.BH = L.BH WHERE ")
                           .arg(QLatin1String(s.material), QLatin1String(s.sign), QLatin1String(s.quantity),
                                QLatin1String(s.amount), QLatin1String(s.head), QLatin1String(s.lines)) +
                       span;
    selects << QStringLiteral("SELECT H.WZBM AS M, H.SL AS Q, H.JE AS A FROM PYK H WHERE H.ZL = '盘盈' AND ") + span;
    selects << QStringLiteral("SELECT H.WZBM AS M, -H.SL AS Q, -H.JE AS A FROM PYK H WHERE H.ZL <> '盘盈' AND ") + span;
    return QStringLiteral("SELECT M, SUM(Q) AS QTY, SUM(A) AS AMT FROM (%1) x GROUP BY M").arg(selects.join(QStringLiteral(" UNION ALL ")));
}

// The span's binds, once for each of the twelve parts.
std::vector<db::Value> spanBinds(const std::vector<db::Value>& one) {
    std::vector<db::Value> all;
    for (int i = 0; i < 12; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

const QString kPeriodEnd = QStringLiteral("(H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?))");
const QString kUpToDate = QStringLiteral("H.RQ <= ?");
const QString kStock = QStringLiteral("SELECT WZBM AS M, SUM(KSL) AS QTY, SUM(KJE) AS AMT FROM KC GROUP BY WZBM");

// From the stock book a category row carries its subtree's figures, which
// the floor does not roll up: it numbers every category row instead.
QStringList twoColumnWrites(const QString& grouped, bool categoryRows) {
    // Line k pairs number n = k (left) with n + 25 (right): number n sits on
    // line (n - 1) / 50 * 50 + (n - 1) % 25 + 1, on the right when
    // (n - 1) % 50 >= 25; one grouped statement lays the lines out.
    auto side = [](const char* right, const char* column) {
        return QStringLiteral("MAX(CASE WHEN S = %1 THEN %2 END)").arg(QLatin1String(right), QLatin1String(column));
    };
    QStringList picks;
    picks << side("0", "N");
    for (const char* c : {"BH", "MC", "GG", "DW", "SL", "DJ", "JE"}) picks << side("0", c);
    picks << QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(side("1", "N"));
    for (const char* c : {"BH", "MC", "GG", "DW"}) picks << QStringLiteral("COALESCE(%1, '')").arg(side("1", c));
    for (const char* c : {"SL", "DJ", "JE"}) picks << QStringLiteral("COALESCE(%1, 0)").arg(side("1", c));
    return {QStringLiteral("INSERT INTO BB_KCBBL (LN, LB, BH, MC, GG, DW, SL, DJ, JE) "
                           "SELECT ROW_NUMBER() OVER (ORDER BY W.WZBM), 'Tarvik', W.WZBM, W.WZMC, W.WZGG, W.JZDW, "
                           "COALESCE(G.QTY, 0) * W.XS / 10000, 0, COALESCE(G.AMT, 0) FROM WZLB W LEFT JOIN (%1) G ON G.M = W.WZBM "
                           "WHERE %2COALESCE(G.QTY, 0) <> 0 OR COALESCE(G.AMT, 0) <> 0")
                .arg(grouped, categoryRows ? QStringLiteral("W.MJ = 0 OR ") : QString()),
            QStringLiteral("INSERT INTO BB_KCBB (LN, LBH, LMC, LGG, LDW, LSL, LDJ, LJE, RN, RBH, RMC, RGG, RDW, RSL, RDJ, RJE) "
                           "SELECT %1 FROM (SELECT LN AS N, (LN - 1) / 50 * 50 + (LN - 1) % 25 + 1 AS K, "
                           "((LN - 1) % 50) / 25 AS S, BH, MC, GG, DW, SL, DJ, JE FROM BB_KCBBL) x GROUP BY K")
                .arg(picks.join(QStringLiteral(", ")))};
}

struct Floor {
    QString grouped;
    std::vector<db::Value> binds;
    QStringList writes;
};

// Runs a fill into its tables and the floor with its writes.
void measure(benchmark::State& state, Set* set, const reports::ReportTable& table,
             const std::function<void(reports::ReportRows&)>& fill, const Floor& floor, const bench::TableCheck& check) {
    std::vector<bench::FloorStatement> statements;
    for (const QString& w : floor.writes)
        statements.push_back({w, w.contains(u'?') ? floor.binds : std::vector<db::Value>{}});
    QStringList others = reports::countSheetTables();
    others.removeAll(table.name);
    bench::measureReport(state, set->c, set->common, table, fill, statements, check, others);
}

reports::CountSheetConditions byPeriod() {
    reports::CountSheetConditions c;
    c.period = {reports::DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    return c;
}

reports::CountSheetConditions byDates() {
    reports::CountSheetConditions c;
    c.period = {reports::DateMode::BusinessDates, {}, {}, QDate(kYear, kMonth, 1), QDate(kYear, kMonth, 30)};
    return c;
}

QStringList standardWrites(const QString& grouped, bool rollUp);

Floor periodFloor(bool twoColumns) {
    const QString g = signedMovements(kPeriodEnd);
    return {g, spanBinds({kYear, kYear, kMonth}), twoColumns ? twoColumnWrites(g, false) : standardWrites(g, false)};
}

Floor datesFloor(bool twoColumns) {
    const QString g = signedMovements(kUpToDate);
    return {g, spanBinds({QDate(kYear, kMonth, 30)}), twoColumns ? twoColumnWrites(g, false) : standardWrites(g, false)};
}

// x ÷ d in whole numbers, rounded half to even; d > 0.
QString halfEven(const QString& x, const QString& d) {
    return QStringLiteral("(%1 / %2 + CASE WHEN 2 * ABS(%1 % %2) > %2 OR (2 * ABS(%1 % %2) = %2 AND (%1 / %2) % 2 <> 0) "
                          "THEN CASE WHEN %1 < 0 THEN -1 ELSE 1 END ELSE 0 END)")
        .arg(x, d);
}

// The one-column sheet as it prints, from a grouped statement G (M, QTY,
// AMT): a material's quantity in the accounting unit and its average price
// (amount × 10^8 ÷ (quantity × XS), divided in two steps so no product
// leaves 64 bits), rounded half to even in whole numbers, and the names
// indented by level. A category shows only an amount, quantity and price 0:
// from the stock book its subtree's (the grouped book re-keyed once for each
// category code length), over a period its own code's.
QStringList standardWrites(const QString& grouped, bool rollUp) {
    const QString x = QStringLiteral("(CASE WHEN D0 < 0 THEN -A ELSE A END * 10000)");
    const QString d = QStringLiteral("ABS(D0)");
    // Q0 = x / d and R0 = x % d; the price is (Q0 × 10^4 + R0 × 10^4 / d), rounded.
    const QString price =
        QStringLiteral("CASE WHEN D0 = 0 THEN 0 ELSE (%1 / %2) * 10000 + %3 END")
            .arg(x, d, halfEven(QStringLiteral("((%1 % %2) * 10000)").arg(x, d), d));
    // PostgreSQL sums whole numbers as numeric: the arithmetic wants them whole.
    const QString g = QStringLiteral("G AS MATERIALIZED (SELECT M, CAST(QTY AS BIGINT) AS QTY, CAST(AMT AS BIGINT) AS AMT FROM (%1) G0)")
                          .arg(grouped);
    const QString figures =
        rollUp ? QStringLiteral("(SELECT M, QTY, AMT, 1 AS K FROM G UNION ALL SELECT M, 0, AMT, 0 FROM R) U "
                                "ON U.M = W.WZBM AND U.K = CASE WHEN W.MJ IS NOT NULL AND W.MJ <> 0 THEN 1 ELSE 0 END")
               : QStringLiteral("G U ON U.M = W.WZBM");
    const QString r = rollUp ? QStringLiteral(
                                   ", R AS MATERIALIZED (SELECT SUBSTR(G.M, 1, N.N) AS M, CAST(SUM(G.AMT) AS BIGINT) AS AMT FROM G JOIN "
                                   "(SELECT DISTINCT LENGTH(WZBM) AS N FROM WZLB WHERE MJ IS NULL OR MJ = 0) N ON LENGTH(G.M) >= N.N "
                                   "GROUP BY SUBSTR(G.M, 1, N.N))")
                             : QString();
    return {QStringLiteral("WITH ") + g + r +
            QStringLiteral(
                " INSERT INTO BB_KCBBL (BH, MC, GG, DW, SL, DJ, JE) "
                "SELECT BH, MC, GG, DW, CASE WHEN MT THEN %1 ELSE 0 END, CASE WHEN MT THEN %2 ELSE 0 END, A FROM "
                "(SELECT W.WZBM AS BH, SUBSTR('   ', 1, CASE WHEN W.JB BETWEEN 1 AND 4 THEN W.JB - 1 ELSE 3 END) || W.WZMC AS MC, "
                "W.WZGG AS GG, W.JZDW AS DW, (W.MJ IS NOT NULL AND W.MJ <> 0) AS MT, COALESCE(W.XS, 0) AS XS, "
                "COALESCE(U.QTY, 0) AS Q, COALESCE(U.AMT, 0) AS A, COALESCE(U.QTY, 0) * COALESCE(W.XS, 0) AS D0 "
                "FROM WZLB W LEFT JOIN %3) S")
                .arg(halfEven(QStringLiteral("(Q * XS)"), QStringLiteral("10000")), price, figures)};
}

Floor stockFloor(bool twoColumns) {
    return {kStock, {}, twoColumns ? twoColumnWrites(kStock, true) : standardWrites(kStock, true)};
}

// Every row of the one-column sheet, every column; the two-column sheet
// pairs rows into lines, so only its lines are counted.
const bench::TableCheck kEveryRow{{}, {}, reports::countSheetStandardTable().columns};

void BM_ByPeriod(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheet(set->c, byPeriod(), rows); }, periodFloor(false),
            kEveryRow);
}

void BM_ByDates(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheet(set->c, byDates(), rows); }, datesFloor(false),
            kEveryRow);
}

void BM_FromStock(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheetFromStock(set->c, {}, rows); }, stockFloor(false),
            kEveryRow);
}

void BM_TwoColumnByPeriod(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetTwoColumnTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheetTwoColumn(set->c, set->common, byPeriod(), rows); },
            periodFloor(true), {});
}

void BM_TwoColumnFromStock(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetTwoColumnTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheetTwoColumnFromStock(set->c, set->common, {}, rows); },
            stockFloor(true), {});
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
