// Line figures while typing: amounts and prices computed exactly and rounded
// once, halves away from zero; cell texts read by their leading number.
#include "common/line_arithmetic.h"

#include "common/text.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::common;

namespace {

TEST(LineArithmetic, AmountIsQuantityTimesPriceInCents) {
    struct Case {
        const char* quantity;
        const char* price;
        const char* amount;
    } cases[] = {
        {"3", "2.5", "7.50"},
        {"0.125", "1", "0.13"},      // a half goes away from zero
        {"-0.125", "1", "-0.13"},
        {"0.0005", "9.9999", "0.00"},  // 0.00499995: rounding to four decimals first would give 0.01
        {"", "5", "0.00"},           // an empty cell reads 0
        {"2kg", "3.5元", "7.00"},     // the number at the start of the text
        {"  4", "1.1", "4.40"},
        {"1.2.3", "10", "12.00"},
        {"-", "5", "0.00"},
        {"abc", "5", "0.00"},
        {"99999999", "99999999", ""},  // beyond the money range: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.price);
        const auto a = lineAmountText(QString::fromUtf8(c.quantity), QString::fromUtf8(c.price));
        if (*c.amount == 0) {
            EXPECT_FALSE(a.has_value());
        } else {
            ASSERT_TRUE(a.has_value());
            EXPECT_EQ(*a, QString::fromUtf8(c.amount));
        }
    }
}

TEST(LineArithmetic, PriceIsAmountOverQuantityInThreeDecimals) {
    struct Case {
        const char* amount;
        const char* quantity;
        const char* price;
    } cases[] = {
        {"10", "3", "3.333"},
        {"20", "3", "6.667"},
        {"0.0025", "1", "0.003"},   // half away from zero
        {"-0.0025", "1", "-0.003"},
        {"1", "0.0004", "2500.000"},
        {"10", "", "0.000"},  // no quantity
        {"10", "0", "0.000"},
        {"", "3", "0.000"},
        {"7.5", "3", "2.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.quantity);
        const auto p = linePriceText(QString::fromUtf8(c.amount), QString::fromUtf8(c.quantity));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, QString::fromUtf8(c.price));
    }
}

TEST(LineArithmetic, TrimmingRemovesOrdinaryBlanksOnly) {
    EXPECT_EQ(trimBlanks(u"  水泥  "), QStringLiteral("水泥"));
    EXPECT_EQ(trimBlanks(u"\u3000水泥\u3000"), QStringLiteral("\u3000水泥\u3000"));  // full-width blank stays
    EXPECT_EQ(trimBlanks(u"\t水泥\n"), QStringLiteral("\t水泥\n"));
    EXPECT_EQ(trimBlanks(u"   "), QString());
    // A cell of blanks counts 0 in a total; a full-width blank is not a blank.
    EXPECT_EQ(cellFigure(u"   "), Money());
    EXPECT_EQ(cellFigure(u" 12.5 "), Money::of("12.5"));
    EXPECT_EQ(cellFigure(u"\u300012"), Money());
}

// The grids read a leading number and stop at an "e"; a typed master figure
// reads an exponent too, exactly, refused beyond the money range however
// large the exponent is written.
TEST(LineArithmetic, ALeadingNumberReadsAnExponentOnlyWhereAsked) {
    const std::string manyZeros = "0." + std::string(100000, '0') + "1e100005";  // 10000 exactly
    const std::string longExponent = "1e" + std::string(1000000, '9');
    struct Case {
        std::string text;
        const char* leading;       // leadingNumber; "" for nothing (beyond the range)
        const char* withExponent;  // leadingNumberWithExponent; "" likewise
    } cases[] = {
        {"1.5e3", "1.5", "1500"},
        {"2e-2", "2", "0.02"},
        {"1e15", "1", ""},           // just past the money range
        {"-1e15", "-1", ""},
        {"9.2e14", "9.2", "920000000000000"},
        {"9.3e14", "9.3", ""},       // past 922337203685477.5807
        {"1e", "1", "1"},            // no exponent digits: the number ends before the "e"
        {"1e+", "1", "1"},
        {"1e-x", "1", "1"},
        {"e5", "0", "0"},            // no number at the start
        {"-e5", "0", "0"},
        {"E", "0", "0"},
        {" 2E+3 ", "2", "2000"},
        {"-1.5e-2", "-1.5", "-0.015"},
        {"+3e0", "3", "3"},
        {"1E3x", "1", "1000"},
        {".5e1", "0.5", "5"},
        {"1.e2", "1", "100"},
        {"1e2.5", "1", "100"},       // the exponent is whole; reading stops at its point
        {"1.2.3e2", "1.2", "1.2"},
        {"00012e-1", "12", "1.2"},
        {"12.5万", "12.5", "12.5"},
        {"", "0", "0"},
        {"1e-4", "1", "0.0001"},
        {"1e-5", "1", "0"},          // four decimals kept, half to even
        {"5e-5", "5", "0"},
        {"5.1e-5", "5.1", "0.0001"},
        {"1.5e-4", "1.5", "0.0002"},
        {"2.5e-4", "2.5", "0.0002"},
        {"2.50001e-4", "2.50001", "0.0003"},
        {"123456789012345e-10", "123456789012345", "12345.6789"},
        {"0.000000000000000000001e25", "0", "10000"},
        {"1e999999999", "1", ""},    // huge exponents neither hang nor overflow
        {"1e-999999999", "1", "0"},
        {"0e999999999", "0", "0"},
        {"-0e999999999", "0", "0"},
        {"1e99999999999999999999", "1", ""},
        {"1e-99999999999999999999", "1", "0"},
        {manyZeros, "0", "10000"},
        {longExponent, "1", ""},
    };
    const auto expect = [](const std::optional<Money>& got, const char* want) {
        if (*want == 0) {
            if (got) ADD_FAILURE() << "read as " << got->toPlainString().toStdString();
        } else {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, Money::of(want)) << got->toPlainString().toStdString();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const QString text = QString::fromUtf8(c.text);
        expect(leadingNumber(text), c.leading);
        expect(leadingNumberWithExponent(text), c.withExponent);
    }
}

}  // namespace
