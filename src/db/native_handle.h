#pragma once
// The engines' own handles behind a connection's driver, for the few paths
// where going through the driver costs more than the engine's work (bulk
// report rows, whole report reads, SQLite's LIKE), and the DbError of a
// failure reported there, of the same kind the driver's failures give.

#include "db/connection.h"

#include <QSqlDatabase>

struct sqlite3;
struct pg_conn;
struct pg_result;

namespace vurn::db {

// Throws DbError when the connection is not of that engine or has no handle.
sqlite3* sqliteHandle(const QSqlDatabase& db);
pg_conn* postgresHandle(const QSqlDatabase& db);

// The failure SQLite reports on the handle.
[[noreturn]] void throwSqliteError(sqlite3* db, const QString& sql);
// The failure of a result (null: the connection's own message); the result
// is freed.
[[noreturn]] void throwPostgresError(pg_conn* conn, pg_result* result, const QString& sql);

// The statement with its ?s outside quoted text numbered $1, $2 ... as the
// PostgreSQL client library takes them.
QString numberedParameters(const QString& sql);

}  // namespace vurn::db
