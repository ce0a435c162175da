#pragma once
// Writes many rows into one table of the schema catalogue, in the order they
// are given, at a cost close to the engine's own: a report writes thousands of
// rows, and a statement's values bound one by one through the driver cost
// more than the sums that made them.
//
// SQLite: rows held and bound through the engine's own interface, dozens to
// one prepared INSERT of many rows. PostgreSQL: rows gathered as the text of
// a COPY and sent a batch at a time. Every value travels as a value;
// texts are held to their column's width first, as everywhere else.
//
//     RowInserter out(c, *findTable(DatabaseKind::Common, "BB_JHHZ"), {"BH", "MC", "SL1"});
//     out.add({code, name, quantity});
//     out.flush();  // before the rows are read or the transaction commits

#include "base/money.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8_text.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

namespace vurn::db {

// One value of a row, of the column's type: no value (NULL), a text, an
// amount, a whole number, a date or a text's UTF-8 bytes. A null text and an
// invalid date are no value, as a statement binds them; an empty text is a
// text.
using RowValue = std::variant<std::monostate, QString, Money, qint64, QDate, Utf8Text>;

class RowInserter {
public:
    // The columns, by name, in the order add() gives their values; each must
    // be a column of the table (std::invalid_argument otherwise).
    RowInserter(const Connection& c, const TableDef& table, const QStringList& columns);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // One row; a row with another number of values is refused
    // (std::invalid_argument). Throws DbError when the database refuses it.
    void add(const std::vector<RowValue>& values);
    // Writes what is still held. Rows held when the inserter is destroyed
    // without a flush are dropped: a failed computation writes nothing more.
    void flush();
    // From now on rows may go to the database as they are added, so it
    // stores the first while the caller makes the next (PostgreSQL: one
    // COPY, asked for at once and open to flush(), so a caller still reading
    // on another connection does not wait for it to open; SQLite writes so
    // anyway). Until flush() the connection takes no other statement; an
    // inserter destroyed before it ends the COPY as refused, which fails the
    // connection's transaction.
    void sendAsAdded();
    // Empties the table before the first row; called before any row is
    // added or sendAsAdded() (std::logic_error otherwise): SQLite at once, PostgreSQL in the same
    // request as the rows' COPY, so the emptying costs no round trip of its
    // own; by flush() at the latest, rows or none. On PostgreSQL a table
    // that has taken many rows on the connection since it was last emptied
    // afresh is emptied by TRUNCATE, so its dead rows' pages do not pile up.
    void emptyFirst();
    int count() const { return count_; }

private:
    class Engine;
    class SqliteEngine;
    class PostgresEngine;
    std::unique_ptr<Engine> engine_;
    int columns_ = 0;
    int count_ = 0;
};

}  // namespace vurn::db
