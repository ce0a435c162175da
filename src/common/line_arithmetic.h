#pragma once
// The figures of a voucher line as the entry grids compute them while the
// user types: quantity × price gives the amount in cents, amount ÷ quantity
// gives the price in tenths of a cent, each computed exactly and rounded once,
// halves away from zero.

#include "base/money.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace vurn::common {

// The refusal of a figure, product or quotient beyond the money range.
QString outOfRangeText();
// The same naming the grid line (1 for the first line).
QString outOfRangeLineText(int line);
// A master editor's refusal of a figure beyond the range in the named box.
QString figureOutOfRangeText(const QString& what);

// The number at the start of a cell's text, as the grids read their figures:
// leading blanks, an optional sign, digits with at most one point; whatever
// follows is ignored; no number reads 0. Nothing when the number is beyond
// the money range.
std::optional<Money> leadingNumber(QStringView text);

// The same number with an optional exponent after it ("1.5e3" is 1500,
// "2E-2" 0.02): "e" or "E", an optional sign and digits; an "e" without
// digits after it ends the number before it ("1e" is 1). The value is exact,
// rounded once to four decimals half to even; nothing when it is beyond the
// money range, however large the exponent.
std::optional<Money> leadingNumberWithExponent(QStringView text);

// A cell's figure for a total: nothing counts 0 when the cell is empty after
// trimming blanks; otherwise its leading number.
std::optional<Money> cellFigure(QStringView text);

// quantity × price rounded to cents, as "0.00"; nothing on overflow.
std::optional<QString> lineAmountText(QStringView quantity, QStringView price);
// amount ÷ quantity rounded to three decimals, as "0.000"; "0.000" when the
// quantity is 0; nothing on overflow.
std::optional<QString> linePriceText(QStringView amount, QStringView quantity);

// The exact values behind the two texts. A price may be asked for with
// another rounding (the stock book's average price rounds half to even).
std::optional<Money> lineAmount(Money quantity, Money price);
std::optional<Money> linePrice(Money amount, Money quantity, Rounding rounding = Rounding::HalfAwayFromZero);

}  // namespace vurn::common
