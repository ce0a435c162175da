// The stock count sheet's four fills on both engines: the sheet at the end
// of an account month or of a date range from every voucher, the sheet from
// the stock book, and the two-column sheet's numbering, sides and pairing,
// as worked figures; a failure and two workstations at once; the sheet at
// the current period against the stock book on a generated set.

#include "reports/count_sheet.h"
#include "stock_report_fixture.h"

#include "db/schema.h"
#include "report_generator.h"
#include "support/test_support.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;

namespace count_sheet_test {

using vurn::test::u;
Money m(const char* s) { return Money::of(s); }

const QStringList kTexts{QStringLiteral("BH"), QStringLiteral("MC"), QStringLiteral("GG"), QStringLiteral("DW")};
const QStringList kFigures{QStringLiteral("SL"), QStringLiteral("DJ"), QStringLiteral("JE")};

// One expected row: code, name as written, quantity, price, amount.
struct Want {
    const char* code;
    const char* name;
    const char* quantity;
    const char* price;
    const char* amount;
};

class CountSheetTest : public test::StockReportFixture {
protected:
    void SetUp() override {
        StockReportFixture::SetUp();
        dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM KC"));
    }

    CountSheetConditions byPeriod(int year, int month) const {
        CountSheetConditions c;
        c.period = {DateMode::AccountPeriod, QString::number(year), QString::number(month), {}, {}};
        c.exchangeFactor = session_.ExchangeFactor;
        return c;
    }
    CountSheetConditions byDates(const char* from, const char* to) const {
        CountSheetConditions c;
        c.period = {DateMode::BusinessDates, QString(), QString(), QDate::fromString(u(from), Qt::ISODate),
                    QDate::fromString(u(to), Qt::ISODate)};
        c.exchangeFactor = session_.ExchangeFactor;
        return c;
    }
    CountSheetConditions fromStock() const {
        CountSheetConditions c;
        c.exchangeFactor = session_.ExchangeFactor;
        return c;
    }

    void stock(const char* code, const char* warehouse, const char* qty, const char* amount) {
        builder().stock(u(code), u(warehouse), m(qty), m(amount));
    }

    // The run the dialog makes: the layout's table, the other two emptied.
    ReportRun runOf(bool twoColumns, const CountSheetConditions& c, db::Databases& dbs) {
        ReportRun r;
        r.table = twoColumns ? countSheetTwoColumnTable() : countSheetStandardTable();
        for (const QString& t : countSheetTables())
            if (t != r.table.name) r.alsoEmptied << t;
        r.templateName = twoColumns ? QStringLiteral("kcbb_qe.rpt") : QStringLiteral("kcbb_bz.rpt");
        const bool stockBook = c.period.mode == DateMode::All;
        r.compute = [&dbs, c, twoColumns, stockBook](ReportRows& rows) {
            if (twoColumns && stockBook) FillCountSheetTwoColumnFromStock(dbs.AccountSetDatabase, dbs.CommonDatabase, c, rows);
            else if (twoColumns) FillCountSheetTwoColumn(dbs.AccountSetDatabase, dbs.CommonDatabase, c, rows);
            else if (stockBook) FillCountSheetFromStock(dbs.AccountSetDatabase, c, rows);
            else FillCountSheet(dbs.AccountSetDatabase, c, rows);
        };
        return r;
    }

    std::vector<test::StoredRow> standard(const CountSheetConditions& c) {
        fill(runOf(false, c, dbs_));
        return stored(QStringLiteral("BB_KCBBL"), kTexts, kFigures, QStringLiteral("ID"));
    }
    platform::report::PreparedReport twoColumns(const CountSheetConditions& c) { return fill(runOf(true, c, dbs_)); }

    static void expectRows(const std::vector<test::StoredRow>& rows, const std::vector<Want>& want) {
        ASSERT_EQ(rows.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].code);
            EXPECT_EQ(rows[i].text("BH"), u(want[i].code));
            EXPECT_EQ(rows[i].text("MC"), u(want[i].name));
            EXPECT_EQ(rows[i].figure("SL"), m(want[i].quantity));
            EXPECT_EQ(rows[i].figure("DJ"), m(want[i].price));
            EXPECT_EQ(rows[i].figure("JE"), m(want[i].amount));
        }
    }

    // Category 01 with materials 0101 (factor 2) and 0102; an opening
    // balance in 2005, stock-in and an unposted stock-out in January 2006,
    // stock-in in June and December 2006 and January 2007, and a line
    // booked on the category's own code.
    void workedExample() {
        category("01", "钢材", 1);
        material("0101", "圆钢", "2", 2, "Φ12");
        material("0102", "角钢", "1", 2);
        opening("Q1", "2005-03-01", 2005, 3, "01", "0101", "10", "100");
        voucher(K::StockIn, "R1", "2006-01-15", 2006, 1, "01", "01", "采购入库", "0101", "5", "60");
        voucher(K::StockOut, "L1", "2006-01-20", 2006, 1, "01", "01", "领料出库", "0101", "3", "33");
        voucher(K::StockIn, "R2", "2006-06-10", 2006, 6, "01", "01", "采购入库", "0102", "2", "20");
        voucher(K::StockIn, "R3", "2006-12-05", 2006, 12, "01", "01", "采购入库", "0101", "4", "44");
        voucher(K::StockIn, "R4", "2007-01-10", 2007, 1, "01", "01", "采购入库", "0101", "100", "1000");
        voucher(K::StockIn, "R5", "2006-01-15", 2006, 1, "01", "01", "采购入库", "01", "1", "7");
    }
};

// The end of month 1 takes January alone of its year, the end of month 12
// the whole year; a date range ends on its last date and takes a voucher on
// its first date once. The category shows what is booked on its own code.
TEST_P(CountSheetTest, ThePeriodSheetCountsEveryVoucherUpToTheEndOfItsPeriod) {
    workedExample();
    struct Case {
        const char* what;
        CountSheetConditions conditions;
        std::vector<Want> rows;
    } const cases[] = {
        {"month 1", byPeriod(2006, 1),
         {{"01", "钢材", "0", "0", "7"}, {"0101", " 圆钢", "24", "5.2917", "127"}, {"0102", " 角钢", "0", "0", "0"}}},
        // 171 ÷ 32 = 5.34375, rounded half to even.
        {"month 12", byPeriod(2006, 12),
         {{"01", "钢材", "0", "0", "7"}, {"0101", " 圆钢", "32", "5.3438", "171"}, {"0102", " 角钢", "2", "10", "20"}}},
        {"a voucher on the first date", byDates("2006-01-15", "2006-01-15"),
         {{"01", "钢材", "0", "0", "7"}, {"0101", " 圆钢", "30", "5.3333", "160"}, {"0102", " 角钢", "0", "0", "0"}}},
        {"the day before the first voucher", byDates("2005-01-01", "2005-02-28"),
         {{"01", "钢材", "0", "0", "0"}, {"0101", " 圆钢", "0", "0", "0"}, {"0102", " 角钢", "0", "0", "0"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        expectRows(standard(k.conditions), k.rows);
    }
    const std::vector<test::StoredRow> rows = standard(byPeriod(2006, 1));
    EXPECT_EQ(rows.at(1).text("GG"), u("Φ12"));
    EXPECT_EQ(rows.at(1).text("DW"), u("吨"));

    // The exchange factor doubles the amounts, and the settings drop the
    // rows of nothing but zeros.
    session_.ExchangeFactor = Money::fromInt(2);
    session_.ShowZeroRows = false;
    expectRows(standard(byPeriod(2006, 1)), {{"01", "钢材", "0", "0", "14"}, {"0101", " 圆钢", "24", "10.5833", "254"}});
}

// A warehouse takes the movements of its own column: a transfer leaves one
// warehouse and enters the other, and cancels out over both. Vouchers whose
// warehouse has no row count all the same; blank boxes set no condition.
TEST_P(CountSheetTest, WarehousesAndTheCatalogueBoxesChooseWhatCounts) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "1", 2);
    material("0102", "角钢", "1", 2);
    category("0103", "型钢", 2);
    material("010301", "工字钢", "1", 3);
    material("010302", "槽钢", "1", 4);
    builder().material({.code = u("0104"), .factor = Money::fromInt(1), .level = 2});  // no name, spec or unit
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "A", "采购入库", "0101", "10", "100");
    transfer("T1", "2006-03-02", 2006, 3, "A", "B", "0101", "4", "40");
    voucher(K::StockIn, "R2", "2006-03-01", 2006, 3, "01", "B", "采购入库", "0102", "1", "9");
    struct Case {
        const char* what;
        const char* warehouse;
        const char* code;
        const char* name;
        std::vector<Want> rows;
    } const cases[] = {
        {"every warehouse, blank boxes", "  ", "", " ",
         {{"01", "钢材", "0", "0", "0"},
          {"0101", " 圆钢", "10", "10", "100"},
          {"0102", " 角钢", "1", "9", "9"},
          {"0103", " 型钢", "0", "0", "0"},
          {"010301", "  工字钢", "0", "0", "0"},
          {"010302", "   槽钢", "0", "0", "0"},
          {"0104", " ", "0", "0", "0"}}},
        {"the warehouse out of which it was moved", "A", "0101", "", {{"0101", " 圆钢", "6", "10", "60"}}},
        {"the warehouse it went into", "B", "01", "", {{"01", "钢材", "0", "0", "0"}, {"0101", " 圆钢", "4", "10", "40"},
                                                       {"0102", " 角钢", "1", "9", "9"}, {"0103", " 型钢", "0", "0", "0"},
                                                       {"010301", "  工字钢", "0", "0", "0"},
                                                       {"010302", "   槽钢", "0", "0", "0"},
                                                       {"0104", " ", "0", "0", "0"}}},
        {"a code prefix wins over a name", "", "0103", "圆钢",
         {{"0103", " 型钢", "0", "0", "0"}, {"010301", "  工字钢", "0", "0", "0"}, {"010302", "   槽钢", "0", "0", "0"}}},
        {"a name alone", "", "", "钢", {{"01", "钢材", "0", "0", "0"}, {"0101", " 圆钢", "10", "10", "100"},
                                       {"0102", " 角钢", "1", "9", "9"}, {"0103", " 型钢", "0", "0", "0"},
                                       {"010301", "  工字钢", "0", "0", "0"}, {"010302", "   槽钢", "0", "0", "0"}}},
        {"a name with a wildcard is taken literally", "", "", "%", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CountSheetConditions c = byPeriod(2006, 3);
        c.warehouse = u(k.warehouse);
        c.catalogue.codePrefix = u(k.code);
        c.catalogue.nameContains = u(k.name);
        expectRows(standard(c), k.rows);
    }
}

// The stock book alone: a material's stock in the chosen warehouse or in
// all of them, a category's amount over every code below it.
TEST_P(CountSheetTest, TheSheetFromStockReadsTheStockBookOfOneWarehouseOrAll) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "2", 2);
    material("0102", "角钢", "1", 2);
    material("0103", "扁钢", "1", 2);
    stock("0101", "1", "3", "30");
    stock("0101", "2", "2", "25");
    stock("0102", "1", "0", "5");     // an amount left without a quantity
    stock("0199", "2", "1", "11");    // below the category, not in the catalogue
    stock("0103", "1", "-2", "-16");  // negative stock
    // An unposted voucher is not in the stock book.
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "1", "采购入库", "0101", "100", "1000");
    struct Case {
        const char* warehouse;
        std::vector<Want> rows;
    } const cases[] = {
        {"", {{"01", "钢材", "0", "0", "55"}, {"0101", " 圆钢", "10", "5.5", "55"}, {"0102", " 角钢", "0", "0", "5"},
              {"0103", " 扁钢", "-2", "8", "-16"}}},
        {"2", {{"01", "钢材", "0", "0", "36"}, {"0101", " 圆钢", "4", "6.25", "25"}, {"0102", " 角钢", "0", "0", "0"},
               {"0103", " 扁钢", "0", "0", "0"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.warehouse);
        CountSheetConditions c = fromStock();
        c.warehouse = u(k.warehouse);
        expectRows(standard(c), k.rows);
    }
    CountSheetConditions c = fromStock();
    c.warehouse = u("2");
    session_.ShowZeroRows = false;
    expectRows(standard(c), {{"01", "钢材", "0", "0", "36"}, {"0101", " 圆钢", "4", "6.25", "25"}});
}

// A category from the stock book takes every code that begins with its
// own, its own code and codes missing from the catalogue included, down
// through nested categories, whatever characters the codes are made of;
// a code that only shares a category's first characters is not below it.
TEST_P(CountSheetTest, TheSheetFromStockRollsNestedCategoriesUpByWholeCharacters) {
    category("A", "材料", 1);
    category("A甲", "钢材", 2);
    material("A甲1", "圆钢", "1", 3);
    material("A乙", "木材", "1", 2);
    material("A田", "石材", "1", 2);
    stock("A甲1", "1", "1", "10");
    stock("A甲", "1", "0", "3");   // booked on the category's own code
    stock("A甲9", "1", "2", "7");  // below the category, not in the catalogue
    stock("A乙", "1", "1", "5");
    // "田" and "甲" share their first UTF-8 bytes: neither is below the other.
    stock("A田", "1", "1", "2");
    expectRows(standard(fromStock()), {{"A", "材料", "0", "0", "27"},
                                       {"A乙", " 木材", "1", "5", "5"},
                                       {"A田", " 石材", "1", "2", "2"},
                                       {"A甲", " 钢材", "0", "0", "20"},
                                       {"A甲1", "  圆钢", "1", "10", "10"}});
}

// The two-column sheet numbers the rows that are not all zero; 1-25 go
// left, 26-50 right, 51-75 left again, and each printed line pairs left n
// with right n + 25.
TEST_P(CountSheetTest, TheTwoColumnSheetNumbersPlacesAndPairsItsRows) {
    // A material with nothing in stock in the middle takes no number.
    material("M001a", "空料", "1", 1);
    stock("M001a", "1", "0", "0");
    for (int count : {25, 26, 60}) {
        SCOPED_TRACE(count);
        for (const db::Connection* c : {&dbs_.AccountSetDatabase, &dbs_.CommonDatabase})
            c->exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM <> ?"), {u("M001a")});
        dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM KC WHERE WZBM <> ?"), {u("M001a")});
        for (int i = 1; i <= count; ++i) {
            const QByteArray code = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
            material(code.constData(), "料", "1", 1);
            stock(code.constData(), "1", QByteArray::number(i).constData(), QByteArray::number(10 * i).constData());
        }
        const auto p = twoColumns(fromStock());
        const db::Connection& c = dbs_.CommonDatabase;
        std::vector<int> left, right;
        for (const auto& r : stored(QStringLiteral("BB_KCBBL"), {QStringLiteral("LN"), QStringLiteral("LB"), QStringLiteral("BH")}, {}, QStringLiteral("LN"))) {
            left.push_back(r.text("LN").toInt());
            EXPECT_EQ(r.text("LB"), u("Tarvik"));
            EXPECT_EQ(r.text("BH"), QStringLiteral("M%1").arg(left.back(), 3, 10, QLatin1Char('0')));
        }
        for (const auto& r : stored(QStringLiteral("BB_KCBBR"), {QStringLiteral("RN"), QStringLiteral("LB")}, {}, QStringLiteral("RN"))) {
            right.push_back(r.text("RN").toInt());
            EXPECT_EQ(r.text("LB"), u("Tarvik"));
        }
        for (int n = 1; n <= count; ++n) {
            const bool isLeft = (n - 1) % 50 < 25;
            EXPECT_EQ(std::count(left.begin(), left.end(), n) + std::count(right.begin(), right.end(), n), 1) << n;
            EXPECT_EQ(std::count(left.begin(), left.end(), n), isLeft ? 1 : 0) << n;
        }
        EXPECT_EQ(int(left.size() + right.size()), count);

        const auto lines = stored(QStringLiteral("BB_KCBB"), {QStringLiteral("LN"), QStringLiteral("LBH"), QStringLiteral("RN"), QStringLiteral("RBH"), QStringLiteral("RMC")},
                                  {QStringLiteral("LSL"), QStringLiteral("LJE"), QStringLiteral("RSL"), QStringLiteral("RDJ"), QStringLiteral("RJE")}, QStringLiteral("LN"));
        const int expectedLines = count == 60 ? 35 : 25;
        ASSERT_EQ(int(lines.size()), expectedLines);
        for (const auto& line : lines) {
            const int n = line.text("LN").toInt();
            SCOPED_TRACE(n);
            EXPECT_EQ(line.figure("LSL"), Money::fromInt(n));
            EXPECT_EQ(line.figure("LJE"), Money::fromInt(10 * n));
            if (n + 25 <= count) {
                EXPECT_EQ(line.text("RN"), QString::number(n + 25));
                EXPECT_EQ(line.text("RBH"), QStringLiteral("M%1").arg(n + 25, 3, 10, QLatin1Char('0')));
                EXPECT_EQ(line.figure("RSL"), Money::fromInt(n + 25));
                EXPECT_EQ(line.figure("RDJ"), Money::fromInt(10));
            } else {
                EXPECT_TRUE(line.text("RN").isEmpty());
                EXPECT_TRUE(line.text("RBH").isEmpty());
                EXPECT_TRUE(line.text("RMC").isEmpty());
                EXPECT_EQ(line.figure("RSL"), Money());
                EXPECT_EQ(line.figure("RDJ"), Money());
                EXPECT_EQ(line.figure("RJE"), Money());
            }
        }
        // The printed lines in their order.
        QStringList printed;
        for (const auto& page : p.document.pages)
            for (int row : page.dataRows()) printed << page.cell(row, QStringLiteral("LN"));
        EXPECT_EQ(printed.size(), expectedLines);
        EXPECT_EQ(printed.value(0), u("1"));
        EXPECT_EQ(printed.value(expectedLines - 1), QString::number(count == 60 ? 60 : 25));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_KCBB WHERE LBH = ? OR RBH = ?"), {u("M001a"), u("M001a")}).toInt(), 0);
    }
}

// The A3 sheet prints one block a page: its 25 lines, left n beside right
// n + 25, so page 1 holds 1-25 beside 26-50 and page 2 51-75 beside 76-100.
// A long name wraps inside its line; no line moves to another page.
TEST_P(CountSheetTest, TheA3SheetPrintsOneBlockOfTwentyFiveLinesASideOnEachPage) {
    const QString longName = QString(50, u'长');
    struct Case {
        int count;
        std::vector<std::pair<int, int>> pages;  // first left number, last left number
    } const cases[] = {{100, {{1, 25}, {51, 75}}}, {60, {{1, 25}, {51, 60}}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        for (const db::Connection* c : {&dbs_.AccountSetDatabase, &dbs_.CommonDatabase}) c->exec(u("DELETE FROM WZLB"));
        dbs_.AccountSetDatabase.exec(u("DELETE FROM KC"));
        for (int i = 1; i <= k.count; ++i) {
            const QByteArray code = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
            material(code.constData(), i % 7 == 3 ? longName.toUtf8().constData() : "料", "1", 1);
            stock(code.constData(), "1", "1", "10");
        }
        const platform::report::Document doc = twoColumns(fromStock()).document;
        ASSERT_EQ(doc.pageCount(), int(k.pages.size()));
        const double bodyBottom = doc.pageSize.height() - 12 - 7;  // above the page number
        for (size_t p = 0; p < k.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const auto& page = doc.pages[p];
            QStringList left, right, wantLeft, wantRight;
            for (int row : page.dataRows()) {
                left << page.cell(row, u("LN"));
                right << page.cell(row, u("RN"));
            }
            for (int n = k.pages[p].first; n <= k.pages[p].second; ++n) {
                wantLeft << QString::number(n);
                wantRight << (n + 25 <= k.count ? QString::number(n + 25) : QString());
            }
            EXPECT_EQ(left, wantLeft);
            EXPECT_EQ(right, wantRight);
            // Lines of one height, inside the body, each long name whole in its line.
            double height = 0;
            for (const auto& item : page.items) {
                if (item.role != platform::report::Role::Cell) continue;
                if (height == 0) height = item.rect.height();
                EXPECT_NEAR(item.rect.height(), height, 1e-9);
                EXPECT_LE(item.rect.bottom(), bodyBottom + 1e-6);
                if ((item.field == u("LMC") || item.field == u("RMC")) && item.text.contains(u'\n')) {
                    EXPECT_EQ(QString(item.text).remove(u'\n'), longName);
                    const double lines = item.text.count(u'\n') + 1;
                    EXPECT_LE(lines * item.fontSize * 25.4 / 72 * 1.35, item.rect.height());
                }
            }
        }
        // The first page fills its body with its 25 lines.
        double lowest = 0;
        for (const auto& item : doc.pages[0].items)
            if (item.role == platform::report::Role::Cell) lowest = std::max(lowest, item.rect.bottom());
        EXPECT_NEAR(lowest, bodyBottom, 1e-6);
    }
}

// A category of the period sheet stands on its own code's figures; one
// whose quantity is not 0 but whose amount is stays on the two-column
// sheet as a row of zeros, and one whose figures are all 0 is left out.
TEST_P(CountSheetTest, TheTwoColumnSheetKeepsWhatTheStandardSheetComputes) {
    category("01", "钢材", 1);
    material("0101", "圆钢", "2", 2);
    category("02", "水泥", 1);
    material("0201", "普通水泥", "1", 2);
    category("03", "砂石", 1);
    voucher(K::StockIn, "R1", "2006-03-01", 2006, 3, "01", "1", "采购入库", "0101", "5", "50");
    voucher(K::StockIn, "R2", "2006-03-01", 2006, 3, "01", "1", "采购入库", "01", "1", "8");
    voucher(K::StockIn, "R3", "2006-03-01", 2006, 3, "01", "1", "采购入库", "02", "3", "0");
    twoColumns(byPeriod(2006, 3));
    const auto left = stored(QStringLiteral("BB_KCBBL"), {QStringLiteral("LN"), QStringLiteral("BH"), QStringLiteral("MC")}, kFigures, QStringLiteral("LN"));
    ASSERT_EQ(left.size(), 3u);
    const Want want[] = {{"01", "钢材", "0", "0", "8"}, {"0101", " 圆钢", "10", "5", "50"}, {"02", "水泥", "0", "0", "0"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].code);
        EXPECT_EQ(left[i].text("LN"), QString::number(i + 1));
        EXPECT_EQ(left[i].text("BH"), u(want[i].code));
        EXPECT_EQ(left[i].text("MC"), u(want[i].name));
        EXPECT_EQ(left[i].figure("SL"), m(want[i].quantity));
        EXPECT_EQ(left[i].figure("DJ"), m(want[i].price));
        EXPECT_EQ(left[i].figure("JE"), m(want[i].amount));
    }
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_KCBBR")).toInt(), 0);
    EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM BB_KCBB")).toInt(), 3);
}

// A figure beyond the money range fails the fill in the middle: the three
// tables keep the last sheet and nothing is laid out.
TEST_P(CountSheetTest, AFailureMidFillLeavesTheLastSheetInEveryTable) {
    material("0101", "圆钢", "1", 1);
    material("0102", "大料", "10000000000", 1);
    stock("0101", "1", "2", "20");
    twoColumns(fromStock());
    const QStringList tables = countSheetTables();
    auto counts = [&] {
        QList<int> out;
        for (const QString& t : tables) out << dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toInt();
        return out;
    };
    const QList<int> before = counts();
    EXPECT_EQ(before, (QList<int>{1, 0, 1}));
    stock("0102", "1", "1000000", "1");
    for (bool twoColumnLayout : {true, false}) {
        SCOPED_TRACE(twoColumnLayout);
        EXPECT_THROW(FillReport(session_, dbs_, runOf(twoColumnLayout, fromStock(), dbs_)), MoneyOverflow);
        EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);
        EXPECT_EQ(counts(), before);
    }
}

// Two workstations printing the two-column sheet at once: the second fills
// and prints while the first is in the middle of its fill.
TEST_P(CountSheetTest, TwoConnectionsFillingAtOnceKeepTheirRowsApart) {
    if (GetParam() == db::Engine::Sqlite) GTEST_SKIP() << "one workstation on an embedded file";
    material("0101", "圆钢", "1", 1);
    material("0201", "水泥", "1", 1);
    stock("0101", "1", "1", "10");
    stock("0201", "1", "2", "40");
    db::Databases other;
    other.CommonDatabase = secondCommonConnection();
    other.AccountSetDatabase = setDb_->connect();
    auto codes = [](const platform::report::PreparedReport& p) {
        QStringList out;
        for (const auto& page : p.document.pages)
            for (int row : page.dataRows()) out << page.cell(row, QStringLiteral("LBH"));
        return out;
    };
    CountSheetConditions first = fromStock(), second = fromStock();
    first.catalogue.codePrefix = u("01");
    second.catalogue.codePrefix = u("02");
    platform::report::PreparedReport secondReport;
    const ReportRun secondRun = runOf(true, second, other);
    ReportRun firstRun = runOf(true, first, dbs_);
    const ReportComputation fillFirst = firstRun.compute;
    firstRun.compute = [&](ReportRows& rows) {
        fillFirst(rows);
        secondReport = FillReport(session_, other, secondRun);
    };
    const platform::report::PreparedReport firstReport = FillReport(session_, dbs_, firstRun);
    EXPECT_EQ(codes(firstReport), QStringList{"0101"});
    EXPECT_EQ(codes(secondReport), QStringList{"0201"});
    for (const char* table : {"BB_KCBBL", "BB_KCBB"}) {
        EXPECT_EQ(dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 1);
        EXPECT_EQ(other.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 1);
    }
}

// Names as long as the catalogue holds print whole behind their blanks, on
// both sheets.
TEST_P(CountSheetTest, LongNamesPrintWholeOnBothSheets) {
    const QString name = QString(200, u'长');
    category("01", "钢材", 1);
    category("0101", "型钢", 2);
    builder().material({.code = u("010101"), .name = name, .spec = QString(200, u'规'), .measureUnit = QString(200, u'位'),
                        .factor = Money::fromInt(1), .level = 3});
    stock("010101", "1", "1", "5");
    struct Case {
        bool twoColumnLayout;
        const char* nameField;
        const char* specField;
        const char* unitField;
    } const cases[] = {{false, "MC", "GG", "DW"}, {true, "LMC", "LGG", "LDW"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nameField);
        const auto p = fill(runOf(k.twoColumnLayout, fromStock(), dbs_));
        bool found = false;
        for (const auto& page : p.document.pages)
            for (int row : page.dataRows()) {
                if (page.cell(row, u(k.nameField)).remove(u'\n') != u("  ") + name) continue;
                found = true;
                EXPECT_EQ(page.cell(row, u(k.specField)).remove(u'\n'), QString(200, u'规'));
                EXPECT_EQ(page.cell(row, u(k.unitField)).remove(u'\n'), QString(200, u'位'));
            }
        EXPECT_TRUE(found);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CountSheetTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// On a generated set with every voucher posted and every factor 1, the
// sheet at the current period (every voucher, transfers between warehouses
// included) shows each material as the stock book does, over every
// warehouse and in each one.
class CountSheetOnAGeneratedSetTest : public ::testing::TestWithParam<db::Engine> {};

TEST_P(CountSheetOnAGeneratedSetTest, TheSheetAtTheCurrentPeriodShowsTheStockBookInEveryWarehouseAndEachOne) {
    test::ScratchDatabase scratch(GetParam());
    db::Connection c = scratch.connect();
    db::createAccountSetSchema(c);
    db::Connection common = scratch.connect();
    db::createPerConnectionTables(common);
    const bench::ReportSet set = bench::generateReportSet(c, bench::ReportSetSize::small(true));
    ASSERT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CKDM")).toInt(), 0);

    auto materialRows = [&](bool fromStockBook, const QString& warehouse) {
        CountSheetConditions k;
        k.warehouse = warehouse;
        if (!fromStockBook)
            k.period = {DateMode::AccountPeriod, QString::number(set.currentYear), QString::number(set.currentMonth), {}, {}};
        const ReportTable table = countSheetStandardTable();
        db::Transaction tx(common);
        common.exec(QStringLiteral("DELETE FROM ") + table.name);
        ReportRows rows(common, table.name, table.columns, {});
        if (fromStockBook) FillCountSheetFromStock(c, k, rows);
        else FillCountSheet(c, k, rows);
        rows.flush();
        tx.commit();
        std::vector<std::string> out;
        QSqlQuery q(common.qt());
        q.exec(QStringLiteral("SELECT BH, SL, DJ, JE FROM BB_KCBBL WHERE BH IN (SELECT WZBM FROM WZLB WHERE MJ = 1) ORDER BY BH"));
        while (q.next())
            out.push_back(QStringLiteral("%1 %2 %3 %4")
                              .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString())
                              .toStdString());
        return out;
    };
    QStringList warehouses{QString()};
    QSqlQuery q(c.qt());
    q.exec(QStringLiteral("SELECT DISTINCT CKBH FROM KC ORDER BY CKBH"));
    while (q.next()) warehouses << q.value(0).toString();
    ASSERT_GT(warehouses.size(), 2);
    for (const QString& warehouse : warehouses) {
        SCOPED_TRACE(warehouse.toStdString());
        const auto book = materialRows(true, warehouse);
        ASSERT_GT(book.size(), 10u);
        EXPECT_EQ(materialRows(false, warehouse), book);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CountSheetOnAGeneratedSetTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace count_sheet_test
