// The stock-in and stock-out statistics and the cumulative table on both
// engines: the four members over one computation, their partners, kinds,
// warehouses and periods, the worked figures, and the rows in written order.

#include "reports/stock_statistics.h"
#include "stock_report_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;

namespace stock_statistics_test {

using vurn::test::u;

// Each test writes catalogue rows and vouchers into the account set, fills a report from them and
// checks what the fill stored. run() serves the statistics members, which share the table
// BB_RKGYS; the cumulative test builds its own run, because its table, template and conditions
// differ.
class StockStatisticsTest : public test::StockReportFixture {
protected:
    // One printed row: partner, material, voucher number, quantity, amount, kind.
    struct Row {
        // A category row has an empty number and a zero quantity, and its kind is empty unless the
        // conditions choose one; a line row carries the number and kind of its voucher.
        QString partner, material, number;
        Money quantity, amount;
        QString kind;
        // Lets EXPECT_EQ compare whole vectors, so one check covers the values, the number of rows
        // and their order.
        bool operator==(const Row&) const = default;
    };

    // Fills the table for one member and returns the rows read back from BB_RKGYS. The table keeps
    // this fill afterwards, so a test can read further columns, such as DJ or CK, until the next
    // run.
    std::vector<Row> run(StatisticsMember m, StatisticsConditions c) {
        const StatisticsMemberDef& def = statisticsMember(m);
        ReportRun r;
        r.table = statisticsTable();
        r.templateName = def.templateName;
        // The lambda holds def, c and rows by reference; that works because fill(r) calls it
        // before run() returns. A ReportRun that outlives this function would need copies.
        r.compute = [&](ReportRows& rows) { FillStatistics(def, dbs_.AccountSetDatabase, c, rows); };
        const platform::report::PreparedReport p = fill(r);
        // The printed order, which the template takes from the written one.
        std::vector<Row> printed;
        for (const auto& page : p.document.pages)
            for (int row : page.dataRows())
                printed.push_back({page.cell(row, QStringLiteral("GYSBH")), page.cell(row, QStringLiteral("WZBM")),
                                   page.cell(row, QStringLiteral("BH")), Money(), Money(), QString()});
        std::vector<Row> out;
        // No order column is passed, so the rows come back as they were written, and the tests'
        // expected lists depend on that order.
        for (const test::StoredRow& s :
             stored(QStringLiteral("BB_RKGYS"), {QStringLiteral("GYSBH"), QStringLiteral("WZBM"), QStringLiteral("BH"), QStringLiteral("ZL")},
                    {QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")}))
            out.push_back({s.text("GYSBH"), s.text("WZBM"), s.text("BH"), s.figure("SL"), s.figure("JE"), s.text("ZL")});
        // Sort the stored rows the way the template prints them and compare the keys.
        EXPECT_EQ(printed.size(), out.size());
        return out;
    }

    // Conditions with every box left empty. With detail the report writes line rows beside the
    // category rows; without it, category rows alone.
    static StatisticsConditions all(bool detail = true) {
        StatisticsConditions c;
        c.detail = detail;
        return c;
    }

    // The amounts double from 10 to 80, so a sum tells which vouchers are in it: 70 can only be
    // L1, L2 and L3. Unit 01 is not a leaf and still has a voucher of its own, which separates its
    // own lines from those of its subtree.
    void stockOutUnits() {
        category("01", "钢材", 1);
        material("0101", "圆钢", "1", 2);
        unit("01", "一公司", false);
        unit("0101", "一队");
        unit("0102", "二队");
        // The code holds 01 but does not begin with it, so it tells a prefix match from a match
        // anywhere in the code.
        unit("1201", "外协");
        warehouse("01", "一号库");
        voucher(K::StockOut, "L1", "2006-03-01", 2006, 3, "01", "01", "领料出库", "0101", "1", "10");
        voucher(K::StockOut, "L2", "2006-03-02", 2006, 3, "0101", "01", "领料出库", "0101", "2", "20");
        voucher(K::StockOut, "L3", "2006-03-03", 2006, 3, "0102", "01", "其它出库", "0101", "4", "40");
        voucher(K::StockOut, "L4", "2006-03-04", 2006, 3, "1201", "01", "领料出库", "0101", "8", "80");
    }
};

Money mo(const char* s) { return Money::of(s); }

// The material's factor multiplies the quantity and the exchange factor multiplies the amount; the
// price is the converted amount over the converted quantity. For R1 the quantity is 10 x 2 = 20 in
// both cases; with exchange factor 2 the amount is 100 x 2 = 200 and the price 200 / 20 = 10.
TEST_P(StockStatisticsTest, ALineConvertsByTheFactorAndTheExchangeFactor) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "2", 2);
    supplier("01", "钢厂");
    warehouse("01", "一号库");
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0101", "10", "100");
    voucher(K::StockIn, "R2", "2006-03-02", 2006, 3, "01", "01", "采购入库", "0101", "0", "50");
    struct Case {
        const char* factor;
        const char* quantity;
        const char* price;
        const char* amount;
        // The category row's amount covers both vouchers, the one without quantity included: (100
        // + 50) x 1 = 150, then (100 + 50) x 2 = 300.
        const char* category;
    } const cases[] = {{"1", "20", "5", "100", "150"}, {"2", "20", "10", "200", "300"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.factor);
        StatisticsConditions c = all();
        c.exchangeFactor = mo(k.factor);
        const auto rows = run(StatisticsMember::StockInBySupplier, c);
        // One category row, then the lines R1 and R2 in that order; the checks below index the
        // rows by these positions, so the test stops here if the count differs.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].material, u("01"));
        EXPECT_EQ(rows[0].amount, mo(k.category));
        EXPECT_EQ(rows[0].quantity, Money());
        EXPECT_EQ(rows[1].quantity, mo(k.quantity));
        EXPECT_EQ(rows[1].amount, mo(k.amount));
        EXPECT_EQ(rows[2].quantity, Money());  // quantity 0: price 0, the amount kept
        // Row has no price, so DJ is read from the table that run() has just filled. The order is
        // the same, which makes prices[1] the price of R1 and prices[2] that of R2.
        const auto prices = stored(QStringLiteral("BB_RKGYS"), {QStringLiteral("BH")}, {QStringLiteral("DJ")});
        EXPECT_EQ(prices[1].figure("DJ"), mo(k.price));
        EXPECT_EQ(prices[2].figure("DJ"), Money());
    }
}

// Nested categories: the summary gives each category every line whose code
// begins with its own, whatever the codes' lengths.
TEST_P(StockStatisticsTest, TheSummaryRollsNestedCategoriesUpByCodePrefix) {
    category("01", "钢材", 1);
    category("0101", "圆钢", 2);
    material("010101", "圆钢Φ12", "1", 3);
    material("0102", "线材", "1", 2);
    category("02", "水泥", 1);
    material("0201", "散装水泥", "1", 2);  // as long as the longest category code
    supplier("01", "钢厂");
    warehouse("01", "一号库");
    // Category 01 gets 100 + 20 = 120 from 010101 and 0102, category 0101 gets the 100 of 010101
    // alone, and 02 gets 7. The 100 therefore counts at two levels, and the categories' amounts
    // must not be added together.
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "010101", "1", "100");
    voucher(K::StockIn, "R2", "2006-03-02", 2006, 3, "01", "01", "采购入库", "0102", "1", "20");
    voucher(K::StockIn, "R3", "2006-03-03", 2006, 3, "01", "01", "采购入库", "0201", "1", "7");
    std::map<QString, Money> byCategory;
    // With a single supplier a code appears once, so the code alone can be the key. A line row
    // would add a key of its own and fail the comparison, which also proves that the summary
    // leaves lines out.
    for (const Row& r : run(StatisticsMember::StockInBySupplier, all(false))) byCategory[r.material] = r.amount;
    EXPECT_EQ(byCategory, (std::map<QString, Money>{{u("01"), mo("120")}, {u("0101"), mo("100")}, {u("02"), mo("7")}}));
}

// Unit 01's category row sums its subtree, L1 + L2 + L3 = 70, while its line rows hold L1 alone,
// the voucher written on 01 itself.
TEST_P(StockStatisticsTest, UnitsMatchByPrefixForCategoriesAndExactlyForLines) {
    stockOutUnits();
    struct Case {
        StatisticsMember member;
        const char* box;
        std::vector<Row> rows;
    };
    auto r = [](const char* p, const char* mat, const char* no, const char* q, const char* a, const char* kind) {
        return Row{u(p), u(mat), u(no), mo(q), mo(a), u(kind)};
    };
    // The two members also differ in order. By unit, each unit's category row is followed by its
    // lines; by material, the category rows of all the units come first and the lines follow.
    const std::vector<Case> cases{
        {StatisticsMember::StockOutByUnit, "01",
         {r("01", "01", "", "0", "70", ""), r("01", "0101", "L1", "1", "10", "领料出库"),
          r("0101", "01", "", "0", "20", ""), r("0101", "0101", "L2", "2", "20", "领料出库"),
          r("0102", "01", "", "0", "40", ""), r("0102", "0101", "L3", "4", "40", "其它出库")}},
        // By material: a unit whose code holds 01 anywhere is a partner; tree rows outside.
        {StatisticsMember::StockOutByMaterial, "01",
         {r("01", "01", "", "0", "70", ""), r("0101", "01", "", "0", "20", ""), r("0102", "01", "", "0", "40", ""),
          r("1201", "01", "", "0", "80", ""), r("01", "0101", "L1", "1", "10", "领料出库"),
          r("0101", "0101", "L2", "2", "20", "领料出库"), r("0102", "0101", "L3", "4", "40", "其它出库"),
          r("1201", "0101", "L4", "8", "80", "领料出库")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.member));
        StatisticsConditions c = all();
        c.partner = u(k.box);
        EXPECT_EQ(run(k.member, c), k.rows);
    }
}

TEST_P(StockStatisticsTest, KindsWarehousesAndPeriodsChooseTheVouchers) {
    stockOutUnits();
    warehouse("02", "二号库");
    // Warehouse 011 begins with 01, so this voucher would slip into the case for warehouse 01 if
    // the code were matched by prefix. Its April date and period keep it out of the two March
    // cases.
    voucher(K::StockOut, "L5", "2006-04-01", 2006, 4, "0101", "011", "领料出库", "0101", "16", "160");
    voucher(K::StockOut, "L6", "2006-03-31", 2006, 3, "0101", "09", "领料出库", "0101", "32", "320");  // no CK row
    struct Case {
        const char* what;
        StatisticsConditions c;
        // A null pointer means that the report must have no rows at all.
        const char* categoryAmount;  // of unit 01's category row 01 (its subtree)
        QStringList numbers;         // of the line rows, by unit then number
    };
    auto with = [](auto f) {
        StatisticsConditions c;
        c.detail = true;
        f(c);
        return c;
    };
    // Unit 01's subtree holds 10 + 20 + 40 + 160 + 320 = 550; L4 is listed but belongs to 1201.
    // Period 3 drops L5 and leaves 390. The dates drop L1 and L5 and leave 20 + 40 + 320 = 380,
    // with L2 and L6 on the first and last day, so both ends count. The box spells the other kind
    // 其他出库 while vouchers store 其它出库; the stored spelling typed into the box finds nothing.
    const std::vector<Case> cases{
        {"every voucher", with([](auto&) {}), "550", {"L1", "L2", "L5", "L6", "L3", "L4"}},
        {"other stock-out", with([](auto& c) { c.kindText = u("其他出库"); }), "40", {"L3"}},
        {"all stock-out", with([](auto& c) { c.kindText = u("**全部领料**"); }), "550", {"L1", "L2", "L5", "L6", "L3", "L4"}},
        {"unknown kind", with([](auto& c) { c.kindText = u("其它出库"); }), nullptr, {}},
        {"warehouse 01 exactly", with([](auto& c) { c.warehouse = u("01"); }), "70", {"L1", "L2", "L3", "L4"}},
        {"account period", with([](auto& c) { c.period = {DateMode::AccountPeriod, u("2006"), u("3"), {}, {}}; }), "390",
         {"L1", "L2", "L6", "L3", "L4"}},
        {"dates with both ends",
         with([](auto& c) { c.period = {DateMode::BusinessDates, {}, {}, QDate(2006, 3, 2), QDate(2006, 3, 31)}; }), "380",
         {"L2", "L6", "L3", "L4"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto rows = run(StatisticsMember::StockOutByUnit, k.c);
        QStringList numbers;
        // Category rows have no voucher number and are passed over here; their amount is checked
        // below through rows[0].
        for (const Row& r : rows)
            if (!r.number.isEmpty()) numbers << r.number;
        EXPECT_EQ(numbers.join(u' ').toStdString(), k.numbers.join(u' ').toStdString());
        if (!k.categoryAmount) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].amount, mo(k.categoryAmount));
        // A category row shows the chosen kind in the vouchers' spelling, not the box's; with no
        // kind or the "all" kind it stays empty.
        const QString wanted = k.c.kindText == u("其他出库") ? u("其它出库") : QString();
        EXPECT_EQ(rows[0].kind, wanted);
    }
    // The line of the vanished warehouse prints with an empty warehouse name.
    run(StatisticsMember::StockOutByUnit, all());
    // The unconditioned fill just above brings back L1, which the dates of the last case leave
    // out.
    const auto rows = stored(QStringLiteral("BB_RKGYS"), {QStringLiteral("BH"), QStringLiteral("CK")}, {});
    for (const auto& r : rows) {
        if (r.text("BH") == u("L6")) {
            EXPECT_EQ(r.text("CK"), QString());
        }
        if (r.text("BH") == u("L1")) {
            EXPECT_EQ(r.text("CK"), u("一号库"));
        }
    }
}

// The partner box is matched against supplier names too: by supplier the name must begin with the
// text, which finds 02 alone, while by material it may hold the text anywhere, which adds 01
// (华北钢厂).
TEST_P(StockStatisticsTest, SuppliersAndMaterialFiltersChooseTheRows) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "1", 2);
    material("0102", "线材", "1", 2);
    category("02", "水泥", 1);
    material("0201", "普通水泥", "1", 2);
    supplier("01", "华北钢厂");
    supplier("02", "钢铁公司");
    warehouse("01", "一号库");
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0101", "1", "10");
    voucher(K::StockIn, "R2", "2006-03-01", 2006, 3, "02", "01", "暂估入库", "0102", "1", "20");
    voucher(K::StockIn, "R3", "2006-03-01", 2006, 3, "02", "01", "采购入库", "0201", "1", "40");
    struct Case {
        const char* what;
        StatisticsMember member;
        StatisticsConditions c;
        QStringList keys;  // partner/material of each row, in written order
    };
    auto with = [](bool detail, auto f) {
        StatisticsConditions c;
        c.detail = detail;
        f(c);
        return c;
    };
    // A supplier gets a category row even where none of its vouchers fall under it, as 01/02
    // shows. The name part 线 matches no category name, so its case has no category row; beside the
    // code prefix 02 it is ignored, or 水泥 would not be listed.
    const std::vector<Case> cases{
        {"by supplier, name begins with 钢", StatisticsMember::StockInBySupplier,
         with(true, [](auto& c) { c.partner = u("钢"); }), {"02/01", "02/0102", "02/02", "02/0201"}},
        {"by material, name holds 钢", StatisticsMember::StockInByMaterial, with(true, [](auto& c) { c.partner = u("钢"); }),
         {"01/01", "02/01", "01/0101", "02/0102", "01/02", "02/02", "02/0201"}},
        {"summary, category 01", StatisticsMember::StockInBySupplier, with(false, [](auto& c) { c.codePrefix = u("01"); }),
         {"01/01", "02/01"}},
        {"name part without code", StatisticsMember::StockInByMaterial,
         with(true, [](auto& c) { c.nameContains = u("线"); }), {"02/0102"}},
        {"a code wins over the name", StatisticsMember::StockInByMaterial,
         with(true, [](auto& c) { c.codePrefix = u("02"); c.nameContains = u("线"); }),
         {"01/02", "02/02", "02/0201"}},
        {"estimated stock-in", StatisticsMember::StockInBySupplier, with(true, [](auto& c) { c.kindText = u("暂估入库"); }),
         {"01/01", "01/02", "02/01", "02/0102", "02/02"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QStringList keys;
        for (const Row& r : run(k.member, k.c)) keys << r.partner + u'/' + r.material;
        EXPECT_EQ(keys.join(u' ').toStdString(), k.keys.join(u' ').toStdString());
    }
}

// Empty boxes and the "all" kind add no condition: a voucher whose kind or
// warehouse column is empty still counts.
TEST_P(StockStatisticsTest, EmptyBoxesAndTheAllKindKeepVouchersWithEmptyColumns) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "1", 2);
    supplier("01", "钢厂");
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0101", "1", "10");
    voucher(K::StockIn, "R2", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0101", "2", "20");
    // The NULLs are set by SQL because voucher() writes texts. In SQL a comparison with NULL is
    // not true, so even a condition meant to match everything would drop R2.
    dbs_.AccountSetDatabase.exec(QStringLiteral("UPDATE RKDT SET ZL = NULL, CBH = NULL WHERE BH = ?"), {u("R2")});
    for (const char* kind : {"", "**全部入库**"}) {
        SCOPED_TRACE(kind);
        StatisticsConditions c = all();
        c.kindText = u(kind);
        const auto rows = run(StatisticsMember::StockInBySupplier, c);
        // The category row and both lines; its amount is 10 + 20 = 30, where losing R2 would leave
        // 10.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].amount, mo("30"));
    }
}

// Stock-in adds the opening's cumulative figures and takes off purchase returns; stock-out does
// the same with returns to stock. For 0102 up to 2006-03-02 that is 3 + 10 - 1 = 12 and 30 + 100 -
// 12.5 = 117.5, price 9.7917 at four decimals. R3 the next day brings it to 2 and 17.5. Stock-out
// gives 2 + 4 - 1 = 5 and 20 + 40 - 10 = 50.
TEST_P(StockStatisticsTest, TheCumulativeTableAddsOpeningsAndNetsTheReturnsUpToTheCutOff) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "2.5", 2);
    material("0102", "线材", "1", 5);
    warehouse("01", "一号库");
    // The opening stock of 9 and 90 enters neither total; the in figures 3 and 30 and the out
    // figures 2 and 20 do.
    opening("F1", "2006-01-01", 2005, 12, "01", "0102", "9", "90", "3", "30", "2", "20");
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "01", "采购入库", "0101", "10", "100");
    voucher(K::StockIn, "R2", "2006-03-02", 2006, 3, "01", "02", "采购入库", "0102", "10", "100");
    voucher(K::StockIn, "R3", "2006-03-03", 2006, 3, "01", "01", "采购入库", "0102", "-10", "-100");
    voucher(K::PurchaseReturn, "T1", "2006-03-02", 2006, 3, "01", "01", "采购退货", "0102", "1", "12.5");
    voucher(K::StockOut, "L1", "2006-03-02", 2006, 3, "01", "01", "领料出库", "0102", "4", "40");
    voucher(K::ReturnToStock, "K1", "2006-03-02", 2006, 3, "01", "01", "领料退库", "0102", "1", "10");
    struct Case {
        const char* kind;
        const char* cutOff;
        const char* warehouse;
        // Warehouse 01 leaves out R2, so 0102 falls to 3 - 10 - 1 = -8 and 30 - 100 - 12.5 =
        // -82.5; the price stays positive at 10.3125. An empty map means that the kind, here 存,
        // yields no rows.
        std::map<QString, std::vector<const char*>> rows;  // SL, DJ, JE
    } const cases[] = {
        {"入", "2006-03-02", "", {{"0101", {"25", "4", "100"}}, {"0102", {"12", "9.7917", "117.5"}}, {"01", {"0", "0", "217.5"}}}},
        {"入", "2006-03-03", "", {{"0101", {"25", "4", "100"}}, {"0102", {"2", "8.75", "17.5"}}, {"01", {"0", "0", "117.5"}}}},
        {"入", "2006-03-03", "01", {{"0101", {"25", "4", "100"}}, {"0102", {"-8", "10.3125", "-82.5"}}}},
        {"入", "2006-02-28", "", {{"0101", {"0", "0", "0"}}, {"0102", {"3", "10", "30"}}}},
        {"出", "2006-03-31", "", {{"0101", {"0", "0", "0"}}, {"0102", {"5", "10", "50"}}, {"01", {"0", "0", "50"}}}},
        {"存", "2006-03-31", "", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.cutOff + " " + k.warehouse);
        CumulativeConditions c;
        c.kind = u(k.kind);
        c.cutOff = QDate::fromString(QString::fromLatin1(k.cutOff), Qt::ISODate);
        c.warehouse = QString::fromLatin1(k.warehouse);
        ReportRun r;
        r.table = cumulativeInOutTable();
        r.templateName = QStringLiteral("crklj.rpt");
        r.compute = [&](ReportRows& rows) { FillCumulativeInOut(dbs_.AccountSetDatabase, c, rows); };
        fill(r);
        // In this table BH holds the catalogue code, not a voucher number, so it can serve as the
        // key.
        const auto rows = storedBy(QStringLiteral("BB_CRKLJ"), QStringLiteral("BH"), {QStringLiteral("MC")},
                                   {QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")});
        // A valid kind writes one row for each of the three catalogue entries, also for those
        // without movement, such as 0101 before March with zeros throughout.
        EXPECT_EQ(rows.size(), k.rows.empty() ? 0u : 3u);
        for (const auto& [code, want] : k.rows) {
            SCOPED_TRACE(code.toStdString());
            EXPECT_EQ(rows.at(code).figure("SL"), mo(want[0]));
            EXPECT_EQ(rows.at(code).figure("DJ"), mo(want[1]));
            EXPECT_EQ(rows.at(code).figure("JE"), mo(want[2]));
        }
        if (!k.rows.empty()) {
            EXPECT_EQ(rows.at(u("0102")).text("MC"), u("   线材"));  // level 5: three blanks
        }
    }
}

// Runs each test once per engine and puts the engine's name into the test name, so a failure shows
// where it happened.
INSTANTIATE_TEST_SUITE_P(Engines, StockStatisticsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace stock_statistics_test
