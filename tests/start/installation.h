#pragma once
// A throwaway installation for the start-up tests: a program folder of its
// own (VURNMAT_HOME) with the system file, and the common and account-set
// databases of one engine (files, or PostgreSQL databases under a unique
// prefix on the test server).

#include "db/databases.h"
#include "db/schema.h"
#include "db/session.h"
#include "start/system_file.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace vurn::test {

// Sets an environment variable (or unsets it with nullopt) for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// A program folder of its own, with the system file made.
class ProgramFolderScope {
public:
    ProgramFolderScope() : env_("VURNMAT_HOME", dir_.path().toUtf8()) { start::EnsureSystemFile(); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
};

// The server data of the test server as a user types it ("host:port").
inline QString testServerName() {
    const db::PgParams p = db::PgParams::fromConnectionString(pgConnectionString());
    QString host = p.host.isEmpty() ? QStringLiteral("(local)") : p.host;
    if (p.port > 0) host += u':' + QString::number(p.port);
    return host;
}
inline QString testServerUser() { return db::PgParams::fromConnectionString(pgConnectionString()).user; }

// An installation of one engine with an account set of code 1 (not yet
// registered in ZT) whose database exists with its tables.
class Installation {
public:
    explicit Installation(db::Engine e) : engine_(e) {
        if (e == db::Engine::Postgres) {
            prefix_ = uniqueName(QStringLiteral("vst")) + u'_';
            db::setServerDatabasePrefix(prefix_);
            session.DbKind = QStringLiteral("1");
            session.ServerName = testServerName();
            session.ServerUser = testServerUser();
            createServerDatabase(db::CommonDatabaseName());
            db::Connection c = db::Connection::openPostgres(db::serverParams(session, db::CommonDatabaseName()));
            db::createCommonSchema(c);
        } else {
            session.DbKind = QStringLiteral("0");
        }
        db::Connection as = newAccountSetDatabase(QStringLiteral("1"));
        db::createAccountSetSchema(as);
        const QString failure = server() ? db::OpenCommonSql(session, dbs) : db::OpenCommonJet(session, dbs);
        if (!failure.isEmpty()) ADD_FAILURE() << failure.toStdString();
    }

    ~Installation() {
        dbs.CommonDatabase.close();
        dbs.AccountSetDatabase.close();
        if (engine_ == db::Engine::Postgres) {
            for (const QString& name : created_) {
                try {
                    pgAdmin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
                } catch (...) {
                }
            }
            db::setServerDatabasePrefix(QString());
        }
    }

    bool server() const { return engine_ == db::Engine::Postgres; }
    db::Engine engine() const { return engine_; }

    // A new, empty account-set database (file or server database) for a code.
    db::Connection newAccountSetDatabase(const QString& code) {
        if (server()) {
            createServerDatabase(db::AccountSetDatabaseName(code));
            return db::Connection::openPostgres(db::serverParams(session, db::AccountSetDatabaseName(code)));
        }
        return db::Connection::openSqlite(db::AccountSetFilePath(code), true);
    }

    // A connection of its own to the account set of a code.
    db::Connection accountSet(const QString& code = QStringLiteral("1")) const {
        if (server()) return db::Connection::openPostgres(db::serverParams(session, db::AccountSetDatabaseName(code)));
        return db::Connection::openSqlite(db::AccountSetFilePath(code));
    }

    // Creates a database on the test server, dropped with the installation.
    void createServerDatabase(const QString& name) {
        const QString pgName = db::pgDatabaseName(name);
        pgAdmin().exec(QStringLiteral("CREATE DATABASE %1").arg(pgName));
        created_ << pgName;
    }

    ProgramFolderScope folder;
    Session session;
    db::Databases dbs;

private:
    db::Engine engine_;
    QString prefix_;
    QStringList created_;
};

}  // namespace vurn::test
