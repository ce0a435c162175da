#pragma once
// The few places where the two engines really differ. Column names passed in
// come from fixed lists in the code, never from typed text.

#include "db/connection.h"

#include <QString>

namespace vurn::db::dialect {

// Escapes the LIKE wildcards and the escape character itself, so typed text
// matches literally, and drops the characters the store never keeps (a NUL).
// Use with likeClause(), which declares the escape.
QString escapeLike(const QString& text);
QString containsPattern(const QString& text);    // "%text%"
QString startsWithPattern(const QString& text);  // "text%"

// "<column> ILIKE ? ESCAPE '\'" on PostgreSQL, "<column> LIKE ? ESCAPE '\'"
// on SQLite, whose LIKE each connection makes ignore the case of every
// letter as ILIKE does (db/sqlite_like.h).
QString likeClause(Engine e, const QString& column);

// Whether an ascending ORDER BY puts NULL before every value (SQLite) or
// after them (PostgreSQL).
bool nullsSortFirst(Engine e);

// Year and month of a business-date column, as integers.
QString yearOf(Engine e, const QString& column);
QString monthOf(Engine e, const QString& column);

// A column to group by, in the form that keeps SQLite from ordering the
// grouping by an index on it: there a bare column lets the planner walk the
// index in its order and look up each row's head or lines at random, over
// a wide span many times slower than reading the table and sorting. The
// unary plus keeps the value and its collation but not the index.
// PostgreSQL chooses by cost and takes the column as it is.
QString withoutIndexOrder(Engine e, const QString& column);

// A text column to order by in the order of its characters' codes (their
// UTF-8 bytes), whatever the server's collation: SQLite orders texts so
// already, PostgreSQL by the database's locale unless told otherwise.
QString inByteOrder(Engine e, const QString& column);

// The condition that a column holds one of the keys of a list bound whole
// (db/bound_list.h), whole numbers or texts. PostgreSQL: "= ANY" of the array
// the keys split into, texts by the separator bound after them, numbers by
// commas; the split is worked out while the statement is planned, so the
// planner knows the keys and looks them up by a hash. SQLite: "IN" the
// elements of the JSON array bound.
QString inBoundList(Engine e, bool numbers);
// The keys of such a list as rows of one column named `column`: a statement
// that asks several things of each key reads them once.
QString boundListRows(Engine e, bool numbers, const QString& column);

// A table of the connection's own database, named so that no other file
// attached to the connection answers for it when the database lacks it:
// "main.<table>" on SQLite, the name on PostgreSQL. `table` comes from the
// code.
QString ownTable(Engine e, const QString& table);

// Locks a table against concurrent writers for the rest of the transaction.
// SQLite needs nothing: the transaction already holds the database's write lock.
void lockTableForWrite(const Connection& c, const QString& table);

// " FOR UPDATE" on PostgreSQL, to end a SELECT whose rows the transaction is
// about to change; nothing on SQLite, whose write transaction holds them all.
QString forUpdate(Engine e);
// " FOR SHARE" on PostgreSQL, to end a SELECT whose rows must not change
// before the transaction ends, while others may read them the same way.
QString forShare(Engine e);

// Holds a lock named by the text until the transaction ends: transactions
// naming the same text run that part one after the other, and nothing else
// waits (a PostgreSQL advisory lock). SQLite needs nothing: its write
// transaction already runs alone. The text is bound, never part of the SQL.
void lockName(const Connection& c, const QString& name);

}  // namespace vurn::db::dialect
