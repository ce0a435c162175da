// The inventory summary and statistics reports on both engines over the
// report data generator's 1,000,000 voucher lines and 5,000 materials, each
// report (its rows written into its private report table in one transaction
// that empties it first, as a preview does) next to a hand-written floor that
// writes the same rows into the same table in one transaction, as ratios,
// with the process's peak memory during each report:
//   - the standard, cumulative, by-kind and by-units inventory layouts: the
//     floor is one INSERT ... SELECT of every catalogue row left-joined to the
//     movements of every kind in the spans the layout needs, each source
//     grouped by material (and by the span, sub-kind or unit it falls in),
//     the layout's figures summed per material with CASE;
//   - the stock-in statistics by supplier (summary): one INSERT ... SELECT of
//     every supplier with every category, left-joined to the stock-in lines
//     grouped by supplier and material;
//   - the cumulative stock-in table: one INSERT ... SELECT of every catalogue
//     row left-joined to the opening vouchers' receipts, the stock-in and the
//     purchase returns up to the date, grouped by material.
// The floors leave out what the rules keep in C++ (prices, the factor
// conversions and the categories' roll-up by code prefix), so they are
// lower than any real report of the same rows.
// PostgreSQL comes from VURNMAT_TEST_PG; without it only SQLite runs.
#include "bench_set.h"
#include "report_bench.h"
#include "reports/inventory_summary.h"
#include "reports/stock_statistics.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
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

// Which parts a floor groups by besides the material and the span.
enum class By { Span, Kind, Unit };

// The movements of the sources with these tags in the account periods up to
// the month (P 1 in the month, 0 before it; Y 1 in its year), each source
// grouped by material and span (and sub-kind or unit), as one derived table x.
QString movements(std::initializer_list<const char*> tags, By by, std::vector<db::Value>& v) {
    QStringList parts;
    for (const Source& s : kSources) {
        if (std::find_if(tags.begin(), tags.end(), [&](const char* t) { return qstrcmp(t, s.tag) == 0; }) == tags.end())
            continue;
        const QString kind = by == By::Kind ? QString::fromUtf8(s.kind) : QStringLiteral("''");
        const QString unit = by == By::Unit ? QString::fromUtf8(s.unit) : QStringLiteral("''");
        parts << QStringLiteral("SELECT '%1' AS T, %2 AS M, CASE WHEN H.ZN = ? AND H.ZY = ? THEN 1 ELSE 0 END AS P, "
                                "CASE WHEN H.ZN = ? THEN 1 ELSE 0 END AS Y, %3 AS K, %4 AS U, SUM(%5) AS Q, SUM(%6) AS A "
                                "FROM %7 WHERE (H.ZN < ? OR (H.ZN = ? AND H.ZY <= ?))%8 GROUP BY %2, 3, 4, 5, 6")
                     .arg(QLatin1String(s.tag), QLatin1String(s.material), kind, unit, QLatin1String(s.qty),
                          QLatin1String(s.amount), QLatin1String(s.from), QString::fromUtf8(s.extra));
        for (db::Value x : {db::Value(kYear), db::Value(kMonth), db::Value(kYear), db::Value(kYear), db::Value(kYear),
                            db::Value(kMonth)})
            v.push_back(x);
    }
    return QStringLiteral("(") + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") x");
}

// SUM over the rows matching `when` of the field, signed by tag.
QString sumOf(const QString& when, const char* field, const std::map<QString, int>& signs) {
    QString e = QStringLiteral("COALESCE(SUM(CASE WHEN ") + when + QStringLiteral(" THEN CASE x.T");
    for (const auto& [tag, sign] : signs)
        e += QStringLiteral(" WHEN '%1' THEN %2x.%3").arg(tag, sign < 0 ? QStringLiteral("-") : QString(), QLatin1String(field));
    return e + QStringLiteral(" ELSE 0 END END), 0)");
}

// Quantity and amount of a figure.
QStringList pair(const QString& when, const std::map<QString, int>& signs) {
    return {sumOf(when, "Q", signs), sumOf(when, "A", signs)};
}

const std::map<QString, int> kNet{{"B", 1},  {"SI", 1}, {"PR", -1}, {"SO", -1}, {"RS", 1},  {"TO", -1}, {"TI", 1},
                                  {"AO", -1}, {"AI", 1}, {"SC", -1}, {"PG", 1}, {"PL", -1}};
const std::map<QString, int> kReceipts{{"SI", 1}, {"PR", -1}, {"TI", 1}, {"AI", 1}, {"PG", 1}};
const std::map<QString, int> kIssues{{"SO", 1}, {"RS", -1}, {"TO", 1}, {"AO", 1}, {"SC", 1}, {"PL", 1}};
const QString kBefore = QStringLiteral("x.P = 0"), kWithin = QStringLiteral("x.P = 1"), kAll = QStringLiteral("1 = 1");

// INSERT INTO the table's text columns and these figure columns, one row per
// catalogue row, from the movements x.
FloorStatement catalogueInsert(const char* table, const QStringList& texts, const QStringList& columns,
                               const QStringList& figures, const QString& from, std::vector<db::Value> v) {
    return {QStringLiteral("INSERT INTO %1(%2, %3) SELECT W.WZBM, W.WZMC, W.WZGG, W.JZDW, %4 FROM WZLB W LEFT JOIN %5 "
                           "ON x.M = W.WZBM GROUP BY W.WZBM, W.WZMC, W.WZGG, W.JZDW")
                .arg(QLatin1String(table), texts.join(u','), columns.join(u','), figures.join(u','), from),
            std::move(v)};
}

const QStringList kJxcTexts{"BM", "MC", "GG", "JZDW"};

// Opening, receipts, issues and closing of the month.
QStringList standardFigures() {
    return pair(kBefore, kNet) + pair(kWithin, kReceipts) + pair(kWithin, kIssues) + pair(kAll, kNet);
}
const QStringList kStandardColumns{"SSL", "SJE", "RSL", "RJE", "OSL", "OJE", "JSL", "JJE"};
const std::initializer_list<const char*> kStockTags{"B", "SI", "PR", "SO", "RS", "TO", "TI", "AO", "AI", "SC", "PG", "PL"};

std::vector<FloorStatement> standardFloor() {
    std::vector<db::Value> v;
    const QString x = movements(kStockTags, By::Span, v);
    return {catalogueInsert("BB_JXC", kJxcTexts, kStandardColumns, standardFigures(), x, v)};
}

std::vector<FloorStatement> cumulativeFloor() {
    std::vector<db::Value> v;
    std::initializer_list<const char*> tags{"B", "VI", "VO", "SI", "PR", "SO", "RS", "TO", "TI", "AO", "AI", "SC", "PG", "PL"};
    const QString x = movements(tags, By::Span, v);
    std::map<QString, int> in = kReceipts, out = kIssues;
    in["VI"] = 1;
    out["VO"] = 1;
    out.erase("PL");
    const QStringList figures = standardFigures() + pair(QStringLiteral("x.Y = 1"), in) + pair(QStringLiteral("x.Y = 1"), out);
    return {catalogueInsert("BB_JXC", kJxcTexts, kStandardColumns + QStringList{"LRSL", "LRJE", "LOSL", "LOJE"}, figures, x, v)};
}

std::vector<FloorStatement> byKindFloor() {
    // The values of the SELECT list come first: each kind pair's two texts,
    // for its quantity and for its amount.
    std::vector<db::Value> v;
    QStringList figures = pair(kBefore, kNet) + pair(kAll, kNet);
    QStringList columns{"SSL", "SJE", "JSL", "JJE"};
    const char* stems[] = {"RC", "RD", "RJ", "RZ", "LC", "LD", "LX", "LQ"};
    for (std::size_t i = 0; i < inventoryKindPairs().size(); ++i) {
        const KindPair& p = inventoryKindPairs()[i];
        const std::map<QString, int> signs = p.kind == MovementKind::StockIn ? std::map<QString, int>{{"SI", 1}, {"PR", -1}}
                                                                               : std::map<QString, int>{{"SO", 1}, {"RS", -1}};
        figures << pair(QStringLiteral("x.P = 1 AND x.K IN (?, ?)"), signs);
        for (int k = 0; k < 2; ++k) v.insert(v.end(), {p.text, p.returnText});
        columns << QString::fromLatin1(stems[i]) + QStringLiteral("SL") << QString::fromLatin1(stems[i]) + QStringLiteral("JE");
    }
    figures << pair(kWithin, {{"PG", 1}, {"PL", -1}}) << pair(kWithin, {{"TI", 1}, {"TO", -1}, {"AI", 1}, {"AO", -1}});
    columns << "PYSL" << "PYJE" << "SL" << "JE";
    const QString x = movements(kStockTags, By::Kind, v);
    return {catalogueInsert("BB_JXC", kJxcTexts, columns, figures, x, v)};
}

std::vector<FloorStatement> byUnitsFloor(const QStringList& units) {
    std::vector<db::Value> v;
    for (const QString& u : units)
        for (int k = 0; k < 2; ++k) v.emplace_back(u + QStringLiteral("%"));
    const QString x = movements(kStockTags, By::Unit, v);
    QStringList figures = pair(kBefore, kNet) + pair(kWithin, kReceipts) + pair(kAll, kNet);
    QStringList columns{"CSL", "CJE", "RSL", "RJE", "JSL", "JJE"};
    for (int n = 0; n < units.size(); ++n) {
        figures << pair(QStringLiteral("x.P = 1 AND x.U LIKE ?"), {{"SO", 1}, {"RS", -1}});
        columns << QStringLiteral("LSL%1").arg(n + 1) << QStringLiteral("LJE%1").arg(n + 1);
    }
    // The unit totals group by unit: a material's other rows give the rest.
    return {catalogueInsert("BB_JXCLLDW", {"BH", "MC", "GG", "DW"}, columns, figures, x, v)};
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<std::unique_ptr<Set>> sets;
    for (db::Engine e : bench::benchEngines()) {
        sets.push_back(bench::generatedSet(e));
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
