#include "common/line_arithmetic.h"

#include "common/text.h"

namespace vurn::common {

QString outOfRangeText() { return moneyOutOfRangeText(); }

QString outOfRangeLineText(int line) {
    return QStringLiteral("第 ") + QString::number(line) + QStringLiteral(" 行：") + outOfRangeText();
}

QString figureOutOfRangeText(const QString& what) {
    return QStringLiteral("对不起，") + what + QStringLiteral("的数值超出了允许的范围，请修改后再保存！");
}

std::optional<Money> leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch >= u'0' && ch <= u'9') {
            digits = true;
        } else if (ch == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return Money();
    return Money::parse(text.mid(start, i - start));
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
