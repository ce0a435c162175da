/*
 * Checks the operation log, the table DLOGO, on each database engine the test support offers.
 * WriteOperationLog adds a row with time, operator and action and keeps the table from growing
 * without end; ReadOperationLog returns the rows newest first, narrowed by an optional filter.
 * Each test gets its own installation and connection from SetUp, so the row counts start from an
 * empty table. Some rows are inserted directly with SQL, because the writing function stamps the
 * current time and the ordering tests need fixed ones.
 */
#include "common/operation_log.h"

#include "support/installation.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::db;
using vurn::test::Installation;

namespace {

class OperationLogTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        inst_ = std::make_unique<Installation>(GetParam(), QStringLiteral("1"));
        log_ = inst_->openSet();
    }
    int rows() { return log_.scalar(QStringLiteral("SELECT COUNT(*) FROM DLOGO")).toInt(); }
    void fill(int n) {
        // One transaction for all the rows: if an insert throws, commit is not reached.
        Transaction tx(log_);
        for (int i = 0; i < n; ++i)
            log_.exec(QStringLiteral("INSERT INTO DLOGO(RQ, CZY, MC) VALUES(?, ?, ?)"),
                      {QDateTime(QDate(2004, 1, 1), QTime(8, 0)), QStringLiteral("旧"), QStringLiteral("旧操作")});
        tx.commit();
    }

    std::unique_ptr<Installation> inst_;
    // Declared after inst_ and so destroyed before it: the connection is gone by the time the
    // installation it belongs to is taken down.
    Connection log_;
};

TEST_P(OperationLogTest, GrowsTo101ThenStartsAgain) {
    fill(100);
    // With 100 rows present the write simply adds one. The next write finds 101, clears the table
    // and leaves only its own row, so 101 is the most it holds.
    WriteOperationLog(log_, "张三", "物资入库凭单填写");
    EXPECT_EQ(rows(), 101);
    WriteOperationLog(log_, "李四", "退出系统");
    ASSERT_EQ(rows(), 1);
    const auto all = ReadOperationLog(log_);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].operatorName, "李四");
    EXPECT_EQ(all[0].action, "退出系统");
    EXPECT_EQ(all[0].time.date(), QDate::currentDate());
}

TEST_P(OperationLogTest, TheRowHoldsTheTimeOfDayAndTheTextsAsPassed) {
    // The bounds come from operationLogNow and not from the plain clock. The stored time has no
    // milliseconds, so a bound of 10:00:00.700 would lie after a row stored as 10:00:00.
    const QDateTime before = operationLogNow();
    WriteOperationLog(log_, QString(), "O'Brien's \"action\" 100%");
    const QDateTime after = operationLogNow();
    {
        // The inner block ends the statement before the same database is written through a second
        // connection.
        Statement st(log_, QStringLiteral("SELECT RQ, CZY, MC FROM DLOGO"));
        st.exec();
        ASSERT_TRUE(st.next());
        const QDateTime stored = st.timestamp("RQ");
        EXPECT_GE(stored, before);
        EXPECT_LE(stored, after);
        EXPECT_EQ(stored.time().msec(), 0);
        EXPECT_FALSE(st.isNull("CZY"));  // an empty operator is an empty text
        EXPECT_EQ(st.text("CZY"), "");
        EXPECT_EQ(st.text("MC"), "O'Brien's \"action\" 100%");
    }

    // The session's operator on its account-set database.
    Session s;
    s.OperatorName = QStringLiteral("SYSTEM");
    // A connection of its own, so the row that log_ counts below must really have reached the
    // database.
    inst_->dbs.AccountSetDatabase = inst_->openSet();
    WriteOperationLog(s, inst_->dbs, "系统帮助");
    EXPECT_EQ(log_.scalar(QStringLiteral("SELECT COUNT(*) FROM DLOGO WHERE CZY = ?"), {"SYSTEM"}).toInt(), 1);
}

TEST_P(OperationLogTest, AClosedAccountSetDatabaseFails) {
    // A connection that was never opened. The failure must reach the caller as DbError and not
    // pass as a lost row.
    Connection none;
    EXPECT_THROW(WriteOperationLog(none, "a", "b"), DbError);
}

TEST_P(OperationLogTest, TheListIsNewestFirstAndFilters) {
    const char* insert = "INSERT INTO DLOGO(RQ, CZY, MC) VALUES(?, ?, ?)";
    auto at = [](int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0)); };
    // The rows go in out of date order, so the expected order can only come from the reading.
    log_.exec(insert, {at(2006, 3, 1), "Zhang San", "物资入库凭单填写"});
    log_.exec(insert, {at(2006, 3, 31), "李四", "数据备份"});
    log_.exec(insert, {at(2006, 4, 1), Null{}, "月结处理"});
    log_.exec(insert, {at(2006, 2, 28), "zhang_x", "100%完成"});

    auto dates = [&](const OperationLogFilter& f) {
        QStringList out;
        for (const auto& r : ReadOperationLog(log_, f)) out << r.time.date().toString(Qt::ISODate);
        return out;
    };
    // No condition drops nothing, a NULL operator included.
    EXPECT_EQ(dates({}), (QStringList{"2006-04-01", "2006-03-31", "2006-03-01", "2006-02-28"}));
    // A text of blanks only counts as no condition; all four rows remain.
    EXPECT_EQ(dates({QStringLiteral("   "), QString(), {}, {}}).size(), 4);
    // Texts match anywhere, ignoring letter case; wildcards are plain characters.
    EXPECT_EQ(dates({QStringLiteral("ZHANG"), QString(), {}, {}}), (QStringList{"2006-03-01", "2006-02-28"}));
    // As a wildcard the underscore would also match the blank in "Zhang San" and return two rows.
    EXPECT_EQ(dates({QStringLiteral("g_"), QString(), {}, {}}), QStringList{"2006-02-28"});
    EXPECT_EQ(dates({QString(), QStringLiteral("%"), {}, {}}), QStringList{"2006-02-28"});
    EXPECT_EQ(dates({QString(), QStringLiteral("备份"), {}, {}}), QStringList{"2006-03-31"});
    // Both bounds count, to the second.
    EXPECT_EQ(dates({QString(), QString(), at(2006, 3, 1), at(2006, 3, 31)}),
              (QStringList{"2006-03-31", "2006-03-01"}));
    EXPECT_EQ(dates({QString(), QString(), at(2006, 4, 1), {}}), QStringList{"2006-04-01"});
    // The same two days with tighter hours: the row of March 1 at 12:00 lies before 13:00, and
    // that of March 31 at 12:00 after 11:00, so nothing is left.
    EXPECT_EQ(dates({QString(), QString(), at(2006, 3, 1, 13), at(2006, 3, 31, 11)}), QStringList{});
    // A text is matched with its blanks.
    EXPECT_EQ(dates({QStringLiteral("g S"), QString(), {}, {}}), QStringList{"2006-03-01"});
}

TEST_P(OperationLogTest, RowsOfOneDayAreNewestFirstByTheirTime) {
    const char* insert = "INSERT INTO DLOGO(RQ, CZY, MC) VALUES(?, ?, ?)";
    const QDate day(2026, 12, 14);
    // One second separates this row from 第一; sorting by day alone, or to the minute, would not
    // settle their order.
    log_.exec(insert, {QDateTime(day, QTime(9, 0, 1)), "a", "第二"});
    log_.exec(insert, {QDateTime(day.addDays(-1), QTime(23, 59, 0)), "a", "前一天"});
    log_.exec(insert, {QDateTime(day, QTime(23, 59, 59)), "a", "第三"});
    log_.exec(insert, {QDateTime(day, QTime(9, 0, 0)), "a", "第一"});
    QStringList order;
    for (const auto& r : ReadOperationLog(log_)) order << r.action;
    EXPECT_EQ(order, (QStringList{"第三", "第二", "第一", "前一天"}));
}

// Runs every test once per engine and puts the engine's name into the test's name, so a failure
// shows where it happened.
INSTANTIATE_TEST_SUITE_P(Engines, OperationLogTest, ::testing::ValuesIn(vurn::test::engines()),
                         [](const auto& info) { return vurn::test::engineName(info.param); });

}  // namespace
