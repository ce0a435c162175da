// The inventory summary computations on both engines: worked figures as
// tables of cases, the category rows' nesting, the spans of the opening, the
// period and the year to date, the by-kind columns and the by-units columns.

#include "reports/inventory_summary.h"
#include "reports/stock_statistics.h"
#include "stock_report_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;

namespace inventory_summary_test {

// Expected figures are written as decimal text, so the tests contain no floating-point literals
// for money or quantities.
Money m(const char* s) { return Money::of(s); }
using vurn::test::u;

using Layout = void (*)(const db::Connection&, const db::Connection&, const InventoryConditions&, ReportRows&);

// The helpers build the conditions, run a fill function through the report machinery and read the
// stored rows back. The tests therefore check what reached the table, not what the fill function
// handed over.
class InventorySummaryTest : public test::StockReportFixture {
protected:
    // Year and month travel as text, and both dates stay null in this mode. The exchange factor is
    // copied from the session at the moment of the call, so a test that changes it must do so
    // before building its conditions.
    InventoryConditions byPeriod(int year, int month) const {
        InventoryConditions c;
        c.period = {DateMode::AccountPeriod, QString::number(year), QString::number(month), {}, {}};
        c.exchangeFactor = session_.ExchangeFactor;
        return c;
    }
    // Takes ISO dates such as 2005-03-01. Year and month stay empty, because the dates alone
    // decide the period.
    InventoryConditions byDates(const char* from, const char* to) const {
        InventoryConditions c;
        c.period = {DateMode::BusinessDates, QString(), QString(), QDate::fromString(u(from), Qt::ISODate),
                    QDate::fromString(u(to), Qt::ISODate)};
        c.exchangeFactor = session_.ExchangeFactor;
        return c;
    }

    // Works for the fill functions that share the Layout signature. The result is keyed by the
    // first column; the next three columns are read as text and the rest as figures, so a table
    // passed here must keep that column order.
    std::map<QString, test::StoredRow> run(Layout layout, const ReportTable& table, const InventoryConditions& c) {
        ReportRun r;
        r.table = table;
        r.templateName = QStringLiteral("jxc_bz.rpt");
        // Capturing by reference is enough, because fill(r) calls the function before run returns.
        r.compute = [&](ReportRows& rows) { layout(dbs_.AccountSetDatabase, dbs_.CommonDatabase, c, rows); };
        fill(r);
        return storedBy(table.name, table.columns.first(), table.columns.mid(1, 3), table.columns.mid(4));
    }
    // The by-units fill takes no connection to the common database, so it does not fit Layout and
    // needs its own runner. The reading back follows the same column order, with BH as the key.
    std::map<QString, test::StoredRow> runUnits(const InventoryConditions& c) {
        ReportRun r;
        r.table = inventoryByUnitsTable();
        r.templateName = QStringLiteral("jxc_lldw.rpt");
        r.compute = [&](ReportRows& rows) { FillInventoryByUnits(dbs_.AccountSetDatabase, c, rows); };
        fill(r);
        return storedBy(r.table.name, QStringLiteral("BH"), r.table.columns.mid(1, 3), r.table.columns.mid(4));
    }

    // A category 01 holding only material 0101 of factor 2; stock-in of 10
    // for 100.00 in month 2 of 2005, stock-in of 5 for 60.00 and stock-out
    // of 4 for 40.00 in month 3.
    void workedExample() {
        // With factor 2, month 3 opens at 10 × 2 = 20 for 100.00, takes in 10 for 60.00, issues 8
        // for 40.00 and closes at 22 for 100 + 60 − 40 = 120.00.
        category("01", "钢材", 1);
        material("0101", "圆钢", "2", 2);
        voucher(K::StockIn, "R1", "2005-02-10", 2005, 2, "01", "01", "采购入库", "0101", "10", "100");
        voucher(K::StockIn, "R2", "2005-03-10", 2005, 3, "01", "01", "采购入库", "0101", "5", "60");
        voucher(K::StockOut, "L1", "2005-03-12", 2005, 3, "01", "01", "领料出库", "0101", "4", "40");
    }
};

struct Figures {
    const char* column;
    const char* value;
};

// Only the listed columns are compared, so a case may leave out figures it does not care about.
// The column name is printed on a failure.
void expectFigures(const test::StoredRow& row, const std::vector<Figures>& want) {
    for (const Figures& f : want) EXPECT_EQ(row.figure(f.column), Money::of(f.value)) << f.column;
}

// The same three vouchers are read through five different periods. Prices are the amount over the
// converted quantity: 60 / 10 = 6, 120 / 22 = 5.4545 and 160 / 30 = 5.3333. The category row
// carries the amounts of its material, with quantities and prices of zero.
TEST_P(InventorySummaryTest, TheCumulativeLayoutGivesTheWorkedFiguresInEveryPeriodMode) {
    workedExample();
    struct Case {
        const char* what;
        InventoryConditions conditions;
        std::vector<Figures> material;
        std::vector<Figures> category;
    };
    // By dates, the cumulative columns reach back before the first date: March 2005 takes in 10,
    // yet LRSL is 30, because the February stock-in belongs to the same year. The last date is
    // inclusive. Up to 10 March both stock-ins count, 30 for 160, while the stock-out of 12 March
    // stays outside.
    const std::vector<Case> cases{
        {"month 3 of 2005", byPeriod(2005, 3),
         {{"SSL", "20"}, {"SDJ", "5"}, {"SJE", "100"}, {"RSL", "10"}, {"RDJ", "6"}, {"RJE", "60"}, {"OSL", "8"},
          {"ODJ", "5"}, {"OJE", "40"}, {"JSL", "22"}, {"JDJ", "5.4545"}, {"JJE", "120"}, {"LRSL", "30"},
          {"LRDJ", "5.3333"}, {"LRJE", "160"}, {"LOSL", "8"}, {"LODJ", "5"}, {"LOJE", "40"}},
         {{"SSL", "0"}, {"SDJ", "0"}, {"SJE", "100"}, {"RSL", "0"}, {"RJE", "60"}, {"OJE", "40"}, {"JSL", "0"},
          {"JDJ", "0"}, {"JJE", "120"}, {"LRSL", "0"}, {"LRJE", "160"}, {"LOJE", "40"}}},
        // The next year: the cumulative columns hold that year's months 1 to 3 alone.
        {"month 3 of 2006", byPeriod(2006, 3),
         {{"SSL", "22"}, {"SDJ", "5.4545"}, {"SJE", "120"}, {"RSL", "0"}, {"RJE", "0"}, {"OSL", "0"}, {"JSL", "22"},
          {"JJE", "120"}, {"LRSL", "0"}, {"LRDJ", "0"}, {"LRJE", "0"}, {"LOSL", "0"}, {"LOJE", "0"}},
         {{"SJE", "120"}, {"JJE", "120"}, {"LRJE", "0"}, {"LOJE", "0"}}},
        {"March 2005 by dates", byDates("2005-03-01", "2005-03-31"),
         {{"SSL", "20"}, {"SJE", "100"}, {"RSL", "10"}, {"RJE", "60"}, {"OSL", "8"}, {"JSL", "22"}, {"JJE", "120"},
          {"LRSL", "30"}, {"LRJE", "160"}, {"LOSL", "8"}, {"LOJE", "40"}},
         {{"SJE", "100"}, {"JJE", "120"}, {"LRJE", "160"}}},
        // A voucher on the first date counts in the period, not in the opening.
        {"from the date of the month-3 stock-in", byDates("2005-03-10", "2005-03-31"),
         {{"SSL", "20"}, {"SJE", "100"}, {"RSL", "10"}, {"RJE", "60"}, {"JSL", "22"}}, {{"SJE", "100"}, {"RJE", "60"}}},
        {"up to the stock-in's date", byDates("2005-02-01", "2005-03-10"),
         {{"SSL", "0"}, {"RSL", "30"}, {"RJE", "160"}, {"OSL", "0"}, {"JSL", "30"}, {"JJE", "160"}}, {{"JJE", "160"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto rows = run(FillInventoryCumulative, inventoryCumulativeTable(), k.conditions);
        // The row count is asserted first because operator[] on the map would quietly add an empty
        // row for a missing code.
        ASSERT_EQ(rows.size(), 2u);
        for (const Figures& f : k.material) EXPECT_EQ(rows["0101"].figure(f.column), m(f.value)) << "0101 " << f.column;
        for (const Figures& f : k.category) EXPECT_EQ(rows["01"].figure(f.column), m(f.value)) << "01 " << f.column;
        // The name is indented by level: one blank for the material on level 2, none for the
        // category on level 1.
        EXPECT_EQ(rows["0101"].text("MC"), u(" 圆钢"));
        EXPECT_EQ(rows["01"].text("MC"), u("钢材"));
    }
}

TEST_P(InventorySummaryTest, FactorsAndTheExchangeFactorConvertEachFigureOnce) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "10", 2);
    // Two stock-ins of 1.5 show when the factor is applied. Converted one by one, each would be
    // 1.5 × 0.3333 = 0.49995, which needs a fifth decimal; summed first, 3 × 0.3333 is exactly
    // 0.9999.
    material("0102", "线材", "0.3333", 2);
    voucher(K::StockIn, "R1", "2006-03-05", 2006, 3, "01", "01", "采购入库", "0101", "1", "100");
    voucher(K::StockIn, "R2", "2006-03-05", 2006, 3, "01", "01", "采购入库", "0102", "1.5", "10.0001");
    voucher(K::StockIn, "R3", "2006-03-06", 2006, 3, "01", "01", "采购入库", "0102", "1.5", "10.0001");
    // Must come before byPeriod below, which copies the factor into the conditions.
    session_.ExchangeFactor = m("2");
    const auto rows = run(FillInventoryStandard, inventoryStandardTable(), byPeriod(2006, 3));
    // 1 × 10 and 100 × 2.
    expectFigures(rows.at("0101"), {{"RSL", "10"}, {"RDJ", "20"}, {"RJE", "200"}, {"JSL", "10"}, {"JJE", "200"}, {"JDJ", "20"}});
    // 3 × 0.3333 = 0.9999; (10.0001 + 10.0001) × 2; the price from the converted figures.
    expectFigures(rows.at("0102"), {{"RSL", "0.9999"}, {"RJE", "40.0004"}, {"RDJ", "40.0044"}});
    // The category adds the converted amounts of its materials, 200 + 40.0004. The exchange factor
    // must not be applied to that sum a second time.
    expectFigures(rows.at("01"), {{"RSL", "0"}, {"RDJ", "0"}, {"RJE", "240.0004"}, {"JJE", "240.0004"}});
}

// One set of vouchers is run twice, first with every row and then with categories only under the
// prefix 01. The amounts of the two categories must not change when their material rows are left
// out.
TEST_P(InventorySummaryTest, CategoriesNestAndCarryAmountsOnlyAndSummaryListsThemAlone) {
    category("01", "钢材", 1);
    category("0101", "圆钢类", 2);
    material("010101", "圆钢", "1", 3);
    material("010102", "螺纹钢", "2", 3);
    category("02", "水泥", 1);
    material("0201", "普通水泥", "1", 2);
    // This material has no category above it and no voucher, and it must still be listed. The
    // temporary byte array lives until the end of the call, so passing its constData() is valid.
    material("03010101010101", QString(200, u'名').toUtf8().constData(), "1", 8);
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "010101", "1", "10");
    voucher(K::StockIn, "R2", "2006-03-01", 2006, 3, "01", "01", "采购入库", "010102", "1", "20");
    voucher(K::StockIn, "R3", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0201", "1", "40");
    // A red-ink counter-voucher and an unposted voucher count.
    voucher(K::StockIn, "R4", "2006-03-02", 2006, 3, "01", "01", "采购入库", "0201", "-1", "-40");
    voucher(K::StockIn, "R5", "2006-03-02", 2006, 3, "01", "01", "采购入库", "0201", "2", "8");

    InventoryConditions c = byPeriod(2006, 3);
    auto detail = run(FillInventoryStandard, inventoryStandardTable(), c);
    // Three categories and four materials, the one without movements included.
    ASSERT_EQ(detail.size(), 7u);
    // Both levels above the materials hold the same sum, 10 + 20 = 30: an amount climbs to its
    // category and on to the category above that.
    EXPECT_EQ(detail["01"].figure("RJE"), m("30"));
    EXPECT_EQ(detail["0101"].figure("RJE"), m("30"));
    EXPECT_EQ(detail["0101"].figure("RSL"), m("0"));
    EXPECT_EQ(detail["010102"].figure("RSL"), m("2"));
    // The three stock-ins of 0201 give 40 − 40 + 8 = 8 for a quantity of 1 − 1 + 2 = 2, hence the
    // price of 4 below.
    EXPECT_EQ(detail["02"].figure("RJE"), m("8"));
    EXPECT_EQ(detail["0201"].figure("RSL"), m("2"));
    EXPECT_EQ(detail["0201"].figure("RDJ"), m("4"));
    EXPECT_EQ(detail["0101"].text("MC"), u(" 圆钢类"));
    EXPECT_EQ(detail["010101"].text("MC"), u("  圆钢"));
    // Level 8: five blanks, and the whole name kept.
    EXPECT_EQ(detail["03010101010101"].text("MC"), QString(5, u' ') + QString(200, u'名'));

    // The conditions are reused, so the period and the factor stay the same and only the choice of
    // rows changes.
    c.catalogue.categoriesOnly = true;
    c.catalogue.codePrefix = QStringLiteral("01");
    auto summary = run(FillInventoryStandard, inventoryStandardTable(), c);
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary["01"].figure("RJE"), m("30"));
    EXPECT_EQ(summary["0101"].figure("RJE"), m("30"));
}

// One material gets a movement of nearly every kind, all at a price of 10, so each amount is ten
// times its quantity. The cases then show which column takes which voucher, and with which sign.
TEST_P(InventorySummaryTest, ReceiptsIssuesAndTheByKindColumnsTakeEachMovementWhereItBelongs) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "1", 2);
    const char* d = "2006-03-15";
    opening("F1", "2006-01-01", 2006, 3, "01", "0101", "7", "70");  // inside the period: closing only
    voucher(K::StockIn, "R1", d, 2006, 3, "01", "01", "采购入库", "0101", "10", "100");
    voucher(K::StockIn, "R2", d, 2006, 3, "01", "01", "暂估入库", "0101", "4", "40");
    voucher(K::PurchaseReturn, "T1", d, 2006, 3, "01", "01", "采购退货", "0101", "1", "10");
    voucher(K::StockOut, "L1", d, 2006, 3, "01", "01", "领料出库", "0101", "3", "30");
    voucher(K::StockOut, "L2", d, 2006, 3, "01", "01", "其它出库", "0101", "2", "20");
    voucher(K::ReturnToStock, "K1", d, 2006, 3, "01", "01", "其它退库", "0101", "0.5", "5");
    voucher(K::Scrap, "P1", d, 2006, 3, "", "01", "", "0101", "1", "10");  // scrap: in no kind column
    stocktake("0101", "01", "2", "20", "盘盈", d, 2006, 3);
    stocktake("0101", "01", "0.5", "5", "盘亏", d, 2006, 3);
    // Over all warehouses the transfer is both a receipt and an issue of 3 and cancels out. Seen
    // from warehouse 01 only the issue is left, which gives SL of −3.
    transfer("C1", d, 2006, 3, "01", "02", "0101", "3", "30");

    // The two narrower conditions are copies of this one and differ from it in the warehouse
    // alone.
    InventoryConditions all = byPeriod(2006, 3);
    InventoryConditions first = all;
    first.warehouse = QStringLiteral("01");
    InventoryConditions prefixOnly = all;
    prefixOnly.warehouse = QStringLiteral("0");  // a code, not a prefix: nothing
    struct Case {
        const char* what;
        InventoryConditions c;
        std::vector<Figures> standard;
        std::vector<Figures> byKind;
    };
    // In the by-kind layout a return is taken off its own column: purchases 10 − 1 = 9, other
    // issues 2 − 0.5 = 1.5. Stocktake gain and loss share one column, 2 − 0.5 = 1.5. The closing
    // still counts the scrap: 7 + 9 + 4 − 3 − 1.5 + 1.5 − 1 = 16.
    const std::vector<Case> cases{
        {"every warehouse", all,
         // receipts 10 + 4 − 1 + 3 + 2; issues 3 + 2 − 0.5 + 3 + 1 + 0.5; closing 7 + 18 − 9
         {{"RSL", "18"}, {"RJE", "180"}, {"OSL", "9"}, {"OJE", "90"}, {"JSL", "16"}, {"JJE", "160"}, {"SSL", "0"}},
         {{"RCSL", "9"}, {"RCJE", "90"}, {"RCDJ", "10"}, {"RZSL", "4"}, {"RDSL", "0"}, {"LCSL", "3"}, {"LQSL", "1.5"},
          {"LQJE", "15"}, {"LXSL", "0"}, {"PYSL", "1.5"}, {"PYJE", "15"}, {"SL", "0"}, {"JE", "0"}, {"JSL", "16"}}},
        {"warehouse 01", first,
         {{"RSL", "15"}, {"OSL", "9"}, {"JSL", "13"}},
         {{"RCSL", "9"}, {"LQSL", "1.5"}, {"SL", "-3"}, {"JE", "-30"}, {"JSL", "13"}}},
        {"warehouse 0", prefixOnly, {{"RSL", "0"}, {"OSL", "0"}, {"JSL", "0"}}, {{"RCSL", "0"}, {"JSL", "0"}}},
    };
    // Both layouts run on the same conditions and must agree on the closing, 16 for every
    // warehouse and 13 for warehouse 01.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        expectFigures(run(FillInventoryStandard, inventoryStandardTable(), k.c).at("0101"), k.standard);
        const auto byKind = run(FillInventoryByKind, inventoryByKindTable(), k.c);
        expectFigures(byKind.at("0101"), k.byKind);
    }
}

// Issues go to units 01, 0101, 0102 and 02, and the conditions ask for four unit columns. A unit's
// column includes the units whose codes begin with its own, so one voucher can count in more than
// one column.
TEST_P(InventorySummaryTest, TheByUnitsColumnsTakeEachUnitWithTheUnitsBelowIt) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "2", 2);
    material("0102", "线材", "1", 2);
    const char* d = "2006-03-15";
    // Dated a month earlier, this stock-in is the opening: 100 × 2 = 200 for 1000.
    voucher(K::StockIn, "R1", "2006-02-15", 2006, 2, "01", "01", "采购入库", "0101", "100", "1000");
    voucher(K::StockOut, "L1", d, 2006, 3, "01", "01", "领料出库", "0101", "1", "10");
    voucher(K::StockOut, "L2", d, 2006, 3, "0101", "01", "领料出库", "0101", "2", "20");
    voucher(K::StockOut, "L3", d, 2006, 3, "0102", "01", "其它出库", "0101", "4", "40");
    voucher(K::ReturnToStock, "K1", d, 2006, 3, "0102", "01", "领料退库", "0101", "1", "10");
    // Unit 02 is in none of the requested columns. Its issue must still lower the closing.
    voucher(K::StockOut, "L4", d, 2006, 3, "02", "01", "领料出库", "0102", "1", "10");
    InventoryConditions c = byPeriod(2006, 3);
    // The third unit is left empty. Its column has to stay at zero and not take the issues of
    // every unit.
    c.units = {QStringLiteral("01"), QStringLiteral("0101"), QString(), QStringLiteral("0102")};
    auto rows = runUnits(c);
    ASSERT_EQ(rows.size(), 3u);
    // Unit 01 takes 1 + 2 + 4 − 1 = 6 pieces, times factor 2 = 12, for 10 + 20 + 40 − 10 = 60.
    // Unit 0101 has 2 × 2 = 4, and unit 0102 has (4 − 1) × 2 = 6. The closing is 200 − 12 = 188
    // for 1000 − 60 = 940.
    expectFigures(rows["0101"], {{"CSL", "200"}, {"CJE", "1000"}, {"RSL", "0"}, {"JSL", "188"}, {"JJE", "940"},
                                 {"LSL1", "12"}, {"LJE1", "60"}, {"LSL2", "4"}, {"LJE2", "20"}, {"LSL3", "0"},
                                 {"LJE3", "0"}, {"LSL4", "6"}, {"LJE4", "30"}});
    // The closing amount is 940 less the 10 issued to unit 02 from material 0102, so 930.
    expectFigures(rows["01"], {{"CSL", "0"}, {"CJE", "1000"}, {"JJE", "930"}, {"LSL1", "0"}, {"LJE1", "60"}, {"LJE4", "30"}});
    // Nothing of 0102 was ever received, and the closing goes to −1; a negative stock is shown as
    // it is.
    expectFigures(rows["0102"], {{"LSL1", "0"}, {"JSL", "-1"}});
    // The name filter applies when no code is given; the code wins otherwise.
    c.catalogue.nameContains = QStringLiteral("线");
    EXPECT_EQ(runUnits(c).size(), 1u);
    // The name filter stays set and does not match 0101, so getting this row shows that the name
    // was ignored.
    c.catalogue.codePrefix = QStringLiteral("0101");
    rows = runUnits(c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.count(QStringLiteral("0101")));
}

// Compares two independent ways to the same figures: the layout, which fills all rows in one run,
// and MdlCXSLJE, which is asked for one code and one movement kind at a time. The vouchers are
// generated so that many kinds, months and warehouses mix.
TEST_P(InventorySummaryTest, TheGroupedTotalsEqualTheOneFigureSumsForEveryRow) {
    category("01", "钢材", 1);
    category("0101", "圆钢类", 2);
    material("010101", "圆钢", "2", 3);
    material("010102", "螺纹钢", "1.5", 3);
    material("0102", "线材", "1", 2);
    const char* mats[] = {"010101", "010102", "0102"};
    // Numbers the 36 passes of the loop, from 1 to 36, and drives the choices below through its
    // remainders. Materials repeat every three passes, so n % 3 also picks the material: 1 is
    // 010101, 2 is 010102 and 0 is 0102.
    int n = 0;
    for (int year : {2005, 2006})
        for (int month = 1; month <= 12; month += 2)
            for (const char* mat : mats) {
                // The day runs from 1 to 27, which is valid in every month. It uses n before the
                // increment two lines below.
                const QString d = QDate(year, month, 1 + n % 27).toString(Qt::ISODate);
                // Held in named byte arrays because the helpers take plain pointers, which must
                // stay valid through all the calls of this pass.
                const QByteArray day = d.toLatin1();
                const QByteArray no = QByteArray::number(++n);
                const QByteArray q = QByteArray::number(1 + n % 7), a = QByteArray::number(10 + n * 3);
                voucher(K::StockIn, ("R" + no).constData(), day.constData(), year, month, "01",
                        n % 2 ? "01" : "02", "采购入库", mat, q.constData(), a.constData());
                voucher(K::StockOut, ("L" + no).constData(), day.constData(), year, month, "01", "01",
                        n % 3 ? "领料出库" : "其它出库", mat, "1", "7");
                voucher(K::StockIn, ("X" + no).constData(), day.constData(), year, month, "01", "01",
                        "采购入库", mat, "-1", "-5");  // red ink
                if (n % 4 == 0) voucher(K::PurchaseReturn, ("T" + no).constData(), day.constData(), year, month,
                                        "01", "01", "采购退货", mat, "1", "9");
                if (n % 5 == 0) transfer(("C" + no).constData(), day.constData(), year, month, "01", "02", mat, "1", "6");
                // A multiple of three is always material 0102, so these returns fall on that
                // material alone.
                if (n % 3 == 0) voucher(K::ReturnToStock, ("K" + no).constData(), day.constData(), year, month,
                                        "01", "01", "领料退库", mat, "0.5", "3.5");
                if (n % 6 == 1) voucher(K::Scrap, ("P" + no).constData(), day.constData(), year, month, "",
                                        n % 4 ? "01" : "02", "", mat, "0.25", "1.75");
                if (n % 7 == 2) stocktake(mat, "01", "1", "8", n % 2 ? "盘盈" : "盘亏", day.constData(), year, month);
                // The adjustment names two materials, each with its own quantity and amount. The
                // second is 0102 every time, so 0102 is touched from the passes of the other
                // materials too.
                if (n % 8 == 3)
                    builder().voucher(K::SpecAdjust, head(("G" + no).constData(), day.constData(), year, month, "", "01", ""),
                                      {{{u("CWZBM"), QString::fromLatin1(mat)}, {u("CSL"), m("2")}, {u("CJE"), m("20")},
                                        {u("RWZBM"), u("0102")}, {u("RSL"), m("1")}, {u("RJE"), m("19")}}});
            }
    // Belongs to account month 12 of 2004, before the first generated voucher, so it can only show
    // up in the opening of the tested period.
    opening("F1", "2005-01-01", 2004, 12, "01", "010101", "30", "300", "5", "50", "1", "10");
    // Falls in the very month under test but in warehouse 02, so only the pass over every
    // warehouse may count it.
    opening("F2", "2006-05-03", 2006, 5, "02", "010102", "3", "30");
    // An empty code stands for every warehouse, here as in the conditions.
    for (const char* warehouse : {"", "01"}) {
        InventoryConditions c = byPeriod(2006, 5);
        c.warehouse = QString::fromLatin1(warehouse);
        SCOPED_TRACE(warehouse);
        const auto rows = run(FillInventoryStandard, inventoryStandardTable(), c);
        // One object serves all the rows of a pass, so the comparison also relies on the totals of
        // one code not leaking into the next.
        MdlCXSLJE sums(dbs_.AccountSetDatabase);
        for (const auto& [code, row] : rows) {
            SCOPED_TRACE(code.toStdString());
            Money opening, in, out, closing;
            // Runs the sums for one mode and one code. The dates are passed as null because the
            // period is given by year and month, and the empty type arguments leave the sums
            // unrestricted by voucher type.
            auto kinds = [&](const QString& mode, const QString& month) {
                const QString y = QStringLiteral("2006");
                const QDate f, t;
                sums.SumOpeningBalance(mode, 1, c.warehouse, code, y, month, f, t, 1);
                sums.SumStockIn(mode, 1, c.warehouse, code, y, month, f, t, QString(), QString(), 1);
                sums.SumPurchaseReturn(mode, 1, c.warehouse, code, y, month, f, t, QString(), QString(), 1);
                sums.SumTransferOut(mode, 1, c.warehouse, code, y, month, f, t, 1);
                sums.SumTransferIn(mode, 1, c.warehouse, code, y, month, f, t, 1);
                sums.SumAdjustmentOut(mode, 1, c.warehouse, code, y, month, f, t, 1);
                sums.SumAdjustmentIn(mode, 1, c.warehouse, code, y, month, f, t, 1);
                sums.SumStockOut(mode, 1, c.warehouse, code, y, month, f, t, QString(), QString(), 1);
                sums.SumReturnToStock(mode, 1, c.warehouse, code, y, month, f, t, QString(), QString(), 1);
                sums.SumScrap(mode, 1, c.warehouse, code, y, month, f, t, 1);
                sums.SumStocktakeGain(mode, 1, c.warehouse, code, y, month, f, t, u("盘盈"), 1);
                sums.SumStocktakeLoss(mode, 1, c.warehouse, code, y, month, f, t, u("盘亏"), 1);
            };
            // Both modes have to run before any total is read, since the lambdas below use the
            // prior and the period half of each total.
            kinds(QStringLiteral("Q"), QStringLiteral("5"));
            kinds(QStringLiteral("Z"), QStringLiteral("5"));
            // Despite its name this returns amounts; the quantities are read directly from the
            // totals further down.
            auto qty = [&](MovementKind k, bool prior) {
                return prior ? sums.totals(k).priorAmount : sums.totals(k).periodAmount;
            };
            using K = MovementKind;
            // The same signed sum is built twice, from the prior totals for the opening and from
            // the period totals for the net change. The net change is parked in closing until the
            // opening is added to it.
            for (bool prior : {true, false}) {
                Money net;
                for (K k : allMovementKinds()) {
                    if (k == K::OpeningVoucherIn || k == K::OpeningVoucherOut) continue;
                    net = addsToStock(k) ? net + qty(k, prior) : net - qty(k, prior);
                }
                (prior ? opening : closing) = net;
            }
            // Receipts and issues are then put together by hand, with returns taken off their own
            // side. The opening balance belongs to neither, which is why closing comes from the
            // signed sum and not from opening + in − out.
            closing += opening;
            in = qty(K::StockIn, false) - qty(K::PurchaseReturn, false) + qty(K::TransferIn, false) +
                 qty(K::AdjustmentIn, false) + qty(K::StocktakeGain, false);
            out = qty(K::StockOut, false) - qty(K::ReturnToStock, false) + qty(K::TransferOut, false) +
                  qty(K::AdjustmentOut, false) + qty(K::Scrap, false) + qty(K::StocktakeLoss, false);
            // For a category row the sums were asked for the category's code, so they must cover
            // the materials below it for these amounts to match.
            EXPECT_EQ(row.figure("SJE"), opening);
            EXPECT_EQ(row.figure("RJE"), in);
            EXPECT_EQ(row.figure("OJE"), out);
            EXPECT_EQ(row.figure("JJE"), closing);
            // The length alone does not tell materials from categories: 0102 is a material of four
            // digits, like the category 0101, and has to be named.
            if (code.size() == 6 || code == u("0102")) {
                // Materials: the quantities too, by the factor.
                const Money factor = code == u("010101") ? m("2") : code == u("010102") ? m("1.5") : m("1");
                Money q;
                for (K k : allMovementKinds()) {
                    if (k == K::OpeningVoucherIn || k == K::OpeningVoucherOut) continue;
                    // Prior and period quantities are joined before conversion, so the factor is
                    // applied once to the whole closing quantity.
                    const Money v = sums.totals(k).priorQty + sums.totals(k).periodQty;
                    q = addsToStock(k) ? q + v : q - v;
                }
                EXPECT_EQ(row.figure("JSL"), q.times(factor));
            }
        }
    }
}

// Rows go in by batches: every row lands once, across the batch boundaries,
// whatever is left over at the end.
TEST_P(InventorySummaryTest, ManyRowsLandOnceAcrossTheInsertBatches) {
    // The counts sit on and just past the batch sizes: 71 and 72, 143 = 2 × 71 + 1, 571 and 572,
    // 1145 = 2 × 571 + 3. The single row covers a run that never fills a batch.
    for (int count : {1, 71, 72, 143, 571, 572, 1145}) {
        SCOPED_TRACE(count);
        ReportRun r;
        r.table = cumulativeInOutTable();  // seven columns: 571 rows a batch on the server, 71 on SQLite
        r.templateName = QStringLiteral("crklj.rpt");
        r.compute = [count](ReportRows& rows) {
            // Each row gets a different code, the quantity i and the amount 2i + 1, so that both
            // sums have a closed form to compare with.
            for (int i = 0; i < count; ++i)
                rows.add({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("名"), QString(), QString(),
                          Money::fromInt(i), Money(), Money::fromInt(2 * i + 1)});
        };
        fill(r);
        // The plain count finds lost rows and rows left over from the previous pass, as every pass
        // fills the same table. The distinct count finds a row sent twice in place of another.
        db::Statement s(dbs_.CommonDatabase, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT BH), SUM(SL), SUM(JE) FROM BB_CRKLJ"));
        s.exec();
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.integer(0), count);
        EXPECT_EQ(s.integer(1), count);
        // For 72 rows the quantities 0 to 71 add up to 72 × 71 / 2 = 2556, and the first 72 odd
        // numbers to 72 × 72 = 5184. A value bound to the wrong row or column would upset one of
        // them.
        EXPECT_EQ(s.money(2), Money::fromInt(qint64(count) * (count - 1) / 2));
        EXPECT_EQ(s.money(3), Money::fromInt(qint64(count) * count));
    }
}

// Two workstations previewing the report at once: the second fills and
// prints while the first is in the middle of its fill; each prints its own rows.
TEST_P(InventorySummaryTest, TwoConnectionsFillingAtOncePrintOnlyTheirOwnRows) {
    // An embedded file serves one workstation: its fill holds the file's write lock.
    if (GetParam() == db::Engine::Sqlite) GTEST_SKIP() << "one workstation on an embedded file";
    category("01", "钢材", 1);
    material("0101", "圆钢", "1", 2);
    category("02", "水泥", 1);
    material("0201", "普通水泥", "1", 2);
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0101", "1", "10");
    voucher(K::StockIn, "R2", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0201", "2", "40");
    // Stands for the second workstation, with its own connections to the same two databases.
    db::Databases other;
    other.CommonDatabase = secondCommonConnection();
    other.AccountSetDatabase = setDb_->connect();

    // Builds a run limited to one code prefix, so that each printed row shows which run it came
    // from. An optional callback is made after the rows are handed over but before compute
    // returns.
    auto runOf = [&](db::Databases& dbs, const char* prefix, std::function<void()> midway) {
        InventoryConditions c = byPeriod(2006, 3);
        c.catalogue.codePrefix = u(prefix);
        ReportRun r;
        r.table = inventoryStandardTable();
        r.templateName = QStringLiteral("jxc_bz.rpt");
        // Conditions and callback are captured by value because they are gone once runOf returns,
        // while compute runs later. The databases are captured by reference and must outlive the
        // run.
        r.compute = [&dbs, c, midway](ReportRows& rows) {
            FillInventoryStandard(dbs.AccountSetDatabase, dbs.CommonDatabase, c, rows);
            if (midway) midway();
        };
        return r;
    };
    auto codes = [](const platform::report::PreparedReport& p) {
        QStringList out;
        for (const auto& page : p.document.pages)
            for (int row : page.dataRows()) out << page.cell(row, QStringLiteral("BM"));
        return out;
    };
    platform::report::PreparedReport second;
    const ReportRun secondRun = runOf(other, "02", {});
    // The second report is filled and prepared completely inside the compute step of the first.
    // Everything happens on one thread, so if the second had to wait for a lock held by the first,
    // neither could go on.
    const ReportRun firstRun = runOf(dbs_, "01", [&] { second = FillReport(session_, other, secondRun); });
    const platform::report::PreparedReport first = FillReport(session_, dbs_, firstRun);
    // The first run must print its own codes although another run wrote to and read from the same
    // report table before it had finished.
    EXPECT_EQ(codes(first), (QStringList{"01", "0101"}));
    EXPECT_EQ(codes(second), (QStringList{"02", "0201"}));
    // Asked through the second connection, which must not see the first run's rows even after both
    // reports are done.
    EXPECT_EQ(other.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_JXC WHERE BM LIKE '01%'")).toInt(), 0);
}

// Every test above runs on each available engine; GetParam() returns the engine, which is how the
// test with two connections skips itself on SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, InventorySummaryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace inventory_summary_test
