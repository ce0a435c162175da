// The payment and receipt reports and the plan and arrival comparisons on
// both engines over the report data generator's voucher lines
// (VURN_BENCH_LINES, default 1,000,000; the stock-in lines copied as
// arrivals), each report run into its private report table on the common
// connection in one transaction that empties it first, as a preview does,
// next to a hand-written floor that writes the same rows into the same table
// in one transaction, as ratios, with the process's peak memory during each
// report; the two tables must then hold as many rows and the same amounts:
//   - the supplier summary of one account month over every supplier: one
//     INSERT ... SELECT of every supplier left-joined to the opening payables,
//     the posted vouchers' lines and payments and the instalments, each
//     grouped by supplier with the span before and in the month as CASE;
//   - the supplier detail of one account month: one INSERT ... SELECT of the
//     month's posted vouchers' payments and instalments joined to their
//     supplier and payment kind, in the report's order;
//   - the ledger of one supplier over a year: one INSERT ... SELECT of its
//     brought-forward sum, and one of its days from the four sources with a
//     window's running balance, in the report's order;
//   - arrivals against stock-in over a year, plans against actual over a
//     year and the plan summary of a year: one INSERT ... SELECT of every
//     catalogue row left-joined to each source grouped by material (the
//     summary's months as CASE), its rows in no order: the tables have no
//     row number and their prints order the rows by code.
// The floors leave out what the rules keep in C++ (prices, the factor
// conversions, the categories' roll-up by code prefix), so they are lower
// than any real report of the same rows.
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

const QDate kFrom(kYear, 1, 1), kTo(kYear, 12, 31);

// The report and its floor; `check` names the money columns whose sums must agree.
void measure(benchmark::State& state, Set* set, const reports::ReportTable& table,
             const std::function<void(reports::ReportRows&)>& fill, const std::vector<bench::FloorStatement>& floor,
             const bench::TableCheck& check) {
    std::vector<bench::FloorStatement> written = floor;
    for (bench::FloorStatement& s : written) s.sql = bench::groupedForEngine(set->base->c.engine(), s.sql);
    bench::measureReport(state, set->base->c, set->base->common, table, fill, written, check);
}

void BM_PaymentSummary(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {reports::DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    // Before the month, in the month, up to its end.
    const std::vector<db::Value> spans{kYear, kYear, kMonth, kYear, kMonth, kYear, kYear, kMonth};
    std::vector<db::Value> v = spans;
    v.insert(v.end(), spans.begin(), spans.end());
    v.insert(v.end(), spans.begin(), spans.end());
    measure(state, set, reports::paymentSummaryTable(), [&](reports::ReportRows& rows) {
        reports::FillPaymentSummary(reports::paymentMember(db::PartnerSide::Supplier), set->base->c, c, rows);
    }, {floorStatement(
        "INSERT INTO BB_FKHZ(LB, BH, MC, JC, CJE, RJE, LJE, JJE) SELECT '', G.BH, G.MC, G.JC, COALESCE(SUM(x.C), 0), "
        "COALESCE(SUM(x.R), 0), COALESCE(SUM(x.L), 0), COALESCE(SUM(x.C + x.R - x.L), 0) FROM GYS G LEFT JOIN ("
        "SELECT GYSBH AS P, SUM(JE) AS C, 0 AS R, 0 AS L FROM GYSYF WHERE SH = 1 GROUP BY GYSBH "
        "UNION ALL SELECT H.GBH, SUM(CASE WHEN H.ZN < ? OR (H.ZN = ? AND H.ZY < ?) THEN L.JE ELSE 0 END), "
        "SUM(CASE WHEN H.ZN = ? AND H.ZY = ? THEN L.JE ELSE 0 END), 0 FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
        "WHERE H.XZ = 1 AND (H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?)) GROUP BY H.GBH "
        "UNION ALL SELECT GBH, -SUM(CASE WHEN ZN < ? OR (ZN = ? AND ZY < ?) THEN FK ELSE 0 END), 0, "
        "SUM(CASE WHEN ZN = ? AND ZY = ? THEN FK ELSE 0 END) FROM RKDT WHERE XZ = 1 AND (ZN < ? OR (ZN = ? AND ZY <= ?)) GROUP BY GBH "
        "UNION ALL SELECT GYSBH, -SUM(CASE WHEN ZN < ? OR (ZN = ? AND ZY < ?) THEN JE ELSE 0 END), 0, "
        "SUM(CASE WHEN ZN = ? AND ZY = ? THEN JE ELSE 0 END) FROM GYSFK WHERE ZN < ? OR (ZN = ? AND ZY <= ?) GROUP BY GYSBH"
        ") x ON x.P = G.BH GROUP BY G.BH, G.MC, G.JC ORDER BY G.BH", v)},
       {{QStringLiteral("CJE"), QStringLiteral("RJE"), QStringLiteral("LJE"), QStringLiteral("JJE")}, {}});
}

void BM_PaymentDetail(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {reports::DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    measure(state, set, reports::paymentDetailTable(), [&](reports::ReportRows& rows) {
        reports::FillPaymentDetail(reports::paymentMember(db::PartnerSide::Supplier), set->base->c, c, rows);
    }, {floorStatement(
        "INSERT INTO BB_FKMX(LB, BH, MC, JC, DJH, RQ, FK, JE, ZN, ZY, ZL) "
        "SELECT '', G.BH, G.MC, G.JC, x.N, x.D, K.MC, x.A, x.Y, x.M, x.Z FROM ("
        "SELECT GBH AS P, 0 AS O, BH AS N, RQ AS D, FKBH AS F, FK AS A, ZN AS Y, ZY AS M, ZL AS Z FROM RKDT "
        "WHERE XZ = 1 AND ZN = ? AND ZY = ? "
        "UNION ALL SELECT GYSBH, 1, RBH, RQ, FKBH, JE, ZN, ZY, ? FROM GYSFK WHERE ZN = ? AND ZY = ?"
        ") x JOIN GYS G ON G.BH = x.P LEFT JOIN FKLB K ON K.BH = x.F ORDER BY G.BH, x.O, x.N",
        {kYear, kMonth, reports::instalmentText(), kYear, kMonth})},
        {{QStringLiteral("JE")}, {}});
}

void BM_PaymentLedger(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {reports::DateMode::BusinessDates, {}, {}, kFrom, kTo};
    c.partnerCode = set->supplier;
    const QString s = set->supplier;
    measure(state, set, reports::paymentLedgerTable(), [&](reports::ReportRows& rows) {
        reports::FillPaymentLedger(reports::paymentMember(db::PartnerSide::Supplier), set->base->c, c, rows);
    }, {floorStatement(
            "INSERT INTO BB_FKLS(ZL, RJE, LJE, JJE, LB) SELECT ?, 0, 0, COALESCE(SUM(x.A), 0), ? FROM ("
            "SELECT SUM(JE) AS A FROM GYSYF WHERE GYSBH = ? AND RQ < ? "
            "UNION ALL SELECT SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.GBH = ? AND H.RQ < ? "
            "UNION ALL SELECT -SUM(FK) FROM RKDT H WHERE GBH = ? AND RQ < ? AND EXISTS (SELECT 1 FROM RKDM L WHERE L.BH = H.BH) "
            "UNION ALL SELECT -SUM(JE) FROM GYSFK WHERE GYSBH = ? AND RQ < ?) x",
            {reports::broughtForwardText(), s, s, kFrom, s, kFrom, s, kFrom, s, kFrom}),
        floorStatement(
            "INSERT INTO BB_FKLS(RQ, BH, ZL, RJE, LJE, JJE, FK, LB) SELECT x.D, x.N, x.Z, x.I, x.O, "
            "SUM(x.I - x.O) OVER (ORDER BY x.D, x.S, x.N, x.K ROWS UNBOUNDED PRECEDING), K.MC, ? FROM ("
            "SELECT RQ AS D, 0 AS S, '' AS N, ID AS K, ? AS Z, JE AS I, 0 AS O, NULL AS F FROM GYSYF "
            "WHERE GYSBH = ? AND RQ >= ? AND RQ <= ? "
            "UNION ALL SELECT H.RQ, 1, H.BH, L.ID, H.ZL, L.JE, 0, NULL FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
            "WHERE H.GBH = ? AND H.RQ >= ? AND H.RQ <= ? "
            "UNION ALL SELECT RQ, 2, BH, 0, ZL, 0, FK, FKBH FROM RKDT H WHERE GBH = ? AND RQ >= ? AND RQ <= ? "
            "AND (TRIM(COALESCE(FKBH, '')) <> '' OR FK <> 0) AND EXISTS (SELECT 1 FROM RKDM L WHERE L.BH = H.BH) "
            "UNION ALL SELECT RQ, 3, RBH, 0, ?, 0, JE, FKBH FROM GYSFK WHERE GYSBH = ? AND RQ >= ? AND RQ <= ?"
            ") x LEFT JOIN FKLB K ON K.BH = x.F ORDER BY x.D, x.S, x.N, x.K",
            {s, reports::openingEntryText(), s, kFrom, kTo, s, kFrom, kTo, s, kFrom, kTo, reports::instalmentText(), s,
             kFrom, kTo})},
        {{QStringLiteral("RJE"), QStringLiteral("LJE")}, {}});
}

void BM_ArrivalVsStockIn(benchmark::State& state, Set* set) {
    reports::ArrivalConditions c;
    c.from = kFrom;
    c.to = kTo;
    measure(state, set, reports::arrivalVsStockInTable(),
            [&](reports::ReportRows& rows) { reports::FillArrivalVsStockIn(set->base->c, c, rows); },
            {floorStatement(
                "INSERT INTO BB_DHRK(LB, BH, MC, GG, JZDW, DSL, DJE, RSL, RJE, JSL, JJE) "
                "SELECT '', W.WZBM, W.WZMC, W.WZGG, W.JZDW, COALESCE(a.Q, 0), COALESCE(a.A, 0), COALESCE(s.Q, 0), "
                "COALESCE(s.A, 0), COALESCE(s.Q, 0) - COALESCE(a.Q, 0), COALESCE(s.A, 0) - COALESCE(a.A, 0) FROM WZLB W "
                "LEFT JOIN (SELECT L.WZBM AS M, SUM(L.SL) AS Q, SUM(L.JE) AS A FROM DHDT H JOIN DHDM L ON H.BH = L.BH "
                "WHERE H.RQ >= ? AND H.RQ <= ? GROUP BY L.WZBM) a ON a.M = W.WZBM "
                "LEFT JOIN (SELECT L.WZBM AS M, SUM(L.SL) AS Q, SUM(L.JE) AS A FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
                "WHERE H.RQ >= ? AND H.RQ <= ? GROUP BY L.WZBM) s ON s.M = W.WZBM",
                {kFrom, kTo, kFrom, kTo})},
            {{QStringLiteral("DJE"), QStringLiteral("RJE"), QStringLiteral("JJE")}, bench::materialRows("BH")});
}

void BM_PlanVsActual(benchmark::State& state, Set* set) {
    reports::PlanActualConditions c;
    c.year = kYear;
    measure(state, set, reports::planVsActualTable(),
            [&](reports::ReportRows& rows) { reports::FillPlanVsActual(set->base->c, c, rows); },
            {floorStatement(
                "INSERT INTO BB_JHSJ(BH, MC, GG, DW, JSL, JJE, SSL, SJE, CSL, CJE) "
                "SELECT W.WZBM, W.WZMC, W.WZGG, W.JZDW, COALESCE(p.Q, 0), COALESCE(p.A, 0), COALESCE(s.Q, 0), "
                "COALESCE(s.A, 0), COALESCE(s.Q, 0) - COALESCE(p.Q, 0), COALESCE(s.A, 0) - COALESCE(p.A, 0) FROM WZLB W "
                "LEFT JOIN (SELECT L.WZBM AS M, SUM(L.SL) AS Q, SUM(L.JE) AS A FROM GCJHT_M H JOIN GCJHM_M L ON H.BH = L.BH "
                "WHERE H.ZN = ? GROUP BY L.WZBM) p ON p.M = W.WZBM "
                "LEFT JOIN (SELECT M, SUM(Q) AS Q, SUM(A) AS A FROM ("
                "SELECT L.WZBM AS M, SUM(L.SL) AS Q, SUM(L.JE) AS A FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
                "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM UNION ALL "
                "SELECT L.WZBM, -SUM(L.SL), -SUM(L.JE) FROM THDT H JOIN THDM L ON H.BH = L.BH "
                "WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM) u GROUP BY M) s ON s.M = W.WZBM",
                {kYear, kYear, 12, kYear, 12})},
            {{QStringLiteral("JJE"), QStringLiteral("SJE"), QStringLiteral("CJE")}, bench::materialRows("BH")});
}

void BM_PlanSummary(benchmark::State& state, Set* set) {
    QStringList months, columns, sums;
    std::vector<db::Value> v;
    for (int m = 1; m <= 12; ++m) {
        months << QStringLiteral("SUM(CASE WHEN H.ZY = ? THEN L.SL ELSE 0 END) AS Q%1").arg(m);
        columns << QStringLiteral("SL%1").arg(m);
        sums << QStringLiteral("COALESCE(p.Q%1, 0)").arg(m);
        v.emplace_back(m);
    }
    v.emplace_back(kYear);
    const QString sql = QStringLiteral(
        "INSERT INTO BB_JHHZ(BH, MC, GG, DW, SL0, %1) SELECT W.WZBM, W.WZMC, W.WZGG, W.JZDW, COALESCE(p.Q0, 0), %2 "
        "FROM WZLB W LEFT JOIN (SELECT L.WZBM AS M, SUM(L.SL) AS Q0, %3 FROM GCJHT_M H JOIN GCJHM_M L ON H.BH = L.BH "
        "WHERE H.ZN = ? GROUP BY L.WZBM) p ON p.M = W.WZBM")
                            .arg(columns.join(u','), sums.join(u','), months.join(u','));
    measure(state, set, reports::planSummaryTable(),
            [&](reports::ReportRows& rows) { reports::FillPlanSummary(set->base->c, {}, kYear, rows); }, {{sql, v}},
            {});
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<Set>(argc, argv, newSet, "",
                                       {{"PaymentSummary", BM_PaymentSummary},
                                        {"PaymentDetail", BM_PaymentDetail},
                                        {"PaymentLedger", BM_PaymentLedger},
                                        {"ArrivalVsStockIn", BM_ArrivalVsStockIn},
                                        {"PlanVsActual", BM_PlanVsActual},
                                        {"PlanSummary", BM_PlanSummary}},
                                       5);
}
