#include "db/column_width.h"

namespace vurn::db {

int textColumnWidth(DatabaseKind kind, const QString& table, const QString& column) {
    const TableDef* t = findTable(kind, table);
    if (!t) return 0;
    for (const ColumnDef& c : t->columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.type == ColumnType::Text ? c.width : 0;
    return 0;
}

QString fitTextColumn(DatabaseKind kind, const QString& table, const QString& column, const QString& given) {
    return fitText(given, textColumnWidth(kind, table, column));
}

QString withoutUnstoredCharacters(const QString& given) {
    QString text = given;
    if (text.contains(QChar(u'\0'))) text.remove(QChar(u'\0'));
    return text;
}

QString fitText(const QString& given, int width) {
    const QString text = withoutUnstoredCharacters(given);
    if (width <= 0 || text.size() <= width) return text;
    int n = width;
    if (text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n);
}

}  // namespace vurn::db
