#pragma once
// Account-set databases on the server: their names as identifiers and their
// removal. Database names cannot be bound as values, so a name reaches the
// statement text only after it has been checked to be a plain identifier.

#include "db/connection.h"

#include <QString>

namespace vurn::accountsets {

// The server's name of a database ("VurnCL20031" -> "vurncl20031", with the
// prefix of db::pgDatabaseName); throws DbError when it is not a plain
// lower-case identifier.
QString serverDatabaseName(const QString& logicalName);

// Drops the database if it exists; forced, it ends the sessions still
// connected to it, otherwise the server refuses while any is.
void dropServerDatabase(const db::Connection& server, const QString& serverName, bool force = true);

}  // namespace vurn::accountsets
