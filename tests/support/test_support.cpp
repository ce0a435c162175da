/*
 * Gives tests their databases on either engine and the means to disturb a connection. A scratch
 * database is made in its constructor and removed when it is destroyed; connect() opens a new
 * connection to it each time. The PostgreSQL side depends on one environment variable: when it is
 * empty, engines() offers SQLite alone. Creating, dropping and ending sessions go through a
 * separate administrative connection.
 */
#include "support/test_support.h"

#include "db/native_handle.h"
#include "db/row_reader.h"
#include "db/schema.h"
#include "support/pg_params.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

#include <libpq-fe.h>
#include <poll.h>

#include <stdexcept>

namespace vurn::test {

QString pgConnectionString() { return qEnvironmentVariable("VURNMAT_TEST_PG"); }
bool havePostgres() { return !pgConnectionString().isEmpty(); }

QString uniqueName(const QString& stem) {
    // Twelve hex digits of a random id keep names apart between runs. Lower case matters because
    // PostgreSQL folds unquoted names in CREATE DATABASE, while connect() passes the name as it
    // stands.
    return (stem + u'_' + QUuid::createUuid().toString(QUuid::Id128).left(12)).toLower();
}

db::Connection pgAdmin() {
    auto p = pgParamsOf(pgConnectionString());
    // A session must be attached to some database, so the standard maintenance one is used when
    // the settings name none.
    if (p.database.isEmpty()) p.database = QStringLiteral("postgres");
    return db::Connection::openPostgres(p);
}

bool waitForServerEnd(const db::Connection& c) {
    // POLLRDHUP reports that the server has closed its end. A timeout makes poll return 0 and so
    // gives false, as does a connection without a socket.
    pollfd end{PQsocket(db::postgresHandle(c.qt())), POLLRDHUP, 0};
    return end.fd >= 0 && ::poll(&end, 1, kServerWaitMs) > 0;
}

void endSessionFromServer(const db::Connection& c) {
    // The process number has to be asked for on c itself, before the other connection ends that
    // session.
    const qint64 pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    // Given a timeout, pg_terminate_backend waits for the process to end and returns false if it
    // does not. The second check waits until the close has reached this side's socket too.
    if (!pgAdmin().scalar(QStringLiteral("SELECT pg_terminate_backend(?, ?)"), {pid, kServerWaitMs}).toBool() ||
        !waitForServerEnd(c))
        throw std::runtime_error("the server did not end the session");
}

void loseConnection(db::Connection& c) {
    if (c.isPostgres()) endSessionFromServer(c);
    else c.close();
}

bool speakChinese(const db::Connection& c) {
    if (!c.isPostgres()) return false;
    try {
        c.exec(QStringLiteral("SET lc_messages TO 'zh_CN.UTF-8'"));
        return true;
    } catch (const db::DbError&) {
        // A server that refuses the setting, for instance for want of the locale, makes the result
        // false instead of failing the test.
        return false;
    }
}

ScratchDatabase::ScratchDatabase(db::Engine e) : engine_(e) {
    if (e == db::Engine::Postgres) {
        name_ = uniqueName(QStringLiteral("vurntest"));
        pgAdmin().exec(QStringLiteral("CREATE DATABASE %1").arg(name_));
    } else {
        dir_ = std::make_unique<QTemporaryDir>();
        name_ = QDir(dir_->path()).filePath(QStringLiteral("scratch.vzd"));
        // Opening the file once creates it; the temporary connection closes at once, and connect()
        // later opens the file without the flag.
        db::Connection::openSqlite(name_, true);
    }
}

ScratchDatabase::~ScratchDatabase() {
    if (engine_ == db::Engine::Postgres) {
        try {
            // FORCE ends sessions still open on the database, which would otherwise block the
            // drop. Errors are swallowed because an exception leaving a destructor would terminate
            // the test program.
            pgAdmin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (...) {
        }
    }
}

db::Connection ScratchDatabase::connect() const {
    if (engine_ == db::Engine::Postgres) {
        auto p = pgParamsOf(pgConnectionString());
        p.database = name_;
        return db::Connection::openPostgres(p);
    }
    return db::Connection::openSqlite(name_);
}

std::vector<db::Engine> engines() {
    std::vector<db::Engine> out{db::Engine::Sqlite};
    if (havePostgres()) out.push_back(db::Engine::Postgres);
    return out;
}

std::string engineName(db::Engine e) { return e == db::Engine::Postgres ? "Postgres" : "Sqlite"; }

void createCommonSchema(db::Connection& c) {
    db::Transaction tx(c);
    // Tables come first, since the views and indexes refer to them.
    for (const auto& t : db::commonTables()) c.exec(db::createTableSql(c.engine(), t));
    for (const auto& v : db::commonViews()) c.exec(db::createViewSql(v));
    for (const auto& i : db::commonIndexes()) c.exec(db::createIndexSql(i));
    tx.commit();
}

QStringList planOf(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values) {
    const bool sqlite = c.engine() == db::Engine::Sqlite;
    // The engines differ in the keyword and in the result: SQLite puts the readable step in the
    // fourth column, PostgreSQL returns a single text column. Hence the index 3 or 0 below.
    db::RowReader r(c, (sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql);
    r.exec(values);
    QStringList lines;
    while (r.next()) lines << r.text(sqlite ? 3 : 0);
    return lines;
}

}  // namespace vurn::test
