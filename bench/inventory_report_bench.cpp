// The inventory summary and statistics reports on both engines over the
// report data generator's 1,000,000 voucher lines and 5,000 materials, each report's
// computation (its rows written into its private report table) next to a
// hand-written grouped SQL over the same rows read bare, as ratios, with the
// process's peak memory after each report:
//   - the standard, cumulative, by-kind and by-units inventory layouts;
//   - the stock-in statistics by supplier (summary) and the cumulative table.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_timing.h"
#include "report_generator.h"
#include "reports/inventory_summary.h"
#include "reports/stock_statistics.h"
#include "support/test_support.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace vurn;
using namespace vurn::reports;

namespace {

constexpr int kYear = 2026;

using bench::timeMs;

struct Set {
    std::unique_ptr<test::ScratchDatabase> scratch;
    db::Connection c;
};

std::unique_ptr<Set> newSet(db::Engine e) {
    auto s = std::make_unique<Set>();
    s->scratch = std::make_unique<test::ScratchDatabase>(e);
    s->c = s->scratch->connect();
    db::Connection& c = s->c;
    db::createAccountSetSchema(c);
    // The report tables of this connection: the catalogue is the same one.
    db::createPerConnectionTables(c);
    // Every kind over two account years, red-ink counter-vouchers, stocktake
    // rows and opening balances, the sub-kinds the entry windows store.
    bench::generateReportSet(c);
    if (c.isPostgres()) c.exec(QStringLiteral("ANALYZE"));
    return s;
}


// The hand-written floor: one grouped statement per kind over a span, as
// one would write it (the span's condition on the head's columns).
struct Floor {
    const char* from;
    const char* material;
    const char* qty;
    const char* amount;
    const char* extra;
};
const Floor kFloors[] = {
    {"QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", ""},
    {"RKDT H JOIN RKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", ""},
    {"THDT H JOIN THDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", ""},
    {"LLDT H JOIN LLDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", ""},
    {"TKDT H JOIN TKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", ""},
    {"CKDT H JOIN CKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", ""},
    {"CKDT H JOIN CKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", ""},
    {"GTDT H JOIN GTDM L ON H.BH = L.BH", "L.CWZBM", "L.CSL", "L.CJE", ""},
    {"GTDT H JOIN GTDM L ON H.BH = L.BH", "L.RWZBM", "L.RSL", "L.RJE", ""},
    {"PFDT H JOIN PFDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", ""},
    {"PYK H", "H.WZBM", "H.SL", "H.JE", " AND H.ZL = '盘盈'"},
    {"PYK H", "H.WZBM", "H.SL", "H.JE", " AND H.ZL <> '盘盈'"},
};

// Span conditions on H: before month m, month m, months 1 to m, up to a date.
enum class FloorSpan { Before, Period, YearToDate, UpToDate };

double floorMs(const db::Connection& c, std::initializer_list<FloorSpan> spans, const char* group = "") {
    return timeMs([&] {
        for (FloorSpan sp : spans)
            for (const Floor& f : kFloors) {
                QString where;
                std::vector<db::Value> v;
                switch (sp) {
                case FloorSpan::Before: where = QStringLiteral("(H.ZN < ? OR (H.ZN = ? AND H.ZY < ?))"); v = {kYear, kYear, 6}; break;
                case FloorSpan::Period: where = QStringLiteral("H.ZN = ? AND H.ZY = ?"); v = {kYear, 6}; break;
                case FloorSpan::YearToDate: where = QStringLiteral("H.ZN = ? AND H.ZY <= ?"); v = {kYear, 6}; break;
                case FloorSpan::UpToDate: where = QStringLiteral("H.RQ <= ?"); v = {QDate(kYear, 6, 30)}; break;
                }
                const QString g = QString::fromLatin1(group);
                bench::readBare(c,
                         QStringLiteral("SELECT %1%2, SUM(%3), SUM(%4) FROM %5 WHERE %6%7 GROUP BY %1%2")
                             .arg(QString::fromLatin1(f.material), g, QString::fromLatin1(f.qty),
                                  QString::fromLatin1(f.amount), QString::fromLatin1(f.from), where,
                                  QString::fromUtf8(f.extra)),
                         v);
            }
    });
}

double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Runs a fill into its report table inside a transaction that is rolled
// back, so every iteration starts from an empty table.
double fillMs(db::Connection& c, const ReportTable& table, const std::function<void(ReportRows&)>& fill, int& rows) {
    return timeMs([&] {
        db::Transaction tx(c);
        ReportRows out(c, table.name, table.columns, {});
        fill(out);
        out.flush();
        rows = out.count();
    });
}

InventoryConditions june() {
    InventoryConditions ic;
    ic.period = {DateMode::AccountPeriod, QString::number(kYear), QStringLiteral("6"), {}, {}};
    return ic;
}

void report(benchmark::State& state, double ours, double floor, int rows) {
    state.SetIterationTime(ours / 1000);
    state.counters["rows"] = rows;
    state.counters["ms"] = ours;
    state.counters["floor_ms"] = floor;
    state.counters["x_of_floor"] = ours / floor;
    state.counters["peak_mb"] = peakMb();
}

void BM_Standard(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    for (auto _ : state) {
        int rows = 0;
        const double ours = fillMs(c, inventoryStandardTable(), [&](ReportRows& r) { FillInventoryStandard(c, c, june(), r); }, rows);
        report(state, ours, floorMs(c, {FloorSpan::Before, FloorSpan::Period}), rows);
    }
}

void BM_Cumulative(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    for (auto _ : state) {
        int rows = 0;
        const double ours = fillMs(c, inventoryCumulativeTable(), [&](ReportRows& r) { FillInventoryCumulative(c, c, june(), r); }, rows);
        report(state, ours, floorMs(c, {FloorSpan::Before, FloorSpan::Period, FloorSpan::YearToDate}), rows);
    }
}

void BM_ByKind(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    for (auto _ : state) {
        int rows = 0;
        const double ours = fillMs(c, inventoryByKindTable(), [&](ReportRows& r) { FillInventoryByKind(c, c, june(), r); }, rows);
        // The period grouped once more, by a second head column, for the kind columns.
        const double floor = floorMs(c, {FloorSpan::Before, FloorSpan::Period}) + floorMs(c, {FloorSpan::Period}, ", H.ZN");
        report(state, ours, floor, rows);
    }
}

void BM_ByUnits(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    QStringList units;
    db::Statement s(c, QStringLiteral("SELECT BH FROM LLDW ORDER BY BH"));
    s.exec();
    while (s.next() && units.size() < 4) units << s.text(0);
    for (auto _ : state) {
        int rows = 0;
        InventoryConditions ic = june();
        ic.units = units;
        const double ours = fillMs(c, inventoryByUnitsTable(), [&](ReportRows& r) { FillInventoryByUnits(c, ic, r); }, rows);
        const double floor = floorMs(c, {FloorSpan::Before, FloorSpan::Period}) + timeMs([&] {
            for (const QString& u : units)
                for (const char* t : {"LLDT H JOIN LLDM L ON H.BH = L.BH", "TKDT H JOIN TKDM L ON H.BH = L.BH"})
                    bench::readBare(c, QStringLiteral("SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM %1 WHERE H.ZN = ? AND H.ZY = ? "
                                               "AND H.LBH LIKE ? GROUP BY L.WZBM").arg(QLatin1String(t)),
                             {kYear, 6, u + QStringLiteral("%")});
        });
        report(state, ours, floor, rows);
    }
}

void BM_StockInBySupplier(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    for (auto _ : state) {
        int rows = 0;
        StatisticsConditions sc;
        sc.period = {DateMode::All, {}, {}, {}, {}};
        const double ours = fillMs(c, statisticsTable(), [&](ReportRows& r) {
            FillStatistics(statisticsMember(StatisticsMember::StockInBySupplier), c, sc, r);
        }, rows);
        const double floor = timeMs([&] {
            bench::readBare(c, QStringLiteral("SELECT H.GBH, L.WZBM, SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH "
                                       "GROUP BY H.GBH, L.WZBM"), {});
        });
        report(state, ours, floor, rows);
    }
}

void BM_CumulativeInOut(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    for (auto _ : state) {
        int rows = 0;
        CumulativeConditions cc;
        cc.kind = QStringLiteral("入");
        cc.cutOff = QDate(kYear, 6, 30);
        const double ours = fillMs(c, cumulativeInOutTable(), [&](ReportRows& r) { FillCumulativeInOut(c, cc, r); }, rows);
        const double floor = timeMs([&] {
            for (const char* sql : {"SELECT L.WZBM, SUM(L.RSL), SUM(L.RJE) FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.RQ <= ? GROUP BY L.WZBM",
                                    "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.RQ <= ? GROUP BY L.WZBM",
                                    "SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.RQ <= ? GROUP BY L.WZBM"})
                bench::readBare(c, QString::fromLatin1(sql), {QDate(kYear, 6, 30)});
        });
        report(state, ours, floor, rows);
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
        Set* set = sets.back().get();
        const std::string name = test::engineName(e);
        const std::pair<const char*, void (*)(benchmark::State&, Set*)> benches[] = {
            {"InventoryStandard/", BM_Standard},     {"InventoryCumulative/", BM_Cumulative},
            {"InventoryByKind/", BM_ByKind},         {"InventoryByUnits/", BM_ByUnits},
            {"StockInBySupplier/", BM_StockInBySupplier}, {"CumulativeInOut/", BM_CumulativeInOut},
        };
        for (const auto& [title, fn] : benches)
            benchmark::RegisterBenchmark((std::string(title) + name).c_str(), fn, set)
                ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
