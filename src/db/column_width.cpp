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

namespace {

// A character stored as it stands: not NUL, U+FFFE or U+FFFF, nor a half of
// a surrogate pair (a half is kept only beside its other half).
bool storedAlone(QChar c) { return !c.isNull() && c.unicode() < 0xFFFE && !c.isSurrogate(); }

}  // namespace

QString withoutUnstoredCharacters(const QString& given) {
    const QChar* p = given.constData();
    const qsizetype n = given.size();
    // The usual text holds none of them: it stays as it is, shared.
    qsizetype i = 0;
    while (i < n && storedAlone(p[i])) ++i;
    if (i == n) return given;
    QString text;
    text.reserve(n);
    text.append(p, i);
    for (; i < n; ++i) {
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
            text.append(p + i, 2);
            ++i;
        } else if (storedAlone(p[i])) {
            text.append(p[i]);
        }
    }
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
