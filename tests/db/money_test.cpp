/*
 * Checks a fixed-point amount kept as a 64-bit count of ten-thousandths, from typed text through
 * arithmetic to displayed text, and then the writing and reading of ISO dates. Parsing is compared
 * with raw counts, arithmetic with other Money values, and display with finished texts. Failure
 * takes two forms: unusable text or a zero divisor gives an empty optional, while a computed
 * result outside the range throws MoneyOverflow. The tests share no state, so each can run alone.
 */
#include "base/iso_date.h"
#include "base/money.h"

#include <gtest/gtest.h>

#include <limits>

using vurn::isoDateText;
using vurn::Money;
using vurn::Rounding;

namespace {

// One typed text and the count of ten-thousandths it must become: "12" is 12 × 10000 = 120000.
struct ParseCase {
    const char* text;
    std::int64_t raw;
};

TEST(Money, ParsesTypedTextExactly) {
    // The ties are easiest to follow in ten-thousandths: 0.00005 is 0.5 and goes to the even 0,
    // 0.00015 is 1.5 and goes to the even 2. 0.000051 is 0.51, past the tie, so it goes up to 1,
    // and 1.23456 is 12345.6, which is no tie either.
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
    // The assertion ends the test at a text that did not parse, because reading raw() through an
    // empty optional would be undefined.
    for (const auto& c : cases) {
        auto m = Money::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->raw(), c.raw) << c.text;
    }
}

TEST(Money, RefusesBadInputWithAReason) {
    // The last text has the right shape but twenty digits, far beyond the range; parse refuses it
    // with a reason like the others instead of throwing.
    for (const char* bad : {"", "   ", "abc", "1,234.5", "1.2.3", "-", ".", "1e5", "12元", "--1", "99999999999999999999"}) {
        // Declared inside the loop so that each text starts with an empty reason; one left by an
        // earlier text would let a missing reason pass.
        QString why;
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad), &why).has_value()) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
}

TEST(Money, FullWidthDigitsAreRefusedLikeOtherBadInput) {
    // The refusal of "12a" is the yardstick. Only the part of the reason before its first colon is
    // compared, so what comes after it may differ from text to text.
    QString latin, fullWidth;
    EXPECT_FALSE(Money::parse(QStringLiteral("12a"), &latin).has_value());
    for (const char* bad : {"１２", "１２.５", "1２", "12．5"}) {
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad), &fullWidth).has_value()) << bad;
        EXPECT_EQ(fullWidth.section(u':', 0, 0), latin.section(u':', 0, 0)) << bad;
    }
}

TEST(Money, OverflowIsAnErrorNeverAWrappedValue) {
    const Money max = Money::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Money min = Money::fromRaw(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(max + Money::fromRaw(1), vurn::MoneyOverflow);
    EXPECT_THROW(min - Money::fromRaw(1), vurn::MoneyOverflow);
    // The lowest 64-bit value has no positive counterpart: its negation is one more than the
    // highest.
    EXPECT_THROW(-min, vurn::MoneyOverflow);
    // A failed += must leave its left side as it was, so the sum is looked at again after the
    // throw.
    Money sum = max;
    EXPECT_THROW(sum += Money::of("0.0001"), vurn::MoneyOverflow);
    EXPECT_EQ(sum, max);
    // 1e8 × 1e8 = 1e16 is beyond 922337203685477.5807.
    EXPECT_THROW(Money::of("100000000").times(Money::of("100000000")), vurn::MoneyOverflow);
    // 1e12 ÷ 0.0001 is 1e16, so a quotient can leave the range as well as a product.
    EXPECT_THROW((void)Money::of("1000000000000").dividedBy(Money::of("0.0001")), vurn::MoneyOverflow);
    // Dividing by 1 brings nothing back into range: the final 1e16 is what overflows here, not the
    // product on the way.
    EXPECT_THROW((void)Money::mulDiv(Money::of("100000000"), Money::of("100000000"), Money::of("1"), Rounding::HalfEven),
                 vurn::MoneyOverflow);
    // A whole number is multiplied by 10000 to be stored, so a thousandth of the highest count
    // comes to about ten times what fits.
    EXPECT_THROW(Money::fromInt(std::numeric_limits<std::int64_t>::max() / 1000), vurn::MoneyOverflow);
    // At the edge, still exact.
    EXPECT_EQ(max - Money::fromRaw(1) + Money::fromRaw(1), max);
}

TEST(Money, MultiplyThenDivideInOneStep) {
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        Rounding r;
        const char* want;
    };
    // The ties are again counted in ten-thousandths: 0.0003 × 1 ÷ 2 is 1.5 and goes to the even 2,
    // while 0.0001 × 1 ÷ 2 is 0.5 and goes to 0, or to 1 when halves go away from zero. A negative
    // factor or divisor only turns the sign: 10 × 3 ÷ -4 is -7.5.
    const Case cases[] = {
        {"10", "3", "3", Rounding::HalfEven, "10"},
        // The stock book's amount for the whole quantity comes back whole: KJE × KSL ÷ KSL.
        {"100", "3", "3", Rounding::HalfEven, "100"},
        // Issuing one of three at 100.00 total: 33.3333, not 33.3333 × 3 ≠ 100 later.
        {"100", "1", "3", Rounding::HalfEven, "33.3333"},
        {"100", "2", "3", Rounding::HalfEven, "66.6667"},
        // The intermediate product is far beyond 64 bits, the result is not.
        {"900000000", "900000", "900000", Rounding::HalfEven, "900000000"},
        // Halves round as asked.
        {"0.0001", "1", "2", Rounding::HalfEven, "0"},
        {"0.0003", "1", "2", Rounding::HalfEven, "0.0002"},
        {"0.0001", "1", "2", Rounding::HalfAwayFromZero, "0.0001"},
        {"-0.0001", "1", "2", Rounding::HalfAwayFromZero, "-0.0001"},
        {"10", "-3", "3", Rounding::HalfEven, "-10"},
        {"10", "3", "-4", Rounding::HalfEven, "-7.5"},
    };
    for (const auto& c : cases) {
        auto got = Money::mulDiv(Money::of(c.a), Money::of(c.b), Money::of(c.c), c.r);
        ASSERT_TRUE(got.has_value()) << c.a << " x " << c.b << " / " << c.c;
        EXPECT_EQ(*got, Money::of(c.want)) << c.a << " x " << c.b << " / " << c.c;
    }
    // Two steps would lose the last ten-thousandth.
    EXPECT_NE(Money::of("100").dividedBy(Money::of("3"))->times(Money::of("3")), Money::of("100"));
    // A default Money is zero, and a zero divisor gives no value rather than an exception, so
    // callers have to test the optional.
    EXPECT_FALSE(Money::mulDiv(Money::of("1"), Money::of("1"), Money(), Rounding::HalfEven).has_value());
}

TEST(Money, ArithmeticIsExact) {
    // 0.1 + 0.2 is exactly 0.3, unlike a double.
    EXPECT_EQ(Money::of("0.1") + Money::of("0.2"), Money::of("0.3"));
    EXPECT_EQ(Money::of("10") - Money::of("10.0001"), Money::of("-0.0001"));
    // In stored counts this is 25000 × 40000 = 1000000000, which must be divided by 10000 once to
    // give 100000, that is 10.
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
    // Both rules differ only at an exact half whose lower neighbour is even: 2.345 lies between
    // 2.34 and 2.35 and splits them, 2.355 goes to 2.36 under both, and 2.3449 is below the half.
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
    // 3 × 0.5 = 1.5 ten-thousandths goes up to the even 2, where the line above had 0.5 going down
    // to 0.
    EXPECT_EQ(Money::of("0.0003").times(Money::of("0.5")), Money::of("0.0002"));
    EXPECT_EQ(Money::of("0.0001").times(Money::of("0.5"), Rounding::HalfAwayFromZero), Money::of("0.0001"));
    // 10 / 3 and -10 / 3
    EXPECT_EQ(*Money::of("10").dividedBy(Money::of("3")), Money::of("3.3333"));
    // The quotient is rounded by its size and keeps its sign; rounding toward minus infinity would
    // give -3.3334.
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
    // Amounts show two decimals, quantities four and prices three, with halves away from zero:
    // half to even would show 2.005 as 2.00 and the price of 0.0005 as 0.000. An amount that
    // rounds to nothing loses its minus sign, so -0.001 shows as 0.00.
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
    // The ends of the range keep every digit and the sign.
    for (const char* extreme : {"922337203685477.5807", "-922337203685477.5807", "-0.0001", "100000"})
        EXPECT_EQ(vurn::formatQuantity(Money::of(extreme)), QString::fromUtf8(extreme).contains(u'.')
                                                                ? QString::fromUtf8(extreme)
                                                                : QString::fromUtf8(extreme) + QStringLiteral(".0000"));
    EXPECT_EQ(Money::of("-7.5").toString(0), QStringLiteral("-8"));
    // The plain text drops trailing zeros, and the point too when no decimals are left.
    EXPECT_EQ(Money::of("12.50").toPlainString(), QStringLiteral("12.5"));
    EXPECT_EQ(Money::of("-3").toPlainString(), QStringLiteral("-3"));
}

TEST(IsoDateText, WritesTheStoredFormAsQtDoes) {
    for (const QDate& d : {QDate(2004, 2, 29), QDate(2026, 12, 31), QDate(1, 1, 1), QDate(999, 1, 5), QDate(9999, 12, 31),
                           QDate(10000, 1, 1), QDate(-5, 3, 4)}) {
        // The trace uses the day number because years such as 10000 and -5 have no ISO text that
        // could name the case.
        SCOPED_TRACE(d.toJulianDay());
        EXPECT_EQ(isoDateText(d), d.toString(Qt::ISODate));
    }
    EXPECT_EQ(isoDateText(QDate(2004, 2, 29)), QStringLiteral("2004-02-29"));
    // QString holds a null and an empty text equal, so the comparison above could not tell them
    // apart; an invalid date must give the null one.
    EXPECT_TRUE(isoDateText(QDate()).isNull());
}

// Dates come back from both engines as bytes and from the result model as
// UTF-16 texts; the quick reading must agree with Qt's on every shape.
TEST(IsoDateOf, ReadsTheStoredFormAsQtDoes) {
    struct Case {
        const char* text;
        QDate expected;
    };
    // Only the first ten characters count, so a time after them is ignored. Those ten need
    // two-digit months and days and must name a real day: 2026-6-30 fails by its shape, 2026-02-30
    // by the calendar.
    const Case cases[] = {
        {"2026-06-30", QDate(2026, 6, 30)},
        {"2026-06-30 12:34:56", QDate(2026, 6, 30)},
        {"2026-06-30T12:34:56.000", QDate(2026, 6, 30)},
        {"0001-01-01", QDate(1, 1, 1)},
        {"2026-02-30", QDate()},
        {"2026-13-01", QDate()},
        {"2026-6-30", QDate()},
        {"2026/06/30", QDate(2026, 6, 30)},  // Qt takes any punctuation between the parts
        {"2026-06-3x", QDate()},
        {"", QDate()},
        {"2026-06", QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray bytes(c.text);
        // The byte reader is given its length explicitly; the next line puts the same characters
        // through the UTF-16 reader, and both must agree.
        EXPECT_EQ(vurn::isoDateOf(bytes.constData(), std::size_t(bytes.size())), c.expected);
        EXPECT_EQ(vurn::isoDateOf(QString::fromUtf8(bytes)), c.expected);
        // Holds the table itself to Qt's reading. The text is cut to ten characters first, since
        // Qt is asked for a date alone and a time after it would not fit.
        EXPECT_EQ(vurn::isoDateOf(QString::fromUtf8(bytes)), QDate::fromString(QString::fromUtf8(bytes).left(10), Qt::ISODate));
    }
}

}  // namespace
