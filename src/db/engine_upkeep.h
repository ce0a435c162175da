#pragma once
// What the program asks of an engine beside its rows: a consistent copy of
// an SQLite file while others use it, and the server's sessions (who else is
// on a database, which session a connection is, calling off another's
// statement).

#include "db/connection.h"

#include <QString>

#include <optional>

namespace vurn::db {

// Why copySqliteDatabase failed: the engine's error number and its own words
// (empty when it gave none); sourceUnopened when the source would not open.
struct SqliteCopyFailure {
    bool sourceUnopened = false;
    qint64 number = 0;
    QString reason;
};

// A consistent copy of the SQLite database at source into target (an empty
// file) while other connections go on using the source. The source opens
// read-only, so a missing one fails instead of becoming a new empty file.
// Nothing on success.
std::optional<SqliteCopyFailure> copySqliteDatabase(const QString& source, const QString& target);

// PostgreSQL: how many sessions other than c's own are connected to the
// database of that server name (as the server spells it).
qint64 otherSessionsOn(const Connection& c, const QString& serverDatabaseName);
// PostgreSQL: the server's number for c's session.
qint64 serverSessionId(const Connection& c);
// PostgreSQL: asks the server, through c, to cancel what the session of that
// number is running; false when there was no such session to ask.
bool cancelServerStatement(const Connection& c, qint64 sessionId);

}  // namespace vurn::db
