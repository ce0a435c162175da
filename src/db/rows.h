#pragma once
// One reader for a query whose rows may be a few or many: the caller says
// how many it expects, the reader picks how to read them, and the caller
// writes its loop once.
//
//     Rows s(c, sql, Breadth::Few);
//     s.exec(values);
//     while (s.next()) ... s.text(0) ... s.money(1) ...
//
// PostgreSQL: a few rows are read whole on a serial plan (starting parallel
// workers costs more than a few rows found through an index, which the
// planner misjudges); many rows are read whole on the server's own plan (a
// wide scan gains from its parallel workers, and a server set to run
// serially keeps that); rows without a bound are streamed through a
// cursor, a batch at a time. SQLite: a few or many rows are read whole
// through the engine's own interface; rows without a bound are stepped one
// at a time.
// Values read as RowReader and Statement read them.

#include "db/connection.h"
#include "db/row_reader.h"

#include <optional>

namespace vurn::db {

enum class Breadth {
    Few,        // found through an index: one partner's, one material's
    Many,       // a wide scan, or grouped rows bounded by the master data
    Unbounded,  // more rows than memory should hold at once (every line of a span)
};

class Rows {
public:
    Rows(const Connection& c, const QString& sql, Breadth breadth);
    Rows(Connection&& c, const QString& sql, Breadth breadth) = delete;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Runs with these values in place of the ?s; throws DbError.
    Rows& exec(const std::vector<Value>& values = {});
    bool next();
    // A result column's position by its name, whatever its case; DbError
    // when the result has none.
    int indexOf(const QString& column) const;

    bool isNull(int i) const;
    QString text(int i) const;
    Money money(int i) const;
    qint64 integer(int i) const;
    bool flag(int i) const { return integer(i) != 0; }
    QDate date(int i) const;

private:
    std::optional<RowReader> whole_;
    std::optional<Statement> streamed_;
};

}  // namespace vurn::db
