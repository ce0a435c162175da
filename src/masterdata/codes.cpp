/*
 * Tests typed text by its characters alone, without converting it to a number.
 */
#include "masterdata/codes.h"

#include "common/text.h"

#include <QRegularExpression>

namespace vurn::masterdata {

bool isDigitCode(const QString& typed) {
    const QString t = common::trimBlanks(typed);
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool looksNumeric(const QString& text) {
    // Matches "-1.5E3", ".5" and "1."; "12a", a lone "." and empty text fail. D also introduces an
    // exponent.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?\\s*([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?\\s*$"));
    return number.match(text).hasMatch();
}

}  // namespace vurn::masterdata
