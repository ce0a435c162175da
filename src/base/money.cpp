/*
 * Does the exact arithmetic behind Money on raw counts of ten-thousandths. Products and scaled
 * dividends are formed in 128 bits, rounded once by a shared division and brought back to 64 bits
 * through one range check, which throws. Parsing reports bad or too large text to its caller
 * instead of throwing. Text output rounds first and then writes the digits.
 */
#include "base/money.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vurn {
namespace {

using i128 = __int128;

constexpr std::int64_t pow10(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Divides n by d (d > 0) and rounds the quotient as asked.
i128 divRound(i128 n, i128 d, Rounding r) {
    // Works on the magnitude, so that halves round alike on both sides of zero: -25 by 10 gives -2
    // half to even and -3 half away from zero.
    bool neg = n < 0;
    i128 a = neg ? -n : n;
    i128 q = a / d;
    i128 rem = a % d;
    i128 twice = rem * 2;
    if (twice > d) {
        ++q;
    } else if (twice == d) {
        if (r == Rounding::HalfAwayFromZero || (q % 2) != 0) ++q;
    }
    return neg ? -q : q;
}

bool fits(i128 v) {
    return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

std::int64_t checked(i128 v) {
    if (!fits(v)) throw MoneyOverflow();
    return std::int64_t(v);
}

// n ÷ d rounded, for any sign of d (d != 0).
i128 divRoundSigned(i128 n, i128 d, Rounding r) {
    // Turning both signs keeps the quotient and gives divRound the positive divisor it needs.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return divRound(n, d, r);
}

}  // namespace

std::optional<Money> Money::parse(QStringView text, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<Money> {
        if (error) *error = why;
        return std::nullopt;
    };
    QStringView t = text.trimmed();
    if (t.isEmpty()) return fail(QStringLiteral("empty amount"));
    bool neg = false;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        neg = t[0] == u'-';
        ++i;
    }
    i128 whole = 0;
    i128 frac = 0;  // first five fraction digits, for rounding
    int fracDigits = 0;
    bool sticky = false;  // any non-zero digit beyond the fifth
    bool seenPoint = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == u'.') {
            if (seenPoint) return fail(QStringLiteral("more than one decimal point"));
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9') return fail(QStringLiteral("not a number: %1").arg(text.toString()));
        int d = c.unicode() - u'0';
        ++digits;
        if (!seenPoint) {
            whole = whole * 10 + d;
            // Tested at each digit, so a long run of digits cannot overflow the 128 bits either.
            if (whole > i128(std::numeric_limits<std::int64_t>::max() / kScale)) return fail(QStringLiteral("amount too large"));
        } else if (fracDigits < 5) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (d != 0) {
            sticky = true;
        }
    }
    // Catches a sign or a point alone, which the loop lets through.
    if (digits == 0) return fail(QStringLiteral("not a number: %1").arg(text.toString()));
    while (fracDigits < 5) {
        frac *= 10;
        ++fracDigits;
    }
    // frac now holds five digits: round the fifth away, half to even.
    i128 q = frac / 10;
    int last = int(frac % 10);
    // A bare half goes to the even digit: 1.00005 gives 1.0000 and 1.00015 gives 1.0002, while
    // 1.000051 is above the half and gives 1.0001. When q reaches 10000, as for 0.99995, the sum
    // below carries it into the whole part.
    if (last > 5 || (last == 5 && (sticky || (q % 2) != 0))) ++q;
    i128 v = whole * kScale + q;
    if (neg) v = -v;
    // The test in the loop covers the whole part only: 922337203685477.5808 passes it but is one
    // count too large, while the same figure with a minus just fits.
    if (!fits(v)) return fail(QStringLiteral("amount too large"));
    return Money(std::int64_t(v));
}

Money Money::of(const char* text) {
    auto m = parse(QString::fromUtf8(text));
    if (!m) std::abort();
    return *m;
}

Money Money::times(Money o, Rounding r) const {
    // The raw product carries the scale twice, so one is divided out: 1.5 × 2 is 15000 × 20000 ÷
    // 10000 = 30000, or 3.0000.
    return Money(checked(divRound(i128(v_) * i128(o.v_), kScale, r)));
}

std::optional<Money> Money::dividedBy(Money o, Rounding r) const {
    if (o.v_ == 0) return std::nullopt;
    // The scale is multiplied in before dividing, as the quotient of two raw counts would lose it:
    // 1 ÷ 3 is 10000 × 10000 ÷ 30000, rounded to 3333.
    return Money(checked(divRoundSigned(i128(v_) * kScale, o.v_, r)));
}

std::optional<Money> Money::mulDiv(Money a, Money b, Money c, Rounding r) {
    if (c.v_ == 0) return std::nullopt;
    // (a/S × b/S) ÷ (c/S) = a×b ÷ c in ten-thousandths; a×b fits in 127 bits.
    return Money(checked(divRoundSigned(i128(a.v_) * i128(b.v_), c.v_, r)));
}

Money Money::rounded(int decimals, Rounding r) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    // The step in raw counts: two decimals give 100, so 1.2250 is 122.5 steps and becomes 1.22
    // half to even or 1.23 half away from zero. Multiplying back can leave the range, hence the
    // check.
    std::int64_t unit = pow10(4 - decimals);
    return Money(checked(divRound(v_, unit, r) * unit));
}

QString Money::toString(int decimals) const {
    if (decimals > 4) decimals = 4;
    if (decimals < 0) decimals = 0;
    const Money m = rounded(decimals, Rounding::HalfAwayFromZero);
    // Written backwards into a buffer and made a string once: a long grid
    // formats tens of thousands of figures.
    const std::uint64_t a = m.v_ < 0 ? 0 - std::uint64_t(m.v_) : std::uint64_t(m.v_);
    std::uint64_t whole = a / std::uint64_t(kScale);
    std::uint64_t fraction = (a % std::uint64_t(kScale)) / std::uint64_t(pow10(4 - decimals));
    char buffer[32];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    // Takes exactly `decimals` digits from the right, which keeps inner zeros: 1.05 writes "5",
    // then "0".
    for (int i = 0; i < decimals; ++i, fraction /= 10) *--p = char('0' + fraction % 10);
    if (decimals > 0) *--p = '.';
    do *--p = char('0' + whole % 10);
    while (whole /= 10);
    // The sign is that of the rounded value, so -0.004 with two decimals shows "0.00" without a
    // minus.
    if (m.v_ < 0) *--p = '-';
    return QString::fromLatin1(p, end - p);
}

QString Money::toPlainString() const {
    QString s = toString(4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

// The range is tested here only; the parts may have passed beyond it on the way.
Money MoneySum::total() const { return Money::fromRaw(checked(v_)); }

QString moneyOutOfRangeText() { return QStringLiteral("数量或金额超出范围"); }

QString formatAmount(Money m) { return m.toString(2); }
QString formatQuantity(Money m) { return m.toString(4); }
QString formatPrice(Money m) { return m.toString(3); }

}  // namespace vurn
