#include "db/whole_number.h"

#include "base/money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace vurn::db {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 2^63: the first whole number past the range, exactly a double.
constexpr double kPastRange = 9223372036854775808.0;

qint64 checkedWhole(double whole) {
    if (!(whole >= -kPastRange && whole < kPastRange)) throw MoneyOverflow();
    return qint64(whole);
}

// A real's value from its text (no plus sign); none when the text is no
// real. Too large for a double throws MoneyOverflow; too near zero reads as 0.
std::optional<double> realOf(const char* p, const char* end) {
    double v = 0;
    const auto [stop, ec] = std::from_chars(p, end, v);
    if (stop != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        const char* e = std::find_if(p, end, [](char c) { return c == 'e' || c == 'E'; });
        if (end - e > 1 && e[1] == '-') return 0.0;
        throw MoneyOverflow();
    }
    if (ec != std::errc()) return std::nullopt;
    return v;
}

}  // namespace

qint64 wholePart(const char* text, qsizetype size) {
    const char* p = text;
    const char* end = text + size;
    while (p < end && isBlank(*p)) ++p;
    while (end > p && isBlank(end[-1])) --end;
    const bool negative = p < end && *p == '-';
    const char* digits = p < end && (*p == '-' || *p == '+') ? p + 1 : p;
    const char* q = digits;
    while (q < end && isDigit(*q)) ++q;
    const char* wholeEnd = q;
    bool anyDigit = wholeEnd > digits;
    if (q < end && *q == '.') {
        ++q;
        const char* fraction = q;
        while (q < end && isDigit(*q)) ++q;
        anyDigit = anyDigit || q > fraction;
    }
    if (!anyDigit) return 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        // A real's text in exponent form: its value, then its whole part.
        const char* e = q + 1;
        if (e < end && (*e == '-' || *e == '+')) ++e;
        const char* exponent = e;
        while (e < end && isDigit(*e)) ++e;
        if (e == exponent || e != end) return 0;
        const std::optional<double> v = realOf(negative ? p : digits, end);
        return v ? realWholePart(*v) : 0;
    }
    if (q != end || wholeEnd == digits) return 0;
    qint64 n = 0;
    // from_chars takes a minus sign but no plus.
    const auto [stop, ec] = std::from_chars(negative ? p : digits, wholeEnd, n);
    if (ec == std::errc::result_out_of_range) throw MoneyOverflow();
    return ec == std::errc() && stop == wholeEnd ? n : 0;
}

qint64 wholePart(const QString& text) {
    const QByteArray latin = text.toLatin1();
    return wholePart(latin.constData(), latin.size());
}

qint64 realWholePart(double value) {
    if (!std::isfinite(value)) throw MoneyOverflow();
    return checkedWhole(std::trunc(value));
}

qint64 realWholePart(const char* text, qsizetype size) {
    const char* p = text;
    const char* end = text + size;
    while (p < end && isBlank(*p)) ++p;
    while (end > p && isBlank(end[-1])) --end;
    // Infinity and NaN in any case, as every engine writes them.
    const std::optional<double> v = realOf(p < end && *p == '+' ? p + 1 : p, end);
    return v ? realWholePart(*v) : wholePart(text, size);
}

}  // namespace vurn::db
