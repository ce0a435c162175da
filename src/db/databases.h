#pragma once
// Where the databases are and how the program opens them: the system file, the account-set files and server databases, and the four
// opening procedures of the two long-lived connections.

#include "base/session.h"
#include "db/connection.h"

#include <QString>

namespace vurn::db {

// DATA/SYSTEM/LOGO.vzd: database mode, server data, settings; in embedded mode
// also the common database.
QString SystemFilePath();
// DATA/<code>/VurnCL2003-<code>.vzd
QString AccountSetFilePath(const QString& setCode);

// Server database names as the system names them; PostgreSQL folds them to
// lower case (identifiers are never quoted), and pgDatabaseName gives that form.
QString CommonDatabaseName();                       // VurnCL2003ZT
QString AccountSetDatabaseName(const QString& setCode);  // VurnCL2003<code>
QString pgDatabaseName(const QString& name);
// Tests share one PostgreSQL server: a prefix keeps their databases apart.
void setServerDatabasePrefix(const QString& prefix);

// The server connection data of the session for a database.
PgParams serverParams(const Session& s, const QString& databaseName);

// "无法连接数据库！\r原因：<reason>\r请退出！"
QString connectionFailureText(const QString& reason);

// The two connections every data operation uses.
struct Databases {
    Connection CommonDatabase;
    Connection AccountSetDatabase;
};

// Opens a connection on a common database (server or file) with its private
// print and report tables.
Connection openCommonConnection(const Session& s, bool server);

// Each returns an empty text when the connection is open, otherwise the
// failure text; the connection then stays unopened. They show nothing.
QString OpenCommonSql(const Session& s, Databases& d);
QString OpenCommonJet(const Session& s, Databases& d);
QString OpenAccountSetSql(const Session& s, Databases& d);
QString OpenAccountSetJet(const Session& s, Databases& d);

}  // namespace vurn::db
