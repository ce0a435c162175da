// The stock status query on both engines: the stock book as it stands
// (KCDQ) with its three filters, the stock at an account period or a date
// range rebuilt from the vouchers (KCSJD), and the dialog FrmKCCX with its
// progress window and result window FrmKCCXJG driven through the seams.
#include "db/schema.h"
#include "masterdata/places/FrmCKGL.h"
#include "platform/progress_window.h"
#include "queries/FRMKCCXGC.h"
#include "queries/FrmKCCX.h"
#include "queries/FrmKCCXJG.h"
#include "queries/stock_status.h"
#include "report_generator.h"
#include "prints/report_run.h"
#include "support/scripted_dialogs.h"
#include "support/set_builder.h"
#include "support/shared_databases.h"
#include "support/test_support.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

using namespace vurn;
using namespace vurn::queries;
using test::u8;

namespace {

// Checks the two ways of arriving at stock figures against each other and against hand-worked
// numbers. The StockStatusTest cases refill a shared account set with a few vouchers and stock
// rows, run a query, turn each row into display text and compare whole ordered lists.
// GeneratedStockTest uses a scratch database of its own, where book and rebuilt stock must agree.
// StockStatusWindowTest runs the dialog over the same small set; answers to modal windows are
// queued before the action that opens them.
Money stockMoney(const char* text) { return Money::of(text); }
QDate stockDay(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// The shown figures of a row: quantity "0.0000", price and amount "0.00".
struct Shown {
    // Figures are held as text, so a comparison covers rounding and the number of decimals too:
    // 128 over 12 must read 10.67.
    QString material, warehouse, name, warehouseName, quantity, price, amount;
    bool operator==(const Shown&) const = default;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages;
// without it a mismatch would print as raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << (s.material + u'/' + s.warehouse + u' ' + s.name + u'/' + s.warehouseName + u' ' + s.quantity + u' ' +
            s.price + u' ' + s.amount)
               .toStdString();
}

// Quantity and amount go through the program's own formatters, so a change in their decimals shows
// up in these tests as well.
Shown shown(const StockStatusRow& r) {
    return {r.material, r.warehouse, r.name, r.warehouseName, formatQuantity(r.quantity), r.price.toString(2),
            formatAmount(r.amount)};
}

class StockStatusTest : public test::SharedDatabasesTest {
protected:
    void SetUp() override {
        c_ = sharedAccountSet().connect();
        // Emptying and refilling are committed together, so another connection sees the finished
        // set and not a half-filled one.
        db::Transaction tx(c_);
        // The database is shared between tests, so whatever an earlier test added, such as voucher
        // R8, has to go before the set is built again.
        for (const char* t : {"KC", "WZLB", "CK", "YY", "RKDT", "RKDM", "LLDT", "LLDM", "CKDT", "CKDM", "QCYET", "QCYEM",
                              "THDT", "THDM", "TKDT", "TKDM", "GTDT", "GTDM", "PFDT", "PFDM", "PYK"})
            c_.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        fill();
        tx.commit();
    }

    void material(const char* code, const char* name, const char* factor) {
        // Only code, name and factor vary; the other catalogue fields are fixed because the window
        // test reads them back as cells of its first row.
        test::SetBuilder(c_).material({.code = u8(code), .name = u8(name), .spec = QStringLiteral("G1"), .unit = u8("吨"),
                                       .brand = u8("首钢"), .origin = u8("唐山"), .factor = stockMoney(factor), .level = 2});
    }
    void stock(const char* material, const char* warehouse, const char* qty, const char* amount) {
        test::SetBuilder(c_).stock(u8(material), u8(warehouse), stockMoney(qty), stockMoney(amount));
    }
    using DK = db::DocumentKind;
    // An unposted head of the kind, of partner 01.
    static test::Head head(const char* bh, const char* rq, int zn, int zy, const char* warehouse, const char* kind = "",
                           const char* to = "") {
        // Date and account period are separate arguments and need not agree, which is how the
        // tests tell a count by period from a count by date. Posted is false, yet the rebuilt
        // stock is expected to include these vouchers.
        return {.number = u8(bh), .date = stockDay(rq), .year = zn, .month = zy, .partner = u8("01"),
                .warehouse = u8(warehouse), .toWarehouse = u8(to), .subKind = u8(kind), .posted = false, .reversed = false};
    }
    // A stock-in line without a quantity or amount is one of an older set.
    void stockIn(const char* bh, const char* rq, int zn, int zy, const char* warehouse, const char* material,
                 std::optional<Money> qty, std::optional<Money> amount) {
        // An absent value is written as SQL NULL, not as 0, so the query itself has to cope with
        // it.
        const auto orNull = [](const std::optional<Money>& v) { return v ? db::Value(*v) : db::Value(db::Null{}); };
        test::SetBuilder(c_).voucher(DK::StockIn, head(bh, rq, zn, zy, warehouse, "采购入库"),
                                     {{{u8("WZBM"), u8(material)}, {u8("SL"), orNull(qty)}, {u8("JE"), orNull(amount)}}});
    }

    // Materials 01 (factor 1), 011 (factor 2) and 02 (factor 0); warehouses
    // A, AB and B; a stock row of a material (03) and one of a warehouse (C)
    // that the master lists no longer hold. The account year 2004.
    void fill() {
        // The factor multiplies voucher quantities in the rebuilt stock but not the amounts.
        // Factor 2 makes a doubled quantity visible, and factor 0 leaves an amount without a
        // quantity.
        material("01", "水泥", "1");
        material("011", "螺纹钢筋", "2");
        material("02", "砂石", "0");
        for (const auto& [bh, mc] : {std::pair{"A", "一号库"}, std::pair{"AB", "二号库"}, std::pair{"B", "三号库"}})
            test::SetBuilder(c_).warehouse({.code = u8(bh), .name = u8(mc)});
        // Equal to what the vouchers give at the end of January 2004, so the constant k01A serves
        // both the book tests and the period tests.
        stock("01", "A", "12", "128");
        stock("01", "B", "2", "20");
        stock("01", "C", "1", "9");
        // The book is shown as stored, 8 at a price of 10.00, while the rebuilt stock shows 16 at
        // 5.00 for the same amount of 80. The difference reveals which of the two queries ran.
        stock("011", "A", "8", "80");
        // A stock row without a quantity, as an older set may hold; posting always writes one.
        c_.exec(QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES(?,?,?,?)"),
                {"011", "AB", db::Null{}, stockMoney("0")});
        // A zero quantity with an amount left over: the price has to come out as 0.00, with no
        // division by zero.
        stock("02", "A", "0", "70");
        stock("03", "A", "1", "5");

        // The opening balance of a set started in January 2004, stamped 2003/12.
        test::Head opening = head("F1", "2004-01-01", 2003, 12, "A");
        // The head helper makes unposted vouchers, so the opening balance is switched to posted
        // here.
        opening.posted = true;
        test::SetBuilder(c_).voucher(DK::OpeningBalance, opening,
                                     {test::materialLine(u8("01"), stockMoney("10"), stockMoney("100")),
                                      test::materialLine(u8("011"), stockMoney("5"), stockMoney("50"))});
        stockIn("R1", "2004-01-15", 2004, 1, "A", "01", stockMoney("4"), stockMoney("48"));
        stockIn("R2", "2004-01-10", 2004, 3, "A", "01", stockMoney("100"), stockMoney("1000"));  // a later period, an earlier date
        // The reverse of R2: its period is January but its date is in February, so a query for
        // month 1 counts it and a date range ending on 31 January does not.
        stockIn("R3", "2004-02-01", 2004, 1, "A", "011", stockMoney("3"), stockMoney("30"));
        // With factor 0 the 7 units count as 0, while the amount of 70 still counts in full.
        stockIn("R4", "2004-01-05", 2004, 1, "A", "02", stockMoney("7"), stockMoney("70"));
        stockIn("R5", "2004-01-05", 2004, 1, "A", "03", stockMoney("1"), stockMoney("5"));
        stockIn("R6", "2004-01-05", 2004, 1, "C", "01", stockMoney("1"), stockMoney("9"));
        stockIn("R7", "2004-01-06", 2004, 1, "A", "01", std::nullopt, std::nullopt);  // counts 0
        stockIn("R9", "2005-01-03", 2005, 1, "A", "01", stockMoney("50"), stockMoney("500"));  // the next year
        // The only issue of the set, in December, so just the year-end figures of 01 in A show it:
        // 12 + 100 - 1 = 111 units and 128 + 1000 - 12 = 1116.
        test::SetBuilder(c_).voucher(DK::StockOut, head("L1", "2004-12-05", 2004, 12, "A", "领料出库"),
                                     {test::materialLine(u8("01"), stockMoney("1"), stockMoney("12"))});
        // One voucher moves two rows: A gives up 2 units worth 20 and B receives them. In January
        // that makes 10 + 4 - 2 = 12 units in A, worth 100 + 48 - 20 = 128.
        test::SetBuilder(c_).voucher(DK::Transfer, head("K1", "2004-01-20", 2004, 1, "A", "", "B"),
                                     {test::materialLine(u8("01"), stockMoney("2"), stockMoney("20"))});
    }

    std::vector<Shown> current(const StockStatusFilter& f) {
        std::vector<Shown> rows;
        // Rows arrive through a callback, one at a time, and are kept in the order of arrival, so
        // the comparisons also check the sorting.
        KCDQ(c_, f, [&](const StockStatusRow& r) { rows.push_back(shown(r)); });
        return rows;
    }
    // The exchange factor defaults to 1, which leaves amounts as they stand in the vouchers.
    std::vector<Shown> atPeriod(const StockPeriod& p, const StockStatusFilter& f = {}, Money exchange = Money::fromInt(1)) {
        std::vector<Shown> rows;
        KCSJD(c_, exchange, p, f, [&](const StockStatusRow& r) { rows.push_back(shown(r)); });
        return rows;
    }
    // Year and month stay text, as typed in the dialog, so that blanks, a month of 13 or plain
    // nonsense can be passed on unchanged.
    static StockPeriod month(const char* y, const char* mo) {
        return {StockPeriod::Mode::AccountPeriod, QString::fromLatin1(y), QString::fromLatin1(mo), {}, {}};
    }
    // The year and month are deliberately not numbers: a query by dates must not look at them, and
    // one that did would refuse the period.
    static StockPeriod dates(const char* from, const char* to) {
        return {StockPeriod::Mode::BusinessDates, QStringLiteral("x"), QStringLiteral("y"), stockDay(from), stockDay(to)};
    }

    db::Connection c_;
};

const Shown k01A{"01", "A", "水泥", "一号库", "12.0000", "10.67", "128.00"};

TEST_P(StockStatusTest, CurrentStockListsTheBookAsItStandsWithItsThreeFilters) {
    const Shown k01B{"01", "B", "水泥", "三号库", "2.0000", "10.00", "20.00"};
    const Shown k01C{"01", "C", "水泥", "", "1.0000", "9.00", "9.00"};  // its warehouse is gone
    const Shown k011A{"011", "A", "螺纹钢筋", "一号库", "8.0000", "10.00", "80.00"};  // raw, no factor
    const Shown k011AB{"011", "AB", "螺纹钢筋", "二号库", "0.0000", "0.00", "0.00"};  // a NULL quantity
    // The price is 0.00 although the amount is 70.00, because there is no quantity to divide by.
    const Shown k02A{"02", "A", "砂石", "一号库", "0.0000", "0.00", "70.00"};
    const Shown k03A{"03", "A", "", "一号库", "1.0000", "5.00", "5.00"};  // its material is gone
    // A box of blanks sets no condition for the warehouse or the name. In the code box a blank
    // after the text counts, so "01 " finds nothing, and "0_" would find every code here if the
    // underscore worked as a wildcard.
    struct Case {
        const char* what;
        StockStatusFilter filter;
        std::vector<Shown> rows;
    } const cases[] = {
        {"all boxes blank", {QStringLiteral("  "), QString(), QStringLiteral(" ")},
         {k01A, k01B, k01C, k011A, k011AB, k02A, k03A}},
        {"warehouse exact", {QStringLiteral("A"), {}, {}}, {k01A, k011A, k02A, k03A}},
        {"code from its start", {{}, QStringLiteral("01"), {}}, {k01A, k01B, k01C, k011A, k011AB}},
        {"code not inside", {{}, QStringLiteral("1"), {}}, {}},
        {"a trailing blank kept", {{}, QStringLiteral("01 "), {}}, {}},
        {"name anywhere", {{}, {}, u8("钢")}, {k011A, k011AB}},
        {"a wildcard is a plain character", {{}, QStringLiteral("0_"), {}}, {}},
        {"all three", {QStringLiteral("A"), QStringLiteral("0"), u8("泥")}, {k01A}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Order matters in this comparison: rows come by material code, then by warehouse code, so
        // 01 in C stands before 011 in A.
        EXPECT_EQ(current(k.filter), k.rows);
    }
}

// The bar's maximum is the number of rows to come, before the first; it
// steps by one per row (1 and no step when nothing matches).
TEST_P(StockStatusTest, CurrentStockStepsTheBarOncePerRowUpToTheRowsToCome) {
    for (const auto& [what, filter, steps] :
         std::vector<std::tuple<const char*, StockStatusFilter, std::vector<std::pair<int, int>>>>{
             {"four of warehouse A", {QStringLiteral("A"), {}, {}}, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}},
             {"none", {{}, QStringLiteral("9"), {}}, {{0, 1}}},
         }) {
        SCOPED_TRACE(what);
        std::vector<std::pair<int, int>> seen;
        // The whole sequence of calls is recorded, so a skipped step, a repeated one or a maximum
        // that changes midway fails the test.
        KCDQ(c_, filter, [](const StockStatusRow&) {}, [&](int value, int maximum) { seen.emplace_back(value, maximum); });
        EXPECT_EQ(seen, steps);
    }
}

TEST_P(StockStatusTest, StockAtAPeriodCountsEveryVoucherUpToItsEndOnce) {
    const Shown k011AB{"011", "AB", "螺纹钢筋", "二号库", "0.0000", "0.00", "0.00"};
    // The list of rows comes from the stock book and only the figures come from the vouchers, so a
    // row without any movement up to that time is still listed, with zeros.
    const Shown b0{"01", "B", "水泥", "三号库", "0.0000", "0.00", "0.00"};
    const Shown b2{"01", "B", "水泥", "三号库", "2.0000", "10.00", "20.00"};  // the transfer's receipt
    const Shown c1{"01", "C", "水泥", "", "1.0000", "9.00", "9.00"};
    const Shown z{"02", "A", "砂石", "一号库", "0.0000", "0.00", "70.00"};  // factor 0
    const Shown g{"03", "A", "", "一号库", "0.0000", "0.00", "5.00"};       // no catalogue row: factor 0
    // Opening balance 5 and R3's 3 make 8, times factor 2 is 16; the amount of 50 + 30 = 80 is not
    // multiplied, so the price is 5.00.
    const Shown y011{"011", "A", "螺纹钢筋", "一号库", "16.0000", "5.00", "80.00"};
    // The opening balance alone: 5 times factor 2 is 10, worth 50. It stands wherever R3 is not
    // counted.
    const Shown d011{"011", "A", "螺纹钢筋", "一号库", "10.0000", "5.00", "50.00"};
    // January's 12 units plus R2 of March and less L1 of December; 1116 over 111 gives 10.05. R9
    // belongs to 2005 and stays out, also when the month is typed as 13.
    const Shown yearEnd{"01", "A", "水泥", "一号库", "111.0000", "10.05", "1116.00"};
    struct Case {
        const char* what;
        StockPeriod period;
        std::vector<Shown> rows;
    } const cases[] = {
        // January: the opening balance stamped 2003/12, R1, the transfer; R2
        // of March though dated in January is left out.
        {"month 1", month("2004", "1"), {k01A, b2, c1, y011, k011AB, z, g}},
        {"month 12", month("2004", "12"), {yearEnd, b2, c1, y011, k011AB, z, g}},
        {"a month above 12: the year's end", month(" 2004 ", "13"), {yearEnd, b2, c1, y011, k011AB, z, g}},
        {"the year before", month("2003", "12"),
         {{"01", "A", "水泥", "一号库", "10.0000", "10.00", "100.00"}, b0,
          {"01", "C", "水泥", "", "0.0000", "0.00", "0.00"}, d011, k011AB,
          {"02", "A", "砂石", "一号库", "0.0000", "0.00", "0.00"}, {"03", "A", "", "一号库", "0.0000", "0.00", "0.00"}}},
        // By dates the first date's voucher (R1) counts once and R3 of
        // February not; R2 counts by its date.
        {"dates", dates("2004-01-15", "2004-01-31"),
         {{"01", "A", "水泥", "一号库", "112.0000", "10.07", "1128.00"}, b2, c1, d011, k011AB, z, g}},
        {"one day, the first", dates("2004-01-15", "2004-01-15"),
         {{"01", "A", "水泥", "一号库", "114.0000", "10.07", "1148.00"}, b0, c1, d011, k011AB, z, g}},
        {"the first date after the last", dates("2004-01-15", "2004-01-01"),
         {{"01", "A", "水泥", "一号库", "110.0000", "10.00", "1100.00"}, b0, c1, d011, k011AB, z, g}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // In the date cases everything before the first date is added to what lies within the
        // range. From 15 to 31 January, 01 in A is 10 + 4 + 100 - 2 = 112. With the first date
        // after the last the range is empty, and what is dated before the 15th remains: 10 + 100 =
        // 110, without R1.
        EXPECT_EQ(atPeriod(k.period), k.rows);
    }
}

TEST_P(StockStatusTest, APrefixListsEachMaterialWithItsOwnFiguresAndAmountsConvert) {
    // "01" lists 011 beside 01; 011's stock never adds to 01's.
    const std::vector<Shown> rows = atPeriod(month("2004", "1"), {QStringLiteral("A"), QStringLiteral("01"), {}},
                                             Money::of("0.5"));
    // The factor 0.5 halves the amounts and leaves quantities alone: 128 becomes 64, and 64 over
    // 12 is 5.33. The price follows from the converted amount.
    EXPECT_EQ(rows, (std::vector<Shown>{{"01", "A", "水泥", "一号库", "12.0000", "5.33", "64.00"},
                                        {"011", "A", "螺纹钢筋", "一号库", "16.0000", "2.50", "40.00"}}));
    // A warehouse matches exactly: AB is not A.
    EXPECT_EQ(atPeriod(month("2004", "1"), {QStringLiteral("A"), QStringLiteral("011"), {}}).size(), 1u);
    // A material that moved in a warehouse without a stock row there is not listed.
    stockIn("R8", "2004-01-07", 2004, 1, "B", "02", stockMoney("1"), stockMoney("1"));
    // The voucher alone isn't enough, since the rows to list are taken from the stock book, and
    // that has only 01 in warehouse B.
    EXPECT_TRUE(atPeriod(month("2004", "1"), {QStringLiteral("B"), QStringLiteral("02"), {}}).empty());
}

// A NUL typed into a box or brought by the warehouse picker: no stored text
// holds one, so each box answers as its text without it, the stock book and
// the stock at a period alike (PostgreSQL would otherwise refuse the
// statement); a box of nothing else adds no condition.
TEST_P(StockStatusTest, ANulInABoxAnswersAsTheTextWithoutIt) {
    const QChar nul(u'\0');
    // Puts a NUL at the start, after the first character and at the end, so "01" carries three of
    // them around and between its characters. An empty text becomes a single NUL.
    const auto withNul = [&](const QString& text) { return text.isEmpty() ? QString(nul) : nul + text.left(1) + nul + text.mid(1) + nul; };
    struct Case {
        const char* what;
        StockStatusFilter plain;
    } const cases[] = {
        {"warehouse", {QStringLiteral("A"), {}, {}}},
        {"warehouse alone", {QString(), {}, {}}},
        {"code", {{}, QStringLiteral("01"), {}}},
        {"name", {{}, {}, u8("钢")}},
        {"all three", {QStringLiteral("A"), QStringLiteral("0"), u8("泥")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StockStatusFilter nulled = k.plain;
        // Done even when the plain warehouse is empty, which makes a box holding nothing but a
        // NUL; the code and name boxes are changed only where they hold text.
        nulled.warehouse = withNul(k.plain.warehouse);
        if (!k.plain.materialCode.isEmpty()) nulled.materialCode = withNul(k.plain.materialCode);
        if (!k.plain.materialName.isEmpty()) nulled.materialName = withNul(k.plain.materialName);
        // The plain query serves as the expected answer, so this test stays valid when the set in
        // fill changes.
        EXPECT_EQ(current(nulled), current(k.plain));
        for (const StockPeriod& p : {month("2004", "1"), dates("2004-01-15", "2004-01-31")})
            EXPECT_EQ(atPeriod(p, nulled), atPeriod(p, k.plain));
    }
    // All seven stock rows of the set: the lone NUL neither narrows the list nor empties it.
    EXPECT_EQ(current({QString(nul), {}, {}}).size(), 7u);
}

// A month must be a whole number and not negative, but it may exceed 12, and blanks around a
// number or a leading zero do no harm.
TEST_P(StockStatusTest, AYearOrMonthThatIsNoWholeNumberIsRefused) {
    const QString refusal = u8("对不起，账套年月必须是数字，请重新输入！");
    struct Case {
        const char* year;
        const char* month;
        bool refused;
    } const cases[] = {{"20x3", "1", true}, {"2004", "1.5", true}, {"", "1", true},  {"2004", "", true},
                       {"2004", "-1", true}, {"2004", "13", false}, {" 2004", "01", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.year) + "/" + k.month);
        // No refusal and an empty text compare alike here, so one line covers both the accepted
        // and the refused cases.
        EXPECT_EQ(refuseStockPeriod(month(k.year, k.month)).value_or(QString()), k.refused ? refusal : QString());
        if (k.refused) {
            // The query checks the period itself and throws, so a caller that skips
            // refuseStockPeriod gets no figures from a bad year or month.
            EXPECT_THROW(atPeriod(month(k.year, k.month)), std::invalid_argument);
        }
    }
    // The helper's year and month are "x" and "y"; they pass because the mode is by dates.
    EXPECT_FALSE(refuseStockPeriod(dates("2004-01-01", "2004-01-31")));
}

// --- The generator's set: every voucher posted, every factor 1.


class GeneratedStockTest : public ::testing::TestWithParam<db::Engine> {};

// Needs a set where book and vouchers can agree: with a factor other than 1 the rebuilt quantities
// would differ from the raw ones in the book.
TEST_P(GeneratedStockTest, AtTheCurrentPeriodTheRebuiltStockEqualsTheStockBookRowByRow) {
    test::ScratchDatabase scratch(GetParam());
    // Declared after the scratch database and therefore destroyed before it, so the connection is
    // gone when the database object cleans up.
    db::Connection c = scratch.connect();
    db::createAccountSetSchema(c);
    const bench::ReportSet set = bench::generateReportSet(c, bench::ReportSetSize::small(true));
    // Without reversed vouchers in the set, the equality below would say nothing about how they
    // are counted.
    ASSERT_GT(set.reversedVouchers, 0);
    std::vector<Shown> book, byPeriod, byDate;
    KCDQ(c, {}, [&](const StockStatusRow& r) { book.push_back(shown(r)); });
    const StockPeriod current{StockPeriod::Mode::AccountPeriod, QString::number(set.currentYear),
                              QString::number(set.currentMonth), {}, {}};
    KCSJD(c, Money::fromInt(1), current, {}, [&](const StockStatusRow& r) { byPeriod.push_back(shown(r)); });
    // Only December is named, yet the whole stock is expected, because vouchers before the first
    // date count as well.
    const StockPeriod allDates{StockPeriod::Mode::BusinessDates, {}, {}, QDate(set.currentYear, 12, 1),
                               QDate(set.currentYear, 12, 31)};
    KCSJD(c, Money::fromInt(1), allDates, {}, [&](const StockStatusRow& r) { byDate.push_back(shown(r)); });
    // Two empty lists would also be equal, so the book must hold a fair number of rows before the
    // comparison means anything.
    ASSERT_GT(book.size(), 20u);
    EXPECT_EQ(byPeriod, book);
    EXPECT_EQ(byDate, book);
}

// --- The windows.

class StockStatusWindowTest : public StockStatusTest {
protected:
    void SetUp() override {
        // Has to run first: it opens c_, which is used below, and empties the tables, YY among
        // them.
        StockStatusTest::SetUp();
        // The setting is static and so outlives the test; TearDown puts it back to 0 for whatever
        // runs next.
        platform::TimedProgressWindow::setDelay(10);
        dbs_.AccountSetDatabase = sharedAccountSet().connect();
        // The warehouse list reads the common database.
        dbs_.CommonDatabase = sharedCommon().connect();
        // The common database isn't emptied between tests, so the warehouse is added only when the
        // list is empty; otherwise a second test would insert it again.
        if (dbs_.CommonDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM CK")).toLongLong() == 0)
            test::SetBuilder::commonOnly(dbs_.CommonDatabase).warehouse({.code = QStringLiteral("A"), .name = u8("一号库")});
        session_.CurMonth = QStringLiteral("5");
        session_.ExchangeFactor = Money::fromInt(1);
        c_.exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {QStringLiteral("2004")});
    }
    void TearDown() override { platform::TimedProgressWindow::setDelay(0); }

    // The progress window is shown, runs and closes; then the result window,
    // whose rows the test reads.
    void expectResult(std::vector<QStringList>* rows) {
        // Plays the part of the modal loop for the progress window: it shows the window, lets
        // events run until the window closes itself, and passes its result on to the dialog.
        // Queued before the result window's answer because it opens first.
        dialogs_.onModal([](QDialog* d) {
            d->show();
            while (d->isVisible()) QTest::qWait(5);
            return d->result();
        });
        // The cells are copied out while the result window is open. The caller's vector is written
        // only when the window appears, so it must live until the query has run.
        dialogs_.onModalWindow<FrmKCCXJG>([rows](FrmKCCXJG& w) {
            const platform::ResultRows& r = w.MFG1->rows();
            for (int i = 0; i < r.rowCount(); ++i) {
                QStringList cells;
                for (int c = 0; c < StockStatusColumnCount; ++c) cells << r.text(i, c);
                rows->push_back(cells);
            }
        });
    }

    Session session_;
    db::Databases dbs_;
    test::ScriptedDialogs dialogs_;
    // A fixed day in place of the clock, so the default dates can be checked as constants.
    const QDate today_{2004, 2, 10};
};

TEST_P(StockStatusWindowTest, TheDialogLoadsItsDefaultsAndItsOptionsEnableTheirBoxes) {
    FrmKCCX w(session_, dbs_, nullptr, today_);
    w.show();
    EXPECT_EQ(w.windowTitle(), u8("库存情况查询"));
    EXPECT_TRUE(w.Option1(0)->isChecked());
    EXPECT_EQ(w.CB1(1)->currentText(), QStringLiteral("2004"));
    EXPECT_EQ(w.CB1(2)->currentText(), QStringLiteral("5"));
    EXPECT_EQ(w.CB1(2)->count(), 12);
    // Thirty days before the fixed day: 10 February back to 11 January.
    EXPECT_EQ(w.DTP1(0)->date(), QDate(2004, 1, 11));
    EXPECT_EQ(w.DTP1(1)->date(), today_);
    // The warehouse code box is filled but never shown; the user sees only the name in the box
    // beside it.
    EXPECT_FALSE(w.TB1(0)->isVisible());
    struct Case {
        int option;
        bool period, dates;
    } const cases[] = {{1, true, false}, {2, false, true}, {0, false, false}};
    // Option 0 comes last, so it is checked as a change from enabled date boxes to disabled ones
    // and not merely as the starting state.
    for (const Case& k : cases) {
        test::click(w.Option1(k.option));
        EXPECT_EQ(w.CB1(1)->isEnabled(), k.period);
        EXPECT_EQ(w.CB1(2)->isEnabled(), k.period);
        EXPECT_EQ(w.DTP1(0)->isEnabled(), k.dates);
        EXPECT_EQ(w.DTP1(1)->isEnabled(), k.dates);
    }
    // A warehouse from the list; cancel empties both boxes again.
    dialogs_.onModalWindow<masterdata::FrmCKGL>([](masterdata::FrmCKGL& p) {
        p.LV1->selectLine(1);
        p.choose();
    });
    test::click(w.IB1);
    EXPECT_EQ(w.TB1(0)->text(), QStringLiteral("A"));
    EXPECT_EQ(w.TB1(1)->text(), u8("一号库"));
    // Another option is chosen first; otherwise the check that cancelling returns to option 0
    // would pass without any effect.
    test::click(w.Option1(2));
    QTest::keyClick(w.TB1(2), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(w.TB1(0)->text().isEmpty());
    EXPECT_TRUE(w.TB1(1)->text().isEmpty());
    EXPECT_TRUE(w.Option1(0)->isChecked());
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
}

TEST_P(StockStatusWindowTest, CtrlFRunsTheQueryAndCtrlPDoesNothing) {
    FrmKCCX w(session_, dbs_, nullptr, today_);
    w.show();
    w.TB1(2)->setText(QStringLiteral("01"));
    QTest::keyClick(w.TB1(2), Qt::Key_P, Qt::ControlModifier);
    // No answer is queued at this point, and the list of shown windows must still be empty after
    // the key.
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());

    std::vector<QStringList> rows;
    expectResult(&rows);
    QTest::keyClick(w.TB1(2), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.modalShown(), (QStringList{"vurn::queries::FRMKCCXGC", "vurn::queries::FrmKCCXJG"}));
    // Three rows of 01 and two of 011, since the code box matches from the start of the code.
    ASSERT_EQ(rows.size(), 5u);
    // The first two cells are empty in this row; the data begins with the material code in the
    // third.
    EXPECT_EQ(rows[0], (QStringList{"", "", "01", u8("水泥"), "G1", u8("吨"), u8("首钢"), u8("唐山"), "12.0000", "10.67",
                                    "128.00", u8("一号库")}));
    EXPECT_EQ(w.result()->windowTitle(), u8("库存情况一览"));

    // By account period, converted; the boxes stay for the next query.
    rows.clear();
    dialogs_.clear();
    test::click(w.Option1(1));
    w.CB1(2)->setEditText(QStringLiteral("12"));
    w.TB1(2)->setText(QStringLiteral("011"));
    expectResult(&rows);
    test::click(w.ImageButton1(2));
    ASSERT_EQ(rows.size(), 2u);
    // Cells 8 to 10 are quantity, price and amount. The book would show 8.0000 and 10.00 here, so
    // 16.0000 and 5.00 prove that the stock was rebuilt from vouchers.
    EXPECT_EQ(rows[0].mid(8, 3), (QStringList{"16.0000", "5.00", "80.00"}));
    EXPECT_EQ(w.TB1(2)->text(), QStringLiteral("011"));
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.lastText().toStdString();
}

TEST_P(StockStatusWindowTest, ARefusedPeriodRunsNothingAndAFailureClosesTheProgressWindowWithItsReason) {
    FrmKCCX w(session_, dbs_, nullptr, today_);
    w.show();
    test::click(w.Option1(1));
    w.CB1(1)->setEditText(QStringLiteral("20x3"));
    test::click(w.ImageButton1(2));
    EXPECT_EQ(dialogs_.lastText(), u8("对不起，账套年月必须是数字，请重新输入！"));
    // The period is checked before anything opens, so not even the progress window appears.
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());

    // The stock book is gone: the progress window closes, the reason shows,
    // no result window.
    dialogs_.clear();
    // With a valid year again the period check passes, so the failure that follows comes from the
    // query itself.
    w.CB1(1)->setEditText(QStringLiteral("2004"));
    c_.exec(QStringLiteral("ALTER TABLE KC RENAME TO KC_GONE"));
    // Only the progress window gets an answer, as no other window is expected after a failed
    // query.
    dialogs_.onModal([](QDialog* d) {
        d->show();
        while (d->isVisible()) QTest::qWait(5);
        return d->result();
    });
    EXPECT_FALSE(w.preview());
    EXPECT_EQ(dialogs_.modalShown(), QStringList{"vurn::queries::FRMKCCXGC"});
    // Exactly one message: the failure is reported once, not by the progress window and the dialog
    // in turn.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_FALSE(dialogs_.lastText().isEmpty());
    // The dialog must accept input again after a failure, so that the user can correct the query
    // or close it.
    EXPECT_TRUE(w.isEnabled());
    // The account set is shared, and the next SetUp begins by deleting from KC, which would fail
    // under the other name.
    c_.exec(QStringLiteral("ALTER TABLE KC_GONE RENAME TO KC"));
}

// The last argument names each run after its engine, so a failure shows at once which database
// gave the wrong answer.
INSTANTIATE_TEST_SUITE_P(Engines, StockStatusTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });
INSTANTIATE_TEST_SUITE_P(Engines, GeneratedStockTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });
// Deriving from StockStatusTest doesn't bring its engines along: GoogleTest runs a parameterized
// suite only through an instantiation under its own name.
INSTANTIATE_TEST_SUITE_P(Engines, StockStatusWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
