#pragma once
// The ODBC data source "Vurnmat" of the current user, through which report
// tools reach the common database. It is written with unixODBC's installer
// library, so it lands where unixODBC reads this user's sources: the file
// ODBCINI names, otherwise .odbc.ini in the home directory of the user's
// account entry (unixODBC does not read HOME for it). An existing source of
// the same name is replaced as a whole. It never holds a
// password: the PostgreSQL driver takes it from PostgreSQL's password file.

#include <QString>

namespace vurn::start {

inline const QString kDataSourceName = QStringLiteral("Vurnmat");
inline const QString kEmbeddedOdbcDriver = QStringLiteral("SQLite3");
inline const QString kServerOdbcDriver = QStringLiteral("PostgreSQL Unicode");

// The embedded mode: the SQLite3 driver on the given file (the system file).
// Returns false with *error set when the installer refuses; callers go on
// regardless, since only printing depends on the data source.
bool CreateAccessDsn(const QString& path, const QString& name, QString* error = nullptr);

// The server mode: the PostgreSQL driver on the common database of the
// server as typed ("host", "host:port" or "(local)") for the login.
bool CreateSqlServerDsn(const QString& name, const QString& login, const QString& server, QString* error = nullptr);

}  // namespace vurn::start
