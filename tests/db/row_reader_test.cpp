// The whole-result reader: every value reads as a statement reads it, values
// are bound (never pasted), results read again with new values, failures.
#include "common_schema_fixture.h"
#include "db/dialect.h"
#include "db/row_reader.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vurn;
using namespace vurn::db;

namespace {

class RowReaderTest : public test::CommonSchemaTest {
protected:
    void SetUp() override {
        CommonSchemaTest::SetUp();
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const Money big = Money::fromRaw(std::numeric_limits<qint64>::max());
        const Money small = Money::fromRaw(std::numeric_limits<qint64>::min() + 1);
        struct Row {
            std::optional<QString> code;
            QDate date;
            QString material;
            Money quantity, amount;
            std::optional<QString> remark;
        };
        const Row rows[] = {
            {QStringLiteral("R1"), QDate(2004, 2, 29), QStringLiteral("水泥") + emoji, big, Money::fromRaw(5), QString()},
            {QString(), QDate(), QStringLiteral("a'b\"c\\d\te\nf"), small, Money::fromRaw(-7), std::nullopt},
            {QStringLiteral("R3"), QDate(2026, 12, 31), QString(), Money(), Money::fromRaw(120000), QStringLiteral("备注")},
        };
        for (const Row& r : rows)
            c_.exec(QStringLiteral("INSERT INTO DY_TJCX(BH, RQ, WZBM, SL, JE, BEI) VALUES(?, ?, ?, ?, ?, ?)"),
                    {r.code, r.date, r.material, r.quantity, r.amount, r.remark});
    }
};

TEST_P(RowReaderTest, EveryValueReadsAsAStatementReadsIt) {
    // Stored columns of every kind, a NUMERIC sum on PostgreSQL, a flag and a constant.
    const QString sql = QStringLiteral(
        "SELECT BH, RQ, WZBM, SL, JE, BEI, (SELECT SUM(JE) FROM DY_TJCX), CASE WHEN JE > 0 THEN 1 ELSE 0 END, '?' "
        "FROM DY_TJCX WHERE ID > ? ORDER BY ID");
    Statement s(c_, sql);
    s.exec({0});
    RowReader r(c_, sql);
    r.exec({0});
    EXPECT_EQ(r.rows(), 3);
    int n = 0;
    // The UTF-8 bytes of every value, kept to the end: they last as long as the result.
    std::vector<std::pair<Utf8Text, QString>> bytes;
    while (s.next()) {
        ASSERT_TRUE(r.next());
        SCOPED_TRACE(n++);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r.isNull(i), s.isNull(i));
            EXPECT_EQ(r.text(i), s.text(i));
            EXPECT_EQ(r.utf8(i).isNull(), s.isNull(i));
            bytes.emplace_back(r.utf8(i), s.text(i));
            if (i == 1) {
                EXPECT_EQ(r.date(i), s.date(i));
            } else if (i == 3 || i == 4 || i == 6) {
                EXPECT_EQ(r.money(i), s.money(i));
            } else if (i == 7) {
                EXPECT_EQ(r.flag(i), s.flag(i));
            }
        }
    }
    EXPECT_FALSE(r.next());
    EXPECT_EQ(n, 3);
    for (const auto& [utf8, text] : bytes) EXPECT_EQ(QString::fromUtf8(utf8.data, utf8.size), text);
    // An empty text is a text, not NULL.
    RowReader empty(c_, QStringLiteral("SELECT ''"));
    empty.exec();
    ASSERT_TRUE(empty.next());
    EXPECT_FALSE(empty.utf8(0).isNull());
    EXPECT_EQ(empty.utf8(0).size, 0);
}

// Rows put in an order of the program's: bytes by their values (a NULL as
// empty text, a shorter text before a longer one it begins), then whole
// numbers; rows equal in every key stay in the order read; the next exec()
// reads in the statement's order again.
TEST_P(RowReaderTest, RowsWalkInTheOrderTheProgramPutsThem) {
    const QString sql = QStringLiteral(
        "SELECT C, N, T FROM (SELECT 'b' AS C, 2 AS N, 1 AS T UNION ALL SELECT 'a', 5, 2 UNION ALL SELECT '水', 1, 3 "
        "UNION ALL SELECT 'Z', 1, 4 UNION ALL SELECT NULL, 9, 5 UNION ALL SELECT '', 3, 6 UNION ALL SELECT 'ab', 0, 7 "
        "UNION ALL SELECT 'b', 2, 8 UNION ALL SELECT 'b', 1, 9 UNION ALL SELECT 'a', 5, 10) x WHERE T > ? ORDER BY T");
    using As = RowReader::OrderKey::As;
    RowReader r(c_, sql);
    r.exec({0});
    r.orderRows({{0, As::Bytes}, {1, As::Integer}});
    QList<qint64> walked;
    while (r.next()) walked << r.integer(2);
    // NULL reads as '' and the number decides; 'Z' (0x5A) before 'a'; the two
    // equal 'a' rows as read; '水' after every ASCII text.
    EXPECT_EQ(walked, (QList<qint64>{6, 5, 4, 2, 10, 7, 9, 1, 8, 3}));
    EXPECT_FALSE(r.next());
    r.orderRows({{1, As::Integer}});
    walked.clear();
    while (r.next()) walked << r.integer(2);
    EXPECT_EQ(walked, (QList<qint64>{7, 3, 4, 9, 1, 8, 6, 2, 10, 5}));
    r.exec({7});
    walked.clear();
    while (r.next()) walked << r.integer(2);
    EXPECT_EQ(walked, (QList<qint64>{8, 9, 10}));
    EXPECT_THROW(r.orderRows({{3, As::Bytes}}), DbError);
}

// A report reads a number of every row as text: the digits of thousands of
// rows, each read more than once, all last until the result goes.
TEST_P(RowReaderTest, ManyNumbersReadAsTextLastWithTheResult) {
    const QString sql = QStringLiteral(
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "
        "SELECT CAST(I AS BIGINT) * 1000003 - 1500000000, -I, I + 0.5 FROM N ORDER BY I");
    Statement s(c_, sql);
    s.exec();
    RowReader r(c_, sql);
    r.exec();
    std::vector<std::pair<Utf8Text, QString>> bytes;
    while (s.next()) {
        ASSERT_TRUE(r.next());
        for (int i = 0; i < 3; ++i) {
            bytes.emplace_back(r.utf8(i), s.text(i));
            bytes.emplace_back(r.utf8(i), s.text(i));
        }
    }
    ASSERT_EQ(bytes.size(), 3000u * 6);
    for (const auto& [utf8, text] : bytes) ASSERT_EQ(QString::fromUtf8(utf8.data, utf8.size), text);
}

// PostgreSQL sums money columns as NUMERIC, which can pass the 64-bit range:
// both readers refuse such a total rather than read it as 0 or a cut figure.
// SQLite's SUM refuses it itself, which reaches the caller as the same failure.
TEST_P(RowReaderTest, ASumBeyondTheMoneyRangeIsNeverReadAsAnotherFigure) {
    c_.exec(QStringLiteral("INSERT INTO DY_TJCX(BH, SL) VALUES(?, ?)"),
            {QStringLiteral("R4"), Money::fromRaw(std::numeric_limits<qint64>::max())});
    const QString sql = QStringLiteral("SELECT SUM(SL) FROM DY_TJCX WHERE SL > 0");
    if (c_.isPostgres()) {
        RowReader r(c_, sql);
        r.exec();
        ASSERT_TRUE(r.next());
        EXPECT_THROW(r.money(0), MoneyOverflow);
        EXPECT_THROW(r.integer(0), MoneyOverflow);
        Statement s(c_, sql);
        s.exec();
        ASSERT_TRUE(s.next());
        EXPECT_THROW(s.money(0), MoneyOverflow);
        EXPECT_THROW(s.integer(0), MoneyOverflow);
    } else {
        EXPECT_THROW(RowReader(c_, sql).exec(), MoneyOverflow);
        EXPECT_THROW(Statement(c_, sql).exec(), MoneyOverflow);
    }
    // A total within the range still reads exactly.
    RowReader r(c_, QStringLiteral("SELECT SUM(JE) FROM DY_TJCX"));
    r.exec();
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.money(0), Money::fromRaw(5 - 7 + 120000));
}

TEST_P(RowReaderTest, ValuesAreBoundAndTheReaderRunsAgainWithNewOnes) {
    RowReader r(c_, QStringLiteral("SELECT BH FROM DY_TJCX WHERE (WZBM = ? OR RQ = ? OR JE = ?) AND "
                                   "(BEI IS NULL OR BEI <> ?) ORDER BY ID"));
    auto codes = [&](std::vector<Value> values) {
        QStringList out;
        r.exec(values);
        while (r.next()) out << r.text(0);
        return out;
    };
    const QString none = QStringLiteral("x");
    EXPECT_EQ(codes({QStringLiteral("a'b\"c\\d\te\nf"), QDate(), Money(), none}), QStringList{QString()});
    EXPECT_EQ(codes({QStringLiteral("' OR '1'='1"), QDate(2026, 12, 31), Money(), none}), QStringList{"R3"});
    EXPECT_EQ(codes({none, QDate(), Money::fromRaw(5), none}), QStringList{"R1"});
    EXPECT_EQ(codes({Null{}, Null{}, Null{}, none}), QStringList{});

    // A null text binds NULL, an empty one an empty text, as a statement binds them.
    for (const auto& [value, isNull] : {std::pair{Value(QString()), 1}, {Value(QStringLiteral("")), 0}, {Value(0), 0}}) {
        RowReader r(c_, QStringLiteral("SELECT CASE WHEN ? IS NULL THEN 1 ELSE 0 END"));
        r.exec({value});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.integer(0), isNull);
    }

    // The engines' LIKE, as the dialect writes it.
    RowReader like(c_, QStringLiteral("SELECT COUNT(*) FROM DY_TJCX WHERE ") + dialect::likeClause(c_.engine(), "WZBM"));
    like.exec({dialect::startsWithPattern(QStringLiteral("水"))});
    ASSERT_TRUE(like.next());
    EXPECT_EQ(like.integer(0), 1);
}

TEST_P(RowReaderTest, ARefusedQueryFailsAndReadingOutsideTheResultIsRefused) {
    EXPECT_THROW(RowReader(c_, QStringLiteral("SELECT NOSUCH FROM DY_TJCX")).exec(), DbError);
    RowReader r(c_, QStringLiteral("SELECT BH FROM DY_TJCX WHERE ID = ?"));
    r.exec({1});
    EXPECT_THROW(r.text(0), DbError);  // before the first row
    ASSERT_TRUE(r.next());
    EXPECT_THROW(r.text(1), DbError);
    // Columns by name, whatever the case.
    EXPECT_EQ(r.indexOf(QStringLiteral("bh")), 0);
    EXPECT_THROW(r.indexOf(QStringLiteral("WZBM")), DbError);
    EXPECT_FALSE(r.next());
    EXPECT_THROW(r.text(0), DbError);  // past the last
    // The connection goes on.
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_TJCX")).toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, RowReaderTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
