// A commit's outcome (committed, rolled back, or unknown) as one rule decides
// it, for a transaction sent a statement at a time and for one sent whole in
// one round trip: a commit is in doubt only once it has left the program
// without its answer coming back. A connection that died before the commit
// left commits nothing, and the server's refusal of the commit, or of a
// statement before it, rolls the whole transaction back. A commit that left
// and lost its answer with the connection (unknown) is met where a proxy
// cuts the connection at the answer: tests/ledger/lost_connection_test.cpp.
#include "db/commit.h"
#include "db/native_handle.h"
#include "support/test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace vurn;
using namespace vurn::db;

namespace {

TEST(CommitOutcomeTest, AFailureBeforeTheCommitLeavesNothingCommitted) {
    const DbError lost(QStringLiteral("gone"), QStringLiteral("SELECT 1"), DbError::Kind::ConnectionLost);
    EXPECT_EQ(outcomeOf(lost), CommitOutcome::RolledBack);
    const CommitFailed failed(lost, CommitOutcome::Unknown);
    EXPECT_EQ(outcomeOf(failed), CommitOutcome::Unknown);
    // A window shows it as its cause.
    EXPECT_EQ(failed.kind(), DbError::Kind::ConnectionLost);
    EXPECT_EQ(failed.message(), lost.message());
    EXPECT_EQ(failed.userText(), connectionLostText());
}

// What a failure thrown by `f` left, or nothing where it threw none.
std::optional<CommitFailed> commitFailure(const std::function<void()>& f) {
    try {
        f();
    } catch (const CommitFailed& e) {
        return e;
    } catch (const DbError& e) {
        ADD_FAILURE() << "not a commit's failure: " << e.what();
    }
    return std::nullopt;
}

class CommitTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = scratch_->connect();
        c_.exec(QStringLiteral("CREATE TABLE P (ID INTEGER PRIMARY KEY)"));
        // Checked at the commit, so that the server refuses the commit itself.
        c_.exec(QStringLiteral("CREATE TABLE C (N INTEGER, P INTEGER REFERENCES P (ID) DEFERRABLE INITIALLY DEFERRED)"));
        if (GetParam() == Engine::Sqlite) c_.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    bool postgres() const { return GetParam() == Engine::Postgres; }
    // The rows of C as another connection reads them.
    qint64 stored() const { return scratch_->connect().scalar(QStringLiteral("SELECT COUNT(*) FROM C")).toLongLong(); }
    // The connection gone while the program waits: on SQLite, closed.
    void loseConnection() {
        if (postgres()) test::endSessionFromServer(c_);
        else c_.qt().close();
    }

    std::unique_ptr<test::ScratchDatabase> scratch_;
    Connection c_;
};

TEST_P(CommitTest, ACommitTheServerRefusesIsRolledBackAndTheConnectionGoesOn) {
    const std::optional<CommitFailed> failed = commitFailure([&] {
        Transaction tx(c_);
        c_.exec(QStringLiteral("INSERT INTO C (N, P) VALUES (1, 7)"));
        tx.commit();
    });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->outcome(), CommitOutcome::RolledBack);
    EXPECT_NE(failed->kind(), DbError::Kind::ConnectionLost);
    EXPECT_EQ(stored(), 0);
    // Nothing is left open: the next transaction begins and commits.
    Transaction tx(c_);
    c_.exec(QStringLiteral("INSERT INTO C (N) VALUES (2)"));
    tx.commit();
    EXPECT_EQ(stored(), 1);
}

// A transaction in which a statement failed, its failure caught: PostgreSQL
// has run nothing of it since and answers the commit with a rollback, which
// the commit reports; SQLite goes on with the transaction and commits what
// ran. Either way the commit says what the server did, and a commit the
// server answers stands.
TEST_P(CommitTest, ACommitAfterAFailedStatementSaysWhatTheServerDid) {
    const std::optional<CommitFailed> failed = commitFailure([&] {
        Transaction tx(c_);
        c_.exec(QStringLiteral("INSERT INTO C (N) VALUES (1)"));
        EXPECT_THROW(c_.exec(QStringLiteral("INSERT INTO Missing (N) VALUES (2)")), DbError);
        tx.commit();
    });
    ASSERT_EQ(failed.has_value(), postgres());
    if (failed) {
        EXPECT_EQ(failed->outcome(), CommitOutcome::RolledBack);
        EXPECT_NE(failed->kind(), DbError::Kind::ConnectionLost);
        // The user reads the usual failure text and, after it, the
        // program's own Chinese words for what the server did, no statement.
        EXPECT_EQ(failed->userText(), unforeseenFailureText());
        const QString reason = failed->reason();
        EXPECT_TRUE(reason.contains(QStringLiteral("回滚"))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << reason.toStdString();
    }
    EXPECT_EQ(stored(), postgres() ? 0 : 1);
    EXPECT_EQ(c_.transactionDepth(), 0);
    Transaction tx(c_);
    c_.exec(QStringLiteral("INSERT INTO C (N) VALUES (3)"));
    tx.commit();
    EXPECT_EQ(stored(), postgres() ? 1 : 2);
}

TEST_P(CommitTest, ACommitAfterTheConnectionDiedNeverLeavesAndCommitsNothing) {
    const std::optional<CommitFailed> failed = commitFailure([&] {
        Transaction tx(c_);
        c_.exec(QStringLiteral("INSERT INTO C (N) VALUES (1)"));
        loseConnection();
        tx.commit();
    });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->outcome(), CommitOutcome::RolledBack);
    EXPECT_EQ(failed->kind(), DbError::Kind::ConnectionLost);
    EXPECT_EQ(stored(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, CommitTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// Transactions sent whole in one round trip, on PostgreSQL alone.
class OneTripTest : public CommitTest {
protected:
    void SetUp() override {
        if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
        CommitTest::SetUp();
    }
};

TEST_P(OneTripTest, ACommittedTransactionHoldsEachStatementsAnswer) {
    OneTripTransactions trips(c_);
    for (int round = 1; round <= 2; ++round) {
        trips.add(QStringLiteral("INSERT INTO C (N) VALUES (?) RETURNING N"), {round});
        trips.add(QStringLiteral("SELECT COUNT(*) FROM C"));
        trips.commit();
        ASSERT_TRUE(trips.rows(0).next());
        EXPECT_EQ(trips.rows(0).integer(0), round);
        ASSERT_TRUE(trips.rows(1).next());
        EXPECT_EQ(trips.rows(1).integer(0), round);
        EXPECT_EQ(c_.transactionDepth(), 0);
    }
    EXPECT_EQ(stored(), 2);
}

TEST_P(OneTripTest, WhatTheServerRefusesIsRolledBackWhole) {
    struct Case {
        const char* name;
        const char* refused;  // a statement after an insert, or none: the commit refused
        DbError::Kind kind;
    };
    const Case cases[] = {
        {"a statement", "SELECT 1 / (N - N) FROM C", DbError::Kind::Other},
        {"the commit", nullptr, DbError::Kind::Other},
        {"a statement that ends the session",
         "SELECT N FROM generate_series(1, 3) AS G (N) WHERE pg_terminate_backend(pg_backend_pid())",
         DbError::Kind::ConnectionLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneTripTransactions trips(c_);
        trips.add(QStringLiteral("INSERT INTO C (N, P) VALUES (1, ?)"), {c.refused ? Value(Null{}) : Value(7)});
        if (c.refused) trips.add(QString::fromUtf8(c.refused));
        const std::optional<CommitFailed> failed = commitFailure([&] { trips.commit(); });
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->outcome(), CommitOutcome::RolledBack);
        EXPECT_EQ(failed->kind(), c.kind);
        EXPECT_EQ(stored(), 0);
        if (c.kind == DbError::Kind::ConnectionLost) {
            c_ = scratch_->connect();
            continue;
        }
        // The connection goes on.
        trips.add(QStringLiteral("INSERT INTO C (N) VALUES (2)"));
        trips.commit();
        EXPECT_EQ(stored(), 1);
        c_.exec(QStringLiteral("DELETE FROM C"));
    }
}

TEST_P(OneTripTest, ATransactionAfterTheConnectionDiedNeverLeavesAndCommitsNothing) {
    OneTripTransactions trips(c_);
    trips.add(QStringLiteral("INSERT INTO C (N) VALUES (1)"));
    trips.commit();
    loseConnection();
    trips.add(QStringLiteral("INSERT INTO C (N) VALUES (2)"));
    const std::optional<CommitFailed> failed = commitFailure([&] { trips.commit(); });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->outcome(), CommitOutcome::RolledBack);
    EXPECT_EQ(failed->kind(), DbError::Kind::ConnectionLost);
    EXPECT_EQ(failed->userText(), connectionLostText());
    EXPECT_EQ(c_.transactionDepth(), 0);
    EXPECT_EQ(stored(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, OneTripTest, ::testing::Values(Engine::Postgres),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
