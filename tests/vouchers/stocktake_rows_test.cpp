// The stocktake row procedures without their windows: a count's save with
// its refusals and overwrite, one row's reading, change and delete with
// their outcomes, and a failing insert that leaves the earlier count.
#include "vouchers/stocktake/stocktake_rows.h"

#include "support/installation.h"
#include "support/set_builder.h"

#include <gtest/gtest.h>

namespace vurn::vouchers::stocktake {
namespace {

using test::u8;

// The figures come in the order book quantity, book amount, counted quantity, counted amount. So
// counted("A", "10", "100", "12", "120") has 10 for 100 on the book and 12 for 120 counted, a gain
// of 2 and 20.
CountLine counted(const char* code, const char* bookQ, const char* bookA, const char* countQ, const char* countA,
                  const char* remark = "") {
    return {u8(code), Money::of(bookQ), Money::of(bookA), Money::of(countQ), Money::of(countA), u8(remark)};
}

// Only material A and warehouse 01 get master rows here. The tests also count B, C, Z and
// warehouse 02, so saving a count must not depend on a master row being there.
class StocktakeRowsTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // code below would go on using an installation that was not set up.
        if (HasFatalFailure()) return;
        const test::SetBuilder rows(set());
        rows.material({.code = u8("A"), .name = u8("螺纹钢"), .leaf = std::nullopt});
        rows.warehouse({.code = u8("01"), .name = u8("一号库")});
    }
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }

    // The month sets both the period and the date, always the 20th, so the two agree: month 2
    // gives period 2026-2 and 2026-02-20.
    static Count count(const char* warehouse, std::vector<CountLine> lines, qint64 month = 1) {
        return {u8(warehouse), 2026, month, QDate(2026, qint32(month), 20), u8("张三"), u8("李四"), std::move(lines)};
    }
    // The stored rows as "warehouse|material|kind|quantity|amount|posted", by ID.
    QStringList rows() {
        QStringList out;
        db::Statement s(set(), QStringLiteral("SELECT ID FROM PYK ORDER BY ID"));
        s.exec({});
        // The IDs are read to the end before loadRow runs its own query on the same connection, so
        // the two reads do not interleave.
        std::vector<qint64> ids;
        while (s.next()) ids.push_back(s.integer(0));
        for (qint64 id : ids) {
            const std::optional<StoredRow> r = loadRow(set(), id);
            out << QStringList{r->warehouseCode, r->code, r->kind, r->quantity.toString(4), r->amount.toString(4),
                               r->posted ? QStringLiteral("posted") : QStringLiteral("open")}
                       .join(u'|');
        }
        return out;
    }
    // The period is not part of the condition, so call this only while the warehouse and material
    // have a single row in PYK.
    qint64 idOf(const char* warehouse, const char* code) {
        return set()
            .scalar(QStringLiteral("SELECT ID FROM PYK WHERE CKBH = ? AND WZBM = ?"), {u8(warehouse), u8(code)})
            .toLongLong();
    }
};

TEST_P(StocktakeRowsTest, ACountIsSavedOncePerWarehouseAndPeriodUnlessOverwritten) {
    const CountSaveResult first = saveCount(
        set(), count("01", {counted("A", "10", "100", "12", "120", "多出"), counted("B", "10", "100", "10", "100"),
                            counted("C", "5", "50", "3", "30")}),
        false);
    EXPECT_EQ(first.outcome, CountSaveOutcome::Saved);
    EXPECT_EQ(first.written, 2);  // B has no difference
    // A is 12 - 10 = 2 and 120 - 100 = 20 up; C is 3 against 5 and 30 against 50, down by the same
    // figures. Both are stored without a sign, and only the kind tells gain from loss.
    const QStringList firstRows = {u8("01|A|盘盈|2.0000|20.0000|open"), u8("01|C|盘亏|2.0000|20.0000|open")};
    EXPECT_EQ(rows(), firstRows);
    const std::optional<StoredRow> a = loadRow(set(), idOf("01", "A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->remark, u8("多出"));
    EXPECT_EQ(a->date, QDate(2026, 1, 20));
    EXPECT_EQ(a->year, 2026);
    EXPECT_EQ(a->month, 1);

    EXPECT_EQ(earlierCount(set(), u8("01"), 2026, 1).rows, 2);
    EXPECT_FALSE(earlierCount(set(), u8("01"), 2026, 1).posted);
    // The two zeros show that warehouse and month both belong to the key of an earlier count.
    EXPECT_EQ(earlierCount(set(), u8("02"), 2026, 1).rows, 0);
    EXPECT_EQ(earlierCount(set(), u8("01"), 2026, 2).rows, 0);

    // Counted again without a confirmed overwrite: nothing written.
    const CountSaveResult again = saveCount(set(), count("01", {counted("A", "10", "100", "11", "110")}), false);
    EXPECT_EQ(again.outcome, CountSaveOutcome::Unconfirmed);
    EXPECT_EQ(again.written, 0);
    EXPECT_EQ(rows(), firstRows);

    // Another warehouse and another month are counts of their own; an
    // overwrite replaces only this warehouse's rows of this period.
    ASSERT_EQ(saveCount(set(), count("02", {counted("A", "1", "1", "2", "2")}), false).outcome, CountSaveOutcome::Saved);
    ASSERT_EQ(saveCount(set(), count("01", {counted("A", "1", "1", "0", "0")}, 2), false).outcome,
              CountSaveOutcome::Saved);
    // The quantities agree at 10, so the amount decides: 99.5 against 100 is a loss of quantity 0
    // and amount 0.5. The earlier row of C goes too, although this count does not name C.
    const CountSaveResult over = saveCount(set(), count("01", {counted("A", "10", "100", "10", "99.5")}), true);
    EXPECT_EQ(over.outcome, CountSaveOutcome::Saved);
    EXPECT_EQ(over.written, 1);
    // Rows come by ID, so the replaced January row stands last, after February's. The text carries
    // no month, and only this order tells the two rows of 01 and A apart.
    EXPECT_EQ(rows(), QStringList({u8("02|A|盘盈|1.0000|1.0000|open"), u8("01|A|盘亏|1.0000|1.0000|open"),
                                   u8("01|A|盘亏|0.0000|0.5000|open")}));

    // Once a row of the warehouse and period is posted, no count replaces it.
    set().exec(QStringLiteral("UPDATE PYK SET SHBIT = 1 WHERE ZY = 1 AND CKBH = '01'"));
    EXPECT_TRUE(earlierCount(set(), u8("01"), 2026, 1).posted);
    const QStringList posted = rows();
    // The posted flag outranks the overwrite answer: even with false the outcome is Posted, not
    // Unconfirmed.
    for (bool overwrite : {false, true}) {
        const CountSaveResult r = saveCount(set(), count("01", {counted("A", "10", "100", "1", "1")}), overwrite);
        EXPECT_EQ(r.outcome, CountSaveOutcome::Posted) << overwrite;
        EXPECT_EQ(r.written, 0);
        EXPECT_EQ(rows(), posted);
    }
}

// A failing insert throws and takes the overwrite back: the earlier count stays.
TEST_P(StocktakeRowsTest, AFailedOverwriteKeepsTheEarlierCount) {
    ASSERT_EQ(saveCount(set(), count("01", {counted("A", "10", "100", "12", "120")}), false).outcome,
              CountSaveOutcome::Saved);
    const QStringList before = rows();
    // Only inserts into PYK are refused, so the removal of the earlier row can still run and has
    // to be undone by the save.
    test::refuse(set(), QStringLiteral("PYK"), QStringLiteral("INSERT"));
    EXPECT_THROW(saveCount(set(), count("01", {counted("A", "10", "100", "8", "80")}), true), db::DbError);
    test::allow(set(), QStringLiteral("PYK"));
    EXPECT_EQ(rows(), before);
}

// One row by its ID: read with its names (empty once their master rows are
// gone), changed and deleted only while unposted, reported gone once removed.
TEST_P(StocktakeRowsTest, ARowIsChangedAndDeletedOnlyWhileUnposted) {
    ASSERT_EQ(saveCount(set(), count("01", {counted("A", "10", "100", "12", "120"), counted("Z", "1", "1", "0", "0")}),
                        false)
                  .outcome,
              CountSaveOutcome::Saved);
    const qint64 a = idOf("01", "A"), z = idOf("01", "Z");
    EXPECT_EQ(loadRow(set(), a)->materialName, u8("螺纹钢"));
    EXPECT_EQ(loadRow(set(), a)->warehouseName, u8("一号库"));
    EXPECT_EQ(loadRow(set(), z)->materialName, QString());
    // The sum lies above both stored IDs, the only ones in the table, so no row can match.
    EXPECT_FALSE(loadRow(set(), z + a + 100));

    // The count stored A as a gain of 2 and 20. The edit turns it into a loss with new figures,
    // which are stored as given and not worked out again from the count.
    const RowEdit edit{lossText(), Money::of("3"), Money::of("30.5"), u8("复盘"), QDate(2026, 1, 25)};
    EXPECT_EQ(updateRow(set(), inst->session, a, edit).outcome, RowChange::Done);
    const std::optional<StoredRow> changed = loadRow(set(), a);
    EXPECT_EQ(changed->kind, lossText());
    EXPECT_EQ(changed->quantity, Money::of("3"));
    EXPECT_EQ(changed->amount, Money::of("30.5"));
    EXPECT_EQ(changed->remark, u8("复盘"));
    EXPECT_EQ(changed->date, QDate(2026, 1, 25));

    set().exec(QStringLiteral("UPDATE PYK SET SHBIT = 1 WHERE ID = ?"), {a});
    const QStringList posted = rows();
    // Kind, quantity and amount all differ from the stored loss of 3 and 30.5, so a write that
    // slipped through would show in rows().
    EXPECT_EQ(updateRow(set(), inst->session, a,
                        RowEdit{gainText(), Money::of("9"), Money::of("9"), QString(), QDate(2026, 1, 2)})
                  .outcome,
              RowChange::Posted);
    EXPECT_EQ(deleteRow(set(), inst->session, a).outcome, RowChange::Posted);
    EXPECT_EQ(rows(), posted);

    EXPECT_EQ(deleteRow(set(), inst->session, z).outcome, RowChange::Done);
    // A second delete of the same ID reports Gone, which lets a caller tell a vanished row from a
    // posted one.
    EXPECT_EQ(deleteRow(set(), inst->session, z).outcome, RowChange::Gone);
    EXPECT_EQ(updateRow(set(), inst->session, z, edit).outcome, RowChange::Gone);
    EXPECT_EQ(rows(), QStringList({u8("01|A|盘亏|3.0000|30.5000|posted")}));
}

}  // namespace

// Each TEST_P above runs once per engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, StocktakeRowsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace vurn::vouchers::stocktake
