// The use check of a delete in the disabled-records window, on both engines:
// 2,000, 20,000 and 50,000 disabled materials checked at once, as the window
// checks them before it deletes them all (`ms`), in an account set of
// VURN_BENCH_LINES voucher lines (default 1,000,000) of the report data
// generator over a catalogue of 50,000 materials, with stock, plans and
// every kind of voucher. Half the records are materials of the catalogue,
// half codes that no row names, listed by code as the window lists them.
//
// The floor (`floor_ms`, `x_of_floor`) is the faster of two hand-written
// statements over every use table and column at once, the codes bound as
// one list: each code looked up in each use by EXISTS, or each use's rows of
// the codes read, one DISTINCT a use. Before timing, the program's answer must be
// the floor's, record by record and use by use in the window's order, no code
// that no row names may be found, and some records must be found used, or
// the benchmark stops with an error. On PostgreSQL each size runs again as
// its `/serial` twin with `max_parallel_workers_per_gather = 0` on every
// connection. PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite
// runs.
#include "bench_engines.h"
#include "bench_set.h"
#include "bench_timing.h"
#include "db/bound_list.h"
#include "db/document_kinds.h"
#include "db/row_reader.h"
#include "db/schema.h"
#include "masterdata/places/place_records.h"
#include "report_generator.h"
#include "support/installation.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace vurn;
using namespace vurn::db;
using masterdata::DisabledKind;
using masterdata::DisabledRecord;

namespace {


struct Use {
    QString table;
    const char* column;
    const char* what;
};

// The tables and columns that name a material, in the window's order.
std::vector<Use> materialUses() {
    using K = DocumentKind;
    const auto l = [](K k) { return lineTableOf(k); };
    return {{QStringLiteral("KC"), "WZBM", "库存"},      {l(K::StockIn), "WZBM", "入库凭单"},
            {l(K::StockOut), "WZBM", "出库凭单"},        {l(K::PurchaseReturn), "WZBM", "退货凭单"},
            {l(K::ReturnToStock), "WZBM", "退库凭单"},   {l(K::Scrap), "WZBM", "报废凭单"},
            {l(K::SpecAdjust), "CWZBM", "规调凭单"},     {l(K::SpecAdjust), "RWZBM", "规调凭单"},
            {l(K::Transfer), "WZBM", "调库凭单"},        {l(K::Arrival), "WZBM", "到货凭单"},
            {l(K::OpeningBalance), "WZBM", "期初余额"},  {headTableOf(K::Stocktake), "WZBM", "盘点盈亏"},
            {l(K::ProjectPlan), "WZBM", "工程计划"},     {l(K::MonthPlan), "WZBM", "月度计划"}};
}

struct Bench {
    std::unique_ptr<test::Installation> inst;
    QStringList materials;  // the catalogue's, by code
};

std::unique_ptr<Bench> makeBench(Engine e) {
    auto b = std::make_unique<Bench>();
    b->inst = std::make_unique<test::Installation>(e, QStringLiteral("1"));
    b->inst->enter(QStringLiteral("1"));
    test::forbidNegativeStock(b->inst->dbs.CommonDatabase, 1, true, QStringLiteral("一号账套"));
    bench::ReportSetSize size;
    size.voucherLines = bench::benchLines();
    size.catalogue.items = bench::sized(500, 50);  // 50,000 materials
    QElapsedTimer timer;
    timer.start();
    Connection& set = b->inst->dbs.AccountSetDatabase;
    const bench::ReportSet generated = bench::generateReportSet(set, size);
    ensureAccountSetIndexes(set);
    bench::analyse(set);
    b->materials = generated.catalogue.materials;
    b->materials.sort();
    std::printf("%s: %lld voucher lines over %lld materials written in %.1f s\n", test::engineName(e).c_str(),
                static_cast<long long>(generated.voucherLines), static_cast<long long>(b->materials.size()),
                double(timer.elapsed()) / 1000);
    return b;
}

// `n` records, half the catalogue's materials (spread over it), half codes
// no row names, by code.
std::vector<DisabledRecord> recordsOf(const Bench& b, int n) {
    QStringList codes;
    const int fromCatalogue = n / 2;
    const qsizetype step = b.materials.size() / fromCatalogue;
    for (int i = 0; i < fromCatalogue; ++i) codes << b.materials.at(i * step);
    for (int i = fromCatalogue; i < n; ++i) codes << QStringLiteral("X%1").arg(i, 6, 10, QLatin1Char('0'));
    codes.sort();
    std::vector<DisabledRecord> records;
    for (qsizetype i = 0; i < codes.size(); ++i) records.push_back({i + 1, codes.at(i)});
    return records;
}

// The floor's two forms, each one statement over every use with the codes
// bound once: each code looked up in each use (`exists`), or each use's rows
// of the codes read (`joined`).
QString floorSql(Engine e, bool exists) {
    const std::vector<Use> uses = materialUses();
    QStringList parts;
    for (size_t u = 0; u < uses.size(); ++u)
        parts << (exists ? QStringLiteral("SELECT %1 AS U, K.C FROM K WHERE EXISTS (SELECT 1 FROM %2 T WHERE T.%3 = K.C)")
                         : QStringLiteral("SELECT DISTINCT %1 AS U, T.%3 FROM %2 T WHERE T.%3 IN (SELECT C FROM K)"))
                     .arg(u)
                     .arg(uses[u].table, QLatin1String(uses[u].column));
    // The codes as bound, not made distinct (a code twice is looked up twice):
    // the faster on both engines.
    const QString keys = e == Engine::Postgres ? QStringLiteral("SELECT unnest(string_to_array(?, ?))")
                                               : QStringLiteral("SELECT value FROM json_each(?)");
    return QStringLiteral("WITH K(C) AS MATERIALIZED (%1) %2").arg(keys, parts.join(QStringLiteral(" UNION ALL ")));
}

// The floor's rows: each code with the uses that name it.
QHash<QString, std::vector<int>> floorRun(const Connection& set, const std::vector<DisabledRecord>& records,
                                          bool exists) {
    QStringList codes;
    for (const DisabledRecord& r : records) codes << r.code;
    const BoundList list(set.engine(), codes);
    RowReader r(set, floorSql(set.engine(), exists));
    r.exec(list.values());
    QHash<QString, std::vector<int>> named;
    while (r.next()) named[r.text(1)].push_back(int(r.integer(0)));
    return named;
}

// Whether the program's answer is the floor's: empty when it is.
QString fault(const masterdata::RecordUseCheck& check, const std::vector<DisabledRecord>& records,
              const QHash<QString, std::vector<int>>& named, const QString& setText) {
    const std::vector<Use> uses = materialUses();
    std::vector<QStringList> expected(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const auto found = named.constFind(records[i].code);
        if (found == named.cend()) continue;
        std::vector<int> inOrder = *found;
        std::sort(inOrder.begin(), inOrder.end());
        for (int u : inOrder) {
            const QString what = QString::fromUtf8(uses[size_t(u)].what);
            if (!expected[i].contains(what)) expected[i] << what;
        }
    }
    if (!check.unopenedSet.isEmpty()) return QStringLiteral("a set was not opened: ") + check.reason;
    size_t at = 0, used = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (expected[i].isEmpty()) continue;
        ++used;
        if (records[i].code.startsWith(u'X')) return QStringLiteral("a code no row names found used: ") + records[i].code;
        if (at >= check.uses.size() || check.uses[at].record != i || check.uses[at].set != setText ||
            check.uses[at].uses != expected[i])
            return QStringLiteral("the check differs from the floor at %1").arg(records[i].code);
        ++at;
    }
    if (at != check.uses.size()) return QStringLiteral("the check found more records used than the floor");
    if (used == 0) return QStringLiteral("no record found used");
    return {};
}

void BM_DeleteCheck(benchmark::State& state, Bench* b, int n) {
    const std::vector<DisabledRecord> records = recordsOf(*b, n);
    const Session& session = b->inst->session;
    const Databases& dbs = b->inst->dbs;
    const QString setText = QStringLiteral("1 一号账套");
    bench::FloorRatio ratio;
    double existsMs = 0, joinedMs = 0;  // each form's mean
    QString why;
    try {
        // Once untimed, and checked: neither side pays alone for a fresh session.
        const masterdata::RecordUseCheck check = masterdata::recordUsesInSets(session, dbs, DisabledKind::Material, records);
        for (bool exists : {true, false})
            if (why.isEmpty()) why = fault(check, records, floorRun(dbs.AccountSetDatabase, records, exists), setText);
        size_t found = check.uses.size();
        for (auto _ : state) {
            if (!why.isEmpty()) break;
            masterdata::RecordUseCheck timed;
            const double ms = bench::timeMs(
                [&] { timed = masterdata::recordUsesInSets(session, dbs, DisabledKind::Material, records); });
            // The faster form is the floor; each must give the program's answer.
            double floor = 0;
            for (bool exists : {true, false}) {
                QHash<QString, std::vector<int>> named;
                const double t = bench::timeMs([&] { named = floorRun(dbs.AccountSetDatabase, records, exists); });
                floor = floor == 0 ? t : std::min(floor, t);
                (exists ? existsMs : joinedMs) += t / double(state.max_iterations);
                if (why.isEmpty()) why = fault(timed, records, named, setText);
            }
            ratio.add(ms, floor);
            state.SetIterationTime(ms / 1000.0);
            found = timed.uses.size();
        }
        state.counters["used"] = double(found);
    } catch (const DbError& e) {
        why = e.reason();
    }
    if (!why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    ratio.report(state);
    state.counters["floor_exists_ms"] = existsMs;
    state.counters["floor_joined_ms"] = joinedMs;
    state.counters["records"] = n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<std::unique_ptr<Bench>> benches;
    for (Engine e : bench::benchEngines()) {
        benches.push_back(makeBench(e));
        Bench* b = benches.back().get();
        const Databases& dbs = b->inst->dbs;
        for (int n : bench::sizes({2000, 20000, 50000}))
            for (benchmark::internal::Benchmark* r :
                 bench::registerEachPlan("DeleteCheck/" + test::engineName(e) + "/" + std::to_string(n), e,
                                         {&dbs.CommonDatabase, &dbs.AccountSetDatabase},
                                         [b, n](benchmark::State& s) { BM_DeleteCheck(s, b, n); }))
                r->Iterations(bench::runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
