#include "db/row_reader.h"

#include "base/iso_date.h"
#include "db/native_handle.h"
#include "db/whole_number.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>

namespace vurn::db {

namespace {

// No value, as the driver binds it: NULL, or a null text.
bool isNullValue(const QVariant& v) {
    return v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isNull());
}

}  // namespace

class RowReader::Result {
public:
    virtual ~Result() = default;
    virtual void exec(const std::vector<Value>& values) = 0;
    virtual int rows() const = 0;
    virtual bool isNull(int row, int i) const = 0;
    virtual QString text(int row, int i) const = 0;
    virtual Utf8Text utf8(int row, int i) const = 0;
    virtual qint64 integer(int row, int i) const = 0;
    virtual QDate date(int row, int i) const = 0;
    virtual int columns() const = 0;
    virtual QString columnName(int i) const = 0;
    int row = -1;
};

namespace {

// Every row stepped and copied at once: an integer as it is, a text as its
// UTF-8 bytes in one buffer.
class SqliteResult : public RowReader::Result {
public:
    SqliteResult(const Connection& c, const QString& sql) : db_(sqliteHandle(c.qt())), sql_(sql) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK)
            throwSqliteError(db_, sql_);
        columns_ = sqlite3_column_count(stmt_);
    }
    ~SqliteResult() override { sqlite3_finalize(stmt_); }

    void exec(const std::vector<Value>& values) override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        cells_.clear();
        texts_.clear();
        numbers_.clear();
        rows_ = 0;
        std::vector<QByteArray> bound;
        bound.reserve(values.size());
        for (int i = 0; i < int(values.size()); ++i) {
            const QVariant v = values[size_t(i)].toVariant(Engine::Sqlite);
            int rc;
            if (isNullValue(v)) {
                rc = sqlite3_bind_null(stmt_, i + 1);
            } else if (v.metaType().id() == QMetaType::LongLong) {
                rc = sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
            } else {
                bound.push_back(v.toString().toUtf8());
                rc = sqlite3_bind_text(stmt_, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_STATIC);
            }
            if (rc != SQLITE_OK) throwSqliteError(db_, sql_);
        }
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
            for (int i = 0; i < columns_; ++i) {
                // The column's value once, then its parts: each column call
                // looks the value up again.
                sqlite3_value* v = sqlite3_column_value(stmt_, i);
                Cell cell;
                cell.type = sqlite3_value_type(v);
                if (cell.type == SQLITE_INTEGER) {
                    cell.value = sqlite3_value_int64(v);
                } else if (cell.type == SQLITE_FLOAT) {
                    cell.value = std::bit_cast<qint64>(sqlite3_value_double(v));
                } else if (cell.type != SQLITE_NULL) {
                    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    cell.value = texts_.size();
                    cell.size = sqlite3_value_bytes(v);
                    texts_.append(t, cell.size);
                }
                cells_.push_back(cell);
            }
            ++rows_;
        }
        // Finished: the statement holds no read lock once it returns.
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE) throwSqliteError(db_, sql_);
    }

    int rows() const override { return rows_; }
    int columns() const override { return columns_; }
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }
    bool isNull(int row, int i) const override { return cell(row, i).type == SQLITE_NULL; }

    QString text(int row, int i) const override {
        const Cell& c = cell(row, i);
        switch (c.type) {
        case SQLITE_NULL: return QString();
        case SQLITE_INTEGER: return QString::number(c.value);
        case SQLITE_FLOAT: return QString::number(std::bit_cast<double>(c.value));
        default: return QString::fromUtf8(texts_.constData() + c.value, c.size);
        }
    }

    Utf8Text utf8(int row, int i) const override {
        const Cell& c = cell(row, i);
        switch (c.type) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: {
            // A number in a text column: its digits, kept with the result.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, c.value).ptr;
            return kept(digits, end - digits);
        }
        case SQLITE_FLOAT: {
            const QByteArray digits = text(row, i).toUtf8();
            return kept(digits.constData(), digits.size());
        }
        default: return {texts_.constData() + c.value, c.size};
        }
    }

    qint64 integer(int row, int i) const override {
        const Cell& c = cell(row, i);
        switch (c.type) {
        case SQLITE_NULL: return 0;
        case SQLITE_INTEGER: return c.value;
        case SQLITE_FLOAT: return realWholePart(std::bit_cast<double>(c.value));
        default: return wholePart(texts_.constData() + c.value, c.size);
        }
    }

    QDate date(int row, int i) const override {
        const Cell& c = cell(row, i);
        if (c.type != SQLITE_TEXT) return QDate();
        return isoDateOf(texts_.constData() + c.value, std::size_t(c.size));
    }

private:
    // Small, as a grouped result may hold hundreds of thousands of rows: the
    // integer, the real's bits or the text's place in the buffer.
    struct Cell {
        qint64 value = 0;
        int size = 0;
        int type = SQLITE_NULL;
    };
    const Cell& cell(int row, int i) const {
        if (i < 0 || i >= columns_) throw DbError::fault(QStringLiteral("no column number %1").arg(i), sql_);
        return cells_[size_t(row) * size_t(columns_) + size_t(i)];
    }

    // Bytes kept with the result, where no later number moves them: a report
    // reads a year or a month of every row as text.
    Utf8Text kept(const char* bytes, qsizetype size) const {
        if (numbers_.empty() || numbersUsed_ + size > kNumberBlock) {
            numbers_.emplace_back();
            numbersUsed_ = 0;
        }
        char* at = numbers_.back().data() + numbersUsed_;
        std::memcpy(at, bytes, size_t(size));
        numbersUsed_ += size;
        return {at, size};
    }

    sqlite3* db_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    QByteArray texts_;
    // Numbers read as UTF-8 text, in blocks; a deque never moves what it
    // holds. A real's digits are far fewer than a block.
    static constexpr qsizetype kNumberBlock = 4096;
    mutable std::deque<std::array<char, kNumberBlock>> numbers_;
    mutable qsizetype numbersUsed_ = 0;
};

// One round trip with typed parameters, the values read from the result as
// the server sent them (text), only when asked.
class PostgresResult : public RowReader::Result {
public:
    PostgresResult(const Connection& c, const QString& sql, bool serial)
        : pg_(postgresHandle(c.qt())), sql_(sql), numbered_(numberedParameters(sql).toUtf8()), serial_(serial) {}
    ~PostgresResult() override { PQclear(result_); }

    void exec(const std::vector<Value>& values) override {
        PQclear(std::exchange(result_, nullptr));
        const PostgresParameters p(values);
        PGresult* r = serial_ ? execSerial(p.params, p.types)
                              : PQexecParams(pg_, numbered_.constData(), int(p.params.size()), p.types.data(),
                                             p.params.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throwPostgresError(pg_, r, sql_);
        result_ = r;
        columns_ = PQnfields(r);
    }

    int rows() const override { return result_ ? PQntuples(result_) : 0; }
    int columns() const override { return columns_; }
    QString columnName(int i) const override { return QString::fromUtf8(PQfname(result_, i)); }
    bool isNull(int row, int i) const override { return PQgetisnull(result_, row, column(i)) != 0; }

    QString text(int row, int i) const override {
        const int c = column(i);
        if (PQgetisnull(result_, row, c)) return QString();
        return QString::fromUtf8(PQgetvalue(result_, row, c), PQgetlength(result_, row, c));
    }

    Utf8Text utf8(int row, int i) const override {
        const int c = column(i);
        if (PQgetisnull(result_, row, c)) return {};
        return {PQgetvalue(result_, row, c), PQgetlength(result_, row, c)};
    }

    qint64 integer(int row, int i) const override {
        const int c = column(i);
        if (PQgetisnull(result_, row, c)) return 0;
        return postgresFigure(result_, row, c);
    }

    QDate date(int row, int i) const override {
        const int c = column(i);
        if (PQgetisnull(result_, row, c)) return QDate();
        // The driver's session shows dates in ISO form.
        return isoDateOf(PQgetvalue(result_, row, c), std::size_t(PQgetlength(result_, row, c)));
    }

private:
    // The statement between two settings of the parallel workers, sent
    // together and answered together: the first keeps the session's value
    // and sets none for the transaction, the last puts the value back. Outside
    // a transaction the three run as one, so the setting ends with them;
    // inside one it is restored before the caller's next statement. The
    // statement's result, or its failure; a failure of the settings
    // themselves counts as the statement's.
    PGresult* execSerial(const std::vector<const char*>& params, const std::vector<Oid>& types) {
        static const char* const kKeep =
            "SELECT set_config('vurn.parallel_workers', current_setting('max_parallel_workers_per_gather'), true), "
            "set_config('max_parallel_workers_per_gather', '0', true)";
        static const char* const kRestore =
            "SELECT set_config('max_parallel_workers_per_gather', current_setting('vurn.parallel_workers'), true)";
        if (PQenterPipelineMode(pg_) != 1) throwPostgresError(pg_, nullptr, sql_);
        int sent = 0;
        if (PQsendQueryParams(pg_, kKeep, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1) ++sent;
        if (sent == 1 && PQsendQueryParams(pg_, numbered_.constData(), int(params.size()), types.data(),
                                           params.data(), nullptr, nullptr, 0) == 1)
            ++sent;
        if (sent == 2 && PQsendQueryParams(pg_, kRestore, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1) ++sent;
        std::optional<PostgresAnswers> answers;
        if (PQpipelineSync(pg_) == 1) answers.emplace(pg_, sent);
        PQexitPipelineMode(pg_);
        PGresult* rows = answers ? answers->take(1) : nullptr;
        if (sent < 3 || !answers || !answers->synced() || answers->failure() || !rows) {
            PQclear(rows);
            throwPostgresError(pg_, answers ? answers->takeFailure() : nullptr, sql_);
        }
        return rows;
    }

    int column(int i) const {
        if (i < 0 || i >= columns_) throw DbError::fault(QStringLiteral("no column number %1").arg(i), sql_);
        return i;
    }

    pg_conn* pg_;
    QString sql_;
    QByteArray numbered_;
    PGresult* result_ = nullptr;
    int columns_ = 0;
    bool serial_ = false;
};

}  // namespace

RowReader::RowReader(const Connection& c, const QString& sql, Plan plan) : sql_(sql) {
    if (c.isPostgres()) result_ = std::make_unique<PostgresResult>(c, sql, plan == Plan::Serial);
    else result_ = std::make_unique<SqliteResult>(c, sql);
}

RowReader::~RowReader() = default;

RowReader& RowReader::exec(const std::vector<Value>& values) {
    result_->row = -1;
    order_.clear();
    place_ = -1;
    result_->exec(values);
    return *this;
}

void RowReader::orderRows(const std::vector<OrderKey>& keys) {
    const int rows = result_->rows();
    // Each key's place among the keys of its kind.
    std::vector<std::size_t> slot(keys.size());
    std::size_t texts = 0, numbers = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].column < 0 || keys[k].column >= result_->columns())
            throw DbError::fault(QStringLiteral("no column number %1").arg(keys[k].column), sql_);
        slot[k] = keys[k].as == OrderKey::As::Integer ? numbers++ : texts++;
    }
    // Every key of every row read once, then compared in place.
    std::vector<std::string_view> byteKeys(std::size_t(rows) * texts);
    std::vector<qint64> numberKeys(std::size_t(rows) * numbers);
    for (int r = 0; r < rows; ++r)
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].as == OrderKey::As::Integer) {
                numberKeys[std::size_t(r) * numbers + slot[k]] = result_->integer(r, keys[k].column);
            } else if (const Utf8Text t = result_->utf8(r, keys[k].column); !t.isNull()) {
                byteKeys[std::size_t(r) * texts + slot[k]] = std::string_view(t.data, std::size_t(t.size));
            }
        }
    order_.resize(std::size_t(rows));
    for (int r = 0; r < rows; ++r) order_[std::size_t(r)] = r;
    // string_view compares as unsigned bytes, shorter first on a common
    // start; rows equal in every key by the order read.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].as == OrderKey::As::Integer) {
                const qint64 x = numberKeys[std::size_t(a) * numbers + slot[k]], y = numberKeys[std::size_t(b) * numbers + slot[k]];
                if (x != y) return x < y;
            } else if (const int c = byteKeys[std::size_t(a) * texts + slot[k]].compare(
                           byteKeys[std::size_t(b) * texts + slot[k]]);
                       c != 0) {
                return c < 0;
            }
        }
        return a < b;
    });
    place_ = -1;
    result_->row = -1;
}

bool RowReader::next() {
    const int rows = result_->rows();
    if (place_ + 1 >= rows) {
        place_ = rows;
        result_->row = rows;
        return false;
    }
    ++place_;
    // The row at this place: the statement's own order unless the program gave one.
    result_->row = order_.empty() ? place_ : order_[std::size_t(place_)];
    return true;
}

int RowReader::rows() const { return result_->rows(); }

int RowReader::indexOf(const QString& column) const {
    for (int i = 0; i < result_->columns(); ++i)
        if (result_->columnName(i).compare(column, Qt::CaseInsensitive) == 0) return i;
    throw DbError::fault(QStringLiteral("no column %1").arg(column), sql_);
}

int RowReader::current() const {
    if (result_->row < 0 || result_->row >= result_->rows()) throw DbError::fault(QStringLiteral("no current row"), sql_);
    return result_->row;
}

bool RowReader::isNull(int i) const { return result_->isNull(current(), i); }
QString RowReader::text(int i) const { return result_->text(current(), i); }
Utf8Text RowReader::utf8(int i) const { return result_->utf8(current(), i); }
Money RowReader::money(int i) const { return Money::fromRaw(integer(i)); }
qint64 RowReader::integer(int i) const { return result_->integer(current(), i); }
QDate RowReader::date(int i) const { return result_->date(current(), i); }

}  // namespace vurn::db
