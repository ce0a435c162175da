#include "db/streamed_read.h"

#include "base/iso_date.h"
#include "db/native_handle.h"
#include "db/whole_number.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDate>

#include <atomic>
#include <charconv>
#include <deque>
#include <optional>
#include <utility>

namespace vurn::db {

// One engine's way of reading: run, then hand over the wanted columns of
// each row in turn.
class StreamedRead::Source {
public:
    virtual ~Source() = default;
    virtual void exec(const std::vector<Value>& values) = 0;
    // A result column's position by its name, whatever its case.
    virtual int indexOf(const QString& column) const = 0;
    virtual bool next(std::vector<Field>& fields) = 0;

    // The position of each column asked for and how it is read.
    struct Wanted {
        int at;
        As as;
    };
    std::vector<Wanted> wanted;
};

namespace {

using Field = StreamedRead::Field;
using As = StreamedRead::As;

void readDate(Field& f, const char* text, qsizetype size) {
    const QDate d = isoDateOf(text, std::size_t(size));
    f.null = !d.isValid();
    f.number = d.isValid() ? d.toJulianDay() : 0;
}

[[noreturn]] void noColumn(const QString& column, const QString& sql) {
    throw DbError::fault(QStringLiteral("no column %1").arg(column), sql);
}

// A cursor of the read's own, fetched a batch at a time through the client
// library's pipeline.
class PostgresStream final : public StreamedRead::Source {
public:
    PostgresStream(const Connection& c, const QString& sql) : c_(c), pg_(postgresHandle(c.qt())), sql_(sql) {}
    ~PostgresStream() override {
        PQclear(batch_);
        // Every answer asked for is read, so the connection leaves the
        // pipeline idle whatever happened.
        while (!requests_.empty()) {
            PQclear(readAnswer());
            PQclear(std::exchange(lastFailure_, nullptr));
        }
        if (pipelined_) PQexitPipelineMode(pg_);
        if (!open_) return;
        // A read that failed rolls its own transaction back (as the
        // transaction ends unless committed); in the caller's, the cursor
        // goes (a failed transaction has lost it already).
        try {
            if (ownTx_ && !failed_) ownTx_->commit();
            else if (!ownTx_ && !failed_) PQclear(PQexec(pg_, ("CLOSE " + name_).constData()));
        } catch (const DbError&) {
            // The connection is gone; nothing is left open on it.
        }
    }

    void exec(const std::vector<Value>& values) override {
        static std::atomic<int> cursors{0};
        name_ = "vurn_result" + QByteArray::number(++cursors);
        fetch_ = "FETCH " + QByteArray::number(kBatchRows) + " FROM " + name_;
        if (PQenterPipelineMode(pg_) != 1) fail(nullptr);
        pipelined_ = true;
        // A cursor lives inside a transaction; a read that finds none begins
        // its own, which the connection counts as open until the read ends.
        const bool own = c_.transactionDepth() == 0;
        if (own) ownTx_.emplace(c_, Transaction::ReadsBegunByCaller{});
        open_ = true;
        const PostgresParameters p(values);
        const QByteArray declare = "DECLARE " + name_ + " NO SCROLL CURSOR FOR " + numberedParameters(sql_).toUtf8();
        // Every row is read: the plan is made for the whole result, not its first rows.
        const QByteArray plan = QByteArrayLiteral("SELECT ") + kPlanWholeResults;
        const bool sent = (!own || send("BEGIN")) && send(plan.constData()) &&
                          PQsendQueryParams(pg_, declare.constData(), int(p.params.size()), p.types.data(),
                                            p.params.data(), nullptr, nullptr, 0) == 1 &&
                          askBatch(own ? 4 : 3);
        if (!sent) fail(nullptr);
        takeBatch();
        kinds_.resize(size_t(PQnfields(batch_)));
        for (int i = 0; i < int(kinds_.size()); ++i) kinds_[size_t(i)] = kindOf(PQftype(batch_, i));
    }

    int indexOf(const QString& column) const override {
        for (int i = 0; i < PQnfields(batch_); ++i)
            if (QString::fromUtf8(PQfname(batch_, i)).compare(column, Qt::CaseInsensitive) == 0) return i;
        noColumn(column, sql_);
    }

    bool next(std::vector<Field>& fields) override {
        if (++row_ >= rows_) {
            if (rows_ < kBatchRows) return false;
            takeBatch();
            if (++row_ >= rows_) return false;
        }
        static constexpr char kTrue[] = "true", kFalse[] = "false";
        for (size_t k = 0; k < wanted.size(); ++k) {
            const int i = wanted[k].at;
            Field& f = fields[k];
            f.null = PQgetisnull(batch_, row_, i) != 0;
            if (f.null) continue;
            const char* t = PQgetvalue(batch_, row_, i);
            const qsizetype size = PQgetlength(batch_, row_, i);
            const Kind kind = kinds_[size_t(i)];
            switch (wanted[k].as) {
            case As::Text:
                if (kind == Kind::Truth) {
                    // As the driver shows a truth value.
                    const bool yes = *t == 't';
                    f.text = yes ? kTrue : kFalse;
                    f.size = yes ? 4 : 5;
                } else {
                    f.text = t;
                    f.size = size;
                }
                break;
            case As::Date: readDate(f, t, size); break;
            case As::Figure: f.number = figure(kind, t, size); break;
            }
        }
        return true;
    }

private:
    static constexpr int kBatchRows = 5000;

    // What a value is, as far as a field cares: a figure reads an integer at
    // once, a real by its value and anything else as a decimal, each by its
    // whole part (db/whole_number.h); a text shows a truth value as the
    // driver did.
    enum class Kind { Text, Integer, Decimal, Real, Truth };

    static Kind kindOf(Oid type) {
        switch (type) {
        case 16: return Kind::Truth;  // bool
        case 20:                      // int8
        case 21:                      // int2
        case 23: return Kind::Integer;  // int4
        case 700:                       // float4
        case 701: return Kind::Real;    // float8
        case 1700: return Kind::Decimal;  // numeric
        default: return Kind::Text;
        }
    }

    static qint64 figure(Kind kind, const char* t, qsizetype size) {
        switch (kind) {
        case Kind::Integer: {
            qint64 n = 0;
            std::from_chars(t, t + size, n);
            return n;
        }
        case Kind::Real: return realWholePart(t, size);
        default: return wholePart(t, size);
        }
    }

    bool send(const char* sql) { return PQsendQueryParams(pg_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1; }

    // Asks for the next batch, ending the round trip's requests (`requests`
    // of them, the fetch included) with a synchronisation.
    bool askBatch(int requests = 1) {
        if (!send(fetch_.constData()) || PQpipelineSync(pg_) != 1) return false;
        requests_.push_back(requests);
        return true;
    }

    // The answers of the oldest round trip up to its synchronisation: its
    // batch, or its first failure (a request after a failure answers as
    // aborted). Null when the connection has nothing more to say.
    PGresult* readAnswer() {
        const int requests = requests_.front();
        requests_.pop_front();
        PostgresAnswers answers(pg_, requests);
        // The batch is the last request's answer (the fetch).
        PGresult* rows = answers.take(requests - 1);
        if (rows && PQresultStatus(rows) != PGRES_TUPLES_OK) PQclear(std::exchange(rows, nullptr));
        if (answers.failure() || !rows) {
            PQclear(rows);
            // Kept for the caller to read the reason from; null without one.
            lastFailure_ = answers.takeFailure();
            return nullptr;
        }
        return rows;
    }

    // The next batch in hand, the one after it asked for while its rows are read.
    void takeBatch() {
        PQclear(std::exchange(batch_, nullptr));
        PGresult* r = readAnswer();
        if (!r) fail(std::exchange(lastFailure_, nullptr));
        batch_ = r;
        rows_ = PQntuples(r);
        row_ = -1;
        if (rows_ == kBatchRows && !askBatch()) fail(nullptr);
    }

    [[noreturn]] void fail(PGresult* failure) {
        failed_ = true;
        throwPostgresError(pg_, failure, sql_);
    }

    const Connection& c_;
    pg_conn* pg_;
    QString sql_;
    QByteArray name_;
    QByteArray fetch_;
    bool pipelined_ = false;
    bool open_ = false;
    bool failed_ = false;
    std::optional<Transaction> ownTx_;
    std::deque<int> requests_;  // of each round trip not yet read, oldest first
    PGresult* lastFailure_ = nullptr;
    PGresult* batch_ = nullptr;
    int rows_ = 0;
    int row_ = -1;
    std::vector<Kind> kinds_;
};

// The statement stepped one row at a time; finished when the read ends.
class SqliteStream final : public StreamedRead::Source {
public:
    SqliteStream(const Connection& c, const QString& sql) : db_(sqliteHandle(c.qt())), sql_(sql) {}
    ~SqliteStream() override { sqlite3_finalize(stmt_); }

    void exec(const std::vector<Value>& values) override {
        const QByteArray utf8 = sql_.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK)
            throwSqliteError(db_, sql_);
        std::vector<QByteArray> bound;
        bound.reserve(values.size());
        for (int i = 0; i < int(values.size()); ++i) {
            const QVariant v = values[size_t(i)].toVariant(Engine::Sqlite);
            int rc;
            if (v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isNull())) {
                rc = sqlite3_bind_null(stmt_, i + 1);
            } else if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int) {
                rc = sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
            } else {
                bound.push_back(v.toString().toUtf8());
                rc = sqlite3_bind_text(stmt_, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) throwSqliteError(db_, sql_);
        }
    }

    int indexOf(const QString& column) const override {
        for (int i = 0; i < sqlite3_column_count(stmt_); ++i)
            if (QString::fromUtf8(sqlite3_column_name(stmt_, i)).compare(column, Qt::CaseInsensitive) == 0) return i;
        noColumn(column, sql_);
    }

    bool next(std::vector<Field>& fields) override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) throwSqliteError(db_, sql_);
        for (size_t k = 0; k < wanted.size(); ++k) {
            const int i = wanted[k].at;
            Field& f = fields[k];
            // The type first: reading a number as text makes its text.
            const int type = sqlite3_column_type(stmt_, i);
            f.null = type == SQLITE_NULL;
            if (f.null) continue;
            if (wanted[k].as == As::Figure && type == SQLITE_INTEGER) {
                f.number = sqlite3_column_int64(stmt_, i);
                continue;
            }
            if (wanted[k].as == As::Figure && type == SQLITE_FLOAT) {
                f.number = realWholePart(sqlite3_column_double(stmt_, i));
                continue;
            }
            // The text first, then its size: SQLite makes the text of a number on the first call.
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
            const qsizetype size = sqlite3_column_bytes(stmt_, i);
            switch (wanted[k].as) {
            case As::Text:
                f.text = t;
                f.size = size;
                break;
            case As::Date: readDate(f, t, size); break;
            case As::Figure: f.number = wholePart(t, size); break;
            }
        }
        return true;
    }

private:
    sqlite3* db_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

StreamedRead::StreamedRead(const Connection& c, const QString& sql, std::vector<Column> columns)
    : columns_(std::move(columns)), fields_(columns_.size()) {
    if (c.isPostgres()) source_ = std::make_unique<PostgresStream>(c, sql);
    else source_ = std::make_unique<SqliteStream>(c, sql);
}

StreamedRead::~StreamedRead() = default;

void StreamedRead::exec(const std::vector<Value>& values) {
    source_->exec(values);
    source_->wanted.clear();
    for (const Column& column : columns_) source_->wanted.push_back({source_->indexOf(column.name), column.as});
}

bool StreamedRead::next() { return source_->next(fields_); }

}  // namespace vurn::db
