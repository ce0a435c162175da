#pragma once
// Values written into the print and report tables. Their text columns are
// narrower than the columns the values come from (names and remarks hold up
// to 200 characters, a print column 50), and PostgreSQL refuses a longer
// value where SQLite keeps it: every filler cuts its texts to the column.

#include <QString>

namespace vurn::platform::report {

// The width of a text column of a common table in the schema catalogue, or 0
// when the table or column is unknown or not text.
int printColumnWidth(const QString& table, const QString& column);

// The text cut to the column's width (never inside a surrogate pair).
QString fitPrintColumn(const QString& table, const QString& column, const QString& text);

}  // namespace vurn::platform::report
