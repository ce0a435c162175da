#pragma once
// Values written into the print and report tables. Their text columns are as
// wide as the columns the values come from (a total 100, a remark 200, a name
// as wide as its master column), so a stored text prints whole; a text from
// elsewhere that is longer is cut to the column, since PostgreSQL refuses a
// longer value where SQLite keeps it.

#include <QString>

namespace vurn::platform::report {

// The width of a text column of a common table in the schema catalogue, or 0
// when the table or column is unknown or not text.
int printColumnWidth(const QString& table, const QString& column);

// The text cut to the column's width (never inside a surrogate pair).
QString fitPrintColumn(const QString& table, const QString& column, const QString& text);

}  // namespace vurn::platform::report
