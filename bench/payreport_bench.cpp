// The payment and receipt reports and the plan and arrival comparisons on
// both engines over the report data generator's 1,000,000 voucher lines
// (with the stock-in lines copied as arrivals), each run into its private
// report table in one transaction, next to a hand-written floor over the
// same rows, as ratios:
//   - the supplier summary of one account month over every supplier,
//     against one grouped statement per source and span read bare;
//   - the supplier detail of one account month, against the two ordered
//     statements of vouchers and instalments read bare;
//   - the ledger of one supplier over a year, against its four grouped
//     brought-forward sums and four ordered statements of the days;
//   - arrivals against stock-in over a year, plans against actual over a
//     year and the plan summary of a year over the whole catalogue, against
//     the catalogue and one grouped statement per source read bare.
// The report's rows go in one INSERT each; `rows` says how many.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_timing.h"
#include "report_generator.h"
#include "reports/payment_reports.h"
#include "reports/plan_reports.h"
#include "support/test_support.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace vurn;

namespace {

constexpr int kYear = 2026;  // the generated set's current year

using bench::timeMs;

struct Set {
    std::unique_ptr<test::ScratchDatabase> scratch;
    db::Connection c;
    QString supplier;  // the ledger's supplier
};

std::unique_ptr<Set> newSet(db::Engine e) {
    auto s = std::make_unique<Set>();
    s->scratch = std::make_unique<test::ScratchDatabase>(e);
    s->c = s->scratch->connect();
    db::createAccountSetSchema(s->c);
    db::createPerConnectionTables(s->c);
    bench::ReportSetSize size;
    size.firstYear = kYear - 1;
    QElapsedTimer timer;
    timer.start();
    const bench::ReportSet set = bench::generateReportSet(s->c, size);
    // Arrivals: every stock-in voucher was an arrival first.
    {
        db::Transaction tx(s->c);
        s->c.exec(QStringLiteral("INSERT INTO DHDT(BH, RQ, CBH, GBH) SELECT BH, RQ, CBH, GBH FROM RKDT"));
        s->c.exec(QStringLiteral("INSERT INTO DHDM(BH, WZBM, SL, JE) SELECT BH, WZBM, SL, JE FROM RKDM"));
        tx.commit();
    }
    if (e == db::Engine::Postgres) s->c.exec(QStringLiteral("ANALYZE"));
    s->supplier = set.catalogue.suppliers.last();  // a supplier no other code begins with
    std::printf("%s: %lld voucher lines written in %.1f s\n", test::engineName(e).c_str(),
                static_cast<long long>(set.voucherLines), double(timer.elapsed()) / 1000);
    return s;
}


struct Floor {
    const char* sql;
    std::vector<db::Value> values;
};

// Runs a report into its table in one transaction, then the floor; records both.
void measure(benchmark::State& state, Set* set, const reports::ReportTable& table,
             const std::function<void(reports::ReportRows&)>& fill, const std::vector<Floor>& floors) {
    db::Connection& c = set->c;
    for (auto _ : state) {
        int rows = 0;
        const double ours = timeMs([&] {
            db::Transaction tx(c);
            c.exec(QStringLiteral("DELETE FROM ") + table.name);
            reports::ReportRows out(c, table.name, table.columns, {});
            fill(out);
            out.flush();
            rows = out.count();
            tx.commit();
        });
        const double floor = timeMs([&] {
            for (const Floor& f : floors) bench::readBare(c, QString::fromLatin1(f.sql), f.values, 1);
        });
        state.SetIterationTime(ours / 1000);
        state.counters["rows"] = rows;
        state.counters["ms"] = ours;
        state.counters["floor_ms"] = floor;
        state.counters["x_of_floor"] = ours / floor;
    }
}

const QDate kFrom(kYear, 1, 1), kTo(kYear, 12, 31);

void BM_PaymentSummary(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {reports::DateMode::AccountPeriod, QString::number(kYear), QStringLiteral("6"), {}, {}};
    const std::vector<Floor> floors = {
        {"SELECT BH, MC, JC FROM GYS ORDER BY BH", {}},
        {"SELECT GYSBH, SUM(JE) FROM GYSYF WHERE SH = 1 GROUP BY GYSBH", {}},
        {"SELECT H.GBH, SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.XZ = 1 AND (H.ZN < ? OR (H.ZN = ? AND H.ZY < ?)) GROUP BY H.GBH", {kYear, kYear, 6}},
        {"SELECT H.GBH, SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.XZ = 1 AND H.ZN = ? AND H.ZY = ? GROUP BY H.GBH", {kYear, 6}},
        {"SELECT GBH, SUM(FK) FROM RKDT WHERE XZ = 1 AND (ZN < ? OR (ZN = ? AND ZY < ?)) GROUP BY GBH", {kYear, kYear, 6}},
        {"SELECT GBH, SUM(FK) FROM RKDT WHERE XZ = 1 AND ZN = ? AND ZY = ? GROUP BY GBH", {kYear, 6}},
        {"SELECT GYSBH, SUM(JE) FROM GYSFK WHERE ZN < ? OR (ZN = ? AND ZY < ?) GROUP BY GYSBH", {kYear, kYear, 6}},
        {"SELECT GYSBH, SUM(JE) FROM GYSFK WHERE ZN = ? AND ZY = ? GROUP BY GYSBH", {kYear, 6}},
    };
    measure(state, set, reports::paymentSummaryTable(), [&](reports::ReportRows& rows) {
        reports::FillPaymentSummary(reports::paymentMember(reports::PaymentSide::Supplier), set->c, c, rows);
    }, floors);
}

void BM_PaymentDetail(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {reports::DateMode::AccountPeriod, QString::number(kYear), QStringLiteral("6"), {}, {}};
    const std::vector<Floor> floors = {
        {"SELECT BH, MC, JC FROM GYS ORDER BY BH", {}},
        {"SELECT BH, MC FROM FKLB", {}},
        {"SELECT GBH, BH, RQ, FKBH, FK, ZN, ZY, ZL FROM RKDT WHERE XZ = 1 AND ZN = ? AND ZY = ? ORDER BY GBH, BH", {kYear, 6}},
        {"SELECT GYSBH, RBH, RQ, FKBH, JE, ZN, ZY FROM GYSFK WHERE ZN = ? AND ZY = ? ORDER BY GYSBH, RBH", {kYear, 6}},
    };
    measure(state, set, reports::paymentDetailTable(), [&](reports::ReportRows& rows) {
        reports::FillPaymentDetail(reports::paymentMember(reports::PaymentSide::Supplier), set->c, c, rows);
    }, floors);
}

void BM_PaymentLedger(benchmark::State& state, Set* set) {
    reports::PaymentConditions c;
    c.period = {reports::DateMode::BusinessDates, {}, {}, kFrom, kTo};
    c.partnerCode = set->supplier;
    const QString s = set->supplier;
    const std::vector<Floor> floors = {
        {"SELECT GYSBH, SUM(JE) FROM GYSYF WHERE GYSBH = ? AND RQ < ? GROUP BY GYSBH", {s, kFrom}},
        {"SELECT H.GBH, SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.GBH = ? AND H.RQ < ? GROUP BY H.GBH", {s, kFrom}},
        {"SELECT GBH, SUM(FK) FROM RKDT H WHERE GBH = ? AND RQ < ? AND EXISTS (SELECT 1 FROM RKDM L WHERE L.BH = H.BH) GROUP BY GBH", {s, kFrom}},
        {"SELECT GYSBH, SUM(JE) FROM GYSFK WHERE GYSBH = ? AND RQ < ? GROUP BY GYSBH", {s, kFrom}},
        {"SELECT GYSBH, RQ, JE FROM GYSYF WHERE GYSBH = ? AND RQ >= ? AND RQ <= ? ORDER BY RQ, ID", {s, kFrom, kTo}},
        {"SELECT H.RQ, H.BH, H.ZL, L.JE FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.GBH = ? AND H.RQ >= ? AND H.RQ <= ? ORDER BY H.RQ, H.BH, L.ID", {s, kFrom, kTo}},
        {"SELECT RQ, BH, ZL, FKBH, FK FROM RKDT H WHERE GBH = ? AND RQ >= ? AND RQ <= ? AND EXISTS (SELECT 1 FROM RKDM L WHERE L.BH = H.BH) ORDER BY RQ, BH", {s, kFrom, kTo}},
        {"SELECT RQ, RBH, FKBH, JE FROM GYSFK WHERE GYSBH = ? AND RQ >= ? AND RQ <= ? ORDER BY RQ, RBH", {s, kFrom, kTo}},
    };
    measure(state, set, reports::paymentLedgerTable(), [&](reports::ReportRows& rows) {
        reports::FillPaymentLedger(reports::paymentMember(reports::PaymentSide::Supplier), set->c, c, rows);
    }, floors);
}

const Floor kCatalogue{"SELECT WZBM, WZMC, WZGG, JZDW, XS, MJ, JB FROM WZLB ORDER BY WZBM", {}};

void BM_ArrivalVsStockIn(benchmark::State& state, Set* set) {
    reports::ArrivalConditions c;
    c.from = kFrom;
    c.to = kTo;
    const std::vector<Floor> floors = {
        kCatalogue,
        {"SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM DHDT H JOIN DHDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? GROUP BY L.WZBM", {kFrom, kTo}},
        {"SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? GROUP BY L.WZBM", {kFrom, kTo}},
    };
    measure(state, set, reports::arrivalVsStockInTable(),
            [&](reports::ReportRows& rows) { reports::FillArrivalVsStockIn(set->c, c, rows); }, floors);
}

void BM_PlanVsActual(benchmark::State& state, Set* set) {
    reports::PlanActualConditions c;
    c.year = kYear;
    const std::vector<Floor> floors = {
        kCatalogue,
        {"SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM GCJHT_M H JOIN GCJHM_M L ON H.BH = L.BH WHERE H.ZN = ? GROUP BY L.WZBM", {kYear}},
        {"SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM", {kYear, 12}},
        {"SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM", {kYear, 12}},
    };
    measure(state, set, reports::planVsActualTable(),
            [&](reports::ReportRows& rows) { reports::FillPlanVsActual(set->c, c, rows); }, floors);
}

void BM_PlanSummary(benchmark::State& state, Set* set) {
    const std::vector<Floor> floors = {
        kCatalogue,
        {"SELECT L.WZBM, H.ZY, SUM(L.SL) FROM GCJHT_M H JOIN GCJHM_M L ON H.BH = L.BH WHERE H.ZN = ? GROUP BY L.WZBM, H.ZY", {kYear}},
    };
    measure(state, set, reports::planSummaryTable(),
            [&](reports::ReportRows& rows) { reports::FillPlanSummary(set->c, {}, kYear, rows); }, floors);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<db::Engine> engines{db::Engine::Sqlite};
    if (test::havePostgres()) engines.push_back(db::Engine::Postgres);
    else std::printf("VURNMAT_TEST_PG is not set: PostgreSQL skipped\n");
    std::vector<std::unique_ptr<Set>> sets;
    const std::pair<const char*, void (*)(benchmark::State&, Set*)> reports[] = {
        {"PaymentSummary", BM_PaymentSummary},   {"PaymentDetail", BM_PaymentDetail},
        {"PaymentLedger", BM_PaymentLedger},     {"ArrivalVsStockIn", BM_ArrivalVsStockIn},
        {"PlanVsActual", BM_PlanVsActual},       {"PlanSummary", BM_PlanSummary},
    };
    for (db::Engine e : engines) {
        sets.push_back(newSet(e));
        Set* set = sets.back().get();
        const std::string name = test::engineName(e);
        for (const auto& [report, fn] : reports)
            benchmark::RegisterBenchmark((std::string(report) + "/" + name).c_str(), fn, set)
                ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
