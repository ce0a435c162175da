#pragma once
// Reads a statement's rows forward, however many there are, and hands each
// row's values where the engine's client library holds them: a text's bytes
// in place, a figure or a date read from its text at once, no QVariant or
// QString made per value. For result tables that may hold a million rows;
// the counterpart of RowReader, which holds a bounded result whole.
//
// PostgreSQL: a cursor of the read's own, planned for the whole result, in
// the connection's transaction (one begun for it when there is none, which
// ends with the read), fetched a batch at a time. The requests go through
// the client library's pipeline: the transaction's beginning, the planning,
// the cursor's opening and its first batch in one round trip, and the next
// batch always asked for before the rows of the one in hand are handed
// over, so the server sends it meanwhile. SQLite: the statement stepped one
// row at a time through the engine's own interface and finished when the
// read ends, so it keeps no read lock. Values always travel as bound
// parameters.
//
//     StreamedRead r(c, sql, {{"WZBM", StreamedRead::As::Text}, {"JE", StreamedRead::As::Figure}});
//     r.exec({from, to});
//     while (r.next()) ... r.field(0).text, r.field(0).size ... r.field(1).number ...

#include "db/connection.h"

#include <QString>

#include <memory>
#include <vector>

namespace vurn::db {

class StreamedRead {
public:
    // How a column is read. Text: its UTF-8 bytes as the engine's driver
    // shows the value (a truth value "true" or "false"). Date: the day
    // number (Julian) of an ISO date; a text that is no date reads as NULL.
    // Figure: a whole number (a stored money value as its integer of
    // ten-thousandths): an integer as it is, a decimal (a NUMERIC sum) or
    // a real by its whole part, cut toward zero (db/whole_number.h).
    enum class As { Text, Date, Figure };
    struct Column {
        QString name;  // of a result column, whatever its case
        As as = As::Text;
    };
    // One column's value in the current row.
    struct Field {
        bool null = true;
        const char* text = nullptr;  // As::Text: the bytes, valid until next() or the read's end
        qsizetype size = 0;
        qint64 number = 0;  // As::Date: the day number; As::Figure: the figure
    };

    // The connection must outlive the read, and carry no other statement
    // while it is read.
    StreamedRead(const Connection& c, const QString& sql, std::vector<Column> columns);
    ~StreamedRead();
    StreamedRead(const StreamedRead&) = delete;
    StreamedRead& operator=(const StreamedRead&) = delete;

    // Runs with these values in place of the ?s. Throws DbError, also when
    // the result has no column of a name asked for. Once only.
    void exec(const std::vector<Value>& values);
    // The next row's fields, in the order of the columns; false past the
    // last row. Throws DbError, and MoneyOverflow for a figure beyond the
    // 64-bit range (never read as 0 or as another figure).
    bool next();
    const Field& field(int i) const { return fields_[size_t(i)]; }

    class Source;

private:
    std::unique_ptr<Source> source_;
    std::vector<Column> columns_;
    std::vector<Field> fields_;
};

}  // namespace vurn::db
