// The streamed read: every value reads as a statement reads it, across
// batches; its own transaction is the connection's, known to it while it
// lasts; a figure beyond the range and a refused query are failures that
// leave the connection as it was.
#include "common_schema_fixture.h"
#include "db/streamed_read.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vurn;
using namespace vurn::db;

namespace {

using As = StreamedRead::As;

QString textOf(const StreamedRead::Field& f) { return f.null ? QString() : QString::fromUtf8(f.text, f.size); }

class StreamedReadTest : public test::CommonSchemaTest {
protected:
    void SetUp() override {
        CommonSchemaTest::SetUp();
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        struct Row {
            std::optional<QString> code;
            QDate date;
            QString material;
            Money quantity, amount;
            std::optional<QString> remark;
        };
        const Row rows[] = {
            {QStringLiteral("R1"), QDate(2004, 2, 29), QStringLiteral("水泥") + emoji,
             Money::fromRaw(std::numeric_limits<qint64>::max()), Money::fromRaw(5), QString()},
            {QString(), QDate(), QStringLiteral("a'b\"c\\d\te\nf"), Money::fromRaw(std::numeric_limits<qint64>::min()),
             Money::fromRaw(-7), std::nullopt},
            {QStringLiteral("R3"), QDate(2026, 12, 31), QString(), Money(), Money::fromRaw(120000), QStringLiteral("备注")},
        };
        for (const Row& r : rows)
            c_.exec(QStringLiteral("INSERT INTO DY_TJCX(BH, RQ, WZBM, SL, JE, BEI) VALUES(?, ?, ?, ?, ?, ?)"),
                    {r.code, r.date, r.material, r.quantity, r.amount, r.remark});
    }

    // Whether the next statement runs in a transaction of its own, as it
    // does when none is open on the server.
    bool serverIdle() const {
        if (!c_.isPostgres()) return true;
        return c_.scalar(QStringLiteral("SELECT CASE WHEN now() = statement_timestamp() THEN 1 ELSE 0 END")).toInt() == 1;
    }
};

TEST_P(StreamedReadTest, EveryValueReadsAsAStatementReadsIt) {
    // A text that is no date reads as no date; a NUMERIC sum on PostgreSQL.
    const QString sql = QStringLiteral(
        "SELECT BH, RQ, WZBM, SL, JE, BEI, (SELECT SUM(JE) FROM DY_TJCX) AS TOTAL, WZBM AS NODATE "
        "FROM DY_TJCX WHERE ID > ? ORDER BY ID");
    Statement s(c_, sql);
    s.exec({0});
    StreamedRead r(c_, sql,
                   {{"bh", As::Text}, {"RQ", As::Date}, {"WZBM", As::Text}, {"SL", As::Figure}, {"JE", As::Figure},
                    {"BEI", As::Text}, {"Total", As::Figure}, {"NODATE", As::Date}});
    r.exec({0});
    int n = 0;
    while (s.next()) {
        ASSERT_TRUE(r.next());
        SCOPED_TRACE(n++);
        EXPECT_EQ(textOf(r.field(0)), s.text(0));
        EXPECT_EQ(r.field(0).null, s.isNull(0));
        EXPECT_EQ(r.field(1).null, !s.date(1).isValid());
        if (!r.field(1).null) {
            EXPECT_EQ(QDate::fromJulianDay(r.field(1).number), s.date(1));
        }
        EXPECT_EQ(textOf(r.field(2)), s.text(2));
        EXPECT_EQ(r.field(3).number, s.money(3).raw());
        EXPECT_EQ(r.field(4).number, s.money(4).raw());
        // An empty text is a text, NULL none.
        EXPECT_EQ(r.field(5).null, s.isNull(5));
        EXPECT_EQ(textOf(r.field(5)), s.text(5));
        EXPECT_EQ(r.field(6).number, 5 - 7 + 120000);
        EXPECT_TRUE(r.field(7).null);
    }
    EXPECT_FALSE(r.next());
    EXPECT_EQ(n, 3);
}

TEST_P(StreamedReadTest, ARowPastEveryBatchReadsInItsPlace) {
    const qint64 count = 12345;
    StreamedRead r(c_,
                   QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                                  "SELECT I, CAST(I AS TEXT) AS T FROM N ORDER BY I"),
                   {{"T", As::Text}, {"I", As::Figure}});
    r.exec({count});
    qint64 n = 0;
    while (r.next()) {
        ++n;
        if (r.field(1).number != n || textOf(r.field(0)) != QString::number(n)) {
            ADD_FAILURE() << "row " << n << " reads " << r.field(1).number;
            break;
        }
    }
    EXPECT_EQ(n, count);
}

TEST_P(StreamedReadTest, ItsOwnTransactionIsTheConnectionsWhileItLasts) {
    const QString sql = QStringLiteral("SELECT BH FROM DY_TJCX ORDER BY ID");
    {
        StreamedRead r(c_, sql, {{"BH", As::Text}});
        r.exec({});
        ASSERT_TRUE(r.next());
        // A read's transaction is no write: nothing waits on it.
        EXPECT_FALSE(writeTransactionOpen());
        // On the server the cursor lives in a transaction the connection
        // counts, so another one opened meanwhile nests inside it.
        EXPECT_EQ(c_.transactionDepth(), c_.isPostgres() ? 1 : 0);
        while (r.next()) {
        }
    }
    EXPECT_EQ(c_.transactionDepth(), 0);
    EXPECT_TRUE(serverIdle());

    // Inside the caller's transaction the read takes part in it and leaves it open.
    Transaction outer(c_);
    c_.exec(QStringLiteral("INSERT INTO DY_TJCX(BH) VALUES(?)"), {QStringLiteral("R4")});
    int rows = 0;
    {
        StreamedRead r(c_, sql, {{"BH", As::Text}});
        r.exec({});
        while (r.next()) ++rows;
        EXPECT_EQ(c_.transactionDepth(), 1);
    }
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(c_.transactionDepth(), 1);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 4);
    outer.commit();
    EXPECT_EQ(c_.transactionDepth(), 0);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 4);
}

// A NUMERIC sum on PostgreSQL and a real on SQLite can pass the 64-bit range:
// the read refuses such a figure rather than read it as 0 or a cut figure.
// SQLite's SUM refuses it itself, which reaches the caller as the same failure.
TEST_P(StreamedReadTest, AFigureBeyondTheRangeIsRefusedAndTheConnectionGoesOn) {
    c_.exec(QStringLiteral("INSERT INTO DY_TJCX(BH, SL) VALUES(?, ?)"),
            {QStringLiteral("R4"), Money::fromRaw(std::numeric_limits<qint64>::max())});
    {
        StreamedRead r(c_, QStringLiteral("SELECT SUM(SL) AS SL FROM DY_TJCX WHERE SL > 0"), {{"SL", As::Figure}});
        if (c_.isPostgres()) {
            r.exec({});
            EXPECT_THROW(r.next(), MoneyOverflow);
        } else {
            EXPECT_THROW({ r.exec({}); r.next(); }, MoneyOverflow);
        }
    }
    for (const char* figure : {"99999999999999999999", "-99999999999999999999"}) {
        SCOPED_TRACE(figure);
        StreamedRead r(c_, QStringLiteral("SELECT CAST(? AS NUMERIC) AS JE"), {{"JE", As::Figure}});
        r.exec({QString::fromLatin1(figure)});
        EXPECT_THROW(r.next(), MoneyOverflow);
    }
    // The range's end still reads exactly.
    {
        StreamedRead r(c_, QStringLiteral("SELECT CAST(? AS NUMERIC) AS JE"), {{"JE", As::Figure}});
        r.exec({QStringLiteral("9223372036854775807")});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.field(0).number, std::numeric_limits<qint64>::max());
        EXPECT_FALSE(r.next());
    }
    EXPECT_EQ(c_.transactionDepth(), 0);
    EXPECT_TRUE(serverIdle());
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 4);
}

TEST_P(StreamedReadTest, ARefusedQueryOrAMissingColumnFailsAndTheConnectionGoesOn) {
    EXPECT_THROW(StreamedRead(c_, QStringLiteral("SELECT NOSUCH FROM DY_TJCX"), {}).exec({}), DbError);
    EXPECT_THROW(StreamedRead(c_, QStringLiteral("SELECT BH FROM DY_TJCX"), {{"WZBM", As::Text}}).exec({}), DbError);
    EXPECT_EQ(c_.transactionDepth(), 0);
    EXPECT_TRUE(serverIdle());
    // Inside the caller's transaction a refused query fails that transaction
    // on the server; the caller's rollback ends it.
    {
        Transaction outer(c_);
        EXPECT_THROW(StreamedRead(c_, QStringLiteral("SELECT NOSUCH FROM DY_TJCX"), {}).exec({}), DbError);
    }
    EXPECT_EQ(c_.transactionDepth(), 0);
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, StreamedReadTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
