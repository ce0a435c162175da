#include "common/capitals.h"

#include "db/schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <vector>

// Readable failure output for the Chinese texts.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vurn {

void PrintTo(const Money& m, std::ostream* os) { *os << m.toPlainString().toStdString(); }

namespace {

struct CapitalsCase {
    const char* amount;
    const char* capitals;
};

void PrintTo(const CapitalsCase& c, std::ostream* os) { *os << c.amount << " -> " << c.capitals; }

class CapitalsTable : public ::testing::TestWithParam<CapitalsCase> {};

TEST_P(CapitalsTable, WritesAmountInCapitals) {
    const CapitalsCase& c = GetParam();
    EXPECT_EQ(MoneyToChineseCapitals(Money::of(c.amount)), QString::fromUtf8(c.capitals));
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, CapitalsTable, ::testing::Values(
    CapitalsCase{"0", "零"},
    CapitalsCase{"10", "壹拾元整"},
    CapitalsCase{"100.5", "壹佰元伍角整"},
    CapitalsCase{"1.03", "壹元零叁分"},
    CapitalsCase{"1.23", "壹元贰角叁分"},
    CapitalsCase{"0.5", "伍角整"},
    CapitalsCase{"0.05", "零伍分"},
    CapitalsCase{"3000.06", "叁仟元零陆分"},
    CapitalsCase{"100010", "壹拾万零壹拾元整"},
    CapitalsCase{"1010000", "壹佰零壹万元整"},
    CapitalsCase{"1002003.07", "壹佰万贰仟零叁元零柒分"},
    CapitalsCase{"100000001", "壹亿零壹元整"},
    CapitalsCase{"1000000000", "壹拾亿元整"},
    CapitalsCase{"999999999999.99", "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    CapitalsCase{"1000000000000", "0"},
    // Totals are rounded to cents once; the old "1" for a third decimal is gone.
    CapitalsCase{"1.005", "壹元零壹分"}));

// Empty groups and zero runs: each must leave at most one 零 and never an
// empty 万 after 亿.
INSTANTIATE_TEST_SUITE_P(ZeroCollapsing, CapitalsTable, ::testing::Values(
    CapitalsCase{"10000", "壹万元整"},
    CapitalsCase{"110000", "壹拾壹万元整"},
    CapitalsCase{"10001000", "壹仟万壹仟元整"},
    CapitalsCase{"100000000", "壹亿元整"},
    CapitalsCase{"1000010000", "壹拾亿零壹万元整"},
    CapitalsCase{"100000000000", "壹仟亿元整"},
    CapitalsCase{"20.30", "贰拾元叁角整"},
    CapitalsCase{"0.10", "壹角整"},
    CapitalsCase{"0.01", "零壹分"},
    CapitalsCase{"7.00", "柒元整"}));

// The argument is rounded to cents half away from zero before it is written;
// a negative amount gives the capitals of its absolute value.
INSTANTIATE_TEST_SUITE_P(RoundingAndSign, CapitalsTable, ::testing::Values(
    CapitalsCase{"1.0049", "壹元整"},
    CapitalsCase{"0.0049", "零"},
    CapitalsCase{"0.995", "壹元整"},
    CapitalsCase{"999999999999.994", "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    CapitalsCase{"999999999999.995", "0"},
    CapitalsCase{"-1.23", "壹元贰角叁分"},
    CapitalsCase{"-1.005", "壹元零壹分"},
    CapitalsCase{"-1000000000000", "0"}));

struct TotalCase {
    const char* sum;
    const char* factor;
    const char* amount;  // the rounded total
    const char* text;
    bool negative;
};

void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.sum << " x " << c.factor; }

class TotalTextTable : public ::testing::TestWithParam<TotalCase> {};

TEST_P(TotalTextTable, CapitalsAndFiguresAgreeOnTheRoundedTotal) {
    const TotalCase& c = GetParam();
    const VoucherTotal t = VoucherTotalText(Money::of(c.sum), Money::of(c.factor));
    EXPECT_EQ(t.amount, Money::of(c.amount));
    EXPECT_EQ(t.text, QString::fromUtf8(c.text));
    EXPECT_EQ(t.negative, c.negative);
}

INSTANTIATE_TEST_SUITE_P(Totals, TotalTextTable, ::testing::Values(
    TotalCase{"1002003.07", "1", "1002003.07", "壹佰万贰仟零叁元零柒分      1002003.07", false},
    TotalCase{"0", "1", "0", "零      0.00", false},
    TotalCase{"-1234.5", "1", "-1234.5", "负   壹仟贰佰叁拾肆元伍角整      -1234.50", true},
    TotalCase{"50.25", "2", "100.5", "壹佰元伍角整      100.50", false},
    // A factor with three decimals: 3.705 rounds half away from zero.
    TotalCase{"3", "1.235", "3.71", "叁元柒角壹分      3.71", false},
    TotalCase{"-3", "1.235", "-3.71", "负   叁元柒角壹分      -3.71", true},
    // The exact product 1.00495 rounds down to 1.00; rounding it to four
    // decimals first (1.0050) would wrongly give 1.01.
    TotalCase{"2.0099", "0.5", "1.00", "壹元整      1.00", false},
    // A negative total that rounds to zero is no longer negative: blue, no minus.
    TotalCase{"-0.001", "1", "0", "零      0.00", false},
    TotalCase{"1000000000000", "1", "1000000000000", "0      1000000000000.00", false}));

TEST(VoucherTotalText, AlreadySummedTotalIsRoundedToCentsOnce) {
    const VoucherTotal t = VoucherTotalText(Money::of("-1.005"));
    EXPECT_EQ(t.amount, Money::of("-1.01"));
    EXPECT_EQ(t.text, QString::fromUtf8("负   壹元零壹分      -1.01"));
    EXPECT_TRUE(t.negative);
}

TEST(VoucherTotalText, EveryTotalColumnHoldsTheLongestTotalTheMoneyRangeMakes) {
    // The capitals are longest for twelve integer digits none of which is 0,
    // with both decimals; the figures for the ends of the range, whose
    // capitals are "0". Negative totals add the prefix and the minus.
    std::vector<Money> totals = {Money::fromRaw(std::numeric_limits<std::int64_t>::max()),
                                 Money::fromRaw(std::numeric_limits<std::int64_t>::min() + 1)};
    for (int digits = 1; digits <= 14; ++digits)
        for (const char d : {'1', '9'})
            for (const char* cents : {"", ".01", ".1", ".99"}) {
                const QString figure = QString(digits, QChar(u'0' + (d - '0'))) + QLatin1String(cents);
                totals.push_back(Money::parse(figure).value());
                totals.push_back(-Money::parse(figure).value());
            }
    qsizetype longest = 0;
    for (Money m : totals) longest = std::max(longest, VoucherTotalText(m).text.size());
    // The sum of the lines times the exchange factor, however large.
    longest = std::max(longest, VoucherTotalText(totals[1], Money::of("100")).text.size());
    EXPECT_EQ(VoucherTotalText(Money::of("-99999999999.99")).text.size(), 51);
    EXPECT_GT(longest, 50);

    int columns = 0;
    for (db::DatabaseKind kind : {db::DatabaseKind::Common, db::DatabaseKind::AccountSet})
        for (const db::TableDef& t : db::tablesOf(kind))
            for (const db::ColumnDef& c : t.columns)
                if (c.name == QLatin1String("DJE") && c.type == db::ColumnType::Text) {
                    SCOPED_TRACE((t.name + u'.' + c.name).toStdString());
                    EXPECT_GE(c.width, longest);
                    ++columns;
                }
    EXPECT_GE(columns, 10);  // the voucher heads and the print tables
}

}  // namespace
}  // namespace vurn
