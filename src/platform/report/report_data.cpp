/*
 * Turns a typed field into printed text: the kind decides first, and the format matters only for
 * numbers.
 */
#include "platform/report/report_data.h"

namespace vurn::platform::report {

QString FieldValue::format(Format f, bool blankZero) const {
    switch (kind) {
    case Kind::Null: return QString();
    case Kind::Text: return text;
    case Kind::Date: return date.toString(QStringLiteral("yyyy-MM-dd"));
    case Kind::Number: break;
    }
    // Only figures are blanked: a text "0" has already been returned as it stands, whatever
    // blankZero says.
    if (blankZero && number.isZero()) return QString();
    switch (f) {
    case Format::Amount: return formatAmount(number);
    case Format::Quantity: return formatQuantity(number);
    case Format::Price: return formatPrice(number);
    case Format::Integer: return number.toString(0);
    case Format::Text:
    case Format::Date: return number.toPlainString();
    }
    return number.toPlainString();
}

}  // namespace vurn::platform::report
