/*
 * Forwards to the db layer's column functions with the database kind fixed to Common, so callers
 * name only table and column.
 */
#include "platform/report/print_tables.h"

#include "db/column_width.h"

namespace vurn::platform::report {

int printColumnWidth(const QString& table, const QString& column) {
    return db::textColumnWidth(db::DatabaseKind::Common, table, column);
}

QString fitPrintColumn(const QString& table, const QString& column, const QString& text) {
    return db::fitTextColumn(db::DatabaseKind::Common, table, column, text);
}

}  // namespace vurn::platform::report
