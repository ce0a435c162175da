// The result rows keep every row's values whatever storage they land in:
// rows on either side of a block's end, texts on either side of a text
// chunk's end, and a text longer than a whole chunk. A fill from the
// database ends at a figure beyond the range, as at a failure.
#include "platform/result_rows.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>

using namespace vurn;
using platform::CellFormat;
using platform::ResultRows;

namespace {

std::vector<platform::ResultColumn> columnsOf(std::initializer_list<CellFormat> formats) {
    std::vector<platform::ResultColumn> c;
    for (CellFormat f : formats) c.push_back({QString(), 1300, Qt::AlignLeft, f});
    return c;
}

// A row's own texts and figures, different for every row.
QString codeOf(int n) { return QStringLiteral("W%1").arg(n); }
QString nameOf(int n) { return QStringLiteral("钢材%1号").arg(n % 977); }

TEST(ResultRowsTest, EveryRowOfAManyBlockResultReadsBackItsOwnValues) {
    ResultRows rows;
    rows.setColumns(columnsOf({CellFormat::Text, CellFormat::Date, CellFormat::Text, CellFormat::Quantity,
                               CellFormat::Text, CellFormat::Amount}));
    const QDate first(2026, 1, 1);
    // Enough rows for several blocks of records and several chunks of texts.
    const int count = 150000;
    for (int n = 0; n < count; ++n) {
        ResultRows::RowValue remark;
        if (n % 5 != 0) remark = QString(n % 7 + 1, QChar(u'备'));
        rows.appendRow({codeOf(n), first.addDays(n % 400), nameOf(n), Money::fromRaw(n * 10000LL), remark,
                        Money::fromRaw(-n * 100LL)});
    }
    rows.publishRows();
    ASSERT_EQ(rows.rowCount(), count);
    int wrong = 0;
    for (int n = 0; n < count && wrong < 5; ++n) {
        const QString remark = n % 5 != 0 ? QString(n % 7 + 1, QChar(u'备')) : QString();
        const bool same = rows.text(n, 0) == codeOf(n) &&
                          rows.text(n, 1) == first.addDays(n % 400).toString(QStringLiteral("yyyy-MM-dd")) &&
                          rows.text(n, 2) == nameOf(n) && rows.text(n, 3) == QStringLiteral("%1.0000").arg(n) &&
                          rows.text(n, 4) == remark && rows.isNull(n, 4) == (n % 5 == 0) &&
                          rows.text(n, 5) == formatAmount(Money::fromRaw(-n * 100LL));
        if (!same) {
            ADD_FAILURE() << "row " << n << ": " << rows.text(n, 0).toStdString() << " " << rows.text(n, 2).toStdString()
                          << " " << rows.text(n, 3).toStdString();
            ++wrong;
        }
    }
}

TEST(ResultRowsTest, ATextLongerThanAChunkKeepsItselfAndItsNeighbours) {
    ResultRows rows;
    rows.setColumns(columnsOf({CellFormat::Text, CellFormat::Text}));
    QString huge(3 * 1024 * 1024 + 17, QChar(u'x'));
    huge[0] = u'首';
    huge[huge.size() - 1] = u'尾';
    rows.appendRow({QStringLiteral("前"), QStringLiteral("一")});
    rows.appendRow({huge, QStringLiteral("二")});
    rows.appendRow({QStringLiteral("后"), huge.left(5)});
    rows.publishRows();
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.text(0, 0), QStringLiteral("前"));
    EXPECT_EQ(rows.text(0, 1), QStringLiteral("一"));
    EXPECT_TRUE(rows.text(1, 0) == huge) << rows.text(1, 0).size();
    EXPECT_EQ(rows.text(1, 1), QStringLiteral("二"));
    EXPECT_EQ(rows.text(2, 0), QStringLiteral("后"));
    EXPECT_EQ(rows.text(2, 1), huge.left(5));
}

// A row keeps its texts' ends in two bytes each while they fit; rows whose
// texts together just fit, just pass and pass by far read back whole, and
// so do their neighbours.
TEST(ResultRowsTest, RowsWhoseTextsTogetherPassSixtyFourKilobytesKeepEveryText) {
    ResultRows rows;
    rows.setColumns(columnsOf({CellFormat::Text, CellFormat::Amount, CellFormat::Text, CellFormat::Text}));
    // UTF-8 bytes of the three texts: 65,535 (the most that fits), 65,536
    // (one more), and three texts of 40,000 characters of three bytes each.
    const QString wide(40000, QChar(u'料'));
    const std::vector<std::array<QString, 3>> texts = {
        {QString(65533, QChar(u'a')), QStringLiteral("b"), QStringLiteral("c")},
        {QString(65533, QChar(u'a')), QStringLiteral("bb"), QStringLiteral("c")},
        {QStringLiteral("前"), QStringLiteral("一"), QString()},
        {wide, wide.left(39999) + u'尾', wide},
        {QStringLiteral("后"), QString(), QStringLiteral("二")},
    };
    for (size_t n = 0; n < texts.size(); ++n)
        rows.appendRow({texts[n][0], Money::fromRaw(qint64(n) * 100), texts[n][1], texts[n][2]});
    rows.publishRows();
    ASSERT_EQ(rows.rowCount(), int(texts.size()));
    for (int n = 0; n < int(texts.size()); ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(rows.text(n, 0) == texts[size_t(n)][0]) << rows.text(n, 0).size();
        EXPECT_EQ(rows.text(n, 1), formatAmount(Money::fromRaw(qint64(n) * 100)));
        EXPECT_TRUE(rows.text(n, 2) == texts[size_t(n)][1]) << rows.text(n, 2).size();
        EXPECT_TRUE(rows.text(n, 3) == texts[size_t(n)][2]) << rows.text(n, 3).size();
    }
}

// A figure the result cannot hold (a NUMERIC total on the server, a real
// on an embedded file) stops the fill with the out-of-range text, keeping
// the rows before it: it never shows as 0.
class ResultRowsFillTest : public ::testing::TestWithParam<db::Engine> {
protected:
    test::ScratchDatabase scratch_{GetParam()};
    db::Connection c_ = scratch_.connect();
};

TEST_P(ResultRowsFillTest, AFigureBeyondTheRangeEndsTheFillWithItsOwnReason) {
    ResultRows rows;
    rows.setColumns(columnsOf({CellFormat::Text, CellFormat::Amount}));
    using platform::ResultCell;
    const std::vector<ResultCell> cells = {ResultCell::field(QStringLiteral("BH")), ResultCell::field(QStringLiteral("JE"))};
    const QString sql = QStringLiteral("SELECT ? AS BH, CAST(? AS NUMERIC) AS JE UNION ALL SELECT ?, CAST(? AS NUMERIC)");
    const std::vector<platform::ResultSource> sources = {
        {sql, {QStringLiteral("A"), QStringLiteral("12500"), QStringLiteral("B"), QStringLiteral("-12500.5")}, cells},
        {sql, {QStringLiteral("C"), QStringLiteral("10000"), QStringLiteral("D"), QStringLiteral("99999999999999999999")}, cells},
        {sql, {QStringLiteral("E"), QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("1")}, cells},
    };
    const platform::ResultFill f = rows.append(c_, sources);
    EXPECT_FALSE(f.complete);
    EXPECT_EQ(f.failedSource, 1);
    EXPECT_EQ(f.reason, moneyOutOfRangeText());
    EXPECT_EQ(f.rowsAdded, 3);
    EXPECT_FALSE(rows.isComplete());
    EXPECT_EQ(rows.incompleteReason(), moneyOutOfRangeText());
    ASSERT_EQ(rows.rowCount(), 3);
    const QStringList read = {rows.text(0, 0) + ' ' + rows.text(0, 1), rows.text(1, 0) + ' ' + rows.text(1, 1),
                              rows.text(2, 0) + ' ' + rows.text(2, 1)};
    EXPECT_EQ(read, (QStringList{"A 1.25", "B -1.25", "C 1.00"}));
    EXPECT_EQ(c_.transactionDepth(), 0);
    // The connection goes on, and a fill afresh reads every row.
    rows.clear();
    EXPECT_TRUE(rows.append(c_, {sources[0], sources[2]}).complete);
    EXPECT_EQ(rows.rowCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultRowsFillTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
