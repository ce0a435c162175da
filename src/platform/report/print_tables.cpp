#include "platform/report/print_tables.h"

#include "db/schema.h"

namespace vurn::platform::report {

int printColumnWidth(const QString& table, const QString& column) {
    const db::TableDef* t = db::findTable(db::DatabaseKind::Common, table);
    if (!t) return 0;
    for (const db::ColumnDef& c : t->columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.type == db::ColumnType::Text ? c.width : 0;
    return 0;
}

QString fitPrintColumn(const QString& table, const QString& column, const QString& text) {
    const int width = printColumnWidth(table, column);
    if (width <= 0 || text.size() <= width) return text;
    int n = width;
    if (text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n);
}

}  // namespace vurn::platform::report
