#pragma once
// The one test installation every folder's tests use: a program folder of
// its own (VURNMAT_HOME) with the system file and a backup folder, a session
// in the engine's mode, and the common database (the system file, or a
// PostgreSQL database under a prefix of its own so parallel test programs
// never meet) opened the way the program opens it. An account set's database
// is made on request; the account-set procedures make their own.

#include "base/session.h"
#include "db/databases.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace vurn::test {

// Sets an environment variable (or unsets it with nullopt) for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// The desktop's language for a scope, as a user's session sets it: the
// locale in LC_ALL, nothing in LANGUAGE or LC_MESSAGES to override it.
class DesktopLanguage {
public:
    explicit DesktopLanguage(const char* locale)
        : all_("LC_ALL", QByteArray(locale)), messages_("LC_MESSAGES", std::nullopt),
          language_("LANGUAGE", std::nullopt) {}

private:
    ScopedEnv all_;
    ScopedEnv messages_;
    ScopedEnv language_;
};

// Points the program folder somewhere else for a scope.
class ProgramFolderOverride {
public:
    explicit ProgramFolderOverride(const QString& path) : env_("VURNMAT_HOME", path.toUtf8()) {}

private:
    ScopedEnv env_;
};

// A program folder of its own, in a temporary directory (whose name begins
// with `name` when given), with the system file made.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString& name = QString());
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
};

// The server data of the test server as a user types it ("host:port").
QString testServerName();
QString testServerUser();

class Installation {
public:
    // With setCode, the account set of that code has its database with its
    // tables (not registered in ZT); with folderName, the program folder's
    // name begins with it.
    explicit Installation(db::Engine e, const QString& setCode = QString(), const QString& folderName = QString());
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    db::Engine engine() const { return engine_; }
    bool server() const { return engine_ == db::Engine::Postgres; }
    QString home() const { return folder_.path(); }

    // A new, empty account-set database (file or server database) for a code.
    db::Connection newAccountSetDatabase(const QString& code);
    // Logs in to a set as far as the procedures need: code, name and its
    // database on dbs.AccountSetDatabase.
    void enter(const QString& code);
    // Opens the common database and the session's account set on connections
    // of their own, as a second workstation does; the failure's text or empty.
    QString openDatabases(Session& s, db::Databases& d) const;
    // A new connection to a set's database.
    db::Connection openSet(const QString& code = QStringLiteral("1")) const;
    // The connection drops: the server ends its session (and is waited for);
    // a file's connection is closed.
    void dropConnection(db::Connection& c) const;
    bool setDatabaseExists(const QString& code) const;
    // The server's name of a set's database (PostgreSQL only).
    QString serverName(const QString& code) const;
    // Creates a database on the test server, dropped with the installation.
    void createServerDatabase(const QString& name);
    // The session's account period; with stored, the entered set's ZN and ZY
    // hold it too, as the voucher transactions compare them.
    void setPeriod(int year, int month, bool stored = false);

    Session session;
    db::Databases dbs;

private:
    db::Engine engine_;
    ProgramFolderScope folder_;
    QString prefix_;
};

// TEST_P over both engines with an installation per test.
class InstallationTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override { inst = std::make_unique<Installation>(GetParam()); }
    void TearDown() override { inst.reset(); }
    std::unique_ptr<Installation> inst;
};

// The same with account set 1's database made (its tables, no rows) and
// entered, as after a login.
class AccountSetTest : public InstallationTest {
protected:
    void SetUp() override;
    // The code of the set made and entered.
    virtual QString setCode() const { return QStringLiteral("1"); }
};

// The account set's row in ZT of the common database, made when missing,
// with negative stock forbidden (or allowed); name is the set's name when made.
void forbidNegativeStock(const db::Connection& common, int setCode = 1, bool forbid = true,
                         const QString& name = QString::fromUtf8("测试账套"));

// Nobody but the file's owner may read or write it.
bool privateToOwner(const QString& path);

// Makes every INSERT, UPDATE or DELETE (event) on the table fail with the
// text "<table> refused", or the engine's words given (a fixed text of the
// test, without quotes), to show what a failing statement leaves behind.
void refuse(const db::Connection& c, const QString& table, const QString& event, const QString& words = QString());
void allow(const db::Connection& c, const QString& table);

// A fixture row: column name to value. Columns the table lacks are left
// out, so one row can serve heads of several kinds.
using Row = std::map<QString, db::Value>;
// Inserts the row into the table of that database kind; returns its ID.
qint64 insertRow(const db::Connection& c, db::DatabaseKind kind, const QString& table, const Row& row);
// Inserts the rows, one prepared statement for all rows of the same columns,
// so a fixture of many thousand rows is written as fast as by hand.
void insertRows(const db::Connection& c, db::DatabaseKind kind, const QString& table, const std::vector<Row>& rows);

}  // namespace vurn::test
