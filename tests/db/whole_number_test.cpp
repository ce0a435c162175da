// The one reader of a figure an engine hands over as text: exact whole
// parts of integers, decimals and reals' texts, and a refusal (never 0, never
// another figure) of a whole part beyond the 64-bit range.
#include "db/whole_number.h"

#include "base/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace vurn;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

TEST(WholeNumber, TheWholePartOfEveryFormAnEngineWrites) {
    struct Case {
        const char* text;
        std::optional<qint64> whole;  // none: refused as out of range
    };
    const Case cases[] = {
        // A stored integer, a NUMERIC sum, signs and blanks.
        {"120000", 120000},
        {"120000.0000", 120000},
        {"-3.5000", -3},
        {"-0.9999", 0},
        {"+12", 12},
        {" 7 ", 7},
        {".5", 0},
        // The range's very ends read exactly, one past them is refused.
        {"9223372036854775807", kMax},
        {"9223372036854775807.9999", kMax},
        {"-9223372036854775808", kMin},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809.0000", std::nullopt},
        {"18446744073709551614", std::nullopt},
        // A real's text as SQLite writes it: its value, not the digits before the dot.
        {"12.5", 12},
        {"1.5e+3", 1500},
        {"-2.5E3", -2500},
        {"1.0e-05", 0},
        {"1.0e+15", 1000000000000000},
        {"1.0e+20", std::nullopt},
        {"-1.0e+19", std::nullopt},
        {"1e400", std::nullopt},
        // No number at all.
        {"", 0},
        {"abc", 0},
        {"NaN", 0},
        {"12abc", 0},
        {"-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const qsizetype size = qsizetype(std::strlen(c.text));
        if (c.whole) {
            EXPECT_EQ(db::wholePart(c.text, size), *c.whole);
            EXPECT_EQ(db::wholePart(QString::fromLatin1(c.text)), *c.whole);
        } else {
            EXPECT_THROW(db::wholePart(c.text, size), MoneyOverflow);
            EXPECT_THROW(db::wholePart(QString::fromLatin1(c.text)), MoneyOverflow);
        }
    }
}

TEST(WholeNumber, ARealRoundsHalvesAwayFromZeroWithinTheRangeOnly) {
    EXPECT_EQ(db::roundedWhole(12.5), 13);
    EXPECT_EQ(db::roundedWhole(-12.5), -13);
    EXPECT_EQ(db::roundedWhole(-0.4), 0);
    EXPECT_EQ(db::roundedWhole(-9223372036854775808.0), kMin);
    for (double v : {9223372036854775808.0, -1e19, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(v);
        EXPECT_THROW(db::roundedWhole(v), MoneyOverflow);
    }
}

}  // namespace
