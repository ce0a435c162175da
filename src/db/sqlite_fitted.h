#pragma once
// The program's fitting of a text to its column (db/column_width.h) as a
// function of every SQLite connection of the program, so that a statement
// that copies texts from a file attached beside the connection's own stores
// them as the program's own writes would, by the same rule, without a row
// passing through the program.

#include <QSqlDatabase>
#include <QString>

namespace vurn::db {

// Registers the function on an open connection of Qt's SQLite driver;
// throws DbError when it cannot.
void registerSqliteFitted(const QSqlDatabase& db);

// The SQL of the value of `expression` (SQL of the code's own) as a text
// column of that width (0: none) stores it: fitText of its text, NULL where
// it is NULL.
QString sqliteFitted(const QString& expression, int width);

}  // namespace vurn::db
