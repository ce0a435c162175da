#include "db/row_inserter.h"

#include "base/iso_date.h"
#include "db/column_width.h"
#include "db/native_handle.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace vurn::db {

namespace {

std::vector<ColumnDef> chosenColumns(const TableDef& table, const QStringList& names) {
    std::vector<ColumnDef> out;
    for (const QString& n : names) {
        const ColumnDef* found = nullptr;
        for (const ColumnDef& c : table.columns)
            if (c.name.compare(n, Qt::CaseInsensitive) == 0) found = &c;
        if (!found) throw std::invalid_argument("a row names a column its table does not have");
        out.push_back(*found);
    }
    if (out.empty()) throw std::invalid_argument("a row writes at least one column");
    return out;
}

QString nameList(const std::vector<ColumnDef>& columns) {
    QStringList names;
    for (const ColumnDef& c : columns) names << c.name;
    return names.join(QLatin1Char(','));
}

// The text a value of a text column stores.
QString fitted(const ColumnDef& c, const QString& text) { return fitText(text, textWidth(c)); }

// On the server a table emptied by DELETE keeps its dead rows' pages until
// it is vacuumed, and nothing vacuums a session's temporary tables: a long
// session's reports would write and read ever more pages. Once enough rows
// have gone into a table on a connection it is emptied by TRUNCATE instead,
// which starts it afresh (a little dearer than DELETE, so not every time).
constexpr qint64 kRowsBeforeTruncate = 20000;

// The rows stored in each connection's table since it was last emptied
// afresh.
class RowsSinceTruncate {
public:
    qint64 of(const void* connection, const QString& table) {
        const std::lock_guard lock(mutex_);
        return rows_.value({connection, table});
    }
    // Rows stored; a TRUNCATE before them starts the count again.
    void stored(const void* connection, const QString& table, qint64 rows, bool truncated) {
        const std::lock_guard lock(mutex_);
        qint64& n = rows_[{connection, table}];
        n = (truncated ? 0 : n) + rows;
    }

private:
    std::mutex mutex_;
    QHash<std::pair<const void*, QString>, qint64> rows_;
};

RowsSinceTruncate& rowsSinceTruncate() {
    static RowsSinceTruncate rows;
    return rows;
}


}  // namespace

class RowInserter::Engine {
public:
    virtual ~Engine() = default;
    virtual void add(const std::vector<RowValue>& values) = 0;
    virtual void flush() = 0;
    virtual void sendAsAdded() {}
    virtual void emptyFirst() = 0;
};

// Rows bound through SQLite's own interface, many to one INSERT: the
// driver's binding of one value costs more than SQLite's whole insert, and a
// statement's own start and end (its cursor, the table's last row, the
// transaction check) cost as much as a row's values again. Each value is held
// as it will be bound when its row is added (a text as its bytes, in a buffer
// each place keeps from row to row) until a statement's worth is there;
// flush() writes the rest one by one.
class RowInserter::SqliteEngine : public RowInserter::Engine {
public:
    SqliteEngine(const Connection& c, const TableDef& table, std::vector<ColumnDef> columns)
        : columns_(std::move(columns)), table_(table.name) {
        db_ = sqliteHandle(c.qt());
        const int width = int(columns_.size());
        const int maxValues = sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        batchRows_ = std::clamp(maxValues / width, 1, kBatchRows);
        QStringList marks;
        for (int i = 0; i < width; ++i) marks << QStringLiteral("?");
        const QString row = QStringLiteral("(") + marks.join(u',') + QStringLiteral(")");
        // Names from the catalogue only; every value is bound.
        const QString insert = QStringLiteral("INSERT INTO %1(%2) VALUES").arg(table.name, nameList(columns_));
        oneSql_ = insert + row;
        QStringList rows;
        for (int i = 0; i < batchRows_; ++i) rows << row;
        batchSql_ = insert + rows.join(u',');
        held_.resize(size_t(batchRows_) * columns_.size());
        prepare(one_, oneSql_, 1);
    }

    ~SqliteEngine() override {
        sqlite3_finalize(one_.stmt);
        sqlite3_finalize(batch_.stmt);
    }

    void add(const std::vector<RowValue>& values) override {
        const size_t first = size_t(heldRows_) * columns_.size();
        for (size_t i = 0; i < columns_.size(); ++i) hold(held_[first + i], columns_[i], values[i]);
        if (++heldRows_ < batchRows_) return;
        // Emptied even when the batch is refused, as in flush(): a later
        // flush must not write the refused batch's rows again.
        heldRows_ = 0;
        if (batchRows_ == 1) {
            write(one_, oneSql_, 0, 1);
        } else {
            if (!batch_.stmt) prepare(batch_, batchSql_, batchRows_);
            write(batch_, batchSql_, 0, batchRows_);
        }
    }

    // At once: a statement of the engine's own costs no round trip.
    void emptyFirst() override {
        // The name from the catalogue.
        const QString sql = QStringLiteral("DELETE FROM ") + table_;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }

    void flush() override {
        // Emptied first: a refused row is not written again by a later flush.
        const int rest = std::exchange(heldRows_, 0);
        for (int r = 0; r < rest; ++r) write(one_, oneSql_, r, 1);
    }

private:
    // Rows a statement takes at most: past a few dozen the start of a
    // statement no longer shows, while its text keeps growing.
    static constexpr int kBatchRows = 32;

    // One value as it is bound: NULL, a whole number, or text bytes.
    struct Held {
        enum class Kind : char { Null, Integer, Text } kind = Kind::Null;
        qint64 integer = 0;
        QByteArray text;  // kept from row to row, so its room is reused
    };

    static void holdText(Held& h, const char* data, qsizetype size) {
        h.kind = Held::Kind::Text;
        h.text.resize(size);
        if (size > 0) std::memcpy(h.text.data(), data, size_t(size));
    }

    static void hold(Held& h, const ColumnDef& column, const RowValue& v) {
        if (const auto* s = std::get_if<QString>(&v); s && !s->isNull()) {
            h.kind = Held::Kind::Text;
            h.text = fitted(column, *s).toUtf8();
        } else if (const auto* t = std::get_if<Utf8Text>(&v); t && !t->isNull()) {
            if (storesAsGiven(*t, textWidth(column))) {
                holdText(h, t->data, t->size);
            } else {
                h.kind = Held::Kind::Text;
                h.text = fitUtf8Text(*t, textWidth(column));
            }
        } else if (const auto* m = std::get_if<Money>(&v)) {
            h.kind = Held::Kind::Integer;
            h.integer = m->raw();
        } else if (const auto* n = std::get_if<qint64>(&v)) {
            h.kind = Held::Kind::Integer;
            h.integer = *n;
        } else if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
            h.kind = Held::Kind::Text;
            h.text = isoDateText(*d).toLatin1();
        } else {
            h.kind = Held::Kind::Null;
        }
    }

    // A prepared INSERT and the numbers (or NULLs) bound to it last: SQLite
    // keeps a binding from one run to the next, and a report's rows are
    // mostly zeros, so a place whose value is unchanged is not bound again.
    struct Insert {
        sqlite3_stmt* stmt = nullptr;
        std::vector<Held::Kind> kinds;  // Text: bound afresh every time
        std::vector<qint64> integers;
    };

    void prepare(Insert& insert, const QString& sql, int rows) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &insert.stmt, nullptr) != SQLITE_OK) fail(sql);
        insert.kinds.assign(size_t(rows) * columns_.size(), Held::Kind::Text);
        insert.integers.assign(size_t(rows) * columns_.size(), 0);
    }

    // Binds `count` held rows from `firstRow` to the statement, in order, and
    // steps it once. The texts stay in their places until it is stepped.
    void write(Insert& insert, const QString& sql, int firstRow, int count) {
        const size_t width = columns_.size();
        const Held* rows = held_.data() + size_t(firstRow) * width;
        sqlite3_stmt* stmt = insert.stmt;
        for (size_t slot = 0; slot < size_t(count) * width; ++slot) {
            const int at = int(slot) + 1;
            const Held& h = rows[slot];
            Held::Kind& kind = insert.kinds[slot];
            qint64& integer = insert.integers[slot];
            int rc = SQLITE_OK;
            switch (h.kind) {
            case Held::Kind::Integer:
                if (kind != Held::Kind::Integer || integer != h.integer) rc = sqlite3_bind_int64(stmt, at, h.integer);
                integer = h.integer;
                break;
            // An empty text is a text: its data is never a null pointer.
            case Held::Kind::Text:
                rc = sqlite3_bind_text(stmt, at, h.text.constData(), int(h.text.size()), SQLITE_STATIC);
                break;
            default:
                if (kind != Held::Kind::Null) rc = sqlite3_bind_null(stmt, at);
                break;
            }
            // A place whose binding failed is bound afresh next time.
            kind = rc == SQLITE_OK ? h.kind : Held::Kind::Text;
            if (rc != SQLITE_OK) fail(sql);
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) fail(sql);
    }

    [[noreturn]] void fail(const QString& sql) { throwSqliteError(db_, sql); }

    std::vector<ColumnDef> columns_;
    QString table_;
    std::vector<Held> held_;  // batchRows_ rows of values
    int heldRows_ = 0;
    sqlite3* db_ = nullptr;
    Insert one_;
    Insert batch_;
    int batchRows_ = 1;
    QString oneSql_;
    QString batchSql_;
};

// Rows gathered as the text of a COPY and sent a batch at a time on the
// driver's own connection: the server reads them as the fastest bulk load it
// has, with no statement text to parse per row. The COPY starts and ends
// within flush(), so the connection is free for the computation's other
// statements between batches. The data is not SQL: every value stays a value.
class RowInserter::PostgresEngine : public RowInserter::Engine {
public:
    PostgresEngine(const Connection& c, const TableDef& table, std::vector<ColumnDef> columns)
        : columns_(std::move(columns)), table_(table.name), private_(table.perConnection) {
        pg_ = postgresHandle(c.qt());
        // Names from the catalogue only.
        sql_ = QStringLiteral("COPY %1(%2) FROM STDIN").arg(table.name, nameList(columns_));
        copy_ = sql_.toUtf8();
    }

    // A COPY still open (or still being opened) is ended as refused: none of
    // its rows is stored, and the connection takes statements again (its
    // transaction has failed).
    ~PostgresEngine() override {
        if (starting_) {
            starting_ = false;
            while (PGresult* r = PQgetResult(pg_)) {
                open_ = PQresultStatus(r) == PGRES_COPY_IN;
                PQclear(r);
                if (open_) break;
            }
        }
        if (!open_) return;
        PQputCopyEnd(pg_, "vurn: the rows were not finished");
        drain();
    }

    // The COPY is asked for at once, without waiting for the answer: the
    // server opens it while the computation reads and makes its first rows.
    void sendAsAdded() override {
        streaming_ = true;
        if (!open_ && !starting_) start();
    }

    // With the COPY, in the same request: no round trip of its own. Every
    // emptying counts the rows gone through the table, whoever fills it.
    void emptyFirst() override {
        if (open_ || starting_) throw std::logic_error("the table is emptied before its first row");
        emptying_ = true;
        // Only a connection's own table: TRUNCATE would wait for every other
        // session reading a shared one.
        truncating_ = private_ && rowsSinceTruncate().of(pg_, table_) >= kRowsBeforeTruncate;
        emptyAndCopy_ = ((truncating_ ? QStringLiteral("TRUNCATE ") : QStringLiteral("DELETE FROM ")) + table_ +
                         QStringLiteral("; ") + sql_)
                            .toUtf8();
    }

    void add(const std::vector<RowValue>& values) override {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) put('\t');
            const RowValue& v = values[i];
            if (const auto* s = std::get_if<QString>(&v); s && !s->isNull()) {
                field(fitted(columns_[i], *s));
            } else if (const auto* t = std::get_if<Utf8Text>(&v); t && !t->isNull()) {
                if (storesAsGiven(*t, textWidth(columns_[i]))) escaped(t->data, t->size);
                else escaped(fitUtf8Text(*t, textWidth(columns_[i])));
            } else if (const auto* m = std::get_if<Money>(&v)) {
                number(m->raw());
            } else if (const auto* n = std::get_if<qint64>(&v)) {
                number(*n);
            } else if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
                const QByteArray iso = isoDateText(*d).toLatin1();
                put(iso.constData(), iso.size());
            } else {
                put("\\N", 2);
            }
        }
        put('\n');
        ++rows_;
        ++unstored_;
        if (streaming_) {
            if (used_ >= kPieceBytes) send();
        } else if (rows_ >= kBatchRows || used_ >= kBatchBytes) {
            flush();
        }
    }

    void flush() override {
        if (rows_ == 0 && !open_ && !starting_ && !emptying_) return;
        rows_ = 0;
        if (!open_) begin();
        end(sendGathered());
    }

private:
    // A batch: enough rows that the round trips are small beside them, few
    // enough that the text stays small.
    static constexpr int kBatchRows = 5000;
    static constexpr qsizetype kBatchBytes = 1 << 20;
    // Sent as added: a piece small enough that the server stores the first
    // rows while the next are made, and that little is left to store once
    // the last row is made.
    static constexpr qsizetype kPieceBytes = 16 << 10;

    // Asks for the COPY (after the emptying, when that is still to do);
    // its answer is read by begin().
    void start() {
        if (PQsendQuery(pg_, (emptying_ ? emptyAndCopy_ : copy_).constData()) != 1) fail(nullptr);
        truncated_ = emptying_ && truncating_;
        emptying_ = false;
        starting_ = true;
    }

    // Opens the COPY (asking for it unless that is done); a refusal, of the
    // emptying or of the COPY, drops what was gathered for it.
    void begin() {
        if (!starting_) start();
        starting_ = false;
        PGresult* r = PQgetResult(pg_);
        // The emptying's answer comes first.
        while (PQresultStatus(r) == PGRES_COMMAND_OK) {
            PQclear(r);
            r = PQgetResult(pg_);
        }
        if (PQresultStatus(r) != PGRES_COPY_IN) {
            used_ = 0;
            rows_ = 0;
            unstored_ = 0;
            truncated_ = false;
            drain();
            fail(r);
        }
        PQclear(r);
        open_ = true;
    }

    // Reads what the connection still has to say about the last command.
    void drain() {
        while (PGresult* r = PQgetResult(pg_)) PQclear(r);
    }

    // The text so far into the open COPY; a refusal ends it.
    void send() {
        if (!open_) begin();
        if (!sendGathered()) end(false);
    }

    // Sends the text gathered so far; false when the connection refused it.
    bool sendGathered() { return PQputCopyData(pg_, data_.data(), int(std::exchange(used_, 0))) == 1; }

    // Ends the COPY: stored when every piece was sent, else refused; throws
    // what the server says when it stored nothing.
    void end(bool sent) {
        open_ = false;
        const bool ended = PQputCopyEnd(pg_, sent ? nullptr : "vurn: the rows could not be sent") == 1;
        PGresult* failed = nullptr;
        while (PGresult* r = PQgetResult(pg_)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && !failed) failed = r;
            else PQclear(r);
        }
        if (failed || !sent || !ended) {
            unstored_ = 0;
            truncated_ = false;
            fail(failed);
        }
        // Counted once stored: a refused COPY leaves the table as it was.
        rowsSinceTruncate().stored(pg_, table_, std::exchange(unstored_, 0), std::exchange(truncated_, false));
    }

    // Room for n more bytes of the COPY text, made ahead: a field is written
    // with no call per character.
    char* room(qsizetype n) {
        if (used_ + n > qsizetype(data_.size())) data_.resize(std::max(data_.size() * 2, size_t(used_ + n) + 4096));
        char* at = data_.data() + used_;
        used_ += n;
        return at;
    }
    void put(const char* bytes, qsizetype n) { std::memcpy(room(n), bytes, size_t(n)); }
    void put(char c) { *room(1) = c; }

    // A text field: a backslash, a line break or a tab within is written
    // with a backslash, as COPY's text format reads it back.
    void field(const QString& s) {
        // Plain ASCII, the usual code or number, copied as it stands.
        const char16_t* units = reinterpret_cast<const char16_t*>(s.utf16());
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n && units[i] < 0x80 && units[i] != u'\\' && units[i] != u'\n' && units[i] != u'\r' && units[i] != u'\t') ++i;
        if (i == n) {
            char* out = room(n);
            for (qsizetype k = 0; k < n; ++k) out[k] = char(units[k]);
            return;
        }
        // Otherwise UTF-8, marked as below.
        escaped(s.toUtf8());
    }

    void escaped(const QByteArray& utf8) { escaped(utf8.constData(), utf8.size()); }

    // UTF-8 bytes, each run up to a mark copied whole.
    void escaped(const char* utf8, qsizetype size) {
        qsizetype run = 0;
        for (qsizetype k = 0; k < size; ++k) {
            char mark;
            switch (utf8[k]) {
            case '\\': mark = '\\'; break;
            case '\n': mark = 'n'; break;
            case '\r': mark = 'r'; break;
            case '\t': mark = 't'; break;
            default: continue;
            }
            put(utf8 + run, k - run);
            char* out = room(2);
            out[0] = '\\';
            out[1] = mark;
            run = k + 1;
        }
        put(utf8 + run, size - run);
    }

    void number(qint64 n) {
        char* out = room(20);  // the longest is "-9223372036854775808"
        used_ -= 20 - (std::to_chars(out, out + 20, n).ptr - out);
    }

    [[noreturn]] void fail(PGresult* r) { throwPostgresError(pg_, r, sql_); }

    std::vector<ColumnDef> columns_;
    QString table_;
    bool private_ = false;  // the connection's own table
    PGconn* pg_ = nullptr;
    QString sql_;
    QByteArray copy_;
    QByteArray emptyAndCopy_;
    std::vector<char> data_;  // the COPY text, used_ bytes of it
    qsizetype used_ = 0;
    int rows_ = 0;
    qint64 unstored_ = 0;  // rows sent since the last COPY ended
    bool streaming_ = false;
    bool emptying_ = false;    // the table is to be emptied before the COPY
    bool truncating_ = false;  // ... by TRUNCATE
    bool truncated_ = false;   // the COPY under way follows a TRUNCATE
    bool starting_ = false;  // the COPY is asked for, its answer not yet read
    bool open_ = false;      // a COPY is under way on the connection
};

RowInserter::RowInserter(const Connection& c, const TableDef& table, const QStringList& columns) {
    std::vector<ColumnDef> chosen = chosenColumns(table, columns);
    columns_ = int(chosen.size());
    if (c.isPostgres()) engine_ = std::make_unique<PostgresEngine>(c, table, std::move(chosen));
    else engine_ = std::make_unique<SqliteEngine>(c, table, std::move(chosen));
}

RowInserter::~RowInserter() = default;

void RowInserter::add(const std::vector<RowValue>& values) {
    if (int(values.size()) != columns_) throw std::invalid_argument("a row has the wrong number of values");
    engine_->add(values);
    ++count_;
}

void RowInserter::flush() { engine_->flush(); }

void RowInserter::sendAsAdded() { engine_->sendAsAdded(); }

void RowInserter::emptyFirst() {
    if (count_ > 0) throw std::logic_error("the table is emptied before its first row");
    engine_->emptyFirst();
}

}  // namespace vurn::db
