/*
 * Builds the period's text; it is empty only when both parts are.
 */
#include "base/session.h"

namespace vurn {

QString Session::periodText() const {
    if (CurYear.isEmpty() && CurMonth.isEmpty()) return QString();
    return CurYear + u'-' + CurMonth;
}

}  // namespace vurn
