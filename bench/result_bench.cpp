// The query result rows on both engines: 1,000,000 stock-in lines
// (VURN_BENCH_LINES sets another number), with their material, warehouse
// and supplier names, streamed into the result row model in the query's 25
// columns, next to a bare streaming read of the same statement through the
// engine's own client interface (every column's value fetched, nothing
// kept), as a ratio;
// and the memory the rows take beyond their texts, per row: the model's
// own records, and the process's peak anonymous memory during the fill (not
// the database file SQLite maps into memory) less the texts.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_stream.h"
#include "bench_timing.h"
#include "bench_set.h"
#include "platform/result_rows.h"
#include "queries/query_result.h"
#include "support/test_support.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

using namespace vurn;

namespace {

constexpr int kLinesPerVoucher = 5;

using bench::timeMs;

using Set = bench::BenchSet;

// The statement a stock-in query hands to the result: 20 columns.
const QString kSql = QStringLiteral(
    "SELECT H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, L.BEI, "
    "C.MC, G.MC AS GMC, H.HTH, H.FPH, H.ZN, H.ZY, H.ZL "
    "FROM RKDT H INNER JOIN RKDM L ON H.BH = L.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM "
    "LEFT JOIN CK C ON C.BH = H.CBH LEFT JOIN GYS G ON G.BH = H.GBH "
    "WHERE H.ZN = ? ORDER BY H.RQ, L.ID");

platform::ResultSource source() {
    std::vector<platform::ResultCell> cells(queries::QueryResultColumnCount);
    const char* const fields[] = {"BH", "SBH", "RQ", "WZBM", "WZMC", "WZGG", "DW", "PP", "CD", "SL", "DJ", "JE",
                                  "BEI", "MC", "GMC", nullptr, "HTH", "FPH", nullptr, nullptr, "ZN", "ZY", "ZL"};
    for (int c = queries::VoucherNumberColumn; c < queries::QueryResultColumnCount; ++c)
        if (const char* f = fields[c - queries::VoucherNumberColumn]) cells[size_t(c)] = platform::ResultCell::field(QLatin1String(f));
    return {kSql, {2026}, cells};
}

// The stock-in lines (a million by default) in five-line vouchers over the
// year, with manual numbers, contracts, invoices, sub-kinds and a remark on
// every third line.
std::unique_ptr<Set> newSet(db::Engine e) {
    auto s = bench::emptySet(e);
    db::Connection& c = s->c;
    const bench::Catalogue cat = bench::fillCatalogue(c);
    std::mt19937 rng(17);
    auto pick = [&](const QStringList& l) { return l[int(rng() % unsigned(l.size()))]; };
    const QString kinds[] = {QStringLiteral("采购入库"), QStringLiteral("调拨入库"), QStringLiteral("甲方供货"),
                             QStringLiteral("暂估入库")};
    const QString remarks[] = {QStringLiteral("钢筋加工用"), QStringLiteral("三号楼基础"), QStringLiteral("退回重验")};
    db::Transaction tx(c);
    db::Statement head(c, QStringLiteral("INSERT INTO RKDT(BH,SBH,RQ,GBH,CBH,ZL,HTH,FPH,XZ,CZ,ZN,ZY) "
                                         "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"));
    db::Statement line(c, QStringLiteral("INSERT INTO RKDM(BH,WZBM,SL,DJ,JE,BEI) VALUES(?,?,?,?,?,?)"));
    const int vouchers = int(bench::benchLines() / kLinesPerVoucher);
    for (int v = 0; v < vouchers; ++v) {
        const int month = 1 + int(qint64(v) * 12 / vouchers);
        const QString number = QStringLiteral("C12026%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(v, 6, 10, QLatin1Char('0'));
        head.exec({number, QStringLiteral("SG-%1").arg(v), QDate(2026, month, 1 + v % 28), pick(cat.suppliers),
                   pick(cat.warehouses), kinds[v % 4], QStringLiteral("HT2026-%1").arg(v % 997),
                   QStringLiteral("FP%1").arg(v), db::Flag{true}, db::Flag{false}, 2026, month});
        for (int l = 0; l < kLinesPerVoucher; ++l) {
            const Money q = Money::fromRaw(10000 + qint64(rng() % 2000000));
            const Money p = Money::fromRaw(1000 + qint64(rng() % 50000000));
            const int n = v * kLinesPerVoucher + l;
            line.exec({number, pick(cat.materials), q, p, q.times(p),
                       n % 3 == 0 ? db::Value(remarks[n % 9 / 3]) : db::Value(db::Null{})});
        }
    }
    tx.commit();
    bench::analyse(c);
    return s;
}

// The floor: the statement streamed bare through the engine's own client
// interface (the fastest streaming read, which the model reads through
// too), every column's value fetched and dropped.
qint64 readBare(const db::Connection& c) { return bench::streamNative(c, kSql, {2026}); }

void BM_ResultRowsIntoTheModel(benchmark::State& state, const Set* set) {
    const db::Connection& c = set->c;
    const platform::ResultSource src = source();
    // Sizes are the same every run; the peak is the highest of them.
    bench::FloorRatio ratio;
    int added = 0;
    platform::ResultRows::MemoryUse use;
    qint64 peakDeltaKb = 0;
    for (auto _ : state) {
        qint64 floorRows = 0;
        const double floor = timeMs([&] { floorRows = readBare(c); });

        auto rows = std::make_unique<platform::ResultRows>();
        rows->setColumns(queries::queryResultColumns());
        malloc_trim(0);
        const qint64 baseKb = bench::anonKb();
        bench::AnonPeak held;
        added = 0;
        const double ours = timeMs([&] { added = rows->appendSource(c, src); });
        const qint64 peakKb = held.stop();
        if (added != floorRows) state.SkipWithError("the model holds another number of rows than the statement gives");
        use = rows->memoryUse();
        peakDeltaKb = std::max(peakDeltaKb, peakKb - baseKb);
        // A cell shown reads the stored values back.
        benchmark::DoNotOptimize(rows->text(added - 1, queries::AmountColumn));

        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    ratio.report(state);
    state.counters["rows"] = double(added);
    state.counters["record_B_per_row"] = double(use.recordBytes) / added;
    state.counters["text_B_per_row"] = double(use.textBytes) / added;
    state.counters["peak_B_per_row_beyond_texts"] = double(peakDeltaKb * 1024 - use.textBytes) / added;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<db::Engine> engines = bench::benchEngines();
    std::vector<std::unique_ptr<Set>> sets;
    for (db::Engine e : engines) {
        sets.push_back(newSet(e));
        const std::string name = test::engineName(e);
        Set* set = sets.back().get();
        for (benchmark::internal::Benchmark* b :
             bench::registerEachPlan("ResultRowsIntoTheModel/" + name, e, bench::connectionsOf(*set),
                                     [set](benchmark::State& s) { BM_ResultRowsIntoTheModel(s, set); }))
            b->Iterations(bench::runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
