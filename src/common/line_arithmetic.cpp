#include "common/line_arithmetic.h"

#include "common/text.h"

#include <algorithm>

namespace vurn::common {

QString outOfRangeText() { return moneyOutOfRangeText(); }

QString outOfRangeLineText(int line) {
    return QStringLiteral("第 ") + QString::number(line) + QStringLiteral(" 行：") + outOfRangeText();
}

QString figureOutOfRangeText(const QString& what) {
    return QStringLiteral("对不起，") + what + QStringLiteral("的数值超出了允许的范围，请修改后再保存！");
}

namespace {

bool isDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// Where the number at the start of a text stands: after leading blanks, an
// optional sign, then digits with at most one point.
struct LeadingNumber {
    qsizetype start = 0;  // the sign or the first digit or point
    qsizetype end = 0;    // just past the last digit or point
    bool digits = false;  // whether it holds a digit at all
};

LeadingNumber scanLeadingNumber(QStringView text) {
    LeadingNumber n;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    n.start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (isDigit(ch)) {
            n.digits = true;
        } else if (ch == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    n.end = i;
    return n;
}

// Exponents beyond this count as this one: it already puts any digit far
// outside the money range either way, and a long run of exponent digits
// cannot overflow the count.
constexpr qint64 kExponentCap = 1'000'000'000;

// The exponent standing at from ("e", an optional sign, digits); 0 when there
// is none.
qint64 exponentAt(QStringView text, qsizetype from) {
    if (from >= text.size() || (text[from] != u'e' && text[from] != u'E')) return 0;
    qsizetype i = from + 1;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    const qsizetype digitsFrom = i;
    qint64 e = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) e = std::min(e * 10 + (text[i].unicode() - u'0'), kExponentCap);
    if (i == digitsFrom) return 0;  // "1e", "1e+": the number ends before the "e"
    return negative ? -e : e;
}

}  // namespace

std::optional<Money> leadingNumber(QStringView text) {
    const LeadingNumber n = scanLeadingNumber(text);
    if (!n.digits) return Money();
    return Money::parse(text.mid(n.start, n.end - n.start));
}

std::optional<Money> leadingNumberWithExponent(QStringView text) {
    const LeadingNumber n = scanLeadingNumber(text);
    if (!n.digits) return Money();
    QStringView mantissa = text.mid(n.start, n.end - n.start);
    const bool negative = mantissa.front() == u'-';
    if (negative || mantissa.front() == u'+') mantissa = mantissa.mid(1);
    // The digits alone, and the place of the point among them once the
    // exponent has moved it, counted without ever writing out its zeros.
    QString digits;
    qint64 point = mantissa.size();
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == u'.') point = i;
        else digits.append(mantissa[i]);
    }
    point += exponentAt(text, n.end);
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0') ++first;
    if (first == digits.size()) return Money();
    digits.remove(0, first);
    point -= first;
    // The first digit counts 10^(point - 1): from 10^15 on the number is
    // beyond the money range; below 10^-5 it is less than half the last
    // place kept and rounds to 0.
    if (point - 1 >= 15) return std::nullopt;
    if (point - 1 <= -6) return Money();
    // Written out plainly, with at most a few zeros added, and read exactly.
    QString plain = negative ? QStringLiteral("-") : QString();
    if (point <= 0) {
        plain += QStringLiteral("0.") + QString(qsizetype(-point), u'0') + digits;
    } else if (point >= digits.size()) {
        plain += digits + QString(qsizetype(point - digits.size()), u'0');
    } else {
        plain += digits.left(qsizetype(point)) + u'.' + digits.mid(qsizetype(point));
    }
    return Money::parse(plain);
}

std::optional<Money> cellFigure(QStringView text) {
    if (trimBlanks(text).isEmpty()) return Money();
    return leadingNumber(text);
}

std::optional<Money> lineAmount(Money quantity, Money price) {
    try {
        // The exact product counted in cents, rounded once, then back to money.
        const auto cents = Money::mulDiv(quantity, price, Money::fromInt(100), Rounding::HalfAwayFromZero);
        if (!cents) return std::nullopt;
        return cents->times(Money::fromInt(100));
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

std::optional<Money> linePrice(Money amount, Money quantity, Rounding rounding) {
    if (quantity.isZero()) return Money();
    try {
        // The exact quotient counted in tenths of a cent, rounded once.
        const auto mils = Money::mulDiv(amount, Money::fromRaw(1000), quantity, rounding);
        if (!mils) return std::nullopt;
        return mils->times(Money::fromInt(10));
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

namespace {

// f applied to the leading numbers of two cell texts, formatted.
template <class F>
std::optional<QString> fromCells(QStringView a, QStringView b, F f, QString (*format)(Money)) {
    const auto x = leadingNumber(a);
    const auto y = leadingNumber(b);
    if (!x || !y) return std::nullopt;
    const auto r = f(*x, *y);
    if (!r) return std::nullopt;
    return format(*r);
}

}  // namespace

std::optional<QString> lineAmountText(QStringView quantity, QStringView price) {
    return fromCells(quantity, price, lineAmount, formatAmount);
}

std::optional<QString> linePriceText(QStringView amount, QStringView quantity) {
    return fromCells(amount, quantity, [](Money a, Money q) { return linePrice(a, q); }, formatPrice);
}

}  // namespace vurn::common
