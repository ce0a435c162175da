// The one reader of a figure an engine hands over: exact whole parts of
// integers, decimals and reals (their values and their texts), and a refusal
// (never 0, never another figure) of a whole part beyond the 64-bit range.
#include "db/whole_number.h"

#include "base/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

using namespace vurn;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// A text and the whole number it reads as.
struct TextCase {
    const char* text;
    std::optional<qint64> whole;  // none: refused as out of range
};

void expectEach(const std::vector<TextCase>& cases, const std::function<qint64(const char* text)>& read) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.whole) EXPECT_EQ(read(c.text), *c.whole);
        else EXPECT_THROW(read(c.text), MoneyOverflow);
    }
}

qsizetype sizeOf(const char* text) { return qsizetype(std::strlen(text)); }

TEST(WholeNumber, TheWholePartOfEveryFormAnEngineWrites) {
    const std::vector<TextCase> cases = {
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
        // Too near zero for a double is 0, not beyond the range.
        {"1e-400", 0},
        {"-2.5e-320", 0},
        // No number at all.
        {"", 0},
        {"abc", 0},
        {"NaN", 0},
        {"12abc", 0},
        {"-", 0},
    };
    expectEach(cases, [](const char* text) { return db::wholePart(text, sizeOf(text)); });
    expectEach(cases, [](const char* text) { return db::wholePart(QString::fromLatin1(text)); });
}

// A real reads as its whole part, as a decimal's text does: the same
// fraction is a NUMERIC on one engine and a real on the other.
TEST(WholeNumber, ARealIsCutTowardZeroWithinTheRangeOnly) {
    struct Case {
        double value;
        std::optional<qint64> whole;  // none: refused as out of range
    };
    const Case cases[] = {
        {12.5, 12},
        {-12.5, -12},
        {2.5, 2},
        {3.5, 3},
        {0.9999, 0},
        {-0.4, 0},
        {1e15, 1000000000000000},
        {-9223372036854775808.0, kMin},
        // The largest double below 2^63.
        {9223372036854774784.0, 9223372036854774784},
        {9223372036854775808.0, std::nullopt},
        {-1e19, std::nullopt},
        {1e20, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.whole) EXPECT_EQ(db::realWholePart(c.value), *c.whole);
        else EXPECT_THROW(db::realWholePart(c.value), MoneyOverflow);
    }
}

// A real's text as the server writes it, infinities and NaN included.
TEST(WholeNumber, ARealsTextReadsAsItsValue) {
    const std::vector<TextCase> cases = {
        {"2.5", 2},
        {"-2.5", -2},
        {" +3.75 ", 3},
        {"1e+15", 1000000000000000},
        {"9.2e+18", 9200000000000000000},
        {"5e-324", 0},
        {"1e+20", std::nullopt},
        {"-1e+20", std::nullopt},
        {"Infinity", std::nullopt},
        {"-Infinity", std::nullopt},
        {"inf", std::nullopt},
        {"NaN", std::nullopt},
        // No number at all.
        {"", 0},
        {"abc", 0},
    };
    expectEach(cases, [](const char* text) { return db::realWholePart(text, sizeOf(text)); });
}

}  // namespace
