// The stock-out entry window driven through its controls on both engines:
// the average price the material picker writes, the save with its checks in
// their order, edit saves that move a voucher to another kind's number, the
// refusals that protect stored vouchers, and a line that issues a
// warehouse's whole stock.

#include "vouchers/stockout/FrmLLD.h"
#include "vouchers/stockout/whole_stock.h"

#include "ledger/posting.h"

#include "stockout_fixture.h"
#include "support/stock_invariant.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace entry_stockout_test {

using stockout_fixture::line;
using stockout_fixture::u8;
using test::click;

class StockOutEntryTest : public stockout_fixture::StockOutTest {
protected:
    std::unique_ptr<FrmLLD> open() {
        auto w = std::make_unique<FrmLLD>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    // Saves with Yes to the confirmation; the messages shown.
    QStringList save(FrmLLD& w) {
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(VoucherEntryWindow::Save));
        return dialogs.texts();
    }
};

// The picker writes the average stock price of the chosen warehouse (of all
// warehouses without one); a code typed and looked up gets no price, and a
// warehouse chosen later changes no price already there.
TEST_P(StockOutEntryTest, ThePickerWritesTheAveragePriceOfTheChosenWarehouse) {
    stock("0101001", "01", "10", "100");
    stock("0101001", "02", "30", "200");
    const struct {
        const char* warehouse;
        const char* price;
    } cases[] = {{"01", "10.000"}, {"", "7.500"}, {"03", "0.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warehouse);
        auto w = open();
        w->TB1(7)->setText(u8(c.warehouse));
        pick(*w, "0101001");
        EXPECT_EQ(dialogs.lastText(), u8("您确认要将选择的物资信息增加到[物资出库]中吗？"));
        EXPECT_EQ(w->MFG1->text(1, 2), u8("0101001"));
        EXPECT_EQ(w->MFG1->text(1, 3), u8("螺纹钢"));
        EXPECT_EQ(w->MFG1->text(1, 9), QString::fromLatin1(c.price));
    }

    auto w = open();
    w->TB1(7)->setText(QStringLiteral("01"));
    pick(*w, "0101001");
    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 8, "4");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("40.00"));
    // Typed and looked up: the catalogue's fields, no price.
    typeCell(g, 2, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    EXPECT_EQ(g.text(2, 3), u8("螺纹钢"));
    EXPECT_EQ(g.text(2, 9), QString());
    // Another warehouse afterwards keeps the first line's price.
    w->TB1(7)->setText(QStringLiteral("02"));
    EXPECT_EQ(g.text(1, 9), QStringLiteral("10.000"));
}

using SaveCase = test_rows::SaveCase<FrmLLD>;

TEST_P(StockOutEntryTest, SaveChecksComeInTheirOrderWithTheirMessages) {
    const QString numberEmpty = u8("对不起，凭单编号不得为空，请输入凭单编号！");
    const QString unit = u8("对不起，领料单位不得为空，请选择领料单位！");
    const QString warehouse = u8("对不起，仓库名称不得为空，请选择仓库名称！");
    const QString payment = u8("对不起，请选择收款形式，如果没有收款，付款可以为空或为零！");
    const QString duplicate = u8("对不起，该凭单编码已经存在，请重新输入！");
    const QString confirm = u8("您确认要保存编号为 [L1202601001] 的凭单吗？");
    const QString saved = u8("编号为 [L1202601001] 的凭单保存成功！");
    test::SetBuilder(set()).voucher(db::DocumentKind::StockOut,
                                    test::Head{.number = QStringLiteral("X1202601999"), .year = 2026, .month = 1,
                                               .posted = false, .reversed = false});

    auto typeNumber = [](FrmLLD& w, const char* n) {
        w.TB1(0)->selectAll();
        QTest::keyClicks(w.TB1(0), QString::fromLatin1(n));
    };
    const SaveCase cases[] = {
        {"blank number", [&](FrmLLD& w) { typeNumber(w, "   "); }, {}, {numberEmpty}, false},
        {"no unit", [](FrmLLD& w) { w.TB1(7)->setText(QStringLiteral("01")); }, {}, {unit}, false},
        {"no warehouse",
         [](FrmLLD& w) {
             pickHead(w);
             w.TB1(7)->setText(QStringLiteral(" "));
         },
         {},
         {warehouse},
         false},
        {"an amount received without a payment kind, 0 included",
         [](FrmLLD& w) {
             pickHead(w);
             w.TB1(14)->setText(QStringLiteral("0"));
         },
         {},
         {payment},
         false},
        {"No to the confirmation", [](FrmLLD& w) { pickHead(w); }, {Answer::No}, {confirm}, false},
        {"a typed number another voucher holds",
         [&](FrmLLD& w) {
             pickHead(w);
             typeNumber(w, "X1202601999");
         },
         {},
         {duplicate},
         false},
        {"blank amount received needs no payment kind",
         [](FrmLLD& w) { pickHead(w); },
         {Answer::Yes},
         {confirm, saved},
         true},
    };
    test_rows::runSaveCases<FrmLLD>(
        cases, dialogs, [&] { return open(); }, test_rows::ctrlS<FrmLLD>,
        [&] { return count("SELECT COUNT(*) FROM LLDT WHERE BH=?", {QStringLiteral("L1202601001")}); },
        [&](FrmLLD& w, const SaveCase& c) {
            // Every attempt past the checks leaves the kinds disabled.
            const bool pastChecks = c.stored || c.texts.contains(confirm) || c.texts.contains(duplicate);
            EXPECT_EQ(w.Option1(0)->isEnabled(), !pastChecks);
        });
    // The stored head: the period of the account set whatever the date, empty
    // texts for the boxes left empty, FK 0.
    db::Statement s(set(), QStringLiteral("SELECT ZN, ZY, ZL, SBH, YBH, LH, DH, FK, FKBH, XZ, CZ FROM LLDT WHERE BH=?"));
    s.exec({QStringLiteral("L1202601001")});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.integer(0), 2026);
    EXPECT_EQ(s.integer(1), 1);
    EXPECT_EQ(s.text(2), u8("领料出库"));
    for (int i = 3; i <= 6; ++i) {
        EXPECT_FALSE(s.isNull(i)) << i;
        EXPECT_EQ(s.text(i), QString()) << i;
    }
    EXPECT_EQ(s.money(7), Money());
    EXPECT_EQ(s.integer(9), 0);
    EXPECT_EQ(s.integer(10), 0);
}

// Add, then edit and save in the same opening: one head. A kind change while
// editing moves the voucher to the new kind's number; the old number is gone
// with its lines. The stored total is the lines times the exchange factor,
// typed by keyboard alone.
TEST_P(StockOutEntryTest, EditSavesReplaceTheStoredVoucherAndAKindChangeMovesIt) {
    inst->session.ExchangeFactor = Money::fromInt(2);
    auto w = open();
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("L1202601001"));
    EXPECT_EQ(w->TB1(3)->text(), u8("张三"));
    pickHead(*w);
    w->CB1(0)->setCurrentText(QStringLiteral("3#"));
    w->TB1(11)->setText(QStringLiteral("YS-1"));
    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101002");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    typeCell(g, 1, 8, "10");
    typeCell(g, 1, 9, "2.5");
    typeCell(g, 2, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    typeCell(g, 2, 8, "3");
    typeCell(g, 2, 10, "10.01");
    EXPECT_EQ(save(*w), QStringList({u8("您确认要保存编号为 [L1202601001] 的凭单吗？"),
                                     u8("编号为 [L1202601001] 的凭单保存成功！")}));
    EXPECT_EQ(set().scalar(QStringLiteral("SELECT DJE FROM LLDT WHERE BH=?"), {QStringLiteral("L1202601001")}).toString(),
              VoucherTotalText(Money::of("70.02")).text);
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("70.02")).text);
    // Lines read back by code; the empty row is not stored.
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(1, 2), u8("0101001"));
    EXPECT_EQ(g.text(1, 9), QStringLiteral("3.337"));

    // Edit and save again in the same opening.
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    EXPECT_EQ(g.rows(), 4);
    typeCell(g, 2, 8, "20");
    save(*w);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDT"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDM WHERE BH=?", {QStringLiteral("L1202601001")}), 2);

    // 销售出库 while editing: the voucher moves to the next X number.
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    QTest::keyClick(w->TB1(1), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w->StockOutKind, u8("销售出库"));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("X1202601001"));
    EXPECT_EQ(save(*w).last(), u8("编号为 [X1202601001] 的凭单保存成功！"));
    EXPECT_EQ(w->storedNumber(), QStringLiteral("X1202601001"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDT"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDT WHERE BH=? AND ZL=? AND LH=? AND YBH=?",
                    {QStringLiteral("X1202601001"), u8("销售出库"), QStringLiteral("3#"), QStringLiteral("YS-1")}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDM WHERE BH=?", {QStringLiteral("L1202601001")}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDM WHERE BH=?", {QStringLiteral("X1202601001")}), 2);

    // Another opening shows it with its kind, unit, building and total.
    auto other = open();
    ASSERT_TRUE(other->openStored(QStringLiteral("X1202601001")));
    EXPECT_TRUE(other->Option1(2)->isChecked());
    EXPECT_FALSE(other->Option1(2)->isEnabled());
    EXPECT_EQ(other->TB1(6)->text(), u8("一工区"));
    EXPECT_EQ(other->TB1(8)->text(), u8("一号库"));
    EXPECT_EQ(other->CB1(0)->currentText(), QStringLiteral("3#"));
    EXPECT_EQ(other->TB1(5)->text(), w->TB1(5)->text());
    // The building list offers what is stored.
    auto fresh = open();
    EXPECT_NE(fresh->CB1(0)->findText(QStringLiteral("3#")), -1);
}

// A posted voucher's number typed into a new voucher: neither delete nor an
// edit save touches the posted voucher. A failure after the edit save's
// delete keeps the old voucher whole.
TEST_P(StockOutEntryTest, StoredVouchersSurviveTypedNumbersAndFailedSaves) {
    receive("0101001", "01", "100", "1000");
    const QString postedNumber = saveVoucher({line("0101001", "1", "10", "10")});
    {
        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        ASSERT_TRUE(engine.post(VoucherKind::StockOut, idOf("LLDT", postedNumber)).done());
    }
    auto w = open();
    pickHead(*w);
    w->TB1(0)->selectAll();
    QTest::keyClicks(w->TB1(0), postedNumber);
    click(w->ImageButton1(VoucherEntryWindow::Delete));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，当前凭单没有保存，不得删除！")});
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    EXPECT_EQ(save(*w), QStringList({u8("您确认要保存编号为 [%1] 的凭单吗？").arg(postedNumber),
                                     u8("对不起，该凭单编码已经存在，请重新输入！")}));
    EXPECT_TRUE(posted(postedNumber));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDM WHERE BH=?", {postedNumber}), 1);

    // A stored unposted voucher whose edit save fails after its delete.
    auto e = open();
    pickHead(*e);
    e->MFG1->setCurrent(1, 2);
    type(*e->MFG1, QStringLiteral("0101001"));
    typeCell(*e->MFG1, 1, 8, "2");
    typeCell(*e->MFG1, 1, 9, "10");
    ASSERT_EQ(save(*e).last(), u8("编号为 [L1202601002] 的凭单保存成功！"));
    click(e->ImageButton1(VoucherEntryWindow::Edit));
    typeCell(*e->MFG1, 1, 8, "5");
    test::refuse(set(), QStringLiteral("LLDM"), QStringLiteral("INSERT"));
    const QStringList texts = save(*e);
    test::allow(set(), QStringLiteral("LLDM"));
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(e->state(), EntryState::Edit);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDT WHERE BH=?", {QStringLiteral("L1202601002")}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LLDM WHERE BH=? AND SL=?", {QStringLiteral("L1202601002"), Money::of("2")}), 1);
}

// A line that issues the warehouse's whole stock takes its whole amount, so
// posting where negative stock is forbidden leaves the row at 0 / 0, where the
// rounded price would take too much or leave an amount behind. The grid shows
// that amount as soon as the quantity is typed, the total box follows it, and
// the save stores what is shown.
TEST_P(StockOutEntryTest, IssuingTheWholeStockTakesTheWholeAmount) {
    receive("0101001", "01", "1000", "1234.5678");
    receive("0101002", "01", "3", "10");
    receive("0101003", "01", "30", "100");
    const struct {
        const char* code;
        const char* quantity;
        const char* typedAmount;  // nullptr: quantity × the picked price
        const char* shown;        // the amount cell once the quantity (and amount) is typed
        const char* storedPrice;
        const char* storedAmount;
    } cases[] = {
        {"0101001", "1000", nullptr, "1234.5678", "1.235", "1234.5678"},
        {"0101002", "3", "9.9999", "10.00", "3.333", "10"},
        // The picked price 3.333 gives 99.99 for the 30 held; the stock holds 100.00.
        {"0101003", "30", nullptr, "100.00", "3.333", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto w = open();
        pickHead(*w);
        pick(*w, c.code);
        typeCell(*w->MFG1, 1, 8, c.quantity);
        EXPECT_EQ(w->MFG1->text(1, 10), QString::fromLatin1(c.shown));
        const VoucherTotal total = VoucherTotalText(Money::of(c.storedAmount));
        EXPECT_EQ(w->TB1(5)->text(), total.text);
        if (c.typedAmount) typeCell(*w->MFG1, 1, 10, c.typedAmount);
        EXPECT_EQ(w->MFG1->text(1, 10), QString::fromLatin1(c.shown));
        EXPECT_EQ(w->TB1(5)->text(), total.text);
        save(*w);
        const QString number = w->storedNumber();
        db::Statement s(set(), QStringLiteral("SELECT DJ, JE FROM LLDM WHERE BH=?"));
        s.exec({number});
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.money(0), Money::of(c.storedPrice));
        EXPECT_EQ(s.money(1), Money::of(c.storedAmount));
        EXPECT_EQ(w->MFG1->text(1, 9), QString::fromLatin1(c.storedPrice));
        EXPECT_EQ(w->MFG1->text(1, 10), QString::fromLatin1(c.shown));
        EXPECT_EQ(set().scalar(QStringLiteral("SELECT DJE FROM LLDT WHERE BH=?"), {number}).toString(), total.text);

        ledger::StockEngine engine(set(), ledger::NegativeStock::Forbidden);
        EXPECT_TRUE(engine.post(VoucherKind::StockOut, idOf("LLDT", number)).done());
    }
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|0.0000|0.0000"), u8("0101002|01|0.0000|0.0000"),
                                        u8("0101003|01|0.0000|0.0000")}));
    EXPECT_TRUE(test::stockDifferences(set()).empty());
}

// Only a single line issuing exactly the whole positive stock is rewritten.
TEST_P(StockOutEntryTest, WholeStockRuleLeavesOtherLinesAsTyped) {
    stock("0101001", "01", "10", "33.3333");
    stock("0101002", "02", "10", "20");
    const struct {
        const char* name;
        std::vector<Fields> lines;
        const char* warehouse;
        std::vector<const char*> amounts;
    } cases[] = {
        {"the whole stock", {line("0101001", "10", "3.333", "33.33")}, "01", {"33.3333"}},
        {"less than the stock", {line("0101001", "9", "3.333", "30")}, "01", {"30"}},
        {"another warehouse's stock", {line("0101002", "10", "2", "21")}, "01", {"21"}},
        {"two lines of one material", {line("0101001", "5", "3", "15"), line("0101001", "5", "3", "15")}, "01",
         {"15", "15"}},
        {"an empty code", {line("", "10", "3", "30")}, "01", {"30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Fields> lines = c.lines;
        issueWholeStock(set(), u8(c.warehouse), lines);
        ASSERT_EQ(lines.size(), c.amounts.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(moneyOf(lines[i], QStringLiteral("JE")), Money::of(c.amounts[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StockOutEntryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_stockout_test
