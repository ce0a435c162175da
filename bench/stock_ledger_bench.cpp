// The stock status at a period and the material ledger on both engines over
// the report data generator's voucher lines (VURN_BENCH_LINES, default 1,000,000) of two account years
// (every voucher posted, every factor 1), each figure
// next to a hand-written floor over the same rows, as ratios:
//   - KCSJD over every pair of the stock book, by account period and by a
//     date span, against one hand-written grouped statement of the signed
//     movements up to the period's end, read bare;
//   - a twelve-month ledger of the busiest material over every warehouse,
//     written into the private BB_LS, against one hand-written ordered select
//     of its lines plus the same number of inserts.
// Before timing, KCSJD at the last period with every factor 1 is checked to
// equal KCDQ (the stock book) row by row.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_timing.h"
#include "db/schema.h"
#include "bench_set.h"
#include "queries/stock_status.h"
#include "reports/material_ledger.h"
#include "reports/report_run.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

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
    db::createCommonSchema(s->common);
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
    // The floor: the pairs' signed movements grouped by hand, read bare.
    const QString floorSql = QStringLiteral("SELECT M, W, SUM(Q), SUM(A) FROM (%1) x GROUP BY M, W")
                                 .arg(QString::fromLatin1(kSignedMovements).arg(span.condition));
    std::vector<db::Value> floorValues;
    for (int part = 0; part < 11; ++part) {
        if (part == 10) floorValues.insert(floorValues.end(), {QStringLiteral("盘盈"), QStringLiteral("盘盈")});
        floorValues.insert(floorValues.end(), span.values.begin(), span.values.end());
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
        const double floor = timeMs([&] { floorRows = bench::readBare(c, floorSql, floorValues); });
        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["pairs"] = rows;
    state.counters["floor_groups"] = double(floorRows);
}

void BM_LedgerOfTheBusiestMaterialOverAYear(benchmark::State& state, Set* set) {
    const db::Connection& c = set->base->c;
    db::Connection& common = set->common;
    const reports::LedgerRequest request{QString(), set->busiest, QDate(kYear, 1, 1), QDate(kYear, 12, 31)};
    // The floor: its lines in one ordered select, and as many inserts.
    const char* const parts[] = {
        "SELECT H.RQ AS D, H.BH AS B, L.SL AS Q, L.JE AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.WZBM = ?",
        "SELECT H.RQ, H.BH, L.SL, L.JE FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.WZBM = ?",
        "SELECT H.RQ, H.BH, L.SL, L.JE FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.WZBM = ?",
        "SELECT H.RQ, H.BH, L.SL, L.JE FROM CKDT H JOIN CKDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.WZBM = ?",
        "SELECT H.RQ, H.BH, L.SL, L.JE FROM CKDT H JOIN CKDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.WZBM = ?",
        "SELECT H.RQ, H.BH, L.CSL, L.CJE FROM GTDT H JOIN GTDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.CWZBM = ?",
        "SELECT H.RQ, H.BH, L.RSL, L.RJE FROM GTDT H JOIN GTDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.RWZBM = ?",
        "SELECT H.RQ, H.BH, L.SL, L.JE FROM LLDT H JOIN LLDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.WZBM = ?",
        "SELECT H.RQ, H.BH, L.SL, L.JE FROM TKDT H JOIN TKDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.WZBM = ?",
        "SELECT H.RQ, H.BH, L.SL, L.JE FROM PFDT H JOIN PFDM L ON H.BH = L.BH WHERE H.RQ >= ? AND H.RQ <= ? AND L.WZBM = ?",
        "SELECT RQ, '', SL, JE FROM PYK WHERE RQ >= ? AND RQ <= ? AND WZBM = ?",
    };
    QStringList sqlParts;
    std::vector<db::Value> values;
    for (const char* part : parts) {
        sqlParts << QString::fromLatin1(part);
        values.insert(values.end(), {request.from, request.to, request.material});
    }
    const QString floorSql = QStringLiteral("SELECT * FROM (%1) x ORDER BY D, B").arg(sqlParts.join(QStringLiteral(" UNION ALL ")));
    const reports::ReportTable table = reports::LedgerTable();
    bench::FloorRatio ratio;
    int lines = 0, floorLines = 0;
    for (auto _ : state) {
        const double ours = timeMs([&] {
            db::Transaction tx(common);
            common.exec(QStringLiteral("DELETE FROM BB_LS"));
            reports::ReportRows rows(common, table.name, table.columns, {});
            reports::WriteLedger(c, Money::fromInt(1), request, rows);
            rows.flush();
            lines = rows.count();
            tx.commit();
        });
        floorLines = 0;
        const double floor = timeMs([&] {
            db::Transaction tx(common);
            common.exec(QStringLiteral("DELETE FROM BB_LS"));
            db::Statement insert(common, QStringLiteral("INSERT INTO BB_LS(RQ,BH,ZL,RSL,RDJ,RJE,LSL,LDJ,LJE,JSL,JDJ,JJE,LB) "
                                                        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            QSqlQuery q(c.qt());
            q.setForwardOnly(true);
            q.prepare(floorSql);
            for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i].toVariant(c.engine()));
            q.exec();
            const Money zero;
            auto add = [&](const QString& day, qint64 qty, qint64 amount) {
                insert.exec({day, QString(), QString(), Money::fromRaw(qty), zero, Money::fromRaw(amount), zero, zero, zero,
                             zero, zero, zero, QString()});
                ++floorLines;
            };
            add(QString(), 0, 0);
            while (q.next()) add(q.value(0).toString(), q.value(2).toLongLong(), q.value(3).toLongLong());
            tx.commit();
        });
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
        for (const Span& s : spans())
            benchmark::RegisterBenchmark(("StockAtPeriodOfEveryPair/" + std::string(s.name) + "/" + name).c_str(),
                                         BM_StockAtPeriodOfEveryPair, set, s)
                ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LedgerOfTheBusiestMaterialOverAYear/" + name).c_str(),
                                     BM_LedgerOfTheBusiestMaterialOverAYear, set)
            ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
