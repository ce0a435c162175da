#pragma once
// Another SQLite file read through a connection, as a schema of its own
// beside the connection's file, so that one statement reads both. It is
// attached for reading only: nothing through the connection can change it,
// and a write transaction on the connection (BEGIN IMMEDIATE, which would
// take the write lock of every file attached for writing) takes only a read
// of it, never a lock its own connection's writers wait for. An attachment
// lasts as long as the connection.

#include "db/connection.h"

#include <QString>

namespace vurn::db {

// Whether the file `other` has open is attached to the SQLite connection `c`
// as `schema`, for reading only.
bool attachedForReading(const Connection& c, const QString& schema, const Connection& other);

// Attaches the file `other` has open to the SQLite connection `c` as
// `schema` (a name of the program's own), for reading only, in place of any
// other file attached as `schema`; nothing when it is attached already.
// SQLite attaches outside a transaction only: inside one this does nothing
// and gives false. Throws DbError when the file cannot be attached so.
bool attachForReading(const Connection& c, const QString& schema, const Connection& other);

}  // namespace vurn::db
