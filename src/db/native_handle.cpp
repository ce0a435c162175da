#include "db/native_handle.h"

#include <QSqlDriver>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace vurn::db {

namespace {

template <class Handle>
Handle* handleOf(const QSqlDatabase& db, const char* typeName, const QString& engine) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), typeName) != 0)
        throw DbError(engine + QStringLiteral(" 联接没有句柄"));
    Handle* h = *static_cast<Handle* const*>(handle.constData());
    if (!h) throw DbError(engine + QStringLiteral(" 联接没有句柄"));
    return h;
}

}  // namespace

sqlite3* sqliteHandle(const QSqlDatabase& db) { return handleOf<sqlite3>(db, "sqlite3*", QStringLiteral("SQLite")); }

pg_conn* postgresHandle(const QSqlDatabase& db) {
    return handleOf<pg_conn>(db, "pg_conn*", QStringLiteral("PostgreSQL"));
}

void throwSqliteError(sqlite3* db, const QString& sql) {
    const int code = sqlite3_extended_errcode(db) & 0xff;
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    DbError::Kind kind = DbError::Kind::Other;
    if (code == SQLITE_CONSTRAINT && message.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
        kind = DbError::Kind::DuplicateKey;
    else if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        kind = DbError::Kind::InUse;
    throw DbError(message, sql, kind);
}

void throwPostgresError(pg_conn* conn, pg_result* result, const QString& sql) {
    QString message = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed() : QString();
    const QString state = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    if (result) PQclear(result);
    if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    throw DbError(message, sql,
                  PQstatus(conn) != CONNECTION_OK ? DbError::Kind::ConnectionLost : postgresErrorKind(state));
}

QString numberedParameters(const QString& sql) {
    return replacePlaceholders(sql, [](int i) { return QStringLiteral("$%1").arg(i + 1); });
}

}  // namespace vurn::db
