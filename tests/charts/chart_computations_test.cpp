// The chart data and the chart computations: how a pie is drawn, the payment
// pies, the stock-in and stock-out pies by material, plan against actual.
#include "chart_fixture.h"

#include "charts/pie_charts.h"
#include "charts/plan_actual.h"
#include "platform/chart_data.h"

using namespace vurn;
using namespace vurn::charts;
using platform::ChartData;
using test::u8;

namespace {

// The year and month texts and both dates are filled in whatever the mode, so the mode alone
// decides which of them a query or a title takes. The month text has no leading zero, which is why
// an account period prints as 2024-3 while a date prints as 2024-03-01.
prints::ReportPeriod period(prints::DateMode mode) {
    prints::ReportPeriod p;
    p.mode = mode;
    p.yearText = QStringLiteral("2024");
    p.monthText = QStringLiteral("3");
    p.from = QDate(2024, 3, 1);
    p.to = QDate(2024, 3, 31);
    return p;
}

// The values of one pie, in column order, as amount texts.
std::vector<QString> values(const ChartData& d) {
    // Only row 0 is read, since a pie's data has one row and one column per slice. A column at
    // zero still yields "0.00", so the lists compared below also show the columns that would not
    // be drawn.
    std::vector<QString> out;
    for (int c = 0; c < d.columnCount(); ++c) out.push_back(formatAmount(d.value(0, c)));
    return out;
}

// Shares are taken of the positive amounts alone: 30 + 10 = 40, so 30 gives 75.00% and 10 gives
// 25.00%. Were the -12.5 netted off, the total would be 27.5 and the shares would add up to more
// than 100%.
TEST(PieLayout, PositiveSlicesWithSharesZeroLeftOutNegativeNamedUnder) {
    ChartData d;
    d.setColumnCount(4);
    d.setRowCount(1);
    const char* labels[] = {"甲", "乙", "丙", "丁"};
    const char* amounts[] = {"30", "0", "-12.5", "10"};
    for (int c = 0; c < 4; ++c) {
        d.setColumnLabel(c, u8(labels[c]));
        d.setValue(0, c, Money::of(amounts[c]));
    }
    const platform::PieLayout l = platform::layOutPie(d);
    ASSERT_EQ(l.slices.size(), 2u);
    EXPECT_EQ(l.slices[0].label, u8("甲"));
    EXPECT_EQ(l.slices[0].shareText, QStringLiteral("75.00%"));
    // A slice keeps the index of its data column. The second slice is column 3 because columns 1
    // and 2 were left out, so a slice's position must not be used to look up its label or value.
    EXPECT_EQ(l.slices[1].column, 3);
    EXPECT_EQ(l.slices[1].shareText, QStringLiteral("25.00%"));
    // The negative amount appears only as a note, with its label and two decimals. The zero of the
    // second column gets neither a slice nor a note.
    EXPECT_EQ(l.negativeNotes, (std::vector<QString>{u8("丙：-12.50")}));
    EXPECT_FALSE(l.noData());

    ChartData empty;
    empty.setRowCount(1);
    EXPECT_TRUE(platform::layOutPie(empty).noData());
    // With 30 replaced by zero and 10 by -1 the row holds 0, 0, -12.5 and -1. No positive total is
    // left to divide by, and the layout reports no data.
    d.setValue(0, 0, Money());
    d.setValue(0, 3, Money::of("-1"));
    EXPECT_TRUE(platform::layOutPie(d).noData()) << "only zero and negative values: nothing drawn";
    // One row was set, so row 1 is outside the table. Writing there throws and does not enlarge
    // the table.
    EXPECT_THROW(d.setValue(1, 0, Money()), std::out_of_range);
}

TEST(PieLayout, SharesRoundOnceFromTheExactQuotient) {
    struct Case {
        const char* value;
        const char* total;
        int decimals;
        const char* text;
    };
    // 1/800 is exactly 0.125%, and the half goes up to 0.13%. The other rows cover a negative
    // value keeping its sign, a share above 100% that is not capped, and 0.0001 of a million,
    // which comes out as 0.00% and not as an empty text.
    const Case cases[] = {{"1", "3", 2, "33.33%"},     {"2", "3", 3, "66.667%"},   {"1", "8", 2, "12.50%"},
                          {"1", "800", 2, "0.13%"},    {"-1", "3", 3, "-33.333%"}, {"250", "200", 3, "125.000%"},
                          {"0.0001", "1000000", 2, "0.00%"}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::percentText(Money::of(c.value), Money::of(c.total), c.decimals), QLatin1String(c.text))
            << c.value << "/" << c.total;
}

// The three classes add nothing to the fixture. gtest groups and instantiates parameterised tests
// by class name, so each group needs a class of its own and a matching INSTANTIATE_TEST_SUITE_P at
// the end.
class PaymentPieTest : public test::ChartTest {};
class MaterialPieTest : public test::ChartTest {};
class PlanActualTest : public test::ChartTest {};

TEST_P(PaymentPieTest, EverySupplierAColumnAndKindsMatchInsideTheKindText) {
    // The suppliers go in as 003, 001, 002, while the columns are expected as 唐钢, 首钢, 鞍钢. That
    // shows the order comes from the supplier code and not from the order of insertion.
    supplier("003", "鞍钢");
    supplier("001", "唐钢");
    supplier("002", "首钢", "", true);  // disabled, no stock-in: a column at 0
    paymentKind("01", "现金");
    paymentKind("02", "转账");
    voucher("RKDT", "RKDM", {.number = "C1", .partner = "001", .kind = "采购入库"}, {{"0101", "100"}, {"0102", "50"}});
    voucher("RKDT", "RKDM", {.number = "C2", .partner = "003", .kind = "调拨入库(外埠)"}, {{"0101", "40"}});
    // A red-ink counter-voucher lowers its slice; another kind of payment is not counted.
    voucher("RKDT", "RKDM", {.number = "C3", .partner = "001", .kind = "采购入库"}, {{"0101", "-30"}});
    // This amount is under payment kind 02. It must stay out of the first set of pies, which asks
    // for 01, and comes back as the 1000.00 of 转账 in the second set.
    voucher("RKDT", "RKDM", {.number = "C4", .partner = "001", .paymentKind = "02"}, {{"0101", "1000"}});
    // A voucher without a kind counts in the first pie only.
    voucher("RKDT", "RKDM", {.number = "C5", .partner = "003"}, {{"0101", "7"}});
    // The voucher helper always writes a text into ZL, by default 采购入库, so the NULL has to be set
    // afterwards. Without this step the 7 would also appear in pie 1.
    a.exec(QStringLiteral("UPDATE RKDT SET ZL = NULL WHERE BH = 'C5'"));

    PaymentPieConditions k;
    k.style = PaymentPieStyle::SuppliersOfKind;
    k.kindCode = QStringLiteral("01");
    k.kindName = u8("现金");
    const PieSet s = PaymentPies(a, k);
    // All the pies have the same columns in the same order, whatever their amounts. A supplier
    // therefore has one column number throughout the set.
    for (const ChartData& d : s.pies)
        EXPECT_EQ(d.columnLabels(), (std::vector<QString>{u8("唐钢"), u8("首钢"), u8("鞍钢")}));
    EXPECT_EQ(s.pies[0].rowLabel(0), u8("全部入库"));
    EXPECT_EQ(s.pies[4].rowLabel(0), u8("暂估入库"));
    // For 001 the sum is 100 + 50 - 30 = 120, for 003 it is 40 + 7 = 47. Pie 2 then finds only the
    // 40, because its kind text is contained in 调拨入库(外埠), and pie 1 finds neither amount of 003.
    EXPECT_EQ(values(s.pies[0]), (std::vector<QString>{"120.00", "0.00", "47.00"}));
    EXPECT_EQ(values(s.pies[1]), (std::vector<QString>{"120.00", "0.00", "0.00"}));
    EXPECT_EQ(values(s.pies[2]), (std::vector<QString>{"0.00", "0.00", "40.00"}));
    EXPECT_EQ(values(s.pies[3]), (std::vector<QString>{"0.00", "0.00", "0.00"}));

    // The conditions are reused with the kind code still at 01, and yet the 转账 column holds its
    // 1000.00. In this style the kind code does not restrict the result; the supplier code does.
    k.style = PaymentPieStyle::KindsOfSupplier;
    k.supplierCode = QStringLiteral("001");
    k.supplierName = u8("唐钢");
    const PieSet byKind = PaymentPies(a, k);
    EXPECT_EQ(byKind.pies[0].columnLabels(), (std::vector<QString>{u8("现金"), u8("转账")}));
    EXPECT_EQ(values(byKind.pies[0]), (std::vector<QString>{"120.00", "1000.00"}));
}

TEST(PaymentPieTitles, SixFrameCaptions) {
    struct Case {
        PaymentPieStyle style;
        prints::DateMode mode;
        const char* title;
    };
    const Case cases[] = {
        {PaymentPieStyle::SuppliersOfKind, prints::DateMode::All, "名称为 [现金] 的付款形式 全部凭单 不同供方 饼图分析"},
        {PaymentPieStyle::SuppliersOfKind, prints::DateMode::AccountPeriod,
         "名称为 [现金] 的付款形式 [ 2024-3 ] 不同供方 饼图分析"},
        {PaymentPieStyle::SuppliersOfKind, prints::DateMode::BusinessDates,
         "名称为 [现金] 的付款形式 [ 2024-03-01至2024-03-31 ] 不同供方 饼图分析"},
        {PaymentPieStyle::KindsOfSupplier, prints::DateMode::All, "名称为 [唐钢] 的供方 全部凭单 不同付款形式 饼图分析"},
        {PaymentPieStyle::KindsOfSupplier, prints::DateMode::AccountPeriod,
         "名称为 [唐钢] 的供方 [ 2024-3 ] 不同付款形式 饼图分析"},
        {PaymentPieStyle::KindsOfSupplier, prints::DateMode::BusinessDates,
         "名称为 [唐钢] 的供方 [ 2024-03-01至2024-03-31 ] 不同付款形式 饼图分析"},
    };
    // Both names are set in each case although a title carries one of them. A title built from the
    // wrong name for its style would therefore differ visibly and not just show empty brackets.
    for (const Case& c : cases) {
        PaymentPieConditions k;
        k.style = c.style;
        k.supplierName = u8("唐钢");
        k.kindName = u8("现金");
        k.period = period(c.mode);
        EXPECT_EQ(paymentPieTitle(k), u8(c.title));
    }
}

TEST_P(PaymentPieTest, PeriodLimitsTheSlices) {
    supplier("001", "唐钢");
    paymentKind("01", "现金");
    // The three vouchers separate the account month from the business date. C1 is in March by
    // both, C2 only by its date and C3 only by its account month. The amounts 10, 20 and 40 give a
    // different sum for each selection: 70 in all, 10 + 40 = 50 by period, 10 + 20 = 30 by dates.
    // C1 and C2 lie on the last and first day, so both ends of the range count.
    voucher("RKDT", "RKDM", {.number = "C1", .year = 2024, .month = 3, .date = QDate(2024, 3, 31)}, {{"0101", "10"}});
    voucher("RKDT", "RKDM", {.number = "C2", .year = 2024, .month = 4, .date = QDate(2024, 3, 1)}, {{"0101", "20"}});
    voucher("RKDT", "RKDM", {.number = "C3", .year = 2024, .month = 3, .date = QDate(2024, 4, 1)}, {{"0101", "40"}});
    PaymentPieConditions k;
    // The style stays at its default. With one supplier and one payment kind in the database, the
    // pie has a single column in either style.
    k.supplierCode = QStringLiteral("001");
    const std::pair<prints::DateMode, const char*> cases[] = {
        {prints::DateMode::All, "70.00"}, {prints::DateMode::AccountPeriod, "50.00"}, {prints::DateMode::BusinessDates, "30.00"}};
    for (const auto& [mode, total] : cases) {
        k.period = period(mode);
        EXPECT_EQ(values(PaymentPies(a, k).pies[0]), (std::vector<QString>{QLatin1String(total)})) << int(mode);
    }
}

TEST_P(MaterialPieTest, OneColumnPerMaterialAndItsKinds) {
    supplier("001", "唐钢");
    material("0101", "螺纹钢");
    material("0102", "线材");
    // The line of 0102 comes first here, but the columns are expected in the order of the material
    // codes.
    voucher("RKDT", "RKDM", {.number = "C1", .kind = "采购入库"}, {{"0102", "30"}, {"0101", "10"}});
    voucher("RKDT", "RKDM", {.number = "C2", .kind = "暂估入库"}, {{"0101", "5"}});
    // The supplier row gone: the line counts while no supplier name is asked.
    voucher("RKDT", "RKDM", {.number = "C3", .partner = "777", .kind = "甲方供货"}, {{"0101", "1"}});

    MaterialPieConditions k;
    const PieSet s = MaterialPies(a, k);
    for (const ChartData& d : s.pies)
        EXPECT_EQ(d.columnLabels(), (std::vector<QString>{u8("0101  螺纹钢"), u8("0102  线材")}));
    // 0102 has only 采购入库 lines: its amount in pies 0 and 1, 0 in 2 to 4.
    const std::vector<std::vector<QString>> want = {
        {"16.00", "30.00"}, {"10.00", "30.00"}, {"0.00", "0.00"}, {"1.00", "0.00"}, {"5.00", "0.00"}};
    // The outer index is the pie, the inner one the material. For 0101 pie 0 holds 10 + 5 + 1 =
    // 16, which the others split into 10 in pie 1, 1 in pie 3 and 5 in pie 4.
    for (int p = 0; p < kPieCount; ++p) EXPECT_EQ(values(s.pies[size_t(p)]), want[size_t(p)]) << p;

    // Part of a name is enough to match. Partner 777 has no supplier row and so no name to
    // compare, and its line drops out as soon as a name is asked: 16 - 1 = 15.
    k.partnerName = u8("唐");
    EXPECT_EQ(values(MaterialPies(a, k).pies[0]), (std::vector<QString>{"15.00", "30.00"}));
    // The conditions are combined, so each check starts from an empty set. Otherwise the supplier
    // name would still narrow the material searches that follow.
    k = {};
    k.materialCode = QStringLiteral("0102");
    EXPECT_EQ(MaterialPies(a, k).pies[0].columnCount(), 1);
    k = {};
    k.materialName = u8("钢");
    EXPECT_EQ(MaterialPies(a, k).pies[0].columnCount(), 1);
    k = {};
    k.materialCode = QStringLiteral("9");
    const PieSet none = MaterialPies(a, k);
    for (const ChartData& d : none.pies) {
        EXPECT_EQ(d.columnCount(), 0);
        EXPECT_TRUE(platform::layOutPie(d).noData());
    }
    // A pie without columns still carries its row label, so the kind can be named even when there
    // is nothing to draw.
    EXPECT_EQ(none.pies[3].rowLabel(0), u8("甲方供货"));
}

TEST_P(MaterialPieTest, TheFifthStockOutPieTakesTheStoredOtherKind) {
    unit("01", "一工区");
    material("0101", "螺纹钢");
    // The kind is stored as 其它出库 while the pie is labelled 其他出库, with a different second
    // character. Searching for the label's own text would leave the fifth pie empty instead of at
    // 12.00.
    voucher("LLDT", "LLDM", {.number = "L1", .partner = "01", .kind = "其它出库"}, {{"0101", "12"}});
    voucher("LLDT", "LLDM", {.number = "L2", .partner = "01", .kind = "领料出库"}, {{"0101", "3"}});
    MaterialPieConditions k;
    k.direction = PieDirection::StockOut;
    const PieSet s = MaterialPies(a, k);
    EXPECT_EQ(s.pies[4].rowLabel(0), u8("其他出库"));
    EXPECT_EQ(values(s.pies[4]), (std::vector<QString>{"12.00"}));
    EXPECT_EQ(values(s.pies[1]), (std::vector<QString>{"3.00"}));
    EXPECT_EQ(values(s.pies[0]), (std::vector<QString>{"15.00"}));
}

TEST(MaterialPieTitles, ThreeDateModesAndTheUnitSide) {
    struct Case {
        PieDirection direction;
        prints::DateMode mode;
        const char* title;
    };
    const Case cases[] = {
        {PieDirection::StockIn, prints::DateMode::All,
         "名称为 [唐] 的供方 全部凭单 物资编码包含 [01] 物资名称包含 [钢] 饼图分析"},
        {PieDirection::StockIn, prints::DateMode::AccountPeriod,
         "名称为 [唐] 的供方 [ 2024-3 ] 物资编码包含 [01] 物资名称包含 [钢] 饼图分析"},
        {PieDirection::StockIn, prints::DateMode::BusinessDates,
         "名称为 [唐] 的供方 [ 2024-03-01至2024-03-31 ] 物资编码包含 [01] 物资名称包含 [钢] 饼图分析"},
        {PieDirection::StockOut, prints::DateMode::All,
         "名称为 [唐] 的领料单位 全部凭单 物资编码包含 [01] 物资名称包含 [钢] 饼图分析"},
    };
    for (const Case& c : cases) {
        // The fields are filled by position: direction, partner name, material code, material
        // name, period. The three texts have the same type, so reordering the members would
        // compile and swap them in the title.
        MaterialPieConditions k{c.direction, u8("唐"), QStringLiteral("01"), u8("钢"), period(c.mode)};
        EXPECT_EQ(materialPieTitle(k), u8(c.title));
    }
}

// Plan against actual.

TEST_P(PlanActualTest, TableRowsAgreeWithTheCurvesAndConvertAlone) {
    material("01", "钢材", false);
    material("0101", "螺纹钢", true, "2");
    material("0102", "线材", true, "1");
    material("02", "水泥", false);
    // A plan is a head in GCJHT_M and a line in GCJHM_M joined by BH. The year is fixed at 2024
    // here, which is why M9 is moved to 2023 by an update after it is written.
    auto planRow = [&](const char* number, int month, const char* code, const char* qty, const char* amount,
                       bool audited) {
        row("GCJHT_M", {{"BH", u8(number)}, {"ZN", 2024}, {"ZY", month}, {"SH", db::Flag{audited}}});
        row("GCJHM_M", {{"BH", u8(number)}, {"WZBM", u8(code)}, {"SL", Money::of(qty)}, {"JE", Money::of(amount)}});
    };
    planRow("M1", 1, "0101", "10", "100", true);
    planRow("M2", 3, "0102", "4", "40.5", false);  // unaudited: counts
    planRow("M3", 3, "0101", "1", "7", true);
    planRow("M9", 3, "0101", "50", "500", true);
    a.exec(QStringLiteral("UPDATE GCJHT_M SET ZN = 2023 WHERE BH = 'M9'"));  // another year
    voucher("RKDT", "RKDM", {.number = "C1", .year = 2024, .month = 1}, {{"0101", "90"}, {"0102", "20"}});
    voucher("RKDT", "RKDM", {.number = "C2", .year = 2024, .month = 3}, {{"0101", "5"}});
    // March: the returns exceed the stock-in of 0101.
    voucher("THDT", "THDM", {.number = "T1", .kind = "采购退货", .year = 2024, .month = 3}, {{"0101", "8"}});
    voucher("RKDT", "RKDM", {.number = "C3", .year = 2024, .month = 12}, {{"0201", "1"}});

    const ChartData curves = PlanActualCurves(a, QStringLiteral("01"), 2024);
    ASSERT_EQ(curves.rowCount(), 12);
    EXPECT_EQ(curves.columnLabel(0), u8("计划金额"));
    EXPECT_EQ(curves.rowLabel(0), u8("1月"));
    EXPECT_EQ(curves.rowLabel(11), u8("12月"));
    EXPECT_EQ(formatAmount(curves.value(0, 0)), QStringLiteral("100.00"));
    // March is 40.5 from the unaudited plan plus 7, so 47.50. Had the plan of 2023 been counted,
    // its 500 would show here.
    EXPECT_EQ(formatAmount(curves.value(2, 0)), QStringLiteral("47.50"));
    // Returns are subtracted from stock-in month by month, 5 - 8, and the result may fall below
    // zero; it is not cut off there.
    EXPECT_EQ(formatAmount(curves.value(2, 1)), QStringLiteral("-3.00")) << "returns above stock-in";
    EXPECT_EQ(formatAmount(curves.value(11, 1)), QStringLiteral("0.00")) << "0201 is not under 01";

    // Over the year the plan comes to 100 + 47.5 = 147.5 and the actual to 110 - 3 = 107. The
    // category row of the table must equal these sums exactly, as amounts and not merely as
    // rounded texts.
    Money plannedSum, actualSum;
    for (int m = 0; m < 12; ++m) {
        plannedSum += curves.value(m, 0);
        actualSum += curves.value(m, 1);
    }
    const auto rows = PlanActualTable(a, QStringLiteral("01"), 2024, Money::of("1"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, QStringLiteral("01"));
    EXPECT_EQ(rows[0].plannedAmount, plannedSum);
    EXPECT_EQ(rows[0].actualAmount, actualSum);
    const auto category = planActualCells(rows[0]);
    EXPECT_EQ(category[8], QString()) << "a category shows amounts only";
    EXPECT_EQ(category[10], QString());
    EXPECT_EQ(category[9], QStringLiteral("147.50"));
    // 0101: quantities times XS 2 (planned 11, actual 2 - 1 = 1... one line each of SL 1).
    const auto steel = planActualCells(rows[1]);
    // Planned quantity is 10 + 1 = 11, times the factor 2. Two stock-in lines and one return line
    // of quantity 1 leave 1, which becomes 2. The amounts are not multiplied by it: 100 + 7 = 107
    // and 90 + 5 - 8 = 87.
    EXPECT_EQ(steel[8], QStringLiteral("22.0000"));
    EXPECT_EQ(steel[9], QStringLiteral("107.00"));
    EXPECT_EQ(steel[10], QStringLiteral("2.0000"));
    EXPECT_EQ(steel[11], QStringLiteral("87.00"));

    // The exchange factor changes the table, never the curves.
    struct Factor {
        const char* factor;
        const char* planned;
        const char* actual;
    };
    // The category's 147.50 and 107.00 are scaled directly: by 2 to 295.00 and 214.00, by 0.5 to
    // 73.75 and 53.50.
    for (const Factor& f : {Factor{"2", "295.00", "214.00"}, Factor{"0.5", "73.75", "53.50"}}) {
        const auto converted = PlanActualTable(a, QStringLiteral("01"), 2024, Money::of(f.factor));
        EXPECT_EQ(planActualCells(converted[0])[9], QLatin1String(f.planned)) << f.factor;
        EXPECT_EQ(planActualCells(converted[0])[11], QLatin1String(f.actual)) << f.factor;
    }
    EXPECT_EQ(formatAmount(PlanActualCurves(a, QStringLiteral("01"), 2024).value(0, 0)), QStringLiteral("100.00"));

    // No category: every catalogue row; a code matching nothing: no rows.
    EXPECT_EQ(PlanActualTable(a, QString(), 2024, Money::of("1")).size(), 4u);
    EXPECT_TRUE(PlanActualTable(a, QStringLiteral("9"), 2024, Money::of("1")).empty());
    EXPECT_EQ(planActualTableCaption(u8("钢材"), QStringLiteral("2024")), u8("表格汇总分析   物资类别为 [钢材] 于 [2024] 年"));
    EXPECT_EQ(planActualCurveCaption(u8("钢材"), QStringLiteral("2024")), u8("曲线分析   物资类别为 [钢材] 于 [2024] 年"));
}

// A TEST_P runs only through an instantiation, one run for each engine returned. The lambda puts
// the engine's name into the test name, so a failure shows which engine it belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, PaymentPieTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });
INSTANTIATE_TEST_SUITE_P(Engines, MaterialPieTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });
INSTANTIATE_TEST_SUITE_P(Engines, PlanActualTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& i) { return test::engineName(i.param); });

}  // namespace
