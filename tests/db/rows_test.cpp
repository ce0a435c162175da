// The reader that reads a few rows, many or rows without a bound: every
// breadth reads what a statement reads, a few rows are planned serially on
// PostgreSQL without touching the session's own setting while many rows
// keep the server's own plan, and a failure leaves the connection as it was.
#include "common_schema_fixture.h"
#include "db/rows.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vurn;
using namespace vurn::db;

namespace {

const Breadth kBreadths[] = {Breadth::Few, Breadth::Many, Breadth::Unbounded};

const char* nameOf(Breadth b) {
    switch (b) {
    case Breadth::Few: return "few";
    case Breadth::Many: return "many";
    case Breadth::Unbounded: return "unbounded";
    }
    return "";
}

class RowsTest : public test::CommonSchemaTest {
protected:
    // The session's own number of parallel workers, read as a plain statement reads it.
    QString sessionWorkers() const {
        return c_.scalar(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString();
    }
    QString workersSeenBy(Breadth b) const {
        Rows r(c_, QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')"), b);
        r.exec();
        EXPECT_TRUE(r.next());
        return r.text(0);
    }
};

TEST_P(RowsTest, EveryBreadthReadsTheRowsAStatementReads) {
    // More rows than a streamed read fetches at once, values of every kind,
    // NULLs among them.
    {
        Transaction tx(c_);
        Statement insert(c_, QStringLiteral("INSERT INTO DY_TJCX(BH, RQ, WZBM, SL, JE, BEI) VALUES(?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < 2100; ++i) {
            const bool gap = i % 7 == 0;
            insert.exec({QStringLiteral("R%1").arg(i, 4, 10, QChar('0')), gap ? QDate() : QDate(2026, 1, 1).addDays(i),
                         QStringLiteral("水泥'%1").arg(i), Money::fromRaw(i * 10001 - 5000000), Money::fromRaw(-i),
                         gap ? std::optional<QString>() : std::optional<QString>(QStringLiteral("备注"))});
        }
        tx.commit();
    }
    const QString sql = QStringLiteral("SELECT BH, RQ, WZBM, SL, JE, BEI, (SELECT SUM(SL) FROM DY_TJCX) FROM DY_TJCX "
                                       "WHERE WZBM <> ? ORDER BY BH");
    for (Breadth b : kBreadths) {
        SCOPED_TRACE(nameOf(b));
        Statement s(c_, sql);
        s.exec({QStringLiteral("水泥'3")});
        Rows r(c_, sql, b);
        r.exec({QStringLiteral("水泥'3")});
        int n = 0;
        while (s.next()) {
            ASSERT_TRUE(r.next()) << n;
            for (int i = 0; i < 7; ++i) {
                ASSERT_EQ(r.isNull(i), s.isNull(i)) << n << ' ' << i;
                ASSERT_EQ(r.text(i), s.text(i)) << n << ' ' << i;
            }
            ASSERT_EQ(r.date(1), s.date(1)) << n;
            ASSERT_EQ(r.money(3), s.money(3)) << n;
            ASSERT_EQ(r.integer(4), s.integer(4)) << n;
            ASSERT_EQ(r.money(6), s.money(6)) << n;
            ++n;
        }
        EXPECT_FALSE(r.next());
        EXPECT_EQ(n, 2099);
        // Run again with another value.
        r.exec({QStringLiteral("none")});
        n = 0;
        while (r.next()) ++n;
        EXPECT_EQ(n, 2100);
    }
}

// PostgreSQL plans a few rows with no parallel workers, and many rows with
// the session's own number (a wide scan gains from them; a cursor's plan has
// none anyway); the session's own setting stays as it was, inside a
// transaction and out of one, and so after a failure.
TEST_P(RowsTest, AFewRowsArePlannedSeriallyAndTheSessionKeepsItsSetting) {
    if (!c_.isPostgres()) GTEST_SKIP() << "SQLite never plans in parallel";
    c_.exec(QStringLiteral("SET max_parallel_workers_per_gather = 3"));
    EXPECT_EQ(workersSeenBy(Breadth::Few), QStringLiteral("0"));
    EXPECT_EQ(workersSeenBy(Breadth::Many), QStringLiteral("3"));
    EXPECT_EQ(sessionWorkers(), QStringLiteral("3"));
    {
        Transaction tx(c_);
        c_.exec(QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 4"));
        EXPECT_EQ(workersSeenBy(Breadth::Few), QStringLiteral("0"));
        // The transaction's own statements see its setting again.
        EXPECT_EQ(sessionWorkers(), QStringLiteral("4"));
        tx.commit();
    }
    EXPECT_EQ(sessionWorkers(), QStringLiteral("3"));

    // A refused statement: the failure is the statement's, and the
    // connection, out of any transaction, goes on with its setting.
    Rows refused(c_, QStringLiteral("SELECT 1 / (COUNT(*) - COUNT(*)) FROM DY_TJCX WHERE BH <> ?"), Breadth::Few);
    EXPECT_THROW(refused.exec({QStringLiteral("x")}), DbError);
    EXPECT_EQ(sessionWorkers(), QStringLiteral("3"));
    EXPECT_EQ(workersSeenBy(Breadth::Few), QStringLiteral("0"));
    {
        Transaction tx(c_);
        EXPECT_THROW(refused.exec({QStringLiteral("x")}), DbError);
    }
    EXPECT_EQ(sessionWorkers(), QStringLiteral("3"));
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 0);
}

TEST_P(RowsTest, ARefusedQueryFailsInEveryBreadthAndTheConnectionGoesOn) {
    for (Breadth b : kBreadths) {
        SCOPED_TRACE(nameOf(b));
        // The reader lives on after the failure (SQLite refuses it when made).
        std::optional<Rows> r;
        EXPECT_THROW(r.emplace(c_, QStringLiteral("SELECT NOSUCH FROM DY_TJCX WHERE BH = ?"), b)
                         .exec({QStringLiteral("R1")}),
                     DbError);
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 0);
        EXPECT_EQ(c_.transactionDepth(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RowsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
