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

}  // namespace
