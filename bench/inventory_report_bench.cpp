// The inventory summary and statistics reports on both engines over the
// report data generator's 1,000,000 voucher lines and 5,000 materials, each
// report (its rows written into its private report table in one transaction
// that empties it first, as a preview does) next to a hand-written floor that
// writes the same rows into the same table in one transaction, as ratios,
// with the process's peak memory during each report:
//   - the standard, cumulative, by-kind and by-units inventory layouts: the
//     floor reads one hand-written grouped SELECT per kind and span the
//     layout needs (by material; by sub-kind or unit as well for the kind
//     and unit columns) and has the database copy every catalogue row's texts
//     into the table (INSERT ... SELECT), the same number of rows; a single
//     INSERT ... SELECT of the sums themselves is slower on both engines (on
//     PostgreSQL a statement that writes runs without parallel workers);
//   - the stock-in statistics by supplier (summary): one INSERT ... SELECT of
//     every supplier with every category, left-joined to the stock-in lines
//     grouped by supplier and material;
//   - the cumulative stock-in table: one INSERT ... SELECT of every catalogue
//     row left-joined to the opening vouchers' receipts, the stock-in and the
//     purchase returns up to the date, grouped by material.
// The floors leave out what the rules keep in C++ (prices, the factor
// conversions and the categories' roll-up by code prefix, and in the layouts
// the figures' writing), so they are lower than any real report of the same
// rows.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_set.h"
#include "report_bench.h"
#include "reports/inventory_summary.h"
#include "reports/stock_statistics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace vurn;
using namespace vurn::reports;

namespace {

constexpr int kYear = 2026;
constexpr int kMonth = 6;

using Set = bench::BenchSet;
using bench::FloorStatement;

// One source of movements: its tag, the FROM of its lines, the material,
// quantity and amount columns, a condition of its own, and the sub-kind and
// unit columns it has.
struct Source {
    const char* tag;
    const char* from;
    const char* material;
    const char* qty;
    const char* amount;
    const char* extra;
    const char* kind;  // "''" when the source has none
    const char* unit;
};
const Source kSources[] = {
    {"B", "QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "", "''", "''"},      // opening balance
    {"VI", "QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.RSL", "L.RJE", "", "''", "''"},   // its receipts
    {"VO", "QCYET H JOIN QCYEM L ON H.BH = L.BH", "L.WZBM", "L.CSL", "L.CJE", "", "''", "''"},   // its issues
    {"SI", "RKDT H JOIN RKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "", "H.ZL", "''"},
    {"PR", "THDT H JOIN THDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "", "H.ZL", "''"},
    {"SO", "LLDT H JOIN LLDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "", "H.ZL", "H.LBH"},
    {"RS", "TKDT H JOIN TKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "", "H.ZL", "H.LBH"},
    {"TO", "CKDT H JOIN CKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "", "''", "''"},
    {"TI", "CKDT H JOIN CKDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "", "''", "''"},
    {"AO", "GTDT H JOIN GTDM L ON H.BH = L.BH", "L.CWZBM", "L.CSL", "L.CJE", "", "''", "''"},
    {"AI", "GTDT H JOIN GTDM L ON H.BH = L.BH", "L.RWZBM", "L.RSL", "L.RJE", "", "''", "''"},
    {"SC", "PFDT H JOIN PFDM L ON H.BH = L.BH", "L.WZBM", "L.SL", "L.JE", "", "''", "''"},
    {"PG", "PYK H", "H.WZBM", "H.SL", "H.JE", " AND H.ZL = '盘盈'", "''", "''"},
    {"PL", "PYK H", "H.WZBM", "H.SL", "H.JE", " AND H.ZL <> '盘盈'", "''", "''"},
};

// The spans of account periods a layout reads: before the month, the month,
// its year up to the month.
enum class Span { Before, Period, YearToDate };

// One hand-written grouped SELECT per source of these tags and span, by
// material (and by `also`, a head column), as the floor reads them.
void groupedReads(std::vector<FloorStatement>& out, std::initializer_list<const char*> tags, Span span,
                  const char* also = nullptr) {
    for (const Source& s : kSources) {
        if (std::find_if(tags.begin(), tags.end(), [&](const char* t) { return qstrcmp(t, s.tag) == 0; }) == tags.end())
            continue;
        QString where;
        std::vector<db::Value> v;
        switch (span) {
        case Span::Before: where = QStringLiteral("(H.ZN < ? OR (H.ZN = ? AND H.ZY < ?))"); v = {kYear, kYear, kMonth}; break;
        case Span::Period: where = QStringLiteral("H.ZN = ? AND H.ZY = ?"); v = {kYear, kMonth}; break;
        case Span::YearToDate: where = QStringLiteral("H.ZN = ? AND H.ZY <= ?"); v = {kYear, kMonth}; break;
        }
        const QString group = also ? QStringLiteral(", ") + QString::fromLatin1(also) : QString();
        out.push_back({QStringLiteral("SELECT %1%2, SUM(%3), SUM(%4) FROM %5 WHERE %6%7 GROUP BY %1%2")
                           .arg(QLatin1String(s.material), group, QLatin1String(s.qty), QLatin1String(s.amount),
                                QLatin1String(s.from), where, QString::fromUtf8(s.extra)),
                       v});
    }
}

const std::initializer_list<const char*> kStockTags{"B", "SI", "PR", "SO", "RS", "TO", "TI", "AO", "AI", "SC", "PG", "PL"};

// Every catalogue row written into the table, the database copying its texts.
FloorStatement catalogueRows(const char* table, const char* texts) {
    return {QStringLiteral("INSERT INTO %1(%2) SELECT WZBM, WZMC, WZGG, JZDW FROM WZLB ORDER BY WZBM")
                .arg(QLatin1String(table), QLatin1String(texts)),
            {}};
}

std::vector<FloorStatement> standardFloor() {
    std::vector<FloorStatement> f;
    groupedReads(f, kStockTags, Span::Before);
    groupedReads(f, kStockTags, Span::Period);
    f.push_back(catalogueRows("BB_JXC", "BM, MC, GG, JZDW"));
    return f;
}

std::vector<FloorStatement> cumulativeFloor() {
    std::vector<FloorStatement> f;
    groupedReads(f, kStockTags, Span::Before);
    groupedReads(f, kStockTags, Span::Period);
    groupedReads(f, {"VI", "VO", "SI", "PR", "SO", "RS", "TO", "TI", "AO", "AI", "SC", "PG"}, Span::YearToDate);
    f.push_back(catalogueRows("BB_JXC", "BM, MC, GG, JZDW"));
    return f;
}

std::vector<FloorStatement> byKindFloor() {
    std::vector<FloorStatement> f;
    groupedReads(f, kStockTags, Span::Before);
    groupedReads(f, kStockTags, Span::Period);
    // The kind columns: the month's sources with sub-kinds by sub-kind too.
    groupedReads(f, {"SI", "PR", "SO", "RS"}, Span::Period, "H.ZL");
    f.push_back(catalogueRows("BB_JXC", "BM, MC, GG, JZDW"));
    return f;
}

std::vector<FloorStatement> byUnitsFloor(const QStringList& units) {
    std::vector<FloorStatement> f;
    groupedReads(f, kStockTags, Span::Before);
    groupedReads(f, kStockTags, Span::Period);
    for (const QString& u : units)
        for (const char* t : {"LLDT H JOIN LLDM L ON H.BH = L.BH", "TKDT H JOIN TKDM L ON H.BH = L.BH"})
            f.push_back({QStringLiteral("SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM %1 WHERE H.ZN = ? AND H.ZY = ? "
                                        "AND H.LBH LIKE ? GROUP BY L.WZBM").arg(QLatin1String(t)),
                         {kYear, kMonth, u + QStringLiteral("%")}});
    f.push_back(catalogueRows("BB_JXCLLDW", "BH, MC, GG, DW"));
    return f;
}

InventoryConditions june() {
    InventoryConditions ic;
    ic.period = {DateMode::AccountPeriod, QString::number(kYear), QString::number(kMonth), {}, {}};
    return ic;
}

void BM_Standard(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    bench::measureReport(state, c, inventoryStandardTable(),
                         [&](ReportRows& r) { FillInventoryStandard(c, c, june(), r); }, standardFloor());
}

void BM_Cumulative(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    bench::measureReport(state, c, inventoryCumulativeTable(),
                         [&](ReportRows& r) { FillInventoryCumulative(c, c, june(), r); }, cumulativeFloor());
}

void BM_ByKind(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    bench::measureReport(state, c, inventoryByKindTable(),
                         [&](ReportRows& r) { FillInventoryByKind(c, c, june(), r); }, byKindFloor());
}

void BM_ByUnits(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    QStringList units;
    db::Statement s(c, QStringLiteral("SELECT BH FROM LLDW ORDER BY BH"));
    s.exec();
    while (s.next() && units.size() < 4) units << s.text(0);
    InventoryConditions ic = june();
    ic.units = units;
    bench::measureReport(state, c, inventoryByUnitsTable(), [&](ReportRows& r) { FillInventoryByUnits(c, ic, r); },
                         byUnitsFloor(units));
}

void BM_StockInBySupplier(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    StatisticsConditions sc;
    sc.period = {DateMode::All, {}, {}, {}, {}};
    bench::measureReport(state, c, statisticsTable(),
                         [&](ReportRows& r) { FillStatistics(statisticsMember(StatisticsMember::StockInBySupplier), c, sc, r); },
                         {bench::floorStatement(
                             "INSERT INTO BB_RKGYS(GYSBH, MC, JC, WZBM, WZMC, GG, JZDW, PP, CD, JE) "
                             "SELECT G.BH, G.MC, G.JC, W.WZBM, W.WZMC, W.WZGG, W.JZDW, W.PP, W.CD, COALESCE(S.JE, 0) "
                             "FROM GYS G CROSS JOIN WZLB W LEFT JOIN (SELECT H.GBH, L.WZBM, SUM(L.JE) AS JE FROM RKDT H "
                             "JOIN RKDM L ON H.BH = L.BH GROUP BY H.GBH, L.WZBM) S ON S.GBH = G.BH AND S.WZBM = W.WZBM "
                             "WHERE W.MJ = 0 ORDER BY G.BH, W.WZBM")});
}

void BM_CumulativeInOut(benchmark::State& state, Set* set) {
    db::Connection& c = set->c;
    CumulativeConditions cc;
    cc.kind = QStringLiteral("入");
    cc.cutOff = QDate(kYear, kMonth, 30);
    const QDate d = cc.cutOff;
    bench::measureReport(
        state, c, cumulativeInOutTable(), [&](ReportRows& r) { FillCumulativeInOut(c, cc, r); },
        {bench::floorStatement(
            "INSERT INTO BB_CRKLJ(BH, MC, GG, DW, SL, JE) SELECT W.WZBM, W.WZMC, W.WZGG, W.JZDW, COALESCE(SUM(x.Q), 0), "
            "COALESCE(SUM(x.A), 0) FROM WZLB W LEFT JOIN ("
            "SELECT L.WZBM AS M, SUM(L.RSL) AS Q, SUM(L.RJE) AS A FROM QCYET H JOIN QCYEM L ON H.BH = L.BH WHERE H.RQ <= ? GROUP BY L.WZBM "
            "UNION ALL SELECT L.WZBM, SUM(L.SL), SUM(L.JE) FROM RKDT H JOIN RKDM L ON H.BH = L.BH WHERE H.RQ <= ? GROUP BY L.WZBM "
            "UNION ALL SELECT L.WZBM, -SUM(L.SL), -SUM(L.JE) FROM THDT H JOIN THDM L ON H.BH = L.BH WHERE H.RQ <= ? GROUP BY L.WZBM"
            ") x ON x.M = W.WZBM GROUP BY W.WZBM, W.WZMC, W.WZGG, W.JZDW",
            {d, d, d})});
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<Set>(
        argc, argv, [](db::Engine e) { return bench::generatedSet(e); }, "",
        {{"InventoryStandard", BM_Standard}, {"InventoryCumulative", BM_Cumulative}, {"InventoryByKind", BM_ByKind},
         {"InventoryByUnits", BM_ByUnits}, {"StockInBySupplier", BM_StockInBySupplier},
         {"CumulativeInOut", BM_CumulativeInOut}});
}
