#include "db/row_inserter.h"

#include "base/iso_date.h"
#include "db/column_width.h"
#include "db/native_handle.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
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
QString fitted(const ColumnDef& c, const QString& text) {
    return fitText(text, c.type == ColumnType::Text ? c.width : 0);
}


}  // namespace

class RowInserter::Engine {
public:
    virtual ~Engine() = default;
    virtual void add(const std::vector<RowValue>& values) = 0;
    virtual void flush() = 0;
};

// Rows bound through SQLite's own interface, many to one INSERT: the
// driver's binding of one value costs more than SQLite's whole insert, and a
// statement's own start and end (its cursor, the table's last row, the
// transaction check) cost as much as a row's values again. Rows are held
// until a statement's worth is there; flush() writes the rest one by one.
class RowInserter::SqliteEngine : public RowInserter::Engine {
public:
    SqliteEngine(const Connection& c, const TableDef& table, std::vector<ColumnDef> columns)
        : columns_(std::move(columns)) {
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
        utf8_.resize(size_t(batchRows_) * columns_.size());
        held_.reserve(size_t(batchRows_));
        one_ = prepare(oneSql_);
    }

    ~SqliteEngine() override {
        sqlite3_finalize(one_);
        sqlite3_finalize(batch_);
    }

    void add(const std::vector<RowValue>& values) override {
        held_.push_back(values);
        if (int(held_.size()) < batchRows_) return;
        // Emptied even when the batch is refused, as in flush(): a later
        // flush must not write the refused batch's rows again.
        struct Emptied {
            std::vector<std::vector<RowValue>>& rows;
            ~Emptied() { rows.clear(); }
        } emptied{held_};
        if (batchRows_ == 1) {
            write(one_, oneSql_, held_.data(), 1);
        } else {
            if (!batch_) batch_ = prepare(batchSql_);
            write(batch_, batchSql_, held_.data(), batchRows_);
        }
    }

    void flush() override {
        // Cleared first: a refused row is not written again by a later flush.
        const std::vector<std::vector<RowValue>> rest = std::exchange(held_, {});
        held_.reserve(size_t(batchRows_));
        for (const std::vector<RowValue>& row : rest) write(one_, oneSql_, &row, 1);
    }

private:
    // Rows a statement takes at most: past a few dozen the start of a
    // statement no longer shows, while its text keeps growing.
    static constexpr int kBatchRows = 32;

    sqlite3_stmt* prepare(const QString& sql) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) fail(sql);
        return stmt;
    }

    // Binds `count` rows to the statement, in order, and steps it once.
    void write(sqlite3_stmt* stmt, const QString& sql, const std::vector<RowValue>* rows, int count) {
        const size_t width = columns_.size();
        for (int r = 0; r < count; ++r) {
            const std::vector<RowValue>& values = rows[r];
            for (size_t i = 0; i < width; ++i) {
                const size_t slot = size_t(r) * width + i;
                const int at = int(slot) + 1;
                const RowValue& v = values[i];
                int rc = SQLITE_OK;
                if (const auto* s = std::get_if<QString>(&v); s && !s->isNull()) {
                    rc = bindText(stmt, at, slot, fitted(columns_[i], *s));
                } else if (const auto* m = std::get_if<Money>(&v)) {
                    rc = sqlite3_bind_int64(stmt, at, m->raw());
                } else if (const auto* n = std::get_if<qint64>(&v)) {
                    rc = sqlite3_bind_int64(stmt, at, *n);
                } else if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
                    rc = bindText(stmt, at, slot, isoDateText(*d));
                } else {
                    rc = sqlite3_bind_null(stmt, at);
                }
                if (rc != SQLITE_OK) fail(sql);
            }
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) fail(sql);
    }

    // The text stays in utf8_ until the statement is stepped; SQLite stores UTF-8.
    int bindText(sqlite3_stmt* stmt, int at, size_t slot, const QString& s) {
        QByteArray& b = utf8_[slot];
        b = s.toUtf8();
        return sqlite3_bind_text(stmt, at, b.constData(), int(b.size()), SQLITE_STATIC);
    }

    [[noreturn]] void fail(const QString& sql) { throwSqliteError(db_, sql); }

    std::vector<ColumnDef> columns_;
    std::vector<QByteArray> utf8_;
    std::vector<std::vector<RowValue>> held_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* one_ = nullptr;
    sqlite3_stmt* batch_ = nullptr;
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
        : columns_(std::move(columns)) {
        pg_ = postgresHandle(c.qt());
        // Names from the catalogue only.
        sql_ = QStringLiteral("COPY %1(%2) FROM STDIN").arg(table.name, nameList(columns_));
        copy_ = sql_.toUtf8();
    }

    void add(const std::vector<RowValue>& values) override {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) data_ += '\t';
            const RowValue& v = values[i];
            if (const auto* s = std::get_if<QString>(&v); s && !s->isNull()) {
                field(fitted(columns_[i], *s));
            } else if (const auto* m = std::get_if<Money>(&v)) {
                number(m->raw());
            } else if (const auto* n = std::get_if<qint64>(&v)) {
                number(*n);
            } else if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
                data_ += isoDateText(*d).toLatin1();
            } else {
                data_ += "\\N";
            }
        }
        data_ += '\n';
        ++rows_;
        if (rows_ >= kBatchRows || data_.size() >= kBatchBytes) flush();
    }

    void flush() override {
        if (rows_ == 0) return;
        const QByteArray data = std::exchange(data_, QByteArray());
        rows_ = 0;
        PGresult* r = PQexec(pg_, copy_.constData());
        if (PQresultStatus(r) != PGRES_COPY_IN) fail(r);
        PQclear(r);
        // A refused send leaves the COPY to be ended; its result says why.
        const bool sent = PQputCopyData(pg_, data.constData(), int(data.size())) == 1;
        const bool ended = PQputCopyEnd(pg_, sent ? nullptr : "vurn: the rows could not be sent") == 1;
        PGresult* failed = nullptr;
        while ((r = PQgetResult(pg_))) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && !failed) failed = r;
            else PQclear(r);
        }
        if (failed || !sent || !ended) fail(failed);
    }

private:
    // A batch: enough rows that the round trips are small beside them, few
    // enough that the text stays small.
    static constexpr int kBatchRows = 5000;
    static constexpr qsizetype kBatchBytes = 1 << 20;

    // A text field: a backslash, a line break or a tab within is written
    // with a backslash, as COPY's text format reads it back.
    void field(const QString& s) {
        // Plain ASCII, the usual code or number, copied as it stands.
        const char16_t* units = reinterpret_cast<const char16_t*>(s.utf16());
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n && units[i] < 0x80 && units[i] != u'\\' && units[i] != u'\n' && units[i] != u'\r' && units[i] != u'\t') ++i;
        if (i == n) {
            const qsizetype at = data_.size();
            data_.resize(at + n);
            char* out = data_.data() + at;
            for (qsizetype k = 0; k < n; ++k) out[k] = char(units[k]);
            return;
        }
        // Otherwise UTF-8, each run up to a mark copied whole.
        const QByteArray utf8 = s.toUtf8();
        qsizetype run = 0;
        for (qsizetype k = 0; k < utf8.size(); ++k) {
            const char* escaped = nullptr;
            switch (utf8[k]) {
            case '\\': escaped = "\\\\"; break;
            case '\n': escaped = "\\n"; break;
            case '\r': escaped = "\\r"; break;
            case '\t': escaped = "\\t"; break;
            default: continue;
            }
            data_.append(utf8.constData() + run, k - run);
            data_ += escaped;
            run = k + 1;
        }
        data_.append(utf8.constData() + run, utf8.size() - run);
    }

    void number(qint64 n) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        data_.append(digits, end - digits);
    }

    [[noreturn]] void fail(PGresult* r) { throwPostgresError(pg_, r, sql_); }

    std::vector<ColumnDef> columns_;
    PGconn* pg_ = nullptr;
    QString sql_;
    QByteArray copy_;
    QByteArray data_;
    int rows_ = 0;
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

}  // namespace vurn::db
