/*
 * Trims and tests by U+0020 alone, so a tab counts as text; an empty text is blank and trims to an
 * empty one.
 */
#include "common/text.h"

namespace vurn::common {

QString trimBlanks(QStringView text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ') ++b;
    while (e > b && text[e - 1] == u' ') --e;
    return text.mid(b, e - b).toString();
}

bool isBlank(QStringView text) {
    for (QChar c : text)
        if (c != u' ') return false;
    return true;
}

}  // namespace vurn::common
