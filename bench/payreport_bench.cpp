// The payment and receipt reports and the plan and arrival comparisons on
// both engines over the report data generator's voucher lines
// (VURN_BENCH_LINES, default 1,000,000; the stock-in lines copied as
// arrivals), each report run into its private report table on the common
// connection in one transaction that empties it first, as a preview does,
// next to a hand-written floor that writes the same rows into the same table
// in one transaction, as ratios, with the process's peak memory during each
// report; the two tables must then hold the same rows in every column:
//   - the supplier summary of one account month over every supplier: one
//     INSERT ... SELECT of every supplier left-joined to the opening payables,
//     the posted vouchers' lines and payments and the instalments, each
//     grouped by supplier with the span before and in the month as CASE;
//   - the same summary of a year of business dates: the same statement with
//     CASE on the first date;
//   - the supplier detail of one account month: one INSERT ... SELECT of the
//     month's posted vouchers' payments and instalments joined to their
//     supplier and payment kind, a text a row lacks written as empty text;
//   - the ledger of one supplier over a year: one WITH ... INSERT ... SELECT
//     of its brought-forward sum and of its days from the four sources with
//     that sum and a window's running balance, in the report's order;
//   - arrivals against stock-in over a year, plans against actual over a
//     year and the plan summary of a year: one WITH ... INSERT ... SELECT of
//     every catalogue row as the report prints it (indented names,
//     quantities in the accounting unit and average prices rounded half to
//     even in whole numbers) from each source grouped by material (the
//     summary's months as CASE) and summed by material once, a category's
//     figures rolled up from that grouping re-keyed once for each category
//     code length; its rows in no order: the tables have no row number and
//     their prints order the rows by code.
// On SQLite a floor groups by a line column written with a unary plus, the
// form that engine runs best on an analysed set (bench::groupedForEngine).
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_set.h"
#include "report_bench.h"
#include "reports/payment_reports.h"
#include "reports/plan_reports.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vurn;
using bench::floorStatement;

namespace {

constexpr int kYear = 2026;  // the generated set's current year
constexpr int kMonth = 6;

struct Set {
    std::unique_ptr<bench::BenchSet> base;
    QString supplier;  // the ledger's supplier
};

std::unique_ptr<Set> newSet(db::Engine e) {
    auto s = std::make_unique<Set>();
    bench::ReportSetSize size;
    size.firstYear = kYear - 1;
    s->base = bench::generatedSet(e, size, [](bench::BenchSet& b) {
        // Arrivals: every stock-in voucher was an arrival first.
        db::Transaction tx(b.c);
        b.c.exec(QStringLiteral("INSERT INTO DHDT(BH, RQ, CBH, GBH) SELECT BH, RQ, CBH, GBH FROM RKDT"));
        b.c.exec(QStringLiteral("INSERT INTO DHDM(BH, WZBM, SL, JE) SELECT BH, WZBM, SL, JE FROM RKDM"));
        tx.commit();
    });
    s->supplier = s->base->generated.catalogue.suppliers.last();  // a supplier no other code begins with
    return s;
}

// The connections a serial run sets.
std::vector<const db::Connection*> connectionsOf(const Set& s) { return bench::connectionsOf(*s.base); }

const QDate kFrom(kYear, 1, 1), kTo(kYear, 12, 31);

// The report and its floor; the two tables must then hold the same rows in
// every column.
void measure(benchmark::State& state, Set* set, const prints::ReportTable& table,
             const std::function<void(prints::ReportRows&)>& fill, const std::vector<bench::FloorStatement>& floor) {
    std::vector<bench::FloorStatement> written = floor;
    for (bench::FloorStatement& s : written) s.sql = bench::groupedForEngine(set->base->c.engine(), s.sql);
    bench::measureReport(state, set->base->c, set->base->common, table, fill, written, {{}, {}, table.columns});
}

void BM_PaymentSummary(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {prints::DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    // Before the month, in the month, up to its end.
    const std::vector<db::Value> spans{kYear, kYear, kMonth, kYear, kMonth, kYear, kYear, kMonth};
    std::vector<db::Value> v = spans;
    v.insert(v.end(), spans.begin(), spans.end());
    v.insert(v.end(), spans.begin(), spans.end());
    measure(state, set, reports::paymentSummaryTable(), [&](prints::ReportRows& rows) {
        reports::FillPaymentSummary(reports::paymentMember(db::PartnerSide::Supplier), set->base->c, c, rows);
    }, {floorStatement(
        "INSERT INTO BB_FKHZ(LB, BH, MC, JC, CJE, RJE, LJE, JJE) SELECT '', COALESCE(G.BH, ''), COALESCE(G.MC, ''), "
        "COALESCE(G.JC, ''), COALESCE(SUM(x.C), 0), "
        "COALESCE(SUM(x.R), 0), COALESCE(SUM(x.L), 0), COALESCE(SUM(x.C + x.R - x.L), 0) FROM GYS G LEFT JOIN ("
        "SELECT GYSBH AS P, SUM(JE) AS C, 0 AS R, 0 AS L FROM GYSYF WHERE SH = 1 GROUP BY GYSBH "
        "UNION ALL SELECT H.GBH, SUM(CASE WHEN H.ZN < ? OR (H.ZN = ? AND H.ZY < ?) THEN L.JE ELSE 0 END), "
        "SUM(CASE WHEN H.ZN = ? AND H.ZY = ? THEN L.JE ELSE 0 END), 0 FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
        "WHERE H.XZ = 1 AND (H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?)) GROUP BY H.GBH "
        "UNION ALL SELECT GBH, -SUM(CASE WHEN ZN < ? OR (ZN = ? AND ZY < ?) THEN FK ELSE 0 END), 0, "
        "SUM(CASE WHEN ZN = ? AND ZY = ? THEN FK ELSE 0 END) FROM RKDT WHERE XZ = 1 AND (ZN < ? OR (ZN = ? AND ZY <= ?)) GROUP BY GBH "
        "UNION ALL SELECT GYSBH, -SUM(CASE WHEN ZN < ? OR (ZN = ? AND ZY < ?) THEN JE ELSE 0 END), 0, "
        "SUM(CASE WHEN ZN = ? AND ZY = ? THEN JE ELSE 0 END) FROM GYSFK WHERE ZN < ? OR (ZN = ? AND ZY <= ?) GROUP BY GYSBH"
        ") x ON x.P = G.BH GROUP BY G.BH, G.MC, G.JC ORDER BY G.BH", v)});
}

// The summary of a year of business dates against the one statement a
// competent engineer writes for it: every supplier left-joined to one UNION
// ALL of the audited openings, the posted lines, the amounts paid on posted
// vouchers and the instalments, each grouped by supplier with CASE on the
// first date (before it: the opening; from it: the year's).
void BM_PaymentSummaryForAYear(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {prints::DateMode::BusinessDates, {}, {}, kFrom, kTo};
    std::vector<db::Value> v;
    for (int source = 0; source < 4; ++source) v.insert(v.end(), {kFrom, kFrom, kTo});
    measure(state, set, reports::paymentSummaryTable(), [&](prints::ReportRows& rows) {
        reports::FillPaymentSummary(reports::paymentMember(db::PartnerSide::Supplier), set->base->c, c, rows);
    }, {floorStatement(
        "INSERT INTO BB_FKHZ(LB, BH, MC, JC, CJE, RJE, LJE, JJE) SELECT '', COALESCE(G.BH, ''), COALESCE(G.MC, ''), "
        "COALESCE(G.JC, ''), COALESCE(SUM(x.C), 0), "
        "COALESCE(SUM(x.R), 0), COALESCE(SUM(x.L), 0), COALESCE(SUM(x.C + x.R - x.L), 0) FROM GYS G LEFT JOIN ("
        "SELECT GYSBH AS P, SUM(CASE WHEN RQ < ? THEN JE ELSE 0 END) AS C, SUM(CASE WHEN RQ >= ? THEN JE ELSE 0 END) AS R, "
        "0 AS L FROM GYSYF WHERE SH = 1 AND RQ <= ? GROUP BY GYSBH "
        "UNION ALL SELECT H.GBH, SUM(CASE WHEN H.RQ < ? THEN L.JE ELSE 0 END), SUM(CASE WHEN H.RQ >= ? THEN L.JE ELSE 0 END), 0 "
        "FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.XZ = 1 AND H.RQ <= ? GROUP BY H.GBH "
        "UNION ALL SELECT GBH, -SUM(CASE WHEN RQ < ? THEN FK ELSE 0 END), 0, SUM(CASE WHEN RQ >= ? THEN FK ELSE 0 END) "
        "FROM RKDT WHERE XZ = 1 AND RQ <= ? GROUP BY GBH "
        "UNION ALL SELECT GYSBH, -SUM(CASE WHEN RQ < ? THEN JE ELSE 0 END), 0, SUM(CASE WHEN RQ >= ? THEN JE ELSE 0 END) "
        "FROM GYSFK WHERE RQ <= ? GROUP BY GYSBH"
        ") x ON x.P = G.BH GROUP BY G.BH, G.MC, G.JC ORDER BY G.BH", v)});
}

void BM_PaymentDetail(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {prints::DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    measure(state, set, reports::paymentDetailTable(), [&](prints::ReportRows& rows) {
        reports::FillPaymentDetail(reports::paymentMember(db::PartnerSide::Supplier), set->base->c, c, rows);
    }, {floorStatement(
        "INSERT INTO BB_FKMX(LB, BH, MC, JC, DJH, RQ, FK, JE, ZN, ZY, ZL) "
        "SELECT '', G.BH, COALESCE(G.MC, ''), COALESCE(G.JC, ''), COALESCE(x.N, ''), x.D, "
        "COALESCE(K.MC, ''), x.A, x.Y, x.M, COALESCE(x.Z, '') FROM ("
        "SELECT GBH AS P, 0 AS O, BH AS N, RQ AS D, FKBH AS F, FK AS A, ZN AS Y, ZY AS M, ZL AS Z FROM RKDT "
        "WHERE XZ = 1 AND ZN = ? AND ZY = ? "
        "UNION ALL SELECT GYSBH, 1, RBH, RQ, FKBH, JE, ZN, ZY, ? FROM GYSFK WHERE ZN = ? AND ZY = ?"
        ") x JOIN GYS G ON G.BH = x.P LEFT JOIN FKLB K ON K.BH = x.F ORDER BY G.BH, x.O, x.N",
        {kYear, kMonth, reports::instalmentText(), kYear, kMonth})});
}

void BM_PaymentLedger(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {prints::DateMode::BusinessDates, {}, {}, kFrom, kTo};
    c.partnerCode = set->supplier;
    const QString s = set->supplier;
    measure(state, set, reports::paymentLedgerTable(), [&](prints::ReportRows& rows) {
        reports::FillPaymentLedger(reports::paymentMember(db::PartnerSide::Supplier), set->base->c, c, rows);
    }, {floorStatement(
            "WITH B AS (SELECT COALESCE(SUM(x.A), 0) AS A FROM ("
            "SELECT SUM(JE) AS A FROM GYSYF WHERE GYSBH = ? AND RQ < ? "
            "UNION ALL SELECT SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.GBH = ? AND H.RQ < ? "
            "UNION ALL SELECT -SUM(FK) FROM RKDT H WHERE GBH = ? AND RQ < ? AND EXISTS (SELECT 1 FROM RKDM L WHERE L.BH = H.BH) "
            "UNION ALL SELECT -SUM(JE) FROM GYSFK WHERE GYSBH = ? AND RQ < ?) x) "
            "INSERT INTO BB_FKLS(RQ, BH, ZL, RJE, LJE, JJE, FK, LB) SELECT '', '', ?, 0, 0, B.A, '', ? FROM B "
            "UNION ALL SELECT CAST(x.D AS VARCHAR(50)), x.N, x.Z, x.I, x.O, "
            "B.A + SUM(x.I - x.O) OVER (ORDER BY x.D, x.S, x.N, x.K ROWS UNBOUNDED PRECEDING), COALESCE(K.MC, ''), ? FROM ("
            "SELECT RQ AS D, 0 AS S, '' AS N, ID AS K, ? AS Z, JE AS I, 0 AS O, NULL AS F FROM GYSYF "
            "WHERE GYSBH = ? AND RQ >= ? AND RQ <= ? "
            "UNION ALL SELECT H.RQ, 1, H.BH, L.ID, H.ZL, L.JE, 0, NULL FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
            "WHERE H.GBH = ? AND H.RQ >= ? AND H.RQ <= ? "
            "UNION ALL SELECT RQ, 2, BH, 0, ZL, 0, FK, FKBH FROM RKDT H WHERE GBH = ? AND RQ >= ? AND RQ <= ? "
            "AND (TRIM(COALESCE(FKBH, '')) <> '' OR FK <> 0) AND EXISTS (SELECT 1 FROM RKDM L WHERE L.BH = H.BH) "
            "UNION ALL SELECT RQ, 3, RBH, 0, ?, 0, JE, FKBH FROM GYSFK WHERE GYSBH = ? AND RQ >= ? AND RQ <= ?"
            ") x CROSS JOIN B LEFT JOIN FKLB K ON K.BH = x.F",
            {s, kFrom, s, kFrom, s, kFrom, s, kFrom, reports::broughtForwardText(), s, s, reports::openingEntryText(), s,
             kFrom, kTo, s, kFrom, kTo, s, kFrom, kTo, reports::instalmentText(), s, kFrom, kTo})});
}

// The catalogue's texts as the reports print them, each row's `figures`
// raw: a material's own from G, a category's from its code's roll-up in R
// (`rolledUp` selects them from R in the same order).
QString catalogueSide(const QStringList& figures, const QString& rolledUp) {
    QStringList own;
    for (const QString& f : figures) own << QStringLiteral("COALESCE(U.%1, 0) AS %1").arg(f);
    return QStringLiteral("SELECT W.WZBM AS BH, %1 AS MC, W.WZGG AS GG, W.JZDW AS DW, COALESCE(W.XS, 0) AS XS, %2 "
                          "FROM WZLB W LEFT JOIN (SELECT M, 1 AS K, %3 FROM G UNION ALL SELECT M, 0, %4 FROM R) U "
                          "ON U.M = W.WZBM AND U.K = CASE WHEN W.MJ IS NOT NULL AND W.MJ <> 0 THEN 1 ELSE 0 END")
        .arg(bench::indentedNameSql(QStringLiteral("W.WZMC"), QStringLiteral("W.JB")), own.join(QStringLiteral(", ")),
             figures.join(QStringLiteral(", ")), rolledUp);
}

// A comparison of two sides by material as it prints, from `grouped` (M,
// Q1, A1 the first side's stored quantity and amount, Q2, A2 the second's):
// every catalogue row, a material with its quantities in the accounting
// unit, average prices and amounts, a category with the amounts of the
// materials under its code only, then the second side less the first.
QString comparisonFloor(const QString& table, const QString& lead, const QStringList& columns, const QString& grouped) {
    const QString q = QStringLiteral("Q%1"), a = QStringLiteral("A%1"), xs = QStringLiteral("XS");
    // A category's stored quantities are 0 (its roll-up carries amounts
    // only), and so are its printed quantities and prices.
    QStringList printed;
    for (const QString& side : {QStringLiteral("1"), QStringLiteral("2")})
        printed << QStringLiteral("%1 AS Q%2").arg(bench::accountingQuantitySql(q.arg(side), xs), side)
                << QStringLiteral("%1 AS P%2").arg(bench::averagePriceSql(q.arg(side), a.arg(side), xs), side)
                << QStringLiteral("A%1").arg(side);
    return QStringLiteral("WITH G AS MATERIALIZED (%1), R AS MATERIALIZED (%2) INSERT INTO %3(%4) "
                          "SELECT %5BH, MC, GG, DW, Q1, P1, A1, Q2, P2, A2, Q2 - Q1, A2 - A1 FROM ("
                          "SELECT BH, MC, GG, DW, %6 FROM (%7) S) T")
        .arg(grouped, bench::categoryRollUpSql(QStringLiteral("G"), {QStringLiteral("A1"), QStringLiteral("A2")}), table,
             columns.join(QStringLiteral(", ")), lead, printed.join(QStringLiteral(", ")),
             catalogueSide({QStringLiteral("Q1"), QStringLiteral("A1"), QStringLiteral("Q2"), QStringLiteral("A2")},
                           QStringLiteral("0, A1, 0, A2")));
}

// The sides' lines grouped by material once for each source (`parts`, each
// giving M, Q1, A1, Q2, A2), then summed by material.
QString sidesByMaterial(const QStringList& parts) {
    return QStringLiteral("SELECT M, CAST(SUM(Q1) AS BIGINT) AS Q1, CAST(SUM(A1) AS BIGINT) AS A1, CAST(SUM(Q2) AS BIGINT) AS Q2, "
                          "CAST(SUM(A2) AS BIGINT) AS A2 FROM (%1) u GROUP BY M")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

void BM_ArrivalVsStockIn(benchmark::State& state, Set* set) {
    reports::ArrivalConditions c;
    c.from = kFrom;
    c.to = kTo;
    const QString floor = comparisonFloor(
        QStringLiteral("BB_DHRK"), QStringLiteral("NULL, "), reports::arrivalVsStockInTable().columns,
        sidesByMaterial({QStringLiteral("SELECT L.WZBM AS M, SUM(L.SL) AS Q1, SUM(L.JE) AS A1, 0 AS Q2, 0 AS A2 FROM DHDT H "
                                        "JOIN DHDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? GROUP BY L.WZBM"),
                         QStringLiteral("SELECT L.WZBM, 0, 0, SUM(L.SL), SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
                                        "WHERE H.RQ >= ? AND H.RQ <= ? GROUP BY L.WZBM")}));
    measure(state, set, reports::arrivalVsStockInTable(),
            [&](prints::ReportRows& rows) { reports::FillArrivalVsStockIn(set->base->c, c, rows); },
            {{floor, {kFrom, kTo, kFrom, kTo}}});
}

void BM_PlanVsActual(benchmark::State& state, Set* set) {
    reports::PlanActualConditions c;
    c.year = kYear;
    const QString floor = comparisonFloor(
        QStringLiteral("BB_JHSJ"), QString(), reports::planVsActualTable().columns,
        sidesByMaterial({QStringLiteral("SELECT L.WZBM AS M, SUM(L.SL) AS Q1, SUM(L.JE) AS A1, 0 AS Q2, 0 AS A2 FROM GCJHT_M H "
                                        "JOIN GCJHM_M L ON H.BH = L.BH WHERE H.ZN = ? GROUP BY L.WZBM"),
                         QStringLiteral("SELECT L.WZBM, 0, 0, SUM(L.SL), SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
                                        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM"),
                         QStringLiteral("SELECT L.WZBM, 0, 0, -SUM(L.SL), -SUM(L.JE) FROM THDT H JOIN THDM L ON H.BH = L.BH "
                                        "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM")}));
    measure(state, set, reports::planVsActualTable(),
            [&](prints::ReportRows& rows) { reports::FillPlanVsActual(set->base->c, c, rows); },
            {{floor, {kYear, kYear, 12, kYear, 12}}});
}

void BM_PlanSummary(benchmark::State& state, Set* set) {
    QStringList months, quantities, printed, total;
    std::vector<db::Value> v;
    for (int m = 1; m <= 12; ++m) {
        months << QStringLiteral("CAST(SUM(CASE WHEN H.ZY = ? THEN L.SL ELSE 0 END) AS BIGINT) AS Q%1").arg(m);
        quantities << QStringLiteral("Q%1").arg(m);
        printed << QStringLiteral("%1 AS S%2")
                       .arg(bench::accountingQuantitySql(QStringLiteral("Q%1").arg(m), QStringLiteral("XS")))
                       .arg(m);
        total << QStringLiteral("S%1").arg(m);
        v.emplace_back(m);
    }
    v.emplace_back(kYear);
    // Each month's quantity in the accounting unit, rounded once, and the
    // twelve added up.
    const QString sql =
        QStringLiteral("WITH G AS MATERIALIZED (SELECT L.WZBM AS M, %1 FROM GCJHT_M H JOIN GCJHM_M L ON H.BH = L.BH "
                       "WHERE H.ZN = ? GROUP BY L.WZBM), R AS MATERIALIZED (%2) INSERT INTO BB_JHHZ(%3) "
                       "SELECT BH, MC, GG, DW, %4, %5 FROM (SELECT BH, MC, GG, DW, %6 FROM (%7) S) T")
            .arg(months.join(u','), bench::categoryRollUpSql(QStringLiteral("G"), quantities),
                 reports::planSummaryTable().columns.join(u','), total.join(u'+'), total.join(u','), printed.join(u','),
                 catalogueSide(quantities, quantities.join(u',')));
    measure(state, set, reports::planSummaryTable(),
            [&](prints::ReportRows& rows) { reports::FillPlanSummary(set->base->c, {}, kYear, rows); }, {{sql, v}});
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<Set>(argc, argv, newSet, "",
                                       {{"PaymentSummary", BM_PaymentSummary},
                                        {"PaymentSummaryForAYear", BM_PaymentSummaryForAYear},
                                        {"PaymentDetail", BM_PaymentDetail},
                                        {"PaymentLedger", BM_PaymentLedger},
                                        {"ArrivalVsStockIn", BM_ArrivalVsStockIn},
                                        {"PlanVsActual", BM_PlanVsActual},
                                        {"PlanSummary", BM_PlanSummary}},
                                       5);
}
