#include "db/databases.h"
#include "db/schema.h"
#include "support/test_support.h"
#include "tools/createdb/create_common_database.h"
#include "support/pg_params.h"
#include "support/server_sessions.h"

#include <gtest/gtest.h>

using namespace vurn;

namespace {

class CreateCommonDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
        db::setServerDatabasePrefix(test::uniqueName("forge") + "_");
        auto p = test::pgParamsOf(test::pgConnectionString());
        login_.server = p.host + (p.port > 0 ? QStringLiteral(":%1").arg(p.port) : QString());
        login_.user = p.user;
        login_.password = p.password;
        name_ = db::pgDatabaseName(db::CommonDatabaseName());
    }
    void TearDown() override {
        if (!test::havePostgres()) return;
        test::pgAdmin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        db::setServerDatabasePrefix(QString());
    }
    bool exists() const {
        return test::pgAdmin().scalar("SELECT COUNT(*) FROM pg_database WHERE datname=?", {name_}).toInt() == 1;
    }
    db::Connection open() const {
        auto p = test::pgParamsOf(test::pgConnectionString());
        p.database = name_;
        return db::Connection::openPostgres(p);
    }
    createdb::ServerLogin login_;
    QString name_;
};

TEST_F(CreateCommonDatabaseTest, CreatesEveryTableAndViewOnce) {
    int steps = 0;
    EXPECT_EQ(createdb::CreateCommonDatabase(login_, [&] { ++steps; }), QString());
    EXPECT_EQ(steps, createdb::CreationStatementCount());
    EXPECT_EQ(steps, 38);  // the database, 34 tables, 3 views
    {
        db::Connection c = open();
        for (const auto& t : db::commonTables()) EXPECT_TRUE(c.tableExists(t.name)) << t.name.toStdString();
        for (const auto& v : db::commonViews()) EXPECT_TRUE(c.tableExists(v.name)) << v.name.toStdString();
        c.exec("INSERT INTO XTUSER(BH, MC) VALUES(?, ?)", {"001", "张三"});
    }
    // A second run reports that the database exists and changes nothing.
    steps = 0;
    QString again = createdb::CreateCommonDatabase(login_, [&] { ++steps; });
    // The server's words name the database, in whatever language it speaks.
    EXPECT_TRUE(again.contains(QLatin1Char('"') + name_ + QLatin1Char('"'))) << again.toStdString();
    EXPECT_EQ(steps, 0);
    db::Connection c = open();
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM XTUSER").toInt(), 1);
}

TEST_F(CreateCommonDatabaseTest, WrongLoginCreatesNothing) {
    createdb::ServerLogin wrong = login_;
    wrong.user = "no_such_login_vurn";
    int steps = 0;
    QString why = createdb::CreateCommonDatabase(wrong, [&] { ++steps; });
    EXPECT_TRUE(why.startsWith(createdb::kServerUnreachableText + QStringLiteral("\r原因："))) << why.toStdString();
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(exists());
}

TEST_F(CreateCommonDatabaseTest, AFailureAfterTheDatabaseDropsIt) {
    // A login that may create databases but whose new database refuses it
    // tables: the run fails after CREATE DATABASE and must leave nothing.
    auto admin = test::pgAdmin();
    const QString role = test::uniqueName("forgerole");
    admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB").arg(role));
    // New databases copy template1: while its public schema belongs to the
    // server's owner, the new database's owner may not create tables there.
    // (CREATE DATABASE needs template1 free of other sessions meanwhile.)
    auto p = test::pgParamsOf(test::pgConnectionString());
    p.database = "template1";
    db::Connection::openPostgres(p).exec("ALTER SCHEMA public OWNER TO postgres");
    // That connection is closed, but listed until the server has ended it.
    EXPECT_TRUE(test::untilNoOtherSessionsOn(admin, p.database));
    createdb::ServerLogin limited = login_;
    limited.user = role;
    int steps = 0;
    QString why = createdb::CreateCommonDatabase(limited, [&] { ++steps; });
    db::Connection::openPostgres(p).exec("ALTER SCHEMA public OWNER TO pg_database_owner");
    EXPECT_TRUE(test::untilNoOtherSessionsOn(admin, p.database));  // nor in the way of a later one
    EXPECT_TRUE(why.startsWith(createdb::kCreationFailedText + QStringLiteral("\r原因："))) << why.toStdString();
    EXPECT_EQ(steps, 1);  // the database was made, the first table refused
    EXPECT_FALSE(exists());
    admin.exec(QStringLiteral("DROP ROLE %1").arg(role));
}

}  // namespace
