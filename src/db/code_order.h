#pragma once
// Ordering texts by their characters' codes on both engines: SQLite compares
// texts byte by byte, PostgreSQL by the database's collation unless told
// otherwise. A report that lists numbers or codes "in code order" prints the
// same order on both, and a byte comparison on the server is cheaper than a
// language's collation.

#include "db/connection.h"

#include <QString>

namespace vurn::db::dialect {

// The expression as an ORDER BY term that sorts by the characters' codes
// (UTF-8 bytes): "<expression> COLLATE "C"" on PostgreSQL, the expression
// itself on SQLite. The expression comes from the code, never from typed text.
QString inCodeOrder(Engine e, const QString& expression);

}  // namespace vurn::db::dialect
