// The payment and receipt status queries: the summary per partner (figures,
// share paid, period, openings, the receipt side) and the detail's dispatch,
// voucher lines by payment kind and instalments on the result rows.
#include "chart_fixture.h"

#include "queries/payment_queries.h"

using namespace vurn;
using namespace vurn::queries;
using test::u8;

namespace {

// A default-constructed period sets no limit; the tests rely on this to count every voucher and
// instalment whatever its year, month or date.
prints::ReportPeriod allVouchers() { return {}; }
// The period holds year and month as typed text, so the numbers become strings without padding:
// month 3 is "3", which the caption test expects as [3].
prints::ReportPeriod accountPeriod(int y, int m) {
    prints::ReportPeriod p;
    p.mode = prints::DateMode::AccountPeriod;
    p.yearText = QString::number(y);
    p.monthText = QString::number(m);
    return p;
}

// Both fixtures are empty. They exist as separate names so that each suite can be instantiated per
// engine at the end of the file.
class PaymentSummaryTest : public test::ChartTest {};
class PaymentDetailTest : public test::ChartTest {};

// Cells 5 to 8 of a summary row.
std::vector<QString> figures(const PaymentSummaryRow& r) {
    // Comparing the formatted cells rather than raw amounts also pins the decimals and the percent
    // text. Total, paid, outstanding and share come back in that order.
    const std::vector<QString> c = paymentSummaryCells(r);
    return {c[5], c[6], c[7], c[8]};
}

TEST_P(PaymentSummaryTest, FiguresAndShareFromExactValues) {
    struct Case {
        const char* opening;
        const char* lines;        // one voucher line
        const char* paidOn;       // FK on its head
        const char* instalment;
        std::vector<const char*> shown;  // total, paid, outstanding, share
    };
    // Total is opening plus lines, paid is voucher head plus instalment. Row one: 60 + 40 = 100,
    // 10 + 15 = 25, leaving 75 and 25 / 100 = 25.000%. Row two is overpaid, so outstanding goes
    // negative and the share passes 100%. Row three has a zero total, where the share is a plain
    // 0.00% instead of a division. The last two show rounding to three places: 2 / 3 gives
    // 66.667%, not 66.666%.
    const Case cases[] = {
        {"60", "40", "10", "15", {"100.00", "25.00", "75.00", "25.000%"}},
        {"0", "200", "200", "50", {"200.00", "250.00", "-50.00", "125.000%"}},
        {"0", "0", "30", "0", {"0.00", "30.00", "-30.00", "0.00%"}},
        {"0", "3", "1", "0", {"3.00", "1.00", "2.00", "33.333%"}},
        {"0", "3", "2", "0", {"3.00", "2.00", "1.00", "66.667%"}},
    };
    for (const Case& c : cases) {
        // GoogleTest has already run SetUp once for this test. It is repeated here because every
        // case books supplier 001 again, and the expected figures hold only if the previous case's
        // rows are gone.
        SetUp();
        supplier("001", "唐钢", "TG");
        row("GYSYF", {{"GYSBH", u8("001")}, {"JE", Money::of(c.opening)}, {"SH", db::Flag{false}}});
        voucher("RKDT", "RKDM", {.number = "C1", .paid = c.paidOn}, {{"0101", c.lines}});
        row("GYSFK", {{"GYSBH", u8("001")}, {"RBH", u8("H1")}, {"FKBH", u8("01")}, {"JE", Money::of(c.instalment)},
                      {"RQ", QDate(2005, 3, 1)}, {"ZN", 2005}, {"ZY", 3}});
        const auto rows = PaymentSummary(a, PartnerSide::Supplier, {{}, {}, {}, allVouchers()});
        ASSERT_EQ(rows.size(), 1u);
        std::vector<QString> want;
        for (const char* s : c.shown) want.push_back(QString::fromLatin1(s));
        EXPECT_EQ(figures(rows[0]), want) << c.lines << " " << c.paidOn;
    }
}

TEST_P(PaymentSummaryTest, EveryPartnerListedAndOpeningsCountInEveryPeriod) {
    // Added before 001 so that the row order can be checked. Its short name SG is also what the
    // fragment "S" matches at the end of the test, since both names contain 钢.
    supplier("002", "首钢", "SG", true);  // disabled, nothing booked: still a row
    supplier("001", "唐钢", "TG");
    // The two openings differ in SH and both must count: 30 + 10 = 40.
    row("GYSYF", {{"GYSBH", u8("001")}, {"JE", Money::of("30")}, {"SH", db::Flag{true}}});
    row("GYSYF", {{"GYSBH", u8("001")}, {"JE", Money::of("10")}, {"SH", db::Flag{false}}});
    voucher("RKDT", "RKDM", {.number = "C1", .paid = "5", .year = 2005, .month = 3}, {{"0101", "100"}, {"0102", "20"}});
    voucher("RKDT", "RKDM", {.number = "C2", .paid = "7", .year = 2005, .month = 4, .date = QDate(2005, 4, 10)},
            {{"0101", "1000"}});
    // A reversed voucher and its red-ink copy count alike; a NULL amount counts 0.
    voucher("RKDT", "RKDM", {.number = "C3", .year = 2005, .month = 3}, {{"0101", "8"}});
    // C3's 8 and C4's -8 cancel. If only the row marked CZ were skipped, the total over all
    // vouchers would be 1152.00 instead of 1160.00.
    a.exec(QStringLiteral("UPDATE RKDT SET CZ = 1 WHERE BH = 'C3'"));
    voucher("RKDT", "RKDM", {.number = "C4", .year = 2005, .month = 3}, {{"0101", "-8"}});
    // This is also a third line on C1, whose head carries 5 paid. Summing the head amount once per
    // joined line would count 15.
    row("RKDM", {{"BH", u8("C1")}, {"WZBM", u8("0103")}});
    // Dated 2 March, this instalment belongs to account period 2005-3 but falls before the date
    // range starting 10 March. The next one, on 2 May, sits exactly on that range's last day.
    row("GYSFK", {{"GYSBH", u8("001")}, {"RBH", u8("H1")}, {"JE", Money::of("3")}, {"ZN", 2005}, {"ZY", 3},
                  {"RQ", QDate(2005, 3, 2)}});
    row("GYSFK", {{"GYSBH", u8("001")}, {"RBH", u8("H2")}, {"JE", Money::of("4")}, {"ZN", 2005}, {"ZY", 5},
                  {"RQ", QDate(2005, 5, 2)}});

    auto run = [&](const prints::ReportPeriod& p) {
        return PaymentSummary(a, PartnerSide::Supplier, {{}, {}, {}, p});
    };
    const auto all = run(allVouchers());
    ASSERT_EQ(all.size(), 2u);
    // 001 was entered second and must come first, so the order follows the code and not the
    // insertion.
    EXPECT_EQ(all[0].code, QStringLiteral("001"));
    // Total: openings 40, C1 120, C2 1000, C3 and C4 together 0, so 1160. Paid: 5 + 7 on the heads
    // and 3 + 4 in instalments, so 19. The share is 19 / 1160 = 1.638%.
    EXPECT_EQ(figures(all[0]), (std::vector<QString>{"1160.00", "19.00", "1141.00", "1.638%"}));
    EXPECT_EQ(figures(all[1]), (std::vector<QString>{"0.00", "0.00", "0.00", "0.00%"}));

    // 2005-3: every opening amount plus that period's vouchers and instalments.
    const auto march = run(accountPeriod(2005, 3));
    // C2 and the May instalment drop out: 40 + 120 = 160 and 5 + 3 = 8, a share of 5.000%.
    EXPECT_EQ(figures(march[0]), (std::vector<QString>{"160.00", "8.00", "152.00", "5.000%"}));
    prints::ReportPeriod dates;
    dates.mode = prints::DateMode::BusinessDates;
    dates.from = QDate(2005, 3, 10);
    dates.to = QDate(2005, 5, 2);
    // Paid is 5 + 7 + 4 = 16, without the instalment of 2 March. C1 gives no date of its own, so
    // 1160.00 depends on the fixture's default date lying inside this range.
    EXPECT_EQ(figures(run(dates)[0]), (std::vector<QString>{"1160.00", "16.00", "1144.00", "1.379%"}))
        << "both dates included, openings always";

    // Fragments: contains, a blank box no condition.
    EXPECT_EQ(PaymentSummary(a, PartnerSide::Supplier, {u8(" "), u8("钢"), u8("S"), allVouchers()}).size(), 1u);
}

TEST_P(PaymentSummaryTest, ReceiptSideMirrorsIt) {
    unit("01", "一工区", "YG");
    row("LLDWYF", {{"LBH", u8("01")}, {"JE", Money::of("60")}});
    voucher("LLDT", "LLDM", {.number = "L1", .partner = "01", .kind = "领料出库", .paid = "10"}, {{"0101", "40"}});
    row("LLDWFK", {{"LBH", u8("01")}, {"RBH", u8("H1")}, {"JE", Money::of("15")}, {"ZN", 2005}, {"ZY", 3}});
    const auto rows = PaymentSummary(a, PartnerSide::Unit, {{}, {}, {}, allVouchers()});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(figures(rows[0]), (std::vector<QString>{"100.00", "25.00", "75.00", "25.000%"}));
    // The trailing spaces belong to the heading text, so trimming them would fail the comparison.
    EXPECT_EQ(paymentSummaryColumns(PartnerSide::Unit)[6].heading, QStringLiteral("收款金额   "));
    PaymentSummaryConditions k;
    EXPECT_EQ(paymentSummaryCaption(PartnerSide::Unit, k), u8("全部领料单位   全部凭单   收款情况汇总"));
    k.code = QStringLiteral("01");
    k.period = accountPeriod(2005, 3);
    // One filled fragment is enough to replace the "all partners" wording, and the two empty ones
    // are then shown as empty brackets. The side chooses the closing words, 付款 here against 收款
    // above.
    EXPECT_EQ(paymentSummaryCaption(PartnerSide::Supplier, k),
              u8("编码=[01] 名称=[] 简称=[]   账套年月为 [2005] 年 [3] 月   付款情况汇总"));
}

// --- Detail.

TEST_P(PaymentDetailTest, DispatchByTheExactKindText) {
    supplier("001", "唐钢");
    paymentKind("01", "现金");
    material("0101", "螺纹钢");
    voucher("RKDT", "RKDM", {.number = "C1", .kind = "采购入库"}, {{"0101", "10"}});
    voucher("RKDT", "RKDM", {.number = "C2", .kind = "调拨入库"}, {{"0101", "20"}});
    row("GYSFK", {{"GYSBH", u8("001")}, {"RBH", u8("H1")}, {"FKBH", u8("01")}, {"JE", Money::of("5")},
                  {"RQ", QDate(2005, 3, 1)}, {"ZN", 2005}, {"ZY", 3}});
    struct Case {
        const char* box;
        std::vector<const char*> kinds;  // column 22 of each row, in order
    };
    // An empty box means the same as 全部账类, and the two starred entries pick vouchers only or
    // instalments only. Anything else must equal the voucher's kind exactly: a trailing space or
    // the shorter 采购 finds nothing. Where both sorts appear, vouchers come before instalments.
    const Case cases[] = {
        {"全部账类", {"采购入库", "调拨入库", "分期付款"}},
        {"", {"采购入库", "调拨入库", "分期付款"}},
        {"**全部入库**", {"采购入库", "调拨入库"}},
        {"**全部付款**", {"分期付款"}},
        {"采购入库", {"采购入库"}},
        {"采购入库 ", {}},
        {"采购", {}},
    };
    for (const Case& c : cases) {
        platform::ResultRows rows;
        rows.setColumns(paymentDetailColumns(PartnerSide::Supplier));
        const auto f = rows.append(a, paymentDetailSources(a.engine(), PartnerSide::Supplier, u8(c.box), {}));
        // Checked for the boxes that match nothing too, so an empty result there means no rows and
        // not a failed query.
        ASSERT_TRUE(f.complete) << f.reason.toStdString();
        std::vector<QString> got, want;
        for (int r = 0; r < rows.rowCount(); ++r) got.push_back(rows.text(r, 22));
        for (const char* k : c.kinds) want.push_back(u8(k));
        EXPECT_EQ(got, want) << c.box;
    }
}

TEST_P(PaymentDetailTest, LinesByPaymentKindBlocksWithPaidAmountOnEveryLine) {
    supplier("001", "唐钢");
    paymentKind("03", "现金支票");
    paymentKind("01", "现金");
    paymentKind("02", "转账");
    material("0101", "螺纹钢");
    // Vouchers and payment kinds are entered out of order on purpose. The result must be grouped
    // by payment kind, so C2 with kind 03 comes after C1 and C4 with kind 01.
    voucher("RKDT", "RKDM", {.number = "C2", .paymentKind = "03", .paid = "7"}, {{"0101", "1"}});
    voucher("RKDT", "RKDM", {.number = "C1", .paymentKind = "01", .paid = "90"}, {{"0101", "10"}, {"0101", "20"}, {"0102", "30"}});
    voucher("RKDT", "RKDM", {.number = "C3", .paymentKind = "02"}, {{"0101", "5"}});
    // A voucher whose supplier row is gone still shows when no name is asked.
    voucher("RKDT", "RKDM", {.number = "C4", .partner = "999", .paymentKind = "01"}, {{"0101", "2"}});
    row("GYSFK", {{"GYSBH", u8("001")}, {"RBH", u8("H1")}, {"FKBH", u8("03")}, {"JE", Money::of("1250")},
                  {"RQ", QDate(2005, 3, 1)}, {"ZN", 2005}, {"ZY", 3}});

    PaymentDetailConditions k;
    // A fragment, not a full name: it matches 现金 and 现金支票 but not 转账, which removes C3.
    k.paymentKind = u8("现");
    platform::ResultRows rows;
    rows.setColumns(paymentDetailColumns(PartnerSide::Supplier));
    rows.setRowColours({QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)});
    ASSERT_TRUE(rows.append(a, paymentDetailSources(a.engine(), PartnerSide::Supplier, u8("全部账类"), k)).complete);
    std::vector<QString> numbers, kinds, paid, amounts, suppliers;
    for (int r = 0; r < rows.rowCount(); ++r) {
        numbers.push_back(rows.text(r, 2));
        kinds.push_back(rows.text(r, 7));
        paid.push_back(rows.text(r, 8));
        amounts.push_back(rows.text(r, 17));
        suppliers.push_back(rows.text(r, 6));
    }
    EXPECT_EQ(numbers, (std::vector<QString>{"C1", "C1", "C1", "C4", "C2", "H1"}));
    EXPECT_EQ(kinds, (std::vector<QString>{u8("现金"), u8("现金"), u8("现金"), u8("现金"), u8("现金支票"), u8("现金支票")}));
    // C1's 90 repeats on each of its three lines, so adding up this column would give 270 for that
    // voucher. C4 sets no paid amount and shows 0.00.
    EXPECT_EQ(paid, (std::vector<QString>{"90.00", "90.00", "90.00", "0.00", "7.00", "1250.00"}));
    // An instalment has no voucher line, so its line amount stays blank rather than 0.00.
    EXPECT_EQ(amounts, (std::vector<QString>{"10.00", "20.00", "30.00", "2.00", "1.00", ""}));
    EXPECT_EQ(suppliers[3], QString()) << "the gone supplier's line, empty name";
    EXPECT_EQ(rows.text(0, 9), QStringLiteral("0101"));
    EXPECT_EQ(rows.text(2, 10), QString()) << "material 0102 is not in the catalogue";
    // One colour cycle over voucher and instalment rows: row 6 takes the third.
    const QModelIndex last = rows.index(5, 8);
    EXPECT_EQ(rows.data(last, Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
    // With three colours, row index 3 starts the cycle again at red and index 5 reaches blue. Had
    // the colours restarted for the instalments, the last row would be red.
    EXPECT_EQ(rows.data(rows.index(3, 8), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));

    // A name asked for drops the line whose supplier is gone.
    k.partnerName = u8("唐");
    platform::ResultRows named;
    named.setColumns(paymentDetailColumns(PartnerSide::Supplier));
    named.append(a, paymentDetailSources(a.engine(), PartnerSide::Supplier, u8("**全部入库**"), k));
    // The payment kind fragment still applies: three lines of C1 and one of C2 remain. C4 falls to
    // the name, C3 to the kind, and the instalment to the box.
    EXPECT_EQ(named.rowCount(), 4);
}

TEST_P(PaymentDetailTest, ReceiptSideReadsStockOutAndUnitInstalments) {
    unit("01", "一工区");
    paymentKind("01", "现金");
    voucher("LLDT", "LLDM", {.number = "L1", .partner = "01", .kind = "其它出库", .paid = "3"}, {{"0101", "10"}});
    row("LLDWFK", {{"LBH", u8("01")}, {"RBH", u8("H9")}, {"FKBH", u8("01")}, {"JE", Money::of("-4")},
                   {"RQ", QDate(2005, 3, 1)}, {"ZN", 2005}, {"ZY", 3}});
    platform::ResultRows rows;
    rows.setColumns(paymentDetailColumns(PartnerSide::Unit));
    ASSERT_TRUE(rows.append(a, paymentDetailSources(a.engine(), PartnerSide::Unit, u8("其它出库"), {})).complete);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, 6), u8("一工区"));
    // Append adds to what is there, so the stock-out row has to go first. The columns survive the
    // clear and are used by the checks below.
    rows.clear();
    rows.append(a, paymentDetailSources(a.engine(), PartnerSide::Unit, u8("**全部付款**"), {}));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, 8), QStringLiteral("-4.00"));
    // The kind text for instalments depends on the side: 分期收款 here, 分期付款 for suppliers.
    EXPECT_EQ(rows.text(0, 22), u8("分期收款"));
    EXPECT_EQ(rows.text(0, 20), QStringLiteral("2005"));
    EXPECT_EQ(paymentDetailColumns(PartnerSide::Unit)[18].heading, u8("       楼号"));
}

TEST(PaymentPeriodCheck, YearAndMonthMustBeNumbers) {
    struct Case {
        prints::DateMode mode;
        const char* year;
        const char* month;
        bool refused;
    };
    // Year and month are examined only in AccountPeriod mode, so "x" and "y" pass in the other
    // two. Being numeric is not enough, as month 13 is refused, and so is an empty year.
    const Case cases[] = {{prints::DateMode::AccountPeriod, "2005", "3", false},
                          {prints::DateMode::AccountPeriod, "20x5", "3", true},
                          {prints::DateMode::AccountPeriod, "2005", "13", true},
                          {prints::DateMode::AccountPeriod, "", "3", true},
                          {prints::DateMode::All, "x", "y", false},
                          {prints::DateMode::BusinessDates, "x", "y", false}};
    for (const Case& c : cases) {
        prints::ReportPeriod p;
        p.mode = c.mode;
        p.yearText = QString::fromLatin1(c.year);
        p.monthText = QString::fromLatin1(c.month);
        // The range runs backwards in every case, yet BusinessDates is expected to pass: this
        // check does not look at the order of the dates.
        p.from = QDate(2005, 5, 1);
        p.to = QDate(2005, 4, 1);
        EXPECT_EQ(refuseYearMonth(p).has_value(), c.refused) << c.year << "-" << c.month;
    }
}

// Parameterised tests run only through an instantiation, here once per engine. The lambda supplies
// the test name suffix, which GoogleTest requires to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Engines, PaymentSummaryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });
INSTANTIATE_TEST_SUITE_P(Engines, PaymentDetailTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });

}  // namespace
