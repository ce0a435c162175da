#include "base/money.h"

#include <gtest/gtest.h>

using vurn::Money;
using vurn::Rounding;

namespace {

struct ParseCase {
    const char* text;
    std::int64_t raw;
};

TEST(Money, ParsesTypedTextExactly) {
    const ParseCase cases[] = {
        {"0", 0},
        {"12", 120000},
        {"  12.5 ", 125000},
        {"-3.25", -32500},
        {"+7", 70000},
        {".25", 2500},
        {"5.", 50000},
        {"0.0001", 1},
        {"123456789012.3456", 1234567890123456},
        // A fifth decimal rounds half to even, as the stored type does.
        {"0.00005", 0},
        {"0.00015", 2},
        {"0.000051", 1},
        {"-0.00015", -2},
        {"1.23456", 12346},
    };
    for (const auto& c : cases) {
        auto m = Money::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->raw(), c.raw) << c.text;
    }
}

TEST(Money, RefusesBadInputWithAReason) {
    for (const char* bad : {"", "   ", "abc", "1,234.5", "1.2.3", "-", ".", "1e5", "12元", "--1", "99999999999999999999"}) {
        QString why;
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad), &why).has_value()) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
}

TEST(Money, ArithmeticIsExact) {
    // 0.1 + 0.2 is exactly 0.3, unlike a double.
    EXPECT_EQ(Money::of("0.1") + Money::of("0.2"), Money::of("0.3"));
    EXPECT_EQ(Money::of("10") - Money::of("10.0001"), Money::of("-0.0001"));
    EXPECT_EQ(Money::of("2.5").times(Money::of("4")), Money::of("10"));
    EXPECT_EQ(Money::of("50").dividedBy(Money::of("20")), Money::of("2.5"));
    EXPECT_FALSE(Money::of("1").dividedBy(Money()).has_value());
    // Large amounts do not overflow in a product.
    EXPECT_EQ(Money::of("999999999.99").times(Money::of("2")), Money::of("1999999999.98"));
}

TEST(Money, RoundsBothWays) {
    struct Case {
        const char* value;
        int decimals;
        const char* halfEven;
        const char* halfAway;
    };
    const Case cases[] = {
        {"2.345", 2, "2.34", "2.35"},
        {"2.355", 2, "2.36", "2.36"},
        {"-2.345", 2, "-2.34", "-2.35"},
        {"0.5", 0, "0", "1"},
        {"1.5", 0, "2", "2"},
        {"2.3449", 2, "2.34", "2.34"},
    };
    for (const auto& c : cases) {
        Money m = Money::of(c.value);
        EXPECT_EQ(m.rounded(c.decimals, Rounding::HalfEven), Money::of(c.halfEven)) << c.value;
        EXPECT_EQ(m.rounded(c.decimals, Rounding::HalfAwayFromZero), Money::of(c.halfAway)) << c.value;
    }
    // A product rounds to four decimals half to even unless told otherwise.
    EXPECT_EQ(Money::of("0.0001").times(Money::of("0.5")), Money::of("0"));
    EXPECT_EQ(Money::of("0.0003").times(Money::of("0.5")), Money::of("0.0002"));
    EXPECT_EQ(Money::of("0.0001").times(Money::of("0.5"), Rounding::HalfAwayFromZero), Money::of("0.0001"));
    // 10 / 3 and -10 / 3
    EXPECT_EQ(*Money::of("10").dividedBy(Money::of("3")), Money::of("3.3333"));
    EXPECT_EQ(*Money::of("-10").dividedBy(Money::of("3")), Money::of("-3.3333"));
    EXPECT_EQ(*Money::of("2").dividedBy(Money::of("3")), Money::of("0.6667"));
}

TEST(Money, DisplayFormats) {
    struct Case {
        const char* value;
        const char* amount;
        const char* quantity;
        const char* price;
    };
    const Case cases[] = {
        {"0", "0.00", "0.0000", "0.000"},
        {"1234.5", "1234.50", "1234.5000", "1234.500"},
        {"2.005", "2.01", "2.0050", "2.005"},
        {"-2.005", "-2.01", "-2.0050", "-2.005"},
        {"0.0005", "0.00", "0.0005", "0.001"},
        {"-0.001", "0.00", "-0.0010", "-0.001"},
        {"2.4999", "2.50", "2.4999", "2.500"},
    };
    for (const auto& c : cases) {
        Money m = Money::of(c.value);
        EXPECT_EQ(vurn::formatAmount(m), QString::fromUtf8(c.amount)) << c.value;
        EXPECT_EQ(vurn::formatQuantity(m), QString::fromUtf8(c.quantity)) << c.value;
        EXPECT_EQ(vurn::formatPrice(m), QString::fromUtf8(c.price)) << c.value;
    }
    EXPECT_EQ(Money::of("12.50").toPlainString(), QStringLiteral("12.5"));
    EXPECT_EQ(Money::of("-3").toPlainString(), QStringLiteral("-3"));
}

}  // namespace
