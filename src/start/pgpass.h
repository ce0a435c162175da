#pragma once
// PostgreSQL's own password file, where the server password lives instead of
// the system file: libpq (and so every connection of the program and the
// ODBC driver) reads it by itself.

#include <QString>

namespace vurn::start {

// PGPASSFILE when set, otherwise .pgpass in the home folder.
QString PgPassFilePath();

// "host:port:database:user:password" with ':' and '\' escaped as libpq reads them.
QString pgPassLine(const QString& host, const QString& port, const QString& database, const QString& user,
                   const QString& password);

// Writes the entry, replacing a line for the same host, port, database and
// user; every other line stays as it was. The file is written whole and
// left readable and writable by its owner only (libpq ignores it otherwise).
// Returns false with *error set when the file cannot be written.
bool StorePgPassword(const QString& host, const QString& port, const QString& database, const QString& user,
                     const QString& password, QString* error = nullptr);

}  // namespace vurn::start
