#pragma once
// Exact money: quantities, prices, amounts and factors are counted in
// ten-thousandths in a 64-bit integer, the same in memory and in both
// database engines. Never a double for a stored value.

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace vurn {

// A money result beyond the 64-bit range: an error, never a wrapped value.
// The user's text for a figure, product or quotient beyond the money range.
QString moneyOutOfRangeText();

class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("money value out of range") {}
};

enum class Rounding {
    HalfEven,      // the stored type's own rounding to four decimals
    HalfAwayFromZero,
};

class Money {
public:
    static constexpr std::int64_t kScale = 10000;  // four decimals

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromInt(std::int64_t whole) {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(whole, kScale, &r)) throw MoneyOverflow();
        return Money(r);
    }

    // Parses typed text exactly: optional blanks, optional sign, ASCII digits
    // with at most one decimal point ("12", "-3.5", ".25"; "1,234.5" and
    // full-width "１２" are refused alike).
    // More than four decimals are rounded half to even, as the stored type does.
    // Returns nothing and sets *error for anything else.
    static std::optional<Money> parse(QStringView text, QString* error = nullptr);
    // Convenience for literals in code and tests; aborts on bad text.
    static Money of(const char* text);

    constexpr std::int64_t raw() const { return v_; }
    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }
    constexpr Money abs() const { return v_ < 0 ? -*this : *this; }

    // Checked: a result out of range throws MoneyOverflow.
    constexpr Money operator-() const { return Money(0) - *this; }
    constexpr Money operator+(Money o) const {
        std::int64_t r = 0;
        if (__builtin_add_overflow(v_, o.v_, &r)) throw MoneyOverflow();
        return Money(r);
    }
    constexpr Money operator-(Money o) const {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(v_, o.v_, &r)) throw MoneyOverflow();
        return Money(r);
    }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

    // Product and quotient, rounded to four decimals (half to even unless told).
    // A result out of range throws MoneyOverflow.
    Money times(Money o, Rounding r = Rounding::HalfEven) const;
    // Quotient; nothing when dividing by zero.
    std::optional<Money> dividedBy(Money o, Rounding r = Rounding::HalfEven) const;
    // a × b ÷ c in one step, exact until the one rounding at the end (average
    // prices KJE × q ÷ KSL, conversions); nothing when c is zero.
    static std::optional<Money> mulDiv(Money a, Money b, Money c, Rounding r);

    // Rounds to the given number of decimals (0..4).
    Money rounded(int decimals, Rounding r) const;

    // Plain decimal text with the given number of decimals ("1234.50"),
    // rounding half away from zero as the display formats do.
    QString toString(int decimals) const;
    // Shortest exact decimal text ("12.5", "3", "-0.0001").
    QString toPlainString() const;

private:
    constexpr explicit Money(std::int64_t v) : v_(v) {}
    std::int64_t v_ = 0;
};

// A running sum of money values that may pass beyond the money range on its
// way (amounts that cancel out, a ledger's balances) as long as the total it
// gives fits: it counts in 128 bits and checks the range only in total().
class MoneySum {
public:
    MoneySum& operator+=(Money m) {
        v_ += m.raw();
        return *this;
    }
    // Throws MoneyOverflow when the sum is beyond the money range.
    Money total() const;

private:
    __int128 v_ = 0;
};

// Display formats used by every list, grid and print.
QString formatAmount(Money m);    // "0.00"
QString formatQuantity(Money m);  // "0.0000"
QString formatPrice(Money m);     // "0.000"

}  // namespace vurn
