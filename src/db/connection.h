#pragma once
// Connections to an SQLite file or a PostgreSQL database, statements whose
// values are always bound parameters, and a transaction guard.
//
// Every failure throws DbError; callers that show the Parts' messages catch it
// at the window. SQL text is always a fixed string of the program: values,
// whatever their origin, travel only through bind().

#include "base/money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vurn::db {

enum class Engine { Sqlite, Postgres };

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = QString());
    // The driver's description, as shown to the user after "原因：".
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }

private:
    QString message_;
    QString sql_;
};

// A yes/no column value: stored as 0 or 1.
struct Flag {
    bool on = false;
};

// SQL NULL of a given kind.
struct Null {};

// One bound value. Dates and timestamps are converted for the engine when bound.
class Value {
public:
    Value(Null) : kind_(Kind::Null) {}
    Value(const QString& s) : kind_(Kind::Text), v_(s) {}
    Value(const char* s) : kind_(Kind::Text), v_(QString::fromUtf8(s)) {}
    Value(int i) : kind_(Kind::Int), v_(qint64(i)) {}
    Value(qint64 i) : kind_(Kind::Int), v_(i) {}
    Value(Money m) : kind_(Kind::Int), v_(qint64(m.raw())) {}
    Value(Flag f) : kind_(Kind::Int), v_(qint64(f.on ? 1 : 0)) {}
    Value(const QDate& d) : kind_(d.isValid() ? Kind::Date : Kind::Null), v_(d) {}
    Value(const QDateTime& t) : kind_(t.isValid() ? Kind::Timestamp : Kind::Null), v_(t) {}
    // An optional text binds NULL when empty.
    Value(const std::optional<QString>& s) : kind_(s ? Kind::Text : Kind::Null), v_(s ? QVariant(*s) : QVariant()) {}

    QVariant toVariant(Engine e) const;

private:
    enum class Kind { Null, Text, Int, Date, Timestamp };
    Kind kind_;
    QVariant v_;
};

// Connection data for PostgreSQL. The password is only for a one-off test of
// typed data; normal connections leave it empty and the client library takes
// it from PostgreSQL's password file.
struct PgParams {
    QString host;  // empty: the local server
    int port = -1;
    QString user;
    QString password;
    QString database;

    // libpq keyword form "host=... port=... user=... dbname=... password=...".
    static PgParams fromConnectionString(const QString& text);
    // The server name as the user types it: "host", "host:port" or "(local)".
    static PgParams fromServerName(const QString& server, const QString& user, const QString& database);
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(Connection&& o) noexcept;
    Connection& operator=(Connection&& o) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an SQLite file; with create, a missing file is made, readable and
    // writable by its owner only.
    static Connection openSqlite(const QString& path, bool create = false);
    static Connection openPostgres(const PgParams& params);

    bool isOpen() const;
    Engine engine() const { return engine_; }
    bool isPostgres() const { return engine_ == Engine::Postgres; }
    QSqlDatabase qt() const;
    QString databaseName() const;  // file path or database name

    // Runs one statement with its values; returns the rows affected.
    int exec(const QString& sql, std::initializer_list<Value> values = {}) const;
    int exec(const QString& sql, const std::vector<Value>& values) const;
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString& sql, std::initializer_list<Value> values = {}) const;
    // Inserts and returns the new row's ID (the statement must not end in ';').
    qint64 insertReturningId(const QString& sql, std::initializer_list<Value> values = {}) const;

    bool tableExists(const QString& name) const;
    QStringList columnNames(const QString& table) const;

    void close();

private:
    friend class Transaction;
    QString name_;
    Engine engine_ = Engine::Sqlite;
    int txDepth_ = 0;
};

// A statement with its bound values and, for queries, its rows.
class Statement {
public:
    Statement(const Connection& c, const QString& sql);
    Statement(const Connection& c, const QString& sql, std::initializer_list<Value> values);

    Statement& bind(const Value& v);
    Statement& exec();
    bool next();
    int rowsAffected() const { return q_.numRowsAffected(); }

    int columnCount() const;
    QString columnName(int i) const;
    int indexOf(const QString& column) const;  // case-insensitive; throws when missing

    bool isNull(int i) const;
    bool isNull(const QString& c) const { return isNull(indexOf(c)); }
    QVariant value(int i) const;
    QVariant value(const QString& c) const { return value(indexOf(c)); }
    // NULL reads as empty text, 0, false or an invalid date.
    QString text(int i) const;
    QString text(const QString& c) const { return text(indexOf(c)); }
    Money money(int i) const;
    Money money(const QString& c) const { return money(indexOf(c)); }
    qint64 integer(int i) const;
    qint64 integer(const QString& c) const { return integer(indexOf(c)); }
    bool flag(int i) const;
    bool flag(const QString& c) const { return flag(indexOf(c)); }
    QDate date(int i) const;
    QDate date(const QString& c) const { return date(indexOf(c)); }
    QDateTime timestamp(int i) const;
    QDateTime timestamp(const QString& c) const { return timestamp(indexOf(c)); }

private:
    Engine engine_;
    QString sql_;
    QVariantList values_;
    QSqlQuery q_;
};

// Begins a transaction (a savepoint when one is already open on the
// connection) and rolls it back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& c_;
    int level_;
    bool done_ = false;
};

}  // namespace vurn::db
