#pragma once
// Shared test helpers: temporary program folders, SQLite files and scratch
// PostgreSQL databases (from VURNMAT_TEST_PG), and a parameterisation over
// both engines.

#include "db/connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace vurn::test {

// Chinese texts in tests are written as UTF-8 literals.
inline QString u8(const char* s) { return QString::fromUtf8(s); }
// The same, with the short name most tests use.
inline QString u(const char* s) { return u8(s); }

// The connection string for the PostgreSQL tests, or empty when unset.
QString pgConnectionString();
bool havePostgres();

// A database created for one test and dropped afterwards.
class ScratchDatabase {
public:
    explicit ScratchDatabase(db::Engine e);
    ~ScratchDatabase();
    db::Engine engine() const { return engine_; }
    // A new connection to the scratch database.
    db::Connection connect() const;
    // PostgreSQL: the database name; SQLite: the file path.
    const QString& name() const { return name_; }

private:
    db::Engine engine_;
    QString name_;
    std::unique_ptr<QTemporaryDir> dir_;
};

// How long a test waits for something of the server: generous, since on the
// busiest machine it does come, and only a fault keeps it away.
constexpr int kServerWaitMs = 120000;

// A unique lower-case name for a scratch PostgreSQL database or prefix.
QString uniqueName(const QString& stem);
// An administrative connection to the PostgreSQL server of VURNMAT_TEST_PG.
db::Connection pgAdmin();

// Waits until the server's end of a PostgreSQL connection (its last words
// and the close) has reached the program, which reads none of it here: as
// a connection that died while the program waited between two requests.
// False when it has not come within kServerWaitMs.
bool waitForServerEnd(const db::Connection& c);
// Ends a PostgreSQL connection's session from the server, as an
// administrator does, and waits for that end to reach the program.
void endSessionFromServer(const db::Connection& c);
// The connection lost as a workstation loses it: PostgreSQL's session ended
// by the server; an SQLite file's connection, which has no server, closed.
void loseConnection(db::Connection& c);
// The connection's server answers in Chinese from now on, as a PostgreSQL
// server set up on a Chinese system does; false where it cannot (SQLite,
// whose own words are English, or a server without the zh_CN.UTF-8 locale,
// as one started before the locale was made).
bool speakChinese(const db::Connection& c);

// Engines to run a parameterised test on: SQLite always, PostgreSQL when set
// (in CI always set, so nothing skips there).
std::vector<db::Engine> engines();
std::string engineName(db::Engine e);

// The common database's tables, views and indexes in one transaction, as the
// server's creation tool makes them (without its progress and clean-up), on
// either engine.
void createCommonSchema(db::Connection& c);

// The plan the engine chooses for a statement, one line per step: SQLite's
// EXPLAIN QUERY PLAN details, PostgreSQL's EXPLAIN lines.
QStringList planOf(const db::Connection& c, const QString& sql, const std::vector<db::Value>& values);

}  // namespace vurn::test
