/*
 * Joins what failed and its trimmed reason into one text.
 */
#include "base/failure_text.h"

namespace vurn {

QString failureText(const QString& text, const QString& reason) {
    QString r = reason.trimmed();
    // The pair goes first, so that "\r\n" becomes one blank and not two.
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return text + QStringLiteral("\r原因：") + r;
}

}  // namespace vurn
