/*
 * Supplies the SQL fragments that differ between PostgreSQL and SQLite, and takes the locks
 * PostgreSQL needs. The fragment functions run nothing: callers splice the text into a statement
 * and bind a value for each question mark in order. The two lock functions do execute, and need an
 * open transaction to hold the lock.
 */
#include "db/dialect.h"

#include "db/column_width.h"

namespace vurn::db::dialect {

QString escapeLike(const QString& typed) {
    // No stored text holds a NUL and PostgreSQL refuses one in a value: the
    // pattern drops it as the store does, so both engines answer alike.
    const QString text = withoutUnstoredCharacters(typed);
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // "50%_a" becomes "50\%\_a". Building a second string in one pass keeps the added
        // backslashes from being escaped again.
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

QString containsPattern(const QString& text) { return u'%' + escapeLike(text) + u'%'; }
QString startsWithPattern(const QString& text) { return escapeLike(text) + u'%'; }

QString likeClause(Engine e, const QString& column) {
    return column + (e == Engine::Postgres ? QStringLiteral(" ILIKE ? ESCAPE '\\'") : QStringLiteral(" LIKE ? ESCAPE '\\'"));
}

bool nullsSortFirst(Engine e) { return e == Engine::Sqlite; }

QString yearOf(Engine e, const QString& column) {
    if (e == Engine::Postgres) return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(column);
    // arg() replaces only a percent sign followed by a digit, so %Y reaches SQLite intact.
    return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(column);
}

QString monthOf(Engine e, const QString& column) {
    if (e == Engine::Postgres) return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(column);
    // strftime gives the text "03"; the cast makes it 3, matching EXTRACT.
    return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(column);
}

QString withoutIndexOrder(Engine e, const QString& column) {
    return e == Engine::Sqlite ? u'+' + column : column;
}

QString inByteOrder(Engine e, const QString& column) {
    return e == Engine::Postgres ? column + QStringLiteral(" COLLATE \"C\"") : column;
}

QString inBoundList(Engine e, bool numbers) {
    // Texts take two bound values here, the list and then its separator; numbers take one. An
    // empty string splits into an empty array, which matches nothing.
    if (e == Engine::Postgres)
        return numbers ? QStringLiteral("= ANY(CAST(string_to_array(?, ',') AS BIGINT[]))")
                       : QStringLiteral("= ANY(string_to_array(?, ?))");
    return QStringLiteral("IN (SELECT value FROM json_each(?))");
}

QString ownTable(Engine e, const QString& table) { return e == Engine::Sqlite ? QStringLiteral("main.") + table : table; }

QString boundListRows(Engine e, bool numbers, const QString& column) {
    // Binds the same values as inBoundList, but a repeated key yields repeated rows, which would
    // multiply the results of a join.
    if (e == Engine::Postgres)
        return (numbers ? QStringLiteral("SELECT unnest(CAST(string_to_array(?, ',') AS BIGINT[])) AS %1")
                        : QStringLiteral("SELECT unnest(string_to_array(?, ?)) AS %1"))
            .arg(column);
    return QStringLiteral("SELECT value AS %1 FROM json_each(?)").arg(column);
}

void lockTableForWrite(const Connection& c, const QString& table) {
    // This mode conflicts with itself and with the lock that INSERT, UPDATE and DELETE take, while
    // plain SELECTs continue.
    if (c.isPostgres()) c.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

QString forUpdate(Engine e) { return e == Engine::Postgres ? QStringLiteral(" FOR UPDATE") : QString(); }

QString forShare(Engine e) { return e == Engine::Postgres ? QStringLiteral(" FOR SHARE") : QString(); }

void lockName(const Connection& c, const QString& name) {
    // The name is hashed to a 64-bit key; two names with the same hash merely wait for each other.
    if (c.isPostgres()) c.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))"), {name});
}

}  // namespace vurn::db::dialect
