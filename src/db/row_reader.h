#pragma once
// Reads the whole result of one query at a cost close to the engine's own:
// a report reads the catalogue or a month's payments whole, and reading each
// value through the driver costs more than the query. The counterpart of the
// row inserter.
//
// SQLite: prepared and stepped through the engine's own interface, every row
// kept before exec() returns, so no read lock outlives the call. PostgreSQL:
// run once with typed parameters through the client library, the result kept
// as the server sent it. Values always travel as bound parameters.
//
//     RowReader r(c, "SELECT WZBM, XS FROM WZLB WHERE WZBM LIKE ? ORDER BY WZBM");
//     r.exec({pattern});
//     while (r.next()) ... r.text(0) ... r.money(1) ...
//
// For reads bounded by the master data or a period's few rows: the result is
// held whole in memory. Readers as Statement's: NULL reads as empty text, 0,
// false or an invalid date; a stored money value reads as its integer.

#include "base/money.h"
#include "db/connection.h"
#include "db/utf8_text.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace vurn::db {

class RowReader {
public:
    // How the server may run the statement. Serial: on PostgreSQL with no
    // parallel workers, set for this statement alone in the same round trip
    // (a few rows found through an index cost less than starting workers,
    // which the planner misjudges); SQLite never runs in parallel.
    enum class Plan { AsPlanned, Serial };

    RowReader(const Connection& c, const QString& sql, Plan plan = Plan::AsPlanned);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Runs with these values in place of the ?s and reads the whole result;
    // may be called again with new values. Throws DbError as Statement does.
    RowReader& exec(const std::vector<Value>& values = {});
    // A key of an order the program puts the rows in: a column's UTF-8
    // bytes in the order of their values (NULL as empty text), or its
    // whole number (NULL as 0).
    struct OrderKey {
        enum class As { Bytes, Integer };
        int column = 0;
        As as = As::Bytes;
    };
    // From the next next() on, walks the rows held in this order (rows equal
    // in every key in the order read), until the next exec(): a few thousand
    // rows sorted here cost less than the server's sort of them with the
    // rest of their values.
    void orderRows(const std::vector<OrderKey>& keys);
    bool next();
    int rows() const;
    // A result column's position by its name, whatever its case; DbError
    // when the result has none.
    int indexOf(const QString& column) const;

    bool isNull(int i) const;
    QString text(int i) const;
    // The text as the result holds it, as UTF-8 bytes, with no QString made:
    // for a report that writes a stored text on as it came. NULL reads as a
    // null Utf8Text, anything else as text() reads (a number as its digits).
    // The bytes last while the result is held: until the next exec() or the
    // reader's end.
    Utf8Text utf8(int i) const;
    Money money(int i) const;
    qint64 integer(int i) const;
    bool flag(int i) const { return integer(i) != 0; }
    QDate date(int i) const;

    class Result;

private:
    // The row read, or DbError before the first row and past the last.
    int current() const;

    QString sql_;
    std::unique_ptr<Result> result_;
    // The rows in the order orderRows() put them (none: the statement's
    // order), and the place next() has reached.
    std::vector<int> order_;
    int place_ = -1;
};

}  // namespace vurn::db
