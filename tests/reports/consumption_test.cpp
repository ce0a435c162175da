// The consumption summary on both engines, with worked figures: a unit's row
// covers its whole subtree, returns to stock are subtracted, a column covers
// its category code's materials, each cell converts by the exchange factor
// once, and "全部凭单" counts every voucher whatever its period or date.

#include "reports/consumption.h"
#include "stock_report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;

namespace consumption_test {

using vurn::test::u;

class ConsumptionTest : public test::StockReportFixture {
protected:
    // Categories 01 (0101 钢材 with 010101, 0102 水泥 with 010201) and 02
    // (0201 工具 with 020101); units 01 > 0101 > 010101 > 01010101, 0102, 02.
    // Vouchers (unposted, as the fixture writes them):
    //   stock-out 2006/3 0101 wh 01  010101  100      L1 03-05
    //   stock-out 2006/3 0102 wh 02  010201   50      L2 03-06
    //   stock-out 2006/3 01   wh 01  020101   30      L3 03-07
    //   stock-out 2006/2 0101 wh 01  010101  200      L4 02-10
    //   stock-out 2006/3 02   wh 01  010101   70      L5 03-08
    //   stock-out 2006/3 01010101 wh 01 010101 5      L6 03-31
    //   return    2006/3 0101 wh 01  010101   40      T1 03-09
    void SetUp() override {
        test::StockReportFixture::SetUp();
        category("01", "主要材料", 1);
        category("0101", "钢材", 2);
        material("010101", "圆钢", "2", 3);
        category("0102", "水泥", 2);
        material("010201", "普通水泥", "1", 3);
        category("02", "低值易耗品", 1);
        category("0201", "工具", 2);
        material("020101", "扳手", "1", 3);
        unit("01", "一公司", false);
        unit("0101", "一队", false);
        unit("010101", "一班", false);
        unit("01010101", "一组");
        unit("0102", "二队");
        unit("02", "二公司");
        voucher(K::StockOut, "L1", "2006-03-05", 2006, 3, "0101", "01", "领料出库", "010101", "10", "100");
        voucher(K::StockOut, "L2", "2006-03-06", 2006, 3, "0102", "02", "领料出库", "010201", "5", "50");
        voucher(K::StockOut, "L3", "2006-03-07", 2006, 3, "01", "01", "领料出库", "020101", "3", "30");
        voucher(K::StockOut, "L4", "2006-02-10", 2006, 2, "0101", "01", "领料出库", "010101", "20", "200");
        voucher(K::StockOut, "L5", "2006-03-08", 2006, 3, "02", "01", "领料出库", "010101", "7", "70");
        voucher(K::StockOut, "L6", "2006-03-31", 2006, 3, "01010101", "01", "领料出库", "010101", "1", "5");
        voucher(K::ReturnToStock, "T1", "2006-03-09", 2006, 3, "0101", "01", "领料退库", "010101", "4", "40");
    }

    // Columns J1 钢材 (0101), J2 水泥 (0102), J3 the whole of 01, J9 the whole of 02.
    ConsumptionConditions conditions(DateMode mode) const {
        ConsumptionConditions c;
        c.period.mode = mode;
        c.period.yearText = QStringLiteral("2006");
        c.period.monthText = QStringLiteral("3");
        c.period.from = QDate(2006, 3, 6);
        c.period.to = QDate(2006, 3, 9);
        c.categoryCodes[0] = QStringLiteral("0101");
        c.categoryCodes[1] = QStringLiteral("0102");
        c.categoryCodes[2] = QStringLiteral("01");
        c.categoryCodes[8] = QStringLiteral("02");
        return c;
    }

    std::vector<test::StoredRow> run(const ConsumptionConditions& c) {
        ReportRun r;
        r.table = consumptionTable();
        r.templateName = QStringLiteral("clhy.rpt");
        r.compute = [&](ReportRows& rows) { FillConsumptionByUnit(dbs_.AccountSetDatabase, c, rows); };
        fill(r);
        return stored(r.table.name, r.table.columns.mid(0, 2), r.table.columns.mid(2), QStringLiteral("BH"));
    }
};

// A row of expected figures: the unit, then J1, J2, J3, J9 and J0; every
// other column is 0.
struct Expected {
    const char* unit;
    const char* j1;
    const char* j2;
    const char* j3;
    const char* j9;
    const char* j0;
};

void expectRows(const std::vector<test::StoredRow>& rows, const std::vector<Expected>& want) {
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const test::StoredRow& r = rows[i];
        const Expected& w = want[i];
        SCOPED_TRACE(w.unit);
        EXPECT_EQ(r.text("BH"), u(w.unit));
        EXPECT_EQ(r.figure("J1"), Money::of(w.j1));
        EXPECT_EQ(r.figure("J2"), Money::of(w.j2));
        EXPECT_EQ(r.figure("J3"), Money::of(w.j3));
        EXPECT_EQ(r.figure("J9"), Money::of(w.j9));
        EXPECT_EQ(r.figure("J0"), Money::of(w.j0));
        for (int j : {4, 5, 6, 7, 8, 10, 11, 12, 13, 14})
            EXPECT_EQ(r.figure(QStringLiteral("J%1").arg(j).toLatin1().constData()), Money()) << j;
    }
}

TEST_P(ConsumptionTest, EachUnitCoversItsSubtreeLessReturnsInEveryPeriodMode) {
    struct Case {
        const char* name;
        DateMode mode;
        std::vector<Expected> rows;
    };
    const std::vector<Case> cases{
        // 2006/3: unit 01 takes 0101 (100 − 40), its group 01010101 (5), 0102 (50) and its own 30.
        {"account period 2006/3", DateMode::AccountPeriod,
         {{"01", "65", "50", "115", "30", "260"},
          {"0101", "65", "0", "65", "0", "130"},
          {"010101", "5", "0", "5", "0", "10"},
          {"01010101", "5", "0", "5", "0", "10"},
          {"0102", "0", "50", "50", "0", "100"},
          {"02", "70", "0", "70", "0", "140"}}},
        // Every voucher: February's 200 as well.
        {"全部凭单", DateMode::All,
         {{"01", "265", "50", "315", "30", "660"},
          {"0101", "265", "0", "265", "0", "530"},
          {"010101", "5", "0", "5", "0", "10"},
          {"01010101", "5", "0", "5", "0", "10"},
          {"0102", "0", "50", "50", "0", "100"},
          {"02", "70", "0", "70", "0", "140"}}},
        // 2006-03-06 to 2006-03-09, both days included: L2, L3, L5 and the return.
        {"business dates", DateMode::BusinessDates,
         {{"01", "-40", "50", "10", "30", "50"},
          {"0101", "-40", "0", "-40", "0", "-80"},
          {"010101", "0", "0", "0", "0", "0"},
          {"01010101", "0", "0", "0", "0", "0"},
          {"0102", "0", "50", "50", "0", "100"},
          {"02", "70", "0", "70", "0", "140"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        expectRows(run(conditions(k.mode)), k.rows);
    }
}

TEST_P(ConsumptionTest, TheUnitFilterChoosesRowsAndEachRowStillCoversItsWholeSubtree) {
    struct Case {
        const char* code;
        const char* name;
        QStringList units;
        const char* firstJ0;
    };
    const std::vector<Case> cases{
        {"01", "", {"01", "0101", "010101", "01010101", "0102"}, "260"},
        // The name alone: 一队's row still holds 一班 and 一组, whose names do not match.
        {"", "一队", {"0101"}, "130"},
        // Code and name: the code alone counts.
        {"0101", "二公司", {"0101", "010101", "01010101"}, "130"},
        // A code that is no unit's: no row.
        {"03", "", {}, ""},
        // Wildcards match literally.
        {"0_", "", {}, ""},
        {"", "%", {}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + "/" + k.name);
        ConsumptionConditions c = conditions(DateMode::AccountPeriod);
        c.unitCode = u(k.code);
        c.unitName = u(k.name);
        const auto rows = run(c);
        QStringList units;
        for (const auto& r : rows) units << r.text("BH");
        EXPECT_EQ(units, k.units);
        if (!rows.empty()) {
            EXPECT_EQ(rows.front().figure("J0"), Money::of(k.firstJ0));
        }
    }
}

// A typed code chooses the units whose codes begin with it whatever the
// letters' case, and every voucher of such a unit counts, its partner's code
// written in either case; a code of characters beyond ASCII compares by
// character.
TEST_P(ConsumptionTest, ATypedUnitCodeCountsVouchersWhateverTheLettersCase) {
    unit("K1", "三公司", false);
    unit("甲1", "四公司", false);
    voucher(K::StockOut, "L7", "2006-03-10", 2006, 3, "k101", "01", "领料出库", "010101", "1", "11");
    voucher(K::StockOut, "L8", "2006-03-11", 2006, 3, "K1", "01", "领料出库", "010201", "1", "7");
    voucher(K::ReturnToStock, "T2", "2006-03-12", 2006, 3, "k1", "01", "领料退库", "010101", "1", "3");
    voucher(K::StockOut, "L9", "2006-03-13", 2006, 3, "甲102", "01", "领料出库", "010101", "1", "13");
    voucher(K::StockOut, "L10", "2006-03-14", 2006, 3, "甲", "01", "领料出库", "010101", "1", "17");
    struct Case {
        const char* code;
        std::vector<Expected> rows;
    };
    const std::vector<Case> cases{
        {"k1", {{"K1", "8", "7", "15", "0", "30"}}},
        {"K1", {{"K1", "8", "7", "15", "0", "30"}}},
        {"甲1", {{"甲1", "13", "0", "13", "0", "26"}}},
        {"甲", {{"甲1", "13", "0", "13", "0", "26"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        ConsumptionConditions c = conditions(DateMode::AccountPeriod);
        c.unitCode = u(k.code);
        expectRows(run(c), k.rows);
    }
}

TEST_P(ConsumptionTest, AWarehouseIsMatchedExactlyAndTheNamesIndentByLevel) {
    warehouse("01", "一号库");
    warehouse("010", "零号库");
    voucher(K::StockOut, "L7", "2006-03-10", 2006, 3, "0102", "010", "领料出库", "010201", "1", "8");
    ConsumptionConditions c = conditions(DateMode::AccountPeriod);
    c.warehouse = QStringLiteral("01");
    // Warehouse 01 only: 0102's 50 (warehouse 02) and 8 (warehouse 010) are left out.
    const auto rows = run(c);
    expectRows(rows, {{"01", "65", "0", "65", "30", "160"},
                        {"0101", "65", "0", "65", "0", "130"},
                        {"010101", "5", "0", "5", "0", "10"},
                        {"01010101", "5", "0", "5", "0", "10"},
                        {"0102", "0", "0", "0", "0", "0"},
                        {"02", "70", "0", "70", "0", "140"}});
    const std::pair<const char*, const char*> names[] = {
        {"01", "一公司"}, {"0101", " 一队"}, {"010101", "  一班"}, {"01010101", "   一组"}, {"0102", " 二队"}};
    for (const auto& [code, name] : names) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.text("BH") == u(code); });
        ASSERT_NE(it, rows.end()) << code;
        EXPECT_EQ(it->text("MC"), u(name)) << code;
    }
}

TEST_P(ConsumptionTest, TheExchangeFactorConvertsEachCellOnceAndBlankSlotsStayZero) {
    // Factor 2 doubles every column and the total.
    ConsumptionConditions c = conditions(DateMode::AccountPeriod);
    c.exchangeFactor = Money::of("2");
    expectRows(run(c), {{"01", "130", "100", "230", "60", "520"},
                        {"0101", "130", "0", "130", "0", "260"},
                        {"010101", "10", "0", "10", "0", "20"},
                        {"01010101", "10", "0", "10", "0", "20"},
                        {"0102", "0", "100", "100", "0", "200"},
                        {"02", "140", "0", "140", "0", "280"}});

    // 0.0005 out and 0.0002 back at 0.5: converted once the net 0.0003 is
    // 0.00015, which rounds half to even to 0.0002 (two roundings would give
    // 0.0002 − 0.0001 = 0.0001).
    voucher(K::StockOut, "L8", "2005-01-05", 2005, 1, "0102", "01", "领料出库", "010201", "1", "0.0005");
    voucher(K::ReturnToStock, "T2", "2005-01-06", 2005, 1, "0102", "01", "领料退库", "010201", "1", "0.0002");
    c = conditions(DateMode::AccountPeriod);
    c.period.yearText = QStringLiteral("2005");
    c.period.monthText = QStringLiteral("1");
    c.unitCode = QStringLiteral("0102");
    c.exchangeFactor = Money::of("0.5");
    expectRows(run(c), {{"0102", "0", "0.0002", "0.0002", "0", "0.0004"}});

    // No column chosen: every unit's row is all zeros.
    c = conditions(DateMode::All);
    c.categoryCodes.fill(QStringLiteral("  "));
    const auto rows = run(c);
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& r : rows)
        for (const auto& [column, value] : r.figures) EXPECT_EQ(value, Money()) << r.text("BH").toStdString() << column.toStdString();
}

TEST_P(ConsumptionTest, AllVouchersCountsVouchersWithoutPeriodOrDate) {
    // A stock-out with neither business date nor account period.
    builder().voucher(K::StockOut, test::Head{.number = u("L9"), .partner = u("02"), .warehouse = u("01"), .subKind = u("领料出库"),
                                        .posted = false, .reversed = false},
                      {line("020101", "1", "9")});
    ConsumptionConditions c = conditions(DateMode::All);
    c.unitCode = QStringLiteral("02");
    expectRows(run(c), {{"02", "70", "0", "70", "9", "149"}});
    c.period.mode = DateMode::AccountPeriod;
    expectRows(run(c), {{"02", "70", "0", "70", "0", "140"}});
}

// A unit row without a name or level still shows, and a stock-out of a
// material no longer in the catalogue still counts under its code.
TEST_P(ConsumptionTest, RowsWithMissingMasterDataStillCount) {
    dbs_.AccountSetDatabase.exec(QStringLiteral("INSERT INTO LLDW (BH) VALUES (?)"), {u("03")});
    voucher(K::StockOut, "L9", "2006-03-10", 2006, 3, "03", "09", "领料出库", "019999", "1", "12");
    ConsumptionConditions c = conditions(DateMode::AccountPeriod);
    c.unitCode = QStringLiteral("03");
    const auto rows = run(c);
    expectRows(rows, {{"03", "0", "0", "12", "0", "12"}});
    EXPECT_EQ(rows.front().text("MC"), u("   "));
}

// Two workstations previewing the report at once: the second fills and
// prints while the first is in the middle of its fill; each prints its own rows.
TEST_P(ConsumptionTest, TwoConnectionsFillingAtOncePrintOnlyTheirOwnRows) {
    // An embedded file serves one workstation: its fill holds the file's write lock.
    if (GetParam() == db::Engine::Sqlite) GTEST_SKIP() << "one workstation on an embedded file";
    db::Databases other;
    other.CommonDatabase = secondCommonConnection();
    other.AccountSetDatabase = setDb_->connect();
    auto runOf = [&](db::Databases& dbs, const char* unitCode, std::function<void()> midway) {
        ConsumptionConditions c = conditions(DateMode::AccountPeriod);
        c.unitCode = u(unitCode);
        ReportRun r;
        r.table = consumptionTable();
        r.templateName = QStringLiteral("clhy.rpt");
        r.compute = [&dbs, c, midway](ReportRows& rows) {
            FillConsumptionByUnit(dbs.AccountSetDatabase, c, rows);
            rows.flush();
            if (midway) midway();
        };
        return r;
    };
    auto codes = [](const platform::report::PreparedReport& p) {
        QStringList out;
        for (const auto& page : p.document.pages)
            for (int row : page.dataRows()) out << page.cell(row, QStringLiteral("BH")) + u'=' + page.cell(row, QStringLiteral("J0"));
        return out;
    };
    platform::report::PreparedReport second;
    const ReportRun secondRun = runOf(other, "02", {});
    const ReportRun firstRun = runOf(dbs_, "0102", [&] { second = FillReport(session_, other, secondRun); });
    const platform::report::PreparedReport first = FillReport(session_, dbs_, firstRun);
    EXPECT_EQ(codes(first), QStringList{u("0102=100.00")});
    EXPECT_EQ(codes(second), QStringList{u("02=140.00")});
    EXPECT_EQ(other.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_CLHY WHERE BH = ?"), {u("0102")}).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConsumptionTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace consumption_test
