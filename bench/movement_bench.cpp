// Movement totals on both engines over 1,000,000 posted lines of every kind
// that moves stock, each figure next to a hand-written floor over the same
// rows, as ratios:
//   - the totals of every kind grouped by material over a year, against one
//     hand-written grouped statement per kind read bare;
//   - the stock of every material and warehouse at the end of the year from
//     the totals, checked against the stock book KC, against the one
//     grouped statement of the posted effect read bare.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_timing.h"
#include "ledger_generator.h"
#include "reports/movement_totals.h"
#include "support/stock_invariant.h"
#include "support/test_support.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace vurn;
using common::VoucherKind;

namespace {

constexpr int kLines = 1000000;
constexpr int kLinesPerVoucher = 5;
constexpr int kYear = 2026;

using bench::timeMs;

struct Set {
    std::unique_ptr<test::ScratchDatabase> scratch;
    db::Connection c;
};

// A million posted lines: five-line vouchers of the eight kinds with lines
// and stocktake rows, with the stock book they make.
std::unique_ptr<Set> newSet(db::Engine e) {
    auto s = std::make_unique<Set>();
    s->scratch = std::make_unique<test::ScratchDatabase>(e);
    s->c = s->scratch->connect();
    db::Connection& c = s->c;
    db::createAccountSetSchema(c);
    const bench::Catalogue cat = bench::fillCatalogue(c);
    std::mt19937 rng(31);
    const VoucherKind kinds[] = {VoucherKind::OpeningBalance, VoucherKind::StockIn,  VoucherKind::PurchaseReturn,
                                 VoucherKind::Transfer,       VoucherKind::SpecAdjust, VoucherKind::StockOut,
                                 VoucherKind::ReturnToStock,  VoucherKind::Scrap};
    const int stocktakeRows = 40000;
    const int perKind = (kLines - stocktakeRows) / int(std::size(kinds)) / kLinesPerVoucher;
    int n = 0;
    for (VoucherKind k : kinds)
        bench::writeVouchers(c, k, bench::planVouchers(cat, k, perKind, kLinesPerVoucher, QStringLiteral("V%1-").arg(n++), rng),
                             true, kYear);
    bench::writeVouchers(c, VoucherKind::Stocktake, bench::planVouchers(cat, VoucherKind::Stocktake, stocktakeRows, 1, QString(), rng),
                         true, kYear);
    {
        db::Transaction tx(c);
        db::Statement add(c, QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES(?, ?, ?, ?)"));
        for (const auto& d : test::stockDifferences(c))
            add.exec({d.row.material, d.row.warehouse, d.expected.quantity, d.expected.amount});
        tx.commit();
    }
    if (c.isPostgres()) c.exec(QStringLiteral("ANALYZE"));
    return s;
}

// Reads a statement bare: every row fetched and counted, its last two
// columns touched.
qint64 readBare(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values) {
    QSqlQuery q(c.qt());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i].toVariant(c.engine()));
    q.exec();
    qint64 rows = 0;
    const int last = 2;
    qint64 touched = 0;
    while (q.next()) {
        ++rows;
        touched += q.value(last).toLongLong() + q.value(last - 1).toLongLong();
    }
    benchmark::DoNotOptimize(touched);
    return rows;
}

void BM_TotalsByMaterialOverAYear(benchmark::State& state, const Set* set) {
    const db::Connection& c = set->c;
    reports::MovementRequest r;
    r.span = reports::MovementSpan::yearToDate(kYear, 12);
    r.grouping = reports::MovementGrouping::Material;
    // The floor: one grouped statement per kind, as one would write it by hand.
    const char* floors[] = {
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.WZBM, SUM(L.RSL), SUM(L.RJE) FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.WZBM, SUM(L.CSL), SUM(L.CJE) FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM LLDT H JOIN LLDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM TKDT H JOIN TKDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM CKDT H JOIN CKDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM CKDT H JOIN CKDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT L.CWZBM, SUM(L.CSL), SUM(L.CJE) FROM GTDT H JOIN GTDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.CWZBM",
        "SELECT L.RWZBM, SUM(L.RSL), SUM(L.RJE) FROM GTDT H JOIN GTDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.RWZBM",
        "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM PFDT H JOIN PFDM L ON H.BH = L.BH WHERE H.ZN = ? AND H.ZY <= ? GROUP BY L.WZBM",
        "SELECT WZBM, SUM(SL), SUM(JE) FROM PYK WHERE ZN = ? AND ZY <= ? AND ZL = ? GROUP BY WZBM",
        "SELECT WZBM, SUM(SL), SUM(JE) FROM PYK WHERE ZN = ? AND ZY <= ? AND ZL <> ? GROUP BY WZBM",
    };
    for (auto _ : state) {
        qint64 rows = 0;
        const double ours = timeMs([&] { reports::streamMovementTotals(c, r, [&](const reports::MovementTotal&) { ++rows; }); });
        qint64 floorRows = 0;
        const double floor = timeMs([&] {
            for (const char* sql : floors) {
                const QString text = QString::fromLatin1(sql);
                std::vector<db::Value> values{kYear, 12};
                if (text.contains(QStringLiteral("ZL"))) values.emplace_back(QStringLiteral("盘盈"));
                floorRows += readBare(c, text, values);
            }
        });
        state.SetIterationTime(ours / 1000);
        state.counters["groups"] = double(rows);
        state.counters["floor_groups"] = double(floorRows);
        state.counters["ms"] = ours;
        state.counters["floor_ms"] = floor;
        state.counters["x_of_floor"] = ours / floor;
    }
}

void BM_StockOfEveryPairAtYearEnd(benchmark::State& state, const Set* set) {
    const db::Connection& c = set->c;
    reports::MovementRequest r;
    r.span = reports::MovementSpan::upToPeriodEnd(kYear, 12);
    r.filter.postedOnly = true;
    r.grouping = reports::MovementGrouping::MaterialWarehouse;
    for (const reports::MovementKind k : reports::allMovementKinds())
        if (k != reports::MovementKind::OpeningVoucherIn && k != reports::MovementKind::OpeningVoucherOut) r.kinds.push_back(k);
    const test::PostedEffectQuery effect = test::postedEffectQuery();
    for (auto _ : state) {
        std::map<std::pair<QString, QString>, reports::QuantityAmount> stock;
        const double ours = timeMs([&] {
            reports::streamMovementTotals(c, r, [&](const reports::MovementTotal& t) {
                auto& v = stock[{t.material, t.warehouse}];
                if (reports::addsToStock(t.kind)) v += {t.quantity, t.amount};
                else v += {-t.quantity, -t.amount};
            });
        });
        // Every pair equals the stock book.
        std::size_t differ = 0, books = 0;
        db::Statement kc(c, QStringLiteral("SELECT WZBM, CKBH, KSL, KJE FROM KC"), db::Statement::Mode::Streaming);
        kc.exec();
        while (kc.next()) {
            ++books;
            const auto it = stock.find({kc.text(0), kc.text(1)});
            const reports::QuantityAmount want{kc.money(2), kc.money(3)};
            if (it == stock.end() ? want != reports::QuantityAmount{} : it->second != want) ++differ;
        }
        if (differ != 0) state.SkipWithError("the stock from the totals differs from the stock book");
        const double floor = timeMs([&] { readBare(c, effect.sql, effect.values); });
        // The totals streamed alone, without adding them up into pairs.
        qint64 totals = 0;
        const double streamed = timeMs([&] { reports::streamMovementTotals(c, r, [&](const reports::MovementTotal&) { ++totals; }); });
        state.SetIterationTime(ours / 1000);
        state.counters["pairs"] = double(books);
        state.counters["totals"] = double(totals);
        state.counters["stream_ms"] = streamed;
        state.counters["ms"] = ours;
        state.counters["floor_ms"] = floor;
        state.counters["x_of_floor"] = ours / floor;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<db::Engine> engines{db::Engine::Sqlite};
    if (test::havePostgres()) engines.push_back(db::Engine::Postgres);
    else std::printf("VURNMAT_TEST_PG is not set: PostgreSQL skipped\n");
    std::vector<std::unique_ptr<Set>> sets;
    for (db::Engine e : engines) {
        sets.push_back(newSet(e));
        const Set* set = sets.back().get();
        const std::string name = test::engineName(e);
        benchmark::RegisterBenchmark(("TotalsByMaterialOverAYear/" + name).c_str(), BM_TotalsByMaterialOverAYear, set)
            ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StockOfEveryPairAtYearEnd/" + name).c_str(), BM_StockOfEveryPairAtYearEnd, set)
            ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
