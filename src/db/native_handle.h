#pragma once
// The engines' own handles behind a connection's driver, for the few paths
// where going through the driver costs more than the engine's work (bulk
// report rows, whole report reads, SQLite's LIKE), and the DbError of a
// failure reported there, of the same kind the driver's failures give.

#include "db/connection.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>

#include <memory>
#include <vector>

class QSqlError;
struct sqlite3;
struct pg_conn;
struct pg_result;

namespace vurn::db {

// The engine's own words of a failure the Qt driver reports (the driver's
// when the engine gave none).
QString driverFailureText(const QSqlError& e);

// Throws DbError when the connection is not of that engine or has no handle.
sqlite3* sqliteHandle(const QSqlDatabase& db);
pg_conn* postgresHandle(const QSqlDatabase& db);

// The failure SQLite reports on the handle.
[[noreturn]] void throwSqliteError(sqlite3* db, const QString& sql);
// The failure of a result (null: the connection's own message); the result
// is freed.
[[noreturn]] void throwPostgresError(pg_conn* conn, pg_result* result, const QString& sql);

// Throws MoneyOverflow when an engine's failure (its code: SQLite's number,
// PostgreSQL's SQLSTATE) is its refusal of a figure beyond its range: a sum
// past 64 bits, which SQLite tells by its message alone, or a number that
// does not fit its column's type. Every failure of a statement passes here
// before it becomes a DbError, so a caller meets one failure of a figure out
// of range whichever engine and reader ran the statement, and reads no
// engine's words.
void refuseOverflow(Engine engine, const QString& code, const QString& message);

// The figure of a value the server sent as text, not NULL: a real's
// (float4, float8) by its value, any other number's by its digits
// (db/whole_number.h).
qint64 postgresFigure(const pg_result* result, int row, int column);

// The setting, as a SELECT's expression, that plans the reads of the
// transaction (or savepoint) it is made in for their whole results: a cursor
// is planned for its first rows by default, which suits a list a user
// scrolls, not a read of every row. It ends with the transaction.
inline constexpr char kPlanWholeResults[] = "set_config('cursor_tuple_fraction', '1', true)";

// Runs statements of fixed program text without values, separated by
// semicolons, in one round trip on a PostgreSQL connection. Throws DbError.
void execPostgresScript(const Connection& c, const QByteArray& sql);

// The statement with its ?s outside quoted text numbered $1, $2 ... as the
// PostgreSQL client library takes them.
QString numberedParameters(const QString& sql);

// The rows one statement of a PostgresBatch answered, read forward from
// before the first row; values as the server sent them (text). Readers as
// Statement's: NULL reads as empty text, 0 or an invalid date.
class PostgresRows {
public:
    PostgresRows(pg_result* result, const QString& sql);
    ~PostgresRows();
    PostgresRows(const PostgresRows&) = delete;
    PostgresRows& operator=(const PostgresRows&) = delete;

    bool next();
    int rows() const;
    // The server's tag of what ran ("COMMIT"; a COMMIT of a failed transaction answers "ROLLBACK").
    QString command() const;
    // A result column's position by its name, whatever its case; DbError
    // when the result has none.
    int indexOf(const QString& column) const;
    bool isNull(int i) const;
    QString text(int i) const;
    qint64 integer(int i) const;
    QDate date(int i) const;

private:
    int cell(int i) const;
    pg_result* result_;
    QString sql_;
    int row_ = -1;
};

// A statement's values as the PostgreSQL client library takes parameters:
// each value's text (a NULL none) and type (an Oid; a NULL keeps its type
// where it has one, a bare one takes its context's).
struct PostgresParameters {
    explicit PostgresParameters(const std::vector<Value>& values);
    std::vector<QByteArray> texts;
    std::vector<const char*> params;
    std::vector<unsigned int> types;
};

// The answers of one round trip sent through the client library's pipeline:
// `requests` requests ended by a synchronisation. Every answer up to the
// synchronisation is read at once, so the connection is idle in its pipeline
// again whatever failed; each request's first successful result (rows or a
// command's) is kept, and the first failure with the request it answered (a
// request after a failure answers as aborted, and counts as neither).
class PostgresAnswers {
public:
    PostgresAnswers(pg_conn* conn, int requests);
    ~PostgresAnswers();
    PostgresAnswers(const PostgresAnswers&) = delete;
    PostgresAnswers& operator=(const PostgresAnswers&) = delete;

    // Whether the synchronisation came; without it the connection has
    // nothing more to say (it is gone).
    bool synced() const { return synced_; }
    // The first failure, null without one, and the request it answered (from 0; -1 none).
    pg_result* failure() const { return failure_; }
    int failedRequest() const { return failedRequest_; }
    // Request i's first successful result, null without one; the caller
    // frees what it takes.
    pg_result* take(int i);
    pg_result* takeFailure();

private:
    std::vector<pg_result*> results_;
    pg_result* failure_ = nullptr;
    int failedRequest_ = -1;
    bool synced_ = false;
};

// Statements sent to PostgreSQL in one round trip and answered together
// (the client library's pipeline mode), for a transaction whose statements
// depend only on the earlier ones having run: the server runs them in order,
// each (in READ COMMITTED) with a snapshot taken as it starts, and after a
// failure runs none of the rest. Each statement is prepared on the server at
// its first use and kept while the batch lives; values are always bound
// parameters.
class PostgresBatch {
public:
    explicit PostgresBatch(const Connection& c);
    ~PostgresBatch();
    PostgresBatch(const PostgresBatch&) = delete;
    PostgresBatch& operator=(const PostgresBatch&) = delete;

    // Queues a statement of fixed text, with ?s for its values.
    void add(const QString& sql, const std::vector<Value>& values = {});
    // Sends the queued statements and reads every answer, so the connection
    // is idle again whatever happened; then rows(i) holds the answer of the
    // i-th statement queued. Throws the first failure's DbError.
    void run();
    PostgresRows& rows(int i);
    // After run(): whether the i-th statement queued has its answer in rows(i);
    // how many of the statements, in order, went to the connection; and the
    // one the server refused in its own words, with the server's state (-1:
    // none), past which it ran nothing.
    bool answered(int i) const { return i >= 0 && i < int(rows_.size()) && rows_[size_t(i)]; }
    int sent() const { return sent_; }
    int refused() const { return refused_; }

private:
    struct Queued {
        QString sql;
        std::vector<Value> values;
    };
    pg_conn* handle();

    const Connection& c_;
    pg_conn* preparedOn_ = nullptr;
    QHash<QString, QByteArray> prepared_;  // statement text -> name on the server
    std::vector<Queued> queued_;
    std::vector<std::unique_ptr<PostgresRows>> rows_;
    int sent_ = 0;
    int refused_ = -1;
};

}  // namespace vurn::db
