#pragma once
// A throwaway installation for the account-set tests: a program folder in a
// temporary directory (VURNMAT_HOME), a session in the engine's mode, and the
// common database (the system file, or a PostgreSQL database under a prefix
// of its own so parallel test programs never meet).

#include "accountsets/wizard.h"
#include "db/databases.h"
#include "db/session.h"
#include "support/test_support.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vurn::test {

class Installation {
public:
    explicit Installation(db::Engine e);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    db::Engine engine() const { return engine_; }
    bool server() const { return engine_ == db::Engine::Postgres; }
    QString home() const { return home_.path(); }

    // Wizard fields for a new set with the next code.
    accountsets::AccountSetParams params(const QString& name, const QString& password = QStringLiteral("pw"));
    // Creates a set and returns its code; fails the test when it cannot.
    QString createSet(const QString& name, const QString& password = QStringLiteral("pw"));
    // Logs in to a set as far as these procedures need: code, name and its
    // database on d.AccountSetDatabase.
    void enter(const QString& code);
    // A new connection to a set's database.
    db::Connection openSet(const QString& code) const;
    bool setDatabaseExists(const QString& code) const;
    // The server's name of a set's database (PostgreSQL only).
    QString serverName(const QString& code) const;

    Session s;
    db::Databases d;

private:
    db::Engine engine_;
    QTemporaryDir home_;
    QString prefix_;
};

// Nobody but the file's owner may read or write it.
bool privateToOwner(const QString& path);

// Makes every INSERT, UPDATE or DELETE (event) on the table fail with the
// text "<table> refused", to show what a failing statement leaves behind.
void refuse(const db::Connection& c, const QString& table, const QString& event);
void allow(const db::Connection& c, const QString& table);

// TEST_P over both engines with an installation per test.
class InstallationTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override { inst = std::make_unique<Installation>(GetParam()); }
    void TearDown() override { inst.reset(); }
    std::unique_ptr<Installation> inst;
};

}  // namespace vurn::test
