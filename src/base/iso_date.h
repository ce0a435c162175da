#pragma once
// A date's "YYYY-MM-DD" text, as reports and both engines store and show it;
// empty for no date. Reports write it for every line, so it is made directly
// rather than through Qt's general formatting.

#include <QDate>
#include <QString>

namespace vurn {

QString isoDateText(const QDate& d);

}  // namespace vurn
