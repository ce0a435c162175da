#pragma once
// Amounts written in Chinese capital numerals, and the total text that every
// entry window shows in its total box and saves as the head's DJE.

#include "base/money.h"

#include <QString>

namespace vurn {

// The capitals of an amount, e.g. 1002003.07 -> 壹佰万贰仟零叁元零柒分.
// The amount is first rounded to cents, half away from zero, so the capitals
// always match the figures shown beside them. A negative amount gives the
// capitals of its absolute value (callers put "负   " in front themselves).
// Zero gives "零"; 10^12 and more (after rounding) give "0".
QString MoneyToChineseCapitals(Money amount);

// A voucher total as an entry window shows it.
struct VoucherTotal {
    Money amount;       // the total, rounded to cents once
    QString text;       // capitals, six blanks, figures; "负   " in front when negative
    bool negative = false;  // shown in red; otherwise blue
};

// The total of the lines: their summed amounts times the exchange factor,
// rounded to cents half away from zero in one step (the exact product, not a
// four-decimal product rounded again).
VoucherTotal VoucherTotalText(Money sumOfLineAmounts, Money exchangeFactor);
// The same for a total that is already computed (rounded to cents here).
VoucherTotal VoucherTotalText(Money total);

}  // namespace vurn
