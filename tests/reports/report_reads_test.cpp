// The reads of one report: on the server they share one transaction planned
// for whole results, which ends with them; begun inside the caller's
// transaction they leave it open as it was. SQLite needs none.

#include "reports/report_catalogue.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vurn;
using namespace vurn::reports;

namespace {

class ReportReadsTest : public ::testing::TestWithParam<db::Engine> {
protected:
    test::ScratchDatabase scratch_{GetParam()};
    db::Connection c_ = scratch_.connect();

    QString text(const char* sql) const { return c_.scalar(QString::fromLatin1(sql)).toString(); }
    // The server's transaction: the same ID for every statement of one.
    QString transactionId() const { return text("SELECT CAST(pg_current_xact_id() AS TEXT)"); }
    QString fraction() const { return text("SELECT current_setting('cursor_tuple_fraction')"); }
};

TEST_P(ReportReadsTest, TheReadsShareOneTransactionThatEndsWithThem) {
    if (GetParam() == db::Engine::Sqlite) {
        {
            const ReportReads reads(c_);
            EXPECT_EQ(c_.transactionDepth(), 0);
        }
        EXPECT_EQ(c_.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        return;
    }
    const QString plannedBefore = fraction();
    ASSERT_NE(plannedBefore, QStringLiteral("1"));
    std::optional<QString> inside;
    {
        const ReportReads reads(c_);
        EXPECT_EQ(c_.transactionDepth(), 1);
        inside = transactionId();
        EXPECT_EQ(transactionId(), *inside);
        EXPECT_EQ(fraction(), QStringLiteral("1"));
    }
    EXPECT_EQ(c_.transactionDepth(), 0);
    EXPECT_EQ(fraction(), plannedBefore);
    // Each statement now runs alone: the transaction was ended on the server.
    const QString first = transactionId();
    EXPECT_NE(first, *inside);
    EXPECT_NE(transactionId(), first);
    // A second report begins afresh.
    {
        const ReportReads reads(c_);
        EXPECT_EQ(fraction(), QStringLiteral("1"));
        EXPECT_EQ(transactionId(), transactionId());
    }
    EXPECT_EQ(c_.transactionDepth(), 0);
}

TEST_P(ReportReadsTest, InsideTheCallersTransactionItStaysOpenAsItWas) {
    if (GetParam() == db::Engine::Sqlite) GTEST_SKIP() << "no report transaction on an embedded file";
    db::Transaction outer(c_);
    const QString id = transactionId();
    const QString planned = fraction();
    {
        const ReportReads reads(c_);
        EXPECT_EQ(c_.transactionDepth(), 2);
        EXPECT_EQ(transactionId(), id);
        EXPECT_EQ(fraction(), QStringLiteral("1"));
    }
    EXPECT_EQ(c_.transactionDepth(), 1);
    EXPECT_EQ(transactionId(), id);
    EXPECT_EQ(fraction(), planned);
    outer.commit();
    EXPECT_EQ(c_.transactionDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportReadsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
