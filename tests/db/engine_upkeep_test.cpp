#include "db/engine_upkeep.h"
#include "support/server_sessions.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace vurn;
using namespace vurn::db;

namespace {

// A copy taken while another connection holds an open write has the
// committed rows and nothing of the write.
TEST(SqliteCopyTest, ACopyBesideAnOpenWriteHoldsTheCommittedRowsOnly) {
    test::ScratchDatabase scratch(Engine::Sqlite);
    Connection c = scratch.connect();
    c.exec(QStringLiteral("CREATE TABLE T (ID INTEGER, NAME TEXT)"));
    c.exec(QStringLiteral("INSERT INTO T VALUES (1, ?)"), {QStringLiteral("已存")});
    Connection writer = scratch.connect();
    std::optional<Transaction> write;
    write.emplace(writer);
    writer.exec(QStringLiteral("INSERT INTO T VALUES (2, 'open')"));

    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("copy.vzd"));
    {
        QFile empty(target);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(copySqliteDatabase(scratch.name(), target).has_value());
    write.reset();

    Connection copy = Connection::openSqliteReadOnly(target);
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")).toString(), QStringLiteral("已存"));
}

// A missing source fails as one that would not open and is never made; a
// target that cannot be written fails with the engine's own words.
TEST(SqliteCopyTest, FailuresSayWhichStepFailed) {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("missing.vzd"));
    const auto unopened = copySqliteDatabase(missing, QDir(dir.path()).filePath(QStringLiteral("copy.vzd")));
    ASSERT_TRUE(unopened.has_value());
    EXPECT_TRUE(unopened->sourceUnopened);
    EXPECT_FALSE(QFileInfo::exists(missing));

    test::ScratchDatabase scratch(Engine::Sqlite);
    scratch.connect().exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    const auto unwritten = copySqliteDatabase(scratch.name(), QDir(dir.path()).filePath(QStringLiteral("NO/copy.vzd")));
    ASSERT_TRUE(unwritten.has_value());
    EXPECT_FALSE(unwritten->sourceUnopened);
    EXPECT_FALSE(unwritten->reason.isEmpty());
}

// Another session on the database is counted, its number is its own, and
// its running statement can be called off; a number of no session cannot.
TEST(ServerSessionsTest, OtherSessionsAreCountedAndTheirStatementCalledOff) {
    if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG is not set";
    test::ScratchDatabase scratch(Engine::Postgres);
    Connection own = scratch.connect();
    // The server's own workers (autovacuum) visit the database now and then:
    // the count comes to the test's sessions once they have gone.
    const auto others = [&](qint64 n) { return test::eventually([&] { return otherSessionsOn(own, scratch.name()) == n; }); };
    EXPECT_TRUE(others(0));
    Connection other = scratch.connect();
    EXPECT_TRUE(others(1));
    const qint64 id = serverSessionId(other);
    EXPECT_GT(id, 0);
    EXPECT_NE(id, serverSessionId(own));

    std::atomic<bool> ended{false};
    bool failed = false;
    std::thread running([&] {
        try {
            other.exec(QStringLiteral("SELECT pg_sleep(60)"));
        } catch (const DbError&) {
            failed = true;
        }
        ended = true;
    });
    // Until the statement has begun, a cancel finds nothing to call off.
    for (int tries = 0; !ended && tries < 600; ++tries) {
        EXPECT_TRUE(cancelServerStatement(own, id));
        QThread::msleep(50);
    }
    running.join();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(cancelServerStatement(own, -1));
}

}  // namespace
