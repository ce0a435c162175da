#include "db/column_width.h"

#include <cstring>

namespace vurn::db {

int textWidth(const ColumnDef& column) { return column.type == ColumnType::Text ? column.width : 0; }

int textColumnWidth(DatabaseKind kind, const QString& table, const QString& column) {
    const TableDef* t = findTable(kind, table);
    if (!t) return 0;
    for (const ColumnDef& c : t->columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return textWidth(c);
    return 0;
}

QString fitTextColumn(DatabaseKind kind, const QString& table, const QString& column, const QString& given) {
    return fitText(given, textColumnWidth(kind, table, column));
}

namespace {

// A character stored as it stands: not NUL, U+FFFE or U+FFFF, nor a half of
// a surrogate pair (a half is kept only beside its other half).
bool storedAlone(QChar c) { return !c.isNull() && c.unicode() < 0xFFFE && !c.isSurrogate(); }

// True when the bytes hold U+FFFE or U+FFFF (EF BF BE, EF BF BF), which
// withoutUnstoredCharacters drops.
bool holdsNoncharacter(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i + 2 < size; ++i)
        if (p[i] == 0xEF && p[i + 1] == 0xBF && p[i + 2] >= 0xBE) return true;
    return false;
}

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

bool storesAsGiven(Utf8Text t, int width) {
    return (width <= 0 || t.size <= width) && !std::memchr(t.data, 0, size_t(t.size)) &&
           QByteArrayView(t.data, t.size).isValidUtf8() && !holdsNoncharacter(t.data, t.size);
}

QByteArray fitUtf8Text(Utf8Text t, int width) { return fitText(QString::fromUtf8(t.data, t.size), width).toUtf8(); }

}  // namespace vurn::db
