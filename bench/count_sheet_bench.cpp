// The stock count sheet's four fills on both engines over the report data
// generator's 1,000,000 voucher lines, each run into its private report
// tables in one transaction (the three tables emptied first, as a preview
// does), next to a hand-written floor over the same rows, as ratios:
//   - the sheet at the end of an account month and at the end of a date
//     range, against the catalogue and one grouped statement of the signed
//     movements of every kind up to the period's end, read bare;
//   - the sheet from the stock book, against the catalogue and one grouped
//     statement over KC, read bare;
//   - the two-column sheets of both sources, against the same reads.
// Where most of a fill's work is writing its rows, the floor's `_write`
// variant adds what the report writes as hand-written INSERT ... SELECT
// statements of the same rows (the standard sheet's rows into BB_KCBBL;
// the two-column sheet's numbered half-rows and its paired lines), in one
// transaction (`x_of_write_floor`).
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_timing.h"
#include "report_generator.h"
#include "reports/count_sheet.h"
#include "support/test_support.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace vurn;

namespace {

constexpr int kYear = 2026;  // the generated set's current year
constexpr int kMonth = 6;

using bench::timeMs;

struct Set {
    std::unique_ptr<test::ScratchDatabase> scratch;
    db::Connection c;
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
    if (e == db::Engine::Postgres) s->c.exec(QStringLiteral("ANALYZE"));
    std::printf("%s: %lld voucher lines written in %.1f s\n", test::engineName(e).c_str(),
                static_cast<long long>(set.voucherLines), double(timer.elapsed()) / 1000);
    return s;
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
const QString kCatalogue = QStringLiteral("SELECT WZBM, WZMC, WZGG, JZDW, XS, MJ, JB FROM WZLB ORDER BY WZBM");

// The hand-written writes of the same rows from a grouped statement G (M, QTY, AMT).
QStringList standardWrites(const QString& grouped) {
    return {QStringLiteral("INSERT INTO BB_KCBBL (BH, MC, GG, DW, SL, DJ, JE) "
                           "SELECT W.WZBM, W.WZMC, W.WZGG, W.JZDW, COALESCE(G.QTY, 0) * W.XS / 10000, 0, COALESCE(G.AMT, 0) "
                           "FROM WZLB W LEFT JOIN (%1) G ON G.M = W.WZBM")
                .arg(grouped)};
}

QStringList twoColumnWrites(const QString& grouped) {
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
                           "WHERE COALESCE(G.QTY, 0) <> 0 OR COALESCE(G.AMT, 0) <> 0")
                .arg(grouped),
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

// Runs a fill into its tables in one transaction, then the bare floor, then
// the floor with the writes; records all three.
void measure(benchmark::State& state, Set* set, const reports::ReportTable& table,
             const std::function<void(reports::ReportRows&)>& fill, const Floor& floor) {
    db::Connection& c = set->c;
    auto emptyAll = [&] {
        for (const QString& t : reports::countSheetTables()) c.exec(QStringLiteral("DELETE FROM ") + t);
    };
    for (auto _ : state) {
        int rows = 0;
        const double ours = timeMs([&] {
            db::Transaction tx(c);
            emptyAll();
            reports::ReportRows out(c, table.name, table.columns, {});
            fill(out);
            out.flush();
            rows = out.count();
            tx.commit();
        });
        const double bare = timeMs([&] {
            bench::readBare(c, kCatalogue, {}, 1);
            bench::readBare(c, floor.grouped, floor.binds, 2);
        });
        const double write = timeMs([&] {
            db::Transaction tx(c);
            emptyAll();
            bench::readBare(c, kCatalogue, {}, 1);
            for (const QString& w : floor.writes) c.exec(w, w.contains(u'?') ? floor.binds : std::vector<db::Value>{});
            tx.commit();
        });
        state.SetIterationTime(ours / 1000);
        state.counters["rows"] = rows;
        state.counters["ms"] = ours;
        state.counters["floor_ms"] = bare;
        state.counters["x_of_floor"] = ours / bare;
        state.counters["write_floor_ms"] = write;
        state.counters["x_of_write_floor"] = ours / write;
    }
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

Floor periodFloor(bool twoColumns) {
    const QString g = signedMovements(kPeriodEnd);
    return {g, spanBinds({kYear, kYear, kMonth}), twoColumns ? twoColumnWrites(g) : standardWrites(g)};
}

Floor datesFloor(bool twoColumns) {
    const QString g = signedMovements(kUpToDate);
    return {g, spanBinds({QDate(kYear, kMonth, 30)}), twoColumns ? twoColumnWrites(g) : standardWrites(g)};
}

Floor stockFloor(bool twoColumns) {
    return {kStock, {}, twoColumns ? twoColumnWrites(kStock) : standardWrites(kStock)};
}

void BM_ByPeriod(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheet(set->c, byPeriod(), rows); }, periodFloor(false));
}

void BM_ByDates(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheet(set->c, byDates(), rows); }, datesFloor(false));
}

void BM_FromStock(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetStandardTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheetFromStock(set->c, {}, rows); }, stockFloor(false));
}

void BM_TwoColumnByPeriod(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetTwoColumnTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheetTwoColumn(set->c, set->c, byPeriod(), rows); },
            periodFloor(true));
}

void BM_TwoColumnFromStock(benchmark::State& state, Set* set) {
    measure(state, set, reports::countSheetTwoColumnTable(),
            [&](reports::ReportRows& rows) { reports::FillCountSheetTwoColumnFromStock(set->c, set->c, {}, rows); },
            stockFloor(true));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<db::Engine> engines{db::Engine::Sqlite};
    if (test::havePostgres()) engines.push_back(db::Engine::Postgres);
    else std::printf("VURNMAT_TEST_PG is not set: PostgreSQL skipped\n");
    std::vector<std::unique_ptr<Set>> sets;
    const std::pair<const char*, void (*)(benchmark::State&, Set*)> sheets[] = {
        {"ByPeriod", BM_ByPeriod},
        {"ByDates", BM_ByDates},
        {"FromStock", BM_FromStock},
        {"TwoColumnByPeriod", BM_TwoColumnByPeriod},
        {"TwoColumnFromStock", BM_TwoColumnFromStock},
    };
    for (db::Engine e : engines) {
        sets.push_back(newSet(e));
        Set* set = sets.back().get();
        const std::string name = test::engineName(e);
        for (const auto& [sheet, fn] : sheets)
            benchmark::RegisterBenchmark((std::string("CountSheet/") + sheet + "/" + name).c_str(), fn, set)
                ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
