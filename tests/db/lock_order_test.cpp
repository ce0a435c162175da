// The one lock order of chosen rows: the order a write takes them in is the
// order both engines sort their keys in (UTF-8 bytes), so rows a program
// takes one by one and rows a statement locks in its ORDER BY come in the
// same sequence; each key once, the first row of a key kept.
#include "db/dialect.h"
#include "db/lock_order.h"
#include "db/stock_locks.h"
#include "support/test_support.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace vurn;
using namespace vurn::db;

namespace {

// Texts whose byte order and UTF-16 order differ: a character above U+FFFF
// (two UTF-16 units from U+D800) comes after the full-width forms and the
// private use area (U+E000 and above) in bytes, before them in UTF-16 units.
const QStringList kTexts = {
    QStringLiteral("Ａ1"),             // U+FF21, full width
    QString::fromUtf8("\xF0\xA0\x80\x80"),  // U+20000, a CJK character outside the BMP
    QStringLiteral("水泥"),
    QStringLiteral("！"),              // U+FF01
    QString(QChar(0xE000)),            // private use
    QStringLiteral("C002"),
    QStringLiteral("c001"),
    QStringLiteral("C0021"),
    QString::fromUtf8("\xF0\x9F\x98\x80"),  // U+1F600
    QStringLiteral(" 1"),
    QStringLiteral("钢筋"),
    QStringLiteral("C002"),  // again
};

class LockOrderTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = scratch_->connect();
        c_.exec(QStringLiteral("CREATE TABLE K (M VARCHAR(20), W VARCHAR(20))"));
    }
    // The rows of K, each once, as the engine orders them in bytes.
    std::vector<StockKey> sortedByEngine() const {
        const Engine e = GetParam();
        Statement st(c_, QStringLiteral("SELECT M, W FROM K GROUP BY M, W ORDER BY ") + dialect::inByteOrder(e, QStringLiteral("M")) + QStringLiteral(", ") +
                             dialect::inByteOrder(e, QStringLiteral("W")));
        st.exec();
        std::vector<StockKey> out;
        while (st.next()) out.push_back({st.text(0), st.text(1)});
        return out;
    }
    std::unique_ptr<test::ScratchDatabase> scratch_;
    Connection c_;
};

TEST_P(LockOrderTest, TextsGoInTheOrderTheEnginesSortThem) {
    for (const QString& t : kTexts) c_.exec(QStringLiteral("INSERT INTO K (M, W) VALUES (?, '')"), {t});
    QStringList expected;
    for (const StockKey& k : sortedByEngine()) expected << k.material;
    ASSERT_EQ(expected.size(), kTexts.size() - 1);
    EXPECT_EQ(inLockOrder(kTexts), expected);
    // Not UTF-16's order, which puts the pair's units before U+E000.
    EXPECT_TRUE(lockOrderLess(QStringView(u"！"), QString::fromUtf8("\xF0\xA0\x80\x80")));
    EXPECT_TRUE(lockOrderLess(QString(QChar(0xE000)), QString::fromUtf8("\xF0\x9F\x98\x80")));
    EXPECT_FALSE(lockOrderLess(QStringLiteral("C002"), QStringLiteral("C002")));
    EXPECT_TRUE(lockOrderLess(QStringLiteral("C002"), QStringLiteral("C0021")));
}

TEST_P(LockOrderTest, StockRowsGoByMaterialThenWarehouseAsTheEnginesSortThem) {
    std::vector<StockKey> keys;
    for (const QString& m : {kTexts[0], kTexts[1], kTexts[3]})
        for (const QString& w : {kTexts[4], kTexts[5], kTexts[8]}) keys.push_back({m, w});
    keys.push_back(keys.front());
    for (const StockKey& k : keys) c_.exec(QStringLiteral("INSERT INTO K (M, W) VALUES (?, ?)"), {k.material, k.warehouse});
    const std::vector<StockKey> expected = sortedByEngine();
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(inLockOrder(keys), expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, LockOrderTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// Rows chosen in a list: by their key, each key once, the first row of a key
// kept; IDs by value.
TEST(LockOrder, RowsGoByTheirKeyEachOnce) {
    struct Row {
        qint64 id;
        QString code;
    };
    const std::vector<Row> rows = {{7, QStringLiteral("B")}, {3, QStringLiteral("A")}, {9, QStringLiteral("B")},
                                   {12, QStringLiteral("A")}, {1, QStringLiteral("C")}};
    const std::vector<Row> byCode = inLockOrder(rows, &Row::code);
    ASSERT_EQ(byCode.size(), 3u);
    EXPECT_EQ(byCode[0].id, 3);
    EXPECT_EQ(byCode[1].id, 7);
    EXPECT_EQ(byCode[2].id, 1);
    const std::vector<Row> byId = inLockOrder(rows, &Row::id);
    std::vector<qint64> ids;
    for (const Row& r : byId) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<qint64>{1, 3, 7, 9, 12}));
    EXPECT_EQ(inLockOrder(std::vector<qint64>{12, -1, 12, 3, 100000000000}),
              (std::vector<qint64>{-1, 3, 12, 100000000000}));
}

}  // namespace
