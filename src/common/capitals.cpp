#include "common/capitals.h"

#include <cstdint>
#include <limits>

namespace vurn {
namespace {

// The character for digit d is kDigits[d]; the unit of the digit k places
// left of the units digit is kUnits[k] (twelve places, up to 仟亿).
constexpr char16_t kDigits[] = u"零壹贰叁肆伍陆柒捌玖";
constexpr char16_t kUnits[] = u"元拾佰仟万拾佰仟亿拾佰仟";

// Raw value (ten-thousandths) of 10^12: the first amount with 13 integer digits.
constexpr std::int64_t kTooLargeRaw = std::int64_t{1'000'000'000'000} * Money::kScale;
constexpr std::int64_t kRawPerCent = Money::kScale / 100;

const QString kSixBlanks = QStringLiteral("      ");
const QString kNegativePrefix = QStringLiteral("负   ");

void replaceUntilGone(QString& s, const QString& from, const QString& to) {
    while (s.contains(from)) s.replace(from, to);
}

QChar digitChar(QChar asciiDigit) { return QChar(kDigits[asciiDigit.unicode() - u'0']); }

// The digit-unit pairs of the integer part with their zeros collapsed:
// "1002003" -> 壹佰零拾零万贰仟零佰零拾叁元 -> 壹佰万贰仟零叁元.
QString integerPart(const QString& digits) {
    QString s;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        s += digitChar(digits[i]);
        s += QChar(kUnits[n - 1 - i]);
    }
    const QString zero = QStringLiteral("零");
    // A zero inside a group of four drops its unit but keeps its place...
    for (const char16_t* unit : {u"拾", u"佰", u"仟"})
        replaceUntilGone(s, zero + QString::fromUtf16(unit), zero);
    // ...a zero just before a group's end vanishes into the group unit...
    for (const char16_t* unit : {u"元", u"万", u"亿"})
        replaceUntilGone(s, zero + QString::fromUtf16(unit), QString::fromUtf16(unit));
    // ...runs of zeros read as one, and an empty 万 group after 亿 goes.
    replaceUntilGone(s, QStringLiteral("零零"), zero);
    s.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
    return s;
}

// The cents without trailing zeros: "" -> 整, "5" -> 伍角整, "05" -> 零伍分.
QString fractionPart(const QString& digits) {
    QString s;
    if (digits.isEmpty()) {
        s = QStringLiteral("整");
    } else if (digits.size() == 1) {
        s = digitChar(digits[0]) + QStringLiteral("角整");
    } else {
        s = digitChar(digits[0]) + QStringLiteral("角") + digitChar(digits[1]) + QStringLiteral("分整");
    }
    s.replace(QStringLiteral("零角"), QStringLiteral("零"));
    s.replace(QStringLiteral("零分"), QString());
    s.replace(QStringLiteral("零整"), QStringLiteral("整"));
    s.replace(QStringLiteral("分整"), QStringLiteral("分"));
    return s;
}

// sum x factor rounded to cents half away from zero, from the exact product
// (eight decimals): rounding to four decimals first and then to cents could
// round a value such as 1.00495 up twice.
Money productRoundedToCents(Money sum, Money factor) {
    using i128 = __int128;
    const i128 product = i128(sum.raw()) * i128(factor.raw());  // in 10^-8
    const i128 unit = i128(Money::kScale) * Money::kScale / 100;  // one cent in 10^-8
    const bool neg = product < 0;
    const i128 a = neg ? -product : product;
    i128 cents = a / unit;
    if ((a % unit) * 2 >= unit) ++cents;
    if (neg) cents = -cents;
    // Saturate instead of wrapping; such totals show as "0" anyway.
    const i128 maxCents = std::numeric_limits<std::int64_t>::max() / kRawPerCent;
    if (cents > maxCents) cents = maxCents;
    if (cents < -maxCents) cents = -maxCents;
    return Money::fromRaw(std::int64_t(cents) * kRawPerCent);
}

VoucherTotal totalOfRounded(Money amount) {
    VoucherTotal t;
    t.amount = amount;
    t.negative = amount.isNegative();
    t.text = MoneyToChineseCapitals(amount.abs()) + kSixBlanks + formatAmount(amount);
    if (t.negative) t.text.prepend(kNegativePrefix);
    return t;
}

}  // namespace

QString MoneyToChineseCapitals(Money amount) {
    const std::int64_t raw = amount.rounded(2, Rounding::HalfAwayFromZero).abs().raw();
    if (raw == 0) return QStringLiteral("零");
    if (raw >= kTooLargeRaw) return QStringLiteral("0");

    const QString intDigits = QString::number(raw / Money::kScale);  // "0" below 1
    QString fracDigits;
    if (const std::int64_t cents = (raw % Money::kScale) / kRawPerCent; cents != 0) {
        fracDigits = QString::number(cents).rightJustified(2, u'0');
        if (fracDigits.endsWith(u'0')) fracDigits.chop(1);
    }

    QString s = integerPart(intDigits) + fractionPart(fracDigits);
    // Below 1 the integer part is a bare 元 (its zero has vanished): drop it,
    // but keep the 零 of 0.05 -> 零伍分.
    if (s.startsWith(u'元')) s.remove(0, 1);
    return s;
}

VoucherTotal VoucherTotalText(Money sumOfLineAmounts, Money exchangeFactor) {
    return totalOfRounded(productRoundedToCents(sumOfLineAmounts, exchangeFactor));
}

VoucherTotal VoucherTotalText(Money total) {
    return totalOfRounded(total.rounded(2, Rounding::HalfAwayFromZero));
}

}  // namespace vurn
