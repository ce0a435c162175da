// The material queries on both engines over the report data generator's
// account set of voucher lines (VURN_BENCH_LINES, default 1,000,000) of
// every kind that moves stock (opening balances, stock-in, purchase returns, transfers, adjustments,
// stock-out, returns to stock, scrap, stocktake rows, red-ink counter-vouchers):
//  - the query by material's full run ("全部账类", no condition) into the
//    result model, against hand-written selects streaming the same rows in
//    the same order through the engine's own client interface (a cursor
//    fetched in batches on PostgreSQL, the statement stepped on SQLite: the
//    fastest streaming read, and the one the model reads through), one
//    ordered select per source one after another (the
//    order begins with the source, so no sort of the whole; one UNION ALL
//    of them all ordered as a whole takes SQLite 1.6 times as long), every
//    value fetched and dropped; each ordered by date as the engine runs it
//    best: SQLite walks the date index and sorts only each day's rows
//    (undated last), PostgreSQL sorts the rows it joined by the date as an
//    expression (undated as the last day), faster than it walks the index;
//  - a selective combined query (one material code, one account month)
//    against one hand-written statement for exactly its rows: each source's
//    heads of the month by their period index, their lines by the line
//    table's number index (on PostgreSQL the month's voucher numbers taken
//    first, which the server runs faster than any join of heads and lines
//    it plans itself), the code tested on each line's own code, catalogue,
//    warehouse and partner left-joined, the few rows sorted as a whole. The
//    faster path through the catalogue (codes holding the text, their lines
//    by the material index) is no floor here: it drops the lines whose
//    material row is gone, which the query lists, so any statement for the
//    same rows must read the month's lines;
// each as x_of_floor, with the peak anonymous memory of the fill (not the
// database file SQLite maps) and what a model row
// costs beyond the texts it holds. Before timing, each floor is checked to
// stream the rows the model holds, in its order (voucher number, material
// code and name, warehouse name of every row).
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_read.h"
#include "bench_stream.h"
#include "bench_timing.h"
#include "bench_set.h"
#include "platform/result_rows.h"
#include "queries/material_query.h"
#include "queries/query_result.h"
#include "support/test_support.h"

#include "db/dialect.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace vurn;

namespace {

using bench::timeMs;

struct Set {
    std::unique_ptr<bench::BenchSet> base;
    QString material;  // the selective query's code
    int year = 0;      // and its account year
};

// The report data generator's account set: its voucher lines of
// every kind over two account years, reversals and their red-ink
// counter-vouchers, posted and unposted.
std::unique_ptr<Set> newSet(db::Engine e) {
    auto s = std::make_unique<Set>();
    s->base = bench::generatedSet(e);
    const bench::ReportSet& set = s->base->generated;
    s->material = set.catalogue.materials.at(set.catalogue.materials.size() / 3);
    s->year = set.currentYear;
    return s;
}

constexpr int kSources = 11;  // the floor's selects, one per source
constexpr int kStocktakeSource = 6;  // the one source without lines

// One branch of the hand-written floor: a source's rows in a common shape,
// with the code and the month when selective.
QString branch(int source, const char* select, const char* from, const QString& where) {
    return QStringLiteral("SELECT %1 AS SRC, %2 FROM %3%4").arg(source).arg(QLatin1String(select), QLatin1String(from), where);
}

// The eleven sources, one ordered select each, in the full run's order (the
// source first, so the sources one after another need no sort of them all);
// selective, one statement over the month's lines of every source.
QStringList floorSql(db::Engine e, bool selective) {
    const bool server = e == db::Engine::Postgres;
    const QString like = server ? QStringLiteral(" ILIKE ") : QStringLiteral(" LIKE ");
    // The month's heads, their lines and the code on each line; the server
    // takes the month's numbers first and the lines by number.
    auto where = [&](const char* code, const char* heads) {
        if (!selective) return QString();
        QString w = QStringLiteral(" WHERE H.ZN = ? AND H.ZY = ?");
        if (server && heads)
            w += QStringLiteral(" AND L.BH = ANY(ARRAY(SELECT BH FROM %1 WHERE ZN = ? AND ZY = ?))").arg(QLatin1String(heads));
        return w + QStringLiteral(" AND %1%2? ESCAPE '\\'").arg(QLatin1String(code), like);
    };
    struct B {
        const char* select;
        const char* from;
        const char* code;
        const char* heads;  // the head table of a kind with lines
    };
    const B branches[] = {
        {"H.BH, NULL AS SBH, H.RQ, L.WZBM AS M, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL AS Q, L.DJ AS P, L.JE AS A, "
         "NULL AS BEI, C.MC, NULL AS PMC, NULL AS X1, NULL AS X2, H.ZN, H.ZY, NULL AS ZL, L.ID",
         "QCYET H INNER JOIN QCYEM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM LEFT JOIN CK C ON C.BH = H.CKBH",
         "L.WZBM", "QCYET"},
        {"H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, L.BEI, C.MC, P.MC, H.HTH, "
         "H.FPH, H.ZN, H.ZY, H.ZL, L.ID",
         "RKDT H INNER JOIN RKDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM LEFT JOIN CK C ON C.BH = H.CBH "
         "LEFT JOIN GYS P ON P.BH = H.GBH",
         "L.WZBM", "RKDT"},
        {"H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, L.BEI, C.MC, P.MC, H.HTH, "
         "H.FPH, H.ZN, H.ZY, H.ZL, L.ID",
         "THDT H INNER JOIN THDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM LEFT JOIN CK C ON C.BH = H.CBH "
         "LEFT JOIN GYS P ON P.BH = H.GBH",
         "L.WZBM", "THDT"},
        {"H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, L.BEI, C.MC, P.MC, H.LH, "
         "H.DH, H.ZN, H.ZY, H.ZL, L.ID",
         "LLDT H INNER JOIN LLDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM LEFT JOIN CK C ON C.BH = H.CBH "
         "LEFT JOIN LLDW P ON P.BH = H.LBH",
         "L.WZBM", "LLDT"},
        {"H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, L.BEI, C.MC, P.MC, H.LH, "
         "H.DH, H.ZN, H.ZY, H.ZL, L.ID",
         "TKDT H INNER JOIN TKDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM LEFT JOIN CK C ON C.BH = H.CBH "
         "LEFT JOIN LLDW P ON P.BH = H.LBH",
         "L.WZBM", "TKDT"},
        {"H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, L.BEI, C.MC, NULL, NULL, "
         "NULL, H.ZN, H.ZY, NULL, L.ID",
         "PFDT H INNER JOIN PFDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM LEFT JOIN CK C ON C.BH = H.CBH",
         "L.WZBM", "PFDT"},
        {"NULL, NULL, H.RQ, H.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, H.SL, NULL, H.JE, H.BEI, C.MC, NULL, NULL, NULL, "
         "H.ZN, H.ZY, H.ZL, H.ID",
         "PYK H LEFT JOIN WZLB W ON W.WZBM = H.WZBM LEFT JOIN CK C ON C.BH = H.CKBH", "H.WZBM", nullptr},
        {"H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, L.BEI, C.MC, NULL, NULL, "
         "NULL, H.ZN, H.ZY, NULL, L.ID",
         "CKDT H INNER JOIN CKDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM LEFT JOIN CK C ON C.BH = H.CCBH",
         "L.WZBM", "CKDT"},
        {"H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, L.BEI, C.MC, NULL, NULL, "
         "NULL, H.ZN, H.ZY, NULL, L.ID",
         "CKDT H INNER JOIN CKDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM LEFT JOIN CK C ON C.BH = H.RCBH",
         "L.WZBM", "CKDT"},
        {"H.BH, H.SBH, H.RQ, L.CWZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.CSL, L.CDJ, L.CJE, L.BEI, C.MC, NULL, NULL, "
         "NULL, H.ZN, H.ZY, NULL, L.ID",
         "GTDT H INNER JOIN GTDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.CWZBM LEFT JOIN CK C ON C.BH = H.CBH",
         "L.CWZBM", "GTDT"},
        {"H.BH, H.SBH, H.RQ, L.RWZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.RSL, L.RDJ, L.RJE, L.BEI, C.MC, NULL, NULL, "
         "NULL, H.ZN, H.ZY, NULL, L.ID",
         "GTDT H INNER JOIN GTDM L ON L.BH = H.BH LEFT JOIN WZLB W ON W.WZBM = L.RWZBM LEFT JOIN CK C ON C.BH = H.CBH",
         "L.RWZBM", "GTDT"},
    };
    static_assert(std::size(branches) == kSources);
    // By date (undated last), voucher number and line: columns 4, 2 and 22.
    const QString order = server ? QStringLiteral(" ORDER BY COALESCE(H.RQ, '9999-12-31'), 2, 22")
                                 : QStringLiteral(" ORDER BY 4 NULLS LAST, 2, 22");
    QStringList parts;
    for (int i = 0; i < int(std::size(branches)); ++i)
        parts << branch(i, branches[i].select, branches[i].from, where(branches[i].code, branches[i].heads)) +
                     (selective ? QString() : order);
    if (!selective) return parts;
    // A selective run is one statement, its few rows sorted as a whole by
    // source, date, voucher number and line.
    return {parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 4 NULLS LAST, 2, 22")};
}

// The floor: the sources' selects streamed bare one after another through
// the engine's own client interface, every column's value fetched and
// dropped; or, with `each`, each row given to it.
qint64 readFloor(const db::Connection& c, bool selective, const QString& code, int year, int month,
                 const std::function<void(const bench::NativeRow&)>& each = {}) {
    std::vector<db::Value> values;
    if (selective) {
        // In each branch's order: the month, on the server the month again
        // for the numbers of a kind with lines, the code.
        const bool server = c.engine() == db::Engine::Postgres;
        for (int i = 0; i < kSources; ++i) {
            values.insert(values.end(), {year, month});
            if (server && i != kStocktakeSource) values.insert(values.end(), {year, month});
            values.emplace_back(db::dialect::containsPattern(code));
        }
    }
    qint64 rows = 0;
    for (const QString& sql : floorSql(c.engine(), selective)) rows += bench::streamNative(c, sql, values, each);
    return rows;
}

// The first row in which the model and the floor's rows differ, in order,
// by voucher number, material code and name and warehouse name (the texts
// both hold as they are), or nothing.
std::optional<QString> firstDifferentRow(const db::Connection& c, const platform::ResultRows& model, bool selective,
                                         const QString& code, int year, int month) {
    std::optional<QString> difference;
    int row = 0;
    const qint64 floorRows = readFloor(c, selective, code, year, month, [&](const bench::NativeRow& s) {
        if (difference) return;
        auto text = [&](int i) { return s.isNull(i) ? QString() : QString::fromUtf8(s.text(i), s.size(i)); };
        const QString floor = QStringList{text(1), text(4), text(5), text(14)}.join(u'|');
        const QString ours = row < model.rowCount() ? QStringList{model.text(row, queries::VoucherNumberColumn),
                                                                  model.text(row, queries::MaterialCodeColumn),
                                                                  model.text(row, queries::MaterialNameColumn),
                                                                  model.text(row, queries::WarehouseColumn)}
                                                          .join(u'|')
                                                    : QStringLiteral("(none)");
        if (ours != floor) difference = QStringLiteral("row %1: model %2, floor %3").arg(row + 1).arg(ours, floor);
        ++row;
    });
    if (!difference && floorRows != model.rowCount())
        difference = QStringLiteral("model %1 rows, floor %2").arg(model.rowCount()).arg(floorRows);
    return difference;
}

void BM_Query(benchmark::State& state, const Set* set, bool selective) {
    const db::Connection& c = set->base->c;
    queries::QueryConditions conditions;
    const int month = 6;
    if (selective) {
        conditions.boxes[queries::MaterialCodeBox] = set->material;
        conditions.dateMode = queries::DateMode::AccountPeriod;
        conditions.year = set->year;
        conditions.month = month;
    }
    // Outside the timing: the floor streams the rows the model holds, in its order.
    {
        platform::ResultRows rows;
        rows.setColumns(queries::queryResultColumns());
        selective ? queries::RunConditionQuery(c, rows, QStringLiteral("全部账类"), conditions)
                  : queries::RunQueryByName(c, rows, QStringLiteral("全部账类"), conditions);
        if (const auto d = firstDifferentRow(c, rows, selective, set->material, set->year, month)) {
            std::printf("%s\n", qPrintable(*d));
            state.SkipWithError("the floor streams other rows than the model holds");
            return;
        }
    }
    // Sizes are the same every run; the peak is the highest of them.
    bench::FloorRatio ratio;
    int rowsAdded = 0;
    platform::ResultRows::MemoryUse use;
    qint64 peakDeltaKb = 0;
    for (auto _ : state) {
        qint64 floorRows = 0;
        const double floor = timeMs([&] { floorRows = readFloor(c, selective, set->material, set->year, month); });

        auto rows = std::make_unique<platform::ResultRows>();
        rows->setColumns(queries::queryResultColumns());
        malloc_trim(0);
        const qint64 baseKb = bench::anonKb();
        bench::AnonPeak held;
        platform::ResultFill fill;
        const double ours = timeMs([&] {
            fill = selective ? queries::RunConditionQuery(c, *rows, QStringLiteral("全部账类"), conditions)
                             : queries::RunQueryByName(c, *rows, QStringLiteral("全部账类"), conditions);
        });
        const qint64 peakKb = held.stop();
        if (!fill.complete) state.SkipWithError(fill.reason.toStdString().c_str());
        if (fill.rowsAdded != floorRows) state.SkipWithError("the model holds another number of rows than the floor");
        use = rows->memoryUse();
        if (fill.rowsAdded > 0) benchmark::DoNotOptimize(rows->text(fill.rowsAdded - 1, queries::AmountColumn));
        rowsAdded = fill.rowsAdded;
        peakDeltaKb = std::max(peakDeltaKb, peakKb - baseKb);

        state.SetIterationTime(ours / 1000);
        ratio.add(ours, floor);
    }
    const double n = std::max(1, rowsAdded);
    ratio.report(state);
    state.counters["rows"] = double(rowsAdded);
    state.counters["peak_MB"] = double(peakDeltaKb) / 1024;
    // Per row only where rows fill the model's blocks (a few rows still take one block).
    if (!selective) {
        state.counters["record_B_per_row"] = double(use.recordBytes) / n;
        state.counters["text_B_per_row"] = double(use.textBytes) / n;
        state.counters["peak_B_per_row_beyond_texts"] = double(peakDeltaKb * 1024 - use.textBytes) / n;
    }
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
        for (const auto& [what, oneCode] : {std::pair{"NameQueryFullRun/", false}, std::pair{"ConditionQueryOneCodeOneMonth/", true}})
            for (benchmark::internal::Benchmark* b :
                 bench::registerEachPlan(what + name, e, bench::connectionsOf(*set->base),
                                         [set, oneCode = oneCode](benchmark::State& s) { BM_Query(s, set, oneCode); }))
                b->Iterations(bench::runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
