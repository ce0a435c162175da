#pragma once
// Connections to an SQLite file or a PostgreSQL database, statements whose
// values are always bound parameters, and a transaction guard.
//
// Every failure throws DbError; callers that show the windows' own messages catch it
// at the window. A figure beyond the 64-bit range, handed over or refused by
// the engine itself, throws MoneyOverflow instead, wherever it is read. SQL text is always a fixed string of the program: values,
// whatever their origin, travel only through bind().

#include "base/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vurn::db {

enum class Engine { Sqlite, Postgres };

class DbError : public std::runtime_error {
public:
    // What kind of failure it is, so a window can answer each in its own way.
    enum class Kind {
        Other,
        DuplicateKey,    // a unique index refused the row (a number or code that exists)
        InUse,           // the rows are locked by another workstation past the wait limit, or a deadlock
        ConnectionLost,  // the connection is closed or the server went away
    };

    // Whose words message() holds. Only the program's own sentences are
    // shown to a user as they stand: the engine's may be in any language the
    // server speaks, and a fault of the program has no words for a user.
    enum class Origin {
        Engine,   // the engine's, its driver's or the system's description
        Fault,    // the program met what it never should (a table, column or row it relies on)
        Program,  // the program's own sentence for the user
        // The program's own words for what happened, after the usual
        // failure text, as an engine's reason would stand there
        ProgramReason,
    };

    DbError(const QString& message, const QString& sql = QString(), Kind kind = Kind::Other,
            Origin origin = Origin::Engine);
    // A failure told in the program's own sentence.
    static DbError sentence(const QString& text, const QString& sql = QString());
    // A failure the user is told as any unforeseen one, with the program's
    // own words for what happened as its reason.
    static DbError unforeseen(const QString& reason, const QString& sql = QString());
    // A failure a PostgreSQL server described: its words begin with their
    // severity ("错误:  ", "ERROR:  "), which the engine's other words (SQLite's)
    // never carry.
    static DbError fromServer(const QString& message, const QString& sql, Kind kind);
    // A fault of the program itself, described for its developers.
    static DbError fault(const QString& what, const QString& sql = QString());

    // The driver's description as it came; reason() is what a user reads of it.
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }
    Kind kind() const { return kind_; }
    Origin origin() const { return origin_; }

    // The text a window shows for this failure, always the program's words:
    // its own duplicate text for a duplicate key, one text for data in use
    // and one for a lost connection; otherwise the program's own sentence,
    // or for a failure not foreseen (the engine's words, in whatever
    // language, or a fault) unforeseenFailureText().
    QString userText(const QString& duplicateText = QString()) const;
    // The reason shown after a window's own failure text ("原因："): what
    // happened to data in use or to a lost connection; the program's own
    // sentence as it stands; the engine's message, for a failed statement
    // only its first line (the rest echoes the statement, marks a place in
    // it and may quote stored values) with the SQLSTATE the driver gives;
    // for a fault, or a failure without words, unforeseenFailureReason().
    QString reason() const;

private:
    // A fault's own note, with its statement, goes to standard error the
    // first time userText() or reason() tells the failure to a user (copies
    // of the failure share that), since the user reads no word of it.
    void noteFault() const;

    QString message_;
    QString sql_;
    Kind kind_;
    Origin origin_;
    bool fromServer_ = false;
    std::shared_ptr<std::atomic_bool> faultNoted_;
};

// The texts userText() gives for data in use, for a lost connection and for
// any failure not foreseen.
QString dataInUseText();
QString connectionLostText();
QString unforeseenFailureText();
// The same three as DbError::reason() tells them after a window's own text:
// what happened, with no apology and no advice, which the window's text gives.
QString dataInUseReason();
QString connectionLostReason();
QString unforeseenFailureReason();

// A failed statement's message as reason() tells it: its first line alone
// (PostgreSQL goes on with the statement as the server got it after
// "LINE 1:" or, speaking Chinese, "第1行", a caret under the place, and the
// detail, hint and context, which may quote stored values), without the
// severity a server puts before its words ("ERROR:  ", "错误:  "), and with
// the SQLSTATE the driver adds on a line of its own at the end.
QString statementFailureReason(const QString& message, bool fromServer);
// The words of a failure's first line, without a server's severity and
// without the SQLSTATE: what a server says of one kind of failure, to be
// compared with what it said of another.
QString failureWords(const QString& message, bool fromServer);


// The kind of a PostgreSQL failure from its SQLSTATE (empty: the client
// has no state, the connection is gone).
DbError::Kind postgresErrorKind(const QString& sqlstate);

// The statement with each ? outside quoted text replaced by what standIn
// gives for its number (0, 1 ...).
QString replacePlaceholders(const QString& sql, const std::function<QString(int)>& standIn);

// How long a statement waits for rows another connection holds before it
// fails with DbError::Kind::InUse; the same limit on both engines.
inline constexpr int kDefaultLockWaitMs = 10000;

// True while this thread has a write transaction open on any connection; the
// program installs it as the dialog seam's guard, so no window asks a question
// while other workstations wait for the rows it holds.
bool writeTransactionOpen();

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
    // A text drops the characters no engine stores (withoutUnstoredCharacters):
    // every value bound on any path is a Value, so no box can send one.
    Value(const QString& s);
    Value(const char* s) : Value(QString::fromUtf8(s)) {}
    Value(int i) : kind_(Kind::Int), v_(qint64(i)) {}
    Value(qint64 i) : kind_(Kind::Int), v_(i) {}
    Value(Money m) : kind_(Kind::Int), v_(qint64(m.raw())) {}
    Value(Flag f) : kind_(Kind::Int), v_(qint64(f.on ? 1 : 0)) {}
    Value(const QDate& d) : kind_(d.isValid() ? Kind::Date : Kind::Null), v_(d) {}
    Value(const QDateTime& t) : kind_(t.isValid() ? Kind::Timestamp : Kind::Null), v_(t) {}
    // An optional text binds NULL when empty.
    Value(const std::optional<QString>& s) : Value(s ? Value(*s) : Value(Null{})) {}

    QVariant toVariant(Engine e) const;
    // The value's SQL type on PostgreSQL ("BIGINT", "TEXT"...); empty for NULL.
    QString pgType() const;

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
    // How long the opening waits for the server to answer.
    int connectTimeoutSeconds = 10;

    // The server name as the user types it: "host", "host:port" or "(local)".
    static PgParams fromServerName(const QString& server, const QString& user, const QString& database);
};

class Statement;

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
    // Opens an existing SQLite file for reading only: nothing through it can
    // change the file.
    static Connection openSqliteReadOnly(const QString& path);
    static Connection openPostgres(const PgParams& params);

    bool isOpen() const;
    Engine engine() const { return engine_; }
    bool isPostgres() const { return engine_ == Engine::Postgres; }
    QSqlDatabase qt() const;
    QString databaseName() const;  // file path or database name

    // Runs one statement with its values and returns the rows affected: it is
    // prepared, run and dropped. Use a Statement to run one many times.
    int exec(const QString& sql, std::initializer_list<Value> values = {}) const;
    int exec(const QString& sql, const std::vector<Value>& values) const;
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString& sql, std::initializer_list<Value> values = {}) const;
    // Inserts and returns the new row's ID (the statement must not end in ';').
    qint64 insertReturningId(const QString& sql, std::initializer_list<Value> values = {}) const;
    qint64 insertReturningId(const QString& sql, const std::vector<Value>& values) const;

    // Sets how long a statement waits for locked rows (lock_timeout on
    // PostgreSQL, the busy timeout on SQLite).
    void setLockWait(int milliseconds) const;

    bool tableExists(const QString& name) const;
    // Database index names (upper case) of a table.
    QStringList indexNames(const QString& table) const;

    // Depth of open transactions (0: none).
    int transactionDepth() const { return txDepth_; }
    QStringList columnNames(const QString& table) const;

    void close();

private:
    friend class Transaction;
    friend class Statement;
    static Connection openSqliteFile(const QString& path, bool create, bool readOnly);
    QString name_;
    Engine engine_ = Engine::Sqlite;
    // Reads open and end transactions of their own on a connection they may
    // only read through: the depth is the bookkeeping of every transaction.
    mutable int txDepth_ = 0;
    mutable int cursorCount_ = 0;
    // The settings that carry a cursor's values are named after a slot, and
    // a closed cursor's slot is taken again: the session keeps as many such
    // settings as cursors were ever open at once, not one set per cursor.
    mutable std::vector<int> freeCursorSlots_;
    mutable int cursorSlots_ = 0;
    // Live statements, so that the end of a transaction can release the
    // SQLite read locks of those run inside it.
    mutable std::vector<Statement*> statements_;
};

class Transaction;

// A statement. It is prepared when made and runs only through exec(), which
// takes the values and may be called again and again with new ones: the
// statement is prepared once (bulk saves, posting, generators). Reading a
// statement that never ran is an error.
//
//     Statement s(c, "SELECT ... WHERE BH = ?");
//     s.exec({number});
//     while (s.next()) ... s.money(0) ...
//
// A Streaming statement reads forward only and keeps a small batch of rows in
// memory at a time, for lists and reports over large tables. On PostgreSQL it
// is a server-side cursor inside the transaction (one is opened for it when
// none is), so other statements still run on the connection while it is read.
class Statement {
public:
    enum class Mode { Whole, Streaming };

    Statement(const Connection& c, const QString& sql, Mode mode = Mode::Whole);
    // The connection must outlive the statement.
    Statement(Connection&& c, const QString& sql, Mode mode = Mode::Whole) = delete;
    // Values go to exec(): a statement is never run by being made.
    Statement(const Connection& c, const QString& sql, std::initializer_list<Value> values) = delete;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs with these values in place of the ?s, in order.
    Statement& exec(std::initializer_list<Value> values = {});
    Statement& exec(const std::vector<Value>& values);
    bool next();
    int rowsAffected() const;

    // Names the result columns that hold money, so text() gives their decimal
    // value. A name the result lacks is an error when the columns are read.
    // The statement never guesses money from a column's name: an alias or an
    // aggregate (SUM(JE) AS TOTAL, COUNT(*) AS JE) is what its reader says.
    Statement& readAsMoney(const QStringList& columns);

    int columnCount() const;
    QString columnName(int i) const;
    // Case-insensitive; looked up once per statement; throws when missing.
    int indexOf(const QString& column) const;

    bool isNull(int i) const;
    bool isNull(const QString& c) const { return isNull(indexOf(c)); }
    QVariant value(int i) const;
    QVariant value(const QString& c) const { return value(indexOf(c)); }
    // NULL reads as empty text, 0, false or an invalid date. A number reads
    // as it stands (a stored money value as its integer of ten-thousandths),
    // except in a column named by readAsMoney(), which reads as its decimal
    // value. A reader that wants money asks money().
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
    friend class Transaction;
    QVariant cell(int i) const;
    void requireRun() const;
    void learnColumns() const;
    void openCursor(const std::vector<Value>& values);
    bool fetchBatch();
    void closeCursor() noexcept;
    // SQLite: takes the rows this read has not yet given into memory and ends
    // it, so that it holds no read lock on the file.
    void holdRest();

    const Connection* conn_;
    Engine engine_;
    QString sql_;
    Mode mode_;
    QSqlQuery q_;
    bool prepared_ = false;
    bool ran_ = false;
    // Column names and the money columns among them, learned once.
    QStringList moneyNames_;
    mutable bool columnsKnown_ = false;
    mutable int columnCount_ = 0;
    mutable QHash<QString, int> columns_;
    mutable std::vector<bool> moneyColumn_;
    // PostgreSQL cursor of a streaming read, and the slot of its values.
    QString cursor_;
    int cursorSlot_ = -1;
    bool cursorDone_ = false;
    int cursorDepth_ = 0;
    int batchRows_ = 0;
    // The transaction depth the statement last ran at; -1 once released.
    int execDepth_ = -1;
    std::unique_ptr<Transaction> ownTx_;
    // The rows of a read ended by holdRest(): the current one (if any) first.
    bool holding_ = false;
    QSqlRecord heldColumns_;
    std::vector<std::vector<QVariant>> heldRows_;
    qsizetype heldAt_ = -1;
};

// Begins a transaction (a savepoint when one is already open on the
// connection) and rolls it back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& c) : Transaction(c, true) {}
    // A top-level PostgreSQL transaction whose BEGIN and COMMIT the caller
    // sends itself, each with other statements in one round trip (a batch on
    // the native handle): it counts as open from here on, and is rolled back
    // unless committedByCaller() says the caller's COMMIT ran. Throws DbError
    // on SQLite or inside another transaction.
    struct BegunByCaller {};
    Transaction(Connection& c, BegunByCaller);
    // The same for a transaction of reads only whose BEGIN is sent with the
    // read's first statements (a streamed read's own): it never counts as
    // writing, so a connection the caller may only read through takes it.
    struct ReadsBegunByCaller {};
    Transaction(const Connection& c, ReadsBegunByCaller);
    // The reads of one task (a report's) on PostgreSQL, planned for their
    // whole results: a cursor is planned for its first rows by default,
    // which suits a list a user scrolls, not a report's sums. Its BEGIN (a
    // savepoint within the caller's transaction) and the planning go in one
    // round trip, as a short report pays for every exchange with a busy
    // server. It never counts as writing and ends rolled back unless
    // committed. Throws DbError on SQLite.
    struct PlannedReads {};
    Transaction(const Connection& c, PlannedReads);
    // A transaction that writes only the connection's own temporary tables
    // (its print and report tables): on SQLite it takes no write lock on the
    // shared file, so other workstations start and write beside it.
    struct PrivateTablesOnly {};
    Transaction(Connection& c, PrivateTablesOnly) : Transaction(c, false) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // The server has run the caller's COMMIT: nothing is left to end.
    void committedByCaller();

private:
    friend class Statement;
    // A read-only transaction (a streaming read's own) does not count as writing.
    Transaction(const Connection& c, bool writes);
    void end(const QString& topLevel, const QString& savepoint);

    const Connection& c_;
    int level_;
    bool writes_;
    bool done_ = false;
};

}  // namespace vurn::db
