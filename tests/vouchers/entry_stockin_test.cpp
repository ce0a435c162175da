// The stock-in entry window driven through its controls on both engines:
// lines typed and placed, the total box, the save with its checks and
// questions in their order, the renumbering by kind, and the refusals.

#include "vouchers/stockin/FrmRKD.h"

#include "masterdata/pickers/partner_picker.h"

#include "master_rows.h"
#include "support/editor_keys.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace entry_stockin_test {

using test::u8;

using test::click;

// Every test starts from the stock-in master rows and a third material, with no stock-in voucher
// stored by this class. That is why the first number the window proposes is C1202601001
// throughout.
class StockInEntryTest : public test_rows::VoucherWindowTest {
protected:
    // The base must run first, since it sets up the installation that the rows go into. A fatal
    // failure there only leaves the base method, so it has to be asked for here before going on.
    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        stockInMasters();
        material("0101003", "砂子", "中砂", "方");
    }

    // The windows share the session and the connections but not their contents, so a second one
    // sees only stored data. The caller owns the window and must let it go before the installation
    // is torn down.
    std::unique_ptr<FrmRKD> open() {
        auto w = std::make_unique<FrmRKD>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    // What the supplier and warehouse pickers write.
    static void pickHead(FrmRKD& w) {
        // Boxes 2 and 6 take the supplier's code and name, boxes 7 and 8 the warehouse's. Writing
        // them directly skips the dialogs. The save cases blank one of them afterwards to reach a
        // single check.
        w.TB1(2)->setText(QStringLiteral("01"));
        w.TB1(6)->setText(u8("华北物资"));
        w.TB1(7)->setText(QStringLiteral("01"));
        w.TB1(8)->setText(u8("一号库"));
    }

    // A material as the picker places it, at the grid's last row.
    void place(common::EntryGrid& g, const char* code, const char* name) {
        // The row follows from the order of the calls: after one filled line the next material
        // lands in row 2. The tests type their figures into fixed rows and rely on this.
        placePicked(g, masterdata::MaterialRequest::StockIn, code, name);
    }

    // The values are bound to the question marks in the order given. The query runs on the
    // connection that the window itself uses.
    qint64 count(const char* sql, std::initializer_list<db::Value> v = {}) {
        return inst->dbs.AccountSetDatabase.scalar(QString::fromUtf8(sql), v).toLongLong();
    }

    // Answers are queued before the action that asks for them. The texts pile up until clear(), so
    // each step that compares the whole list clears it first.
    test::ScriptedDialogs dialogs;
};

TEST_P(StockInEntryTest, EnterThreeLinesSaveThenEditIntoAProvisionalVoucherRenumbers) {
    auto w = open();
    EXPECT_EQ(w->Label2(5)->text(), u8("[增加状态]"));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("C1202601001"));
    EXPECT_EQ(w->TB1(3)->text(), u8("张三"));
    // Row 0 is the heading, so a new voucher has one empty line and the lines count from 1.
    EXPECT_EQ(w->MFG1->rows(), 2);
    pickHead(*w);

    // One line by typed code and Right, quantity 3 at 2.5.
    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101001");
    // Leaving the code cell looks the material up: its name appears in column 3, the cursor stops
    // there and a new empty line is added, which takes the rows from 2 to 3.
    QTest::keyClick(g.editor(), Qt::Key_Right);
    EXPECT_EQ(g.text(1, 3), u8("螺纹钢"));
    EXPECT_EQ(g.col(), 3);
    EXPECT_EQ(g.rows(), 3);
    typeCell(g, 1, 8, "3");
    typeCell(g, 1, 9, "2.5");
    // Column 8 is the quantity, 9 the price and 10 the amount: 3 × 2.5 = 7.50.
    EXPECT_EQ(g.text(1, 10), QStringLiteral("7.50"));
    // Two more placed as the picker does; one amount typed, which sets the price.
    place(g, "0101002", "水泥");
    typeCell(g, 2, 8, "10");
    typeCell(g, 2, 9, "30");
    place(g, "0101003", "砂子");
    typeCell(g, 3, 8, "3");
    typeCell(g, 3, 10, "10");
    // Typing the amount works backwards: 10 / 3 gives a price of 3.333, kept to three decimals.
    // The amount stays at 10 and is not worked out again from the rounded price, as the total
    // below shows.
    EXPECT_EQ(g.text(3, 9), QStringLiteral("3.333"));
    // The amount of the first line changed by keyboard.
    typeCell(g, 1, 9, "2.25");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("6.75"));
    // The lines add up as 6.75 + 10 × 30 + 10 = 316.75. The box holds the sum in Chinese capitals
    // followed by the figure, and the next two checks pin down each end.
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("316.75")).text);
    EXPECT_TRUE(w->TB1(5)->text().endsWith(QStringLiteral("      316.75")));
    EXPECT_TRUE(w->TB1(5)->text().startsWith(MoneyToChineseCapitals(Money::of("316.75"))));

    dialogs.answer(Answer::Yes);  // without an arrival
    dialogs.answer(Answer::Yes);  // confirmation
    click(w->ImageButton1(VoucherEntryWindow::Save));
    // The whole list is compared, so the order counts: the arrival question, the confirmation,
    // then the report, which needs no answer.
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("对不起，您没有选择到货单据，是否不根据到货单据进行入库？"),
                           u8("您确认要保存编号为 [C1202601001] 的凭单吗？"),
                           u8("编号为 [C1202601001] 的凭单保存成功！")}));
    EXPECT_EQ(w->state(), EntryState::Browse);
    EXPECT_EQ(w->Label2(5)->text(), u8("[浏览状态]"));
    EXPECT_EQ(w->storedNumber(), QStringLiteral("C1202601001"));
    EXPECT_FALSE(w->TB1(6)->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM WHERE BH=?", {QStringLiteral("C1202601001")}), 3);
    // The head stores the total as the text of the box, capitals included, not as a bare figure.
    EXPECT_EQ(inst->dbs.AccountSetDatabase
                  .scalar(QStringLiteral("SELECT DJE FROM RKDT WHERE BH=?"), {QStringLiteral("C1202601001")})
                  .toString(),
              w->TB1(5)->text());
    EXPECT_EQ(g.rows(), 4);  // the stored lines, by code
    EXPECT_EQ(g.text(2, 3), u8("水泥"));
    // The quantity was typed as 10 and now reads 10.0000: after the save the grid shows the stored
    // line, not the typed text.
    EXPECT_EQ(g.text(2, 8), QStringLiteral("10.0000"));

    // Edit: Ctrl+O picks 暂估入库 and the number follows; a line changes.
    dialogs.clear();
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    EXPECT_EQ(w->Label2(5)->text(), u8("[修改状态]"));
    EXPECT_EQ(g.rows(), 5);  // an empty line appended
    // The number's first letter follows the kind. No voucher with Z is stored yet, so its count
    // starts at 001.
    QTest::keyClick(w->TB1(1), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w->StockInKind, u8("暂估入库"));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("Z1202601001"));
    typeCell(g, 2, 8, "20");
    EXPECT_EQ(g.text(2, 10), QStringLiteral("600.00"));
    // One answer is enough this time: saving the edited voucher does not ask about the arrival
    // again.
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [Z1202601001] 的凭单吗？"),
                                            u8("编号为 [Z1202601001] 的凭单保存成功！")}));
    // Renumbering moves the voucher instead of copying it: one head remains, no line is left under
    // the old number and all three stand under the new one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDT"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDT WHERE BH=? AND ZL=?", {QStringLiteral("Z1202601001"), u8("暂估入库")}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM WHERE BH=?", {QStringLiteral("C1202601001")}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM WHERE BH=?", {QStringLiteral("Z1202601001")}), 3);
    // Only the second line changed, from 300 to 20 × 30 = 600, so the total is 6.75 + 600 + 10 =
    // 616.75.
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("616.75")).text);

    // A second window opens it in the browse state.
    auto other = open();
    ASSERT_TRUE(other->openStored(QStringLiteral("Z1202601001")));
    EXPECT_EQ(other->Label2(5)->text(), u8("[浏览状态]"));
    // Option 3 is the provisional kind, so the kind was read back along with the number.
    EXPECT_TRUE(other->Option1(3)->isChecked());
    EXPECT_EQ(other->TB1(6)->text(), u8("华北物资"));
    EXPECT_EQ(other->TB1(5)->text(), w->TB1(5)->text());
}

// Typing, pasting, undo and redo in the line cells leave each as its keys
// allow, and the voucher stores what they show: a price typed, pasted over,
// undone and redone keeps no blank and gives its line the product; after a
// looked-up name is shortened and the shortening undone, the editor still
// refuses a tab and a line break, in the name and in the remark.
TEST_P(StockInEntryTest, UndoAndRedoInTheLineCellsStoreNothingTheirKeysRefuse) {
    auto w = open();
    pickHead(*w);
    common::EntryGrid& g = *w->MFG1;
    // The grid has one editor that serves whichever cell is current, so this pointer stays good
    // while the cursor moves from cell to cell.
    QLineEdit* e = g.editor();
    // The text goes through the real clipboard and the paste key, so it meets the same checks as a
    // user's paste.
    const auto paste = [&](const char* text) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        test::standardKey(e, QKeySequence::Paste);
    };
    typeCell(g, 1, 2, "0101001");
    QTest::keyClick(e, Qt::Key_Right);
    typeCell(g, 1, 8, "3");
    g.setCurrent(1, 9);
    QTest::keyClick(e, '1');
    paste("2");
    // The editor's own menu: Ctrl+Z and Ctrl+Y focus boxes of this window.
    test::byMenu(e, QKeySequence::Undo, true);
    test::byMenu(e, QKeySequence::Undo, true);
    test::byMenu(e, QKeySequence::Redo, true);
    QTest::keyClick(e, '5');
    QTest::keyClick(e, '5');
    // Typing 1, pasting 2, undoing twice and redoing once leaves 1. The two fives make it 155, and
    // 3 × 155 = 465.
    EXPECT_EQ(g.text(1, 9), QStringLiteral("155"));
    EXPECT_EQ(g.text(1, 10), QStringLiteral("465.00"));

    typeCell(g, 2, 2, "0101002");
    QTest::keyClick(e, Qt::Key_Right);
    ASSERT_EQ(g.col(), 3);
    // The looked-up name arrives selected, so one Backspace empties the whole cell and gives the
    // undo something to bring back.
    ASSERT_EQ(e->selectedText(), u8("水泥"));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(g.text(2, 3), QString());
    test::byMenu(e, QKeySequence::Undo, true);
    EXPECT_EQ(g.text(2, 3), u8("水泥"));
    // This drops any selection and puts the cursor at the end, so the paste would add to the name
    // rather than replace it.
    e->end(false);
    paste("备注\t二\n三");
    // The paste is refused as a whole: not even the characters before the tab get in.
    EXPECT_EQ(g.text(2, 3), u8("水泥"));
    // From the name, Right goes on to the quantity and then the price. Two more presses pass the
    // amount and reach the remark in column 11.
    for (const char* figure : {"2", "10"}) {
        QTest::keyClick(e, Qt::Key_Right);
        for (const char* c = figure; *c; ++c) QTest::keyClick(e, *c);
    }
    QTest::keyClick(e, Qt::Key_Right);
    QTest::keyClick(e, Qt::Key_Right);
    ASSERT_EQ(g.col(), 11);
    paste("备注\t二\n三");
    EXPECT_EQ(g.text(2, 11), QString());
    paste("备注\n");
    // A line break at the very end is dropped and the rest accepted, unlike one inside the text,
    // which refuses the whole paste.
    EXPECT_EQ(g.text(2, 11), u8("备注"));

    dialogs.answer(Answer::Yes);  // without an arrival
    dialogs.answer(Answer::Yes);  // confirmation
    click(w->ImageButton1(VoucherEntryWindow::Save));
    ASSERT_EQ(dialogs.lastText(), u8("编号为 [C1202601001] 的凭单保存成功！"));
    // The voucher is loaded from the database without a window, so the checks below do not depend
    // on what the grid shows.
    const auto stored = LoadVoucher(inst->dbs.AccountSetDatabase, voucherKind(VoucherKind::StockIn),
                                    QStringLiteral("C1202601001"));
    ASSERT_TRUE(stored);
    // Fatal because the loop indexes both lines. It also shows that the empty last row of the grid
    // is not stored.
    ASSERT_EQ(stored->lines.size(), 2u);
    const std::pair<const char*, const char*> prices[] = {{"0101001", "155"}, {"0101002", "10"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const Fields& line = stored->lines[i];
        SCOPED_TRACE(textOf(line, QStringLiteral("WZBM")).toStdString());
        EXPECT_EQ(textOf(line, QStringLiteral("WZBM")), QString::fromLatin1(prices[i].first));
        EXPECT_EQ(moneyOf(line, QStringLiteral("DJ")), Money::of(prices[i].second));
    }
    EXPECT_EQ(moneyOf(stored->lines[0], QStringLiteral("JE")), Money::of("465"));
    EXPECT_EQ(textOf(stored->lines[0], QStringLiteral("BEI")), QString());
    EXPECT_EQ(textOf(stored->lines[1], QStringLiteral("BEI")), u8("备注"));
}

// A line deleted while its cell's editor is open leaves nothing to undo: the
// editor's Undo and Redo bring back no deleted figure, and the save stores
// the other line alone.
TEST_P(StockInEntryTest, ADeletedLinesTextCannotBeUndoneBackIntoIt) {
    auto w = open();
    pickHead(*w);
    common::EntryGrid& g = *w->MFG1;
    place(g, "0101001", "螺纹钢");
    typeCell(g, 1, 10, "100");
    place(g, "0101002", "水泥");
    typeCell(g, 2, 10, "50");
    // One Yes for saving without an arrival, one for the confirmation.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    ASSERT_EQ(w->storedNumber(), QStringLiteral("C1202601001"));
    click(w->ImageButton1(VoucherEntryWindow::Edit));

    QLineEdit* e = g.editor();
    // The figure is typed without leaving the cell, so the editor still holds its undo history
    // when the line is deleted.
    g.setCurrent(1, 9);
    e->selectAll();
    for (const char c : {'1', '5', '5'}) QTest::keyClick(e, c);
    ASSERT_EQ(g.text(1, 9), QStringLiteral("155"));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::DeleteLine));
    ASSERT_EQ(dialogs.texts(), QStringList({u8("您确认要将名称为 [螺纹钢] 的明细物资删除吗？")}));
    // The editor must still be open on the emptied cell, or the undo and redo below would prove
    // nothing.
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->text(), QString());
    // By the editor's menu: Ctrl+Z and Ctrl+Y focus boxes of this window.
    test::byMenu(e, QKeySequence::Undo);
    EXPECT_EQ(e->text(), QString());
    test::byMenu(e, QKeySequence::Redo);
    EXPECT_EQ(e->text(), QString());
    // The whole line is looked at from the code column on, since a figure brought back in one cell
    // could also fill others by calculation.
    for (int c = 2; c < g.cols(); ++c) EXPECT_EQ(g.text(1, c), QString()) << "column " << c;
    // The deleted line's 100 is out of the total, which leaves the 50 of the second line.
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("50")).text);

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    ASSERT_EQ(dialogs.lastText(), u8("编号为 [C1202601001] 的凭单保存成功！"));
    const auto stored = LoadVoucher(inst->dbs.AccountSetDatabase, voucherKind(VoucherKind::StockIn),
                                    QStringLiteral("C1202601001"));
    ASSERT_TRUE(stored);
    // The emptied row still stands in the grid, but the save passes over it.
    ASSERT_EQ(stored->lines.size(), 1u);
    EXPECT_EQ(textOf(stored->lines[0], QStringLiteral("WZBM")), QStringLiteral("0101002"));
    EXPECT_EQ(moneyOf(stored->lines[0], QStringLiteral("JE")), Money::of("50"));
}

using SaveCase = test_rows::SaveCase<FrmRKD>;

// Each case holds a name, the way the window is filled, the queued answers, the expected texts in
// order and whether a voucher is stored. The number is checked first, then supplier and warehouse,
// then the arrival question. Payment kind and duplicate number come after that question and before
// the confirmation.
TEST_P(StockInEntryTest, SaveChecksComeInTheirOrderWithTheirMessages) {
    const QString numberEmpty = u8("对不起，凭单编号不得为空，请输入凭单编号！");
    const QString supplier = u8("对不起，供货单位不得为空，请选择供货单位！");
    const QString warehouse = u8("对不起，仓库名称不得为空，请选择仓库名称！");
    const QString arrival = u8("对不起，您没有选择到货单据，是否不根据到货单据进行入库？");
    const QString payment = u8("对不起，请选择付款形式，如果没有付款，付款可以为空或为零！");
    const QString duplicate = u8("对不起，该凭单编码已经存在，请重新输入！");
    const QString confirm = u8("您确认要保存编号为 [C1202601001] 的凭单吗？");
    const QString saved = u8("编号为 [C1202601001] 的凭单保存成功！");
    // An existing voucher for the duplicate case.
    test::SetBuilder(inst->dbs.AccountSetDatabase)
        .voucher(db::DocumentKind::StockIn, test::Head{.number = QStringLiteral("D1202601999"), .year = 2026, .month = 1,
                                                       .posted = false, .reversed = false});

    // Selecting first lets the typed keys replace the proposed number. An empty argument types
    // nothing, so Delete has to remove the selection instead.
    auto typeNumber = [](FrmRKD& w, const char* n) {
        w.TB1(0)->selectAll();
        QTest::keyClicks(w.TB1(0), QString::fromLatin1(n));
        if (!*n) QTest::keyClick(w.TB1(0), Qt::Key_Delete);
    };
    const SaveCase cases[] = {
        {"blank number, nothing else filled", [&](FrmRKD& w) { typeNumber(w, "   "); }, {}, {numberEmpty}, false},
        {"no supplier", [](FrmRKD& w) { w.TB1(7)->setText(QStringLiteral("01")); }, {}, {supplier}, false},
        {"no warehouse",
         [](FrmRKD& w) {
             pickHead(w);
             // A lone space counts as no warehouse, although the name was filled in as well.
             w.TB1(7)->setText(QStringLiteral(" "));
         },
         {},
         {warehouse},
         false},
        {"No to saving without an arrival", [](FrmRKD& w) { pickHead(w); }, {Answer::No}, {arrival}, false},
        {"an amount paid without a payment kind",
         [](FrmRKD& w) {
             pickHead(w);
             w.TB1(14)->setText(QStringLiteral("0"));
         },
         {Answer::Yes},
         {arrival, payment},
         false},
        {"an arrival number asks nothing; No to the confirmation",
         [](FrmRKD& w) {
             pickHead(w);
             w.TB1(11)->setText(QStringLiteral("D1202601001"));
         },
         {Answer::No},
         {confirm},
         false},
        {"a typed number another voucher holds",
         [&](FrmRKD& w) {
             // The number is that of the voucher stored at the top of the test. One Yes is enough,
             // because the refusal comes before the confirmation.
             pickHead(w);
             typeNumber(w, "D1202601999");
         },
         {Answer::Yes},
         {arrival, duplicate},
         false},
        {"blank amount paid needs no payment kind",
         [](FrmRKD& w) { pickHead(w); },
         {Answer::Yes, Answer::Yes},
         {arrival, confirm, saved},
         true},
    };
    // The count looks for the proposed number, which only a successful save stores. The saving
    // case stands last: with C1202601001 taken, a later window would propose another number and
    // the texts above would no longer match.
    test_rows::runSaveCases<FrmRKD>(cases, dialogs, [&] { return open(); }, test_rows::ctrlS<FrmRKD>, [&] {
        return count("SELECT COUNT(*) FROM RKDT WHERE BH=?", {QStringLiteral("C1202601001")});
    });
}

TEST_P(StockInEntryTest, DeleteAndDeleteLineRefuseWhatTheyMayNotTouch) {
    auto w = open();
    // An unsaved voucher is not deleted, and nothing is asked.
    click(w->ImageButton1(VoucherEntryWindow::Delete));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，当前凭单没有保存，不得删除！")}));
    // Nor printed.
    dialogs.clear();
    click(w->ImageButton1(VoucherEntryWindow::Print));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，当前凭单没有保存，不得进行打印！")}));
    // Deleting a line outside the edit state.
    dialogs.clear();
    click(w->ImageButton1(VoucherEntryWindow::DeleteLine));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("在 [浏览状态] 下不得删除明细。\r如果需要删除明细物资，请单击 [修改] 按钮！")}));

    // A kind change gives the next number of its letter; back to C gives C again.
    QTest::keyClick(w->TB1(1), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("D1202601001"));
    QTest::keyClick(w->TB1(1), Qt::Key_C, Qt::ControlModifier);
    // Changing the kind only proposes a number and uses none up, so going back gives 001 again.
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("C1202601001"));

    // Saved with two lines, then a line deleted in the edit state: the row stays, emptied.
    pickHead(*w);
    place(*w->MFG1, "0101001", "螺纹钢");
    typeCell(*w->MFG1, 1, 10, "100");
    place(*w->MFG1, "0101002", "水泥");
    typeCell(*w->MFG1, 2, 10, "50");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    ASSERT_EQ(w->storedNumber(), QStringLiteral("C1202601001"));
    // The browse state keeps the kind and the number against a kind key.
    QTest::keyClick(w->MFG1, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("C1202601001"));
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    // Counted after Edit, which itself adds an empty line. The comparison below is then about the
    // deletion alone.
    const int rows = w->MFG1->rows();
    // The current row decides which line is deleted, and the question names the material in it.
    w->MFG1->setCurrent(1, 3);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::DeleteLine));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要将名称为 [螺纹钢] 的明细物资删除吗？")}));
    EXPECT_EQ(w->MFG1->rows(), rows);
    EXPECT_TRUE(w->MFG1->text(1, 2).isEmpty());
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("50")).text);

    // The stored voucher is deleted after the question, the list is told,
    // and the window closes.
    int reloads = 0;
    // Connected only now, so that a signal from the earlier save cannot be counted as the
    // deletion's.
    QObject::connect(w.get(), &VoucherEntryWindow::listReloadRequested, [&reloads] { ++reloads; });
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Delete));
    EXPECT_EQ(dialogs.texts(),
              QStringList({u8("凭单一旦删除，数据将不复存在，您确认要删除编号为 [C1202601001] 的凭单吗？"),
                           u8("编号为 [C1202601001] 凭单删除成功！")}));
    // The line deletion was not saved, so two lines were still stored. Deleting the voucher
    // removes them together with the head.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDT"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM"), 0);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_P(StockInEntryTest, PaymentIsCappedAtTheTotalInTheBookCurrency) {
    // The exchange factor doubles the total and the cap; the grid keeps 50.
    inst->session.ExchangeFactor = Money::fromInt(2);
    auto w = open();
    common::EntryGrid& g = *w->MFG1;
    place(g, "0101001", "螺纹钢");
    typeCell(g, 1, 10, "50");
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("100")).text);
    // 150 is above the total of 100, so it is cut to 100.00 and nothing is left to pay. 30 stays
    // as typed and leaves 70.00. Text that is no figure also stays, but counts as nothing paid.
    const struct {
        const char* paid;
        const char* shown;
        const char* unpaid;
    } cases[] = {{"150", "100.00", "0.00"}, {"30", "30", "70.00"}, {"abc", "abc", "100.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid);
        w->TB1(14)->setFocus();
        w->TB1(14)->setText(QString::fromLatin1(c.paid));
        // Return makes the window check the amount paid in box 14 and work out the unpaid rest in
        // box 15. Setting the text alone does not stand for a finished entry.
        QTest::keyClick(w->TB1(14), Qt::Key_Return);
        EXPECT_EQ(w->TB1(14)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w->TB1(15)->text(), QString::fromLatin1(c.unpaid));
    }
}

TEST_P(StockInEntryTest, AVoucherPostedMeanwhileIsNeitherSavedNorDeleted) {
    auto w = open();
    pickHead(*w);
    place(*w->MFG1, "0101001", "螺纹钢");
    typeCell(*w->MFG1, 1, 10, "100");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    ASSERT_EQ(w->storedNumber(), QStringLiteral("C1202601001"));
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    // Left unsaved, so that 100 in the table and 200 in the grid can be told apart after the
    // refusal.
    typeCell(*w->MFG1, 1, 10, "200");

    // Another workstation posts it while the window still shows it unposted.
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("UPDATE RKDT SET XZ=1 WHERE BH=?"), {w->storedNumber()});
    const QString posted = u8("对不起，编号为 [C1202601001] 的凭单已经下账，不得修改！");
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.lastText(), posted);
    // The refused save leaves the window in the edit state, and the stored line keeps its 100.
    EXPECT_EQ(w->state(), EntryState::Edit);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM WHERE BH=? AND JE=?",
                    {QStringLiteral("C1202601001"), Money::of("100")}),
              1);

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Delete));
    EXPECT_EQ(dialogs.lastText(), u8("对不起，编号为 [C1202601001] 的凭单已经下账，不得删除！"));
    // Head and line are both still there, so the refusal came without a partial deletion.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDT"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RKDM"), 1);
}

TEST_P(StockInEntryTest, AnArrivalTakenOverDecidesTheKindsAndFillsTheLines) {
    // The higher code is inserted first, so finding 0101001 in row 1 below shows that the lines
    // are sorted by code. With a quantity of 1, price and amount are the same. Only the lines need
    // storing, since the head's values are passed to takeOverArrival.
    for (const auto& [code, amount] : {std::pair{"0101002", "30"}, std::pair{"0101001", "12.5"}})
        test::insertRow(inst->dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, "DHDM",
                        {{"BH", QStringLiteral("D1202601001")}, {"WZBM", u8(code)}, {"SL", Money::of("1")},
                         {"DJ", Money::of(amount)}, {"JE", Money::of(amount)}, {"BEI", QString()}});
    const struct {
        bool provisional;
        int kind;
        const char* number;
    } cases[] = {{true, 3, "Z1202601001"}, {false, 0, "C1202601001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        auto w = open();
        QTest::keyClick(w->TB1(1), Qt::Key_B, Qt::ControlModifier);  // a kind the take-over overrides
        w->takeOverArrival({QStringLiteral("D1202601001"), QStringLiteral("01"), u8("华北物资"), QStringLiteral("01"),
                            u8("一号库"), QStringLiteral("HT-1"), QStringLiteral("FP-1"), c.provisional});
        EXPECT_TRUE(w->Option1(c.kind)->isChecked());
        EXPECT_EQ(w->TB1(0)->text(), QString::fromLatin1(c.number));
        // A provisional arrival leaves option 3 as the only choice. Any other arrival leaves
        // options 0 to 2 and locks 3.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w->Option1(i)->isEnabled(), c.provisional ? i == 3 : i != 3) << i;
        EXPECT_EQ(w->Check1(1)->isChecked(), c.provisional);
        EXPECT_EQ(w->TB1(11)->text(), QStringLiteral("D1202601001"));
        EXPECT_EQ(w->TB1(9)->text(), QStringLiteral("HT-1"));
        // The heading and the two arrival lines, without an empty line after them. Fatal because
        // the next checks read both rows.
        ASSERT_EQ(w->MFG1->rows(), 3);
        EXPECT_EQ(w->MFG1->text(1, 2), QStringLiteral("0101001"));
        // The inserted arrival lines carry no name, so this one was looked up by the material
        // code.
        EXPECT_EQ(w->MFG1->text(2, 3), u8("水泥"));
        // 30 + 12.5 = 42.5.
        EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("42.5")).text);
        // An arrival is there: the save asks only for the confirmation.
        dialogs.clear();
        // No keeps the voucher from being stored, so the second round starts from the same data as
        // the first.
        dialogs.answer(Answer::No);
        click(w->ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [%1] 的凭单吗？").arg(QString::fromLatin1(c.number))}));
    }
}

TEST_P(StockInEntryTest, TheDotButtonsOpenTheirPickersAndTheArrivalList) {
    auto w = open();
    // The handler takes the place of the modal loop: it shows the dialog, chooses the first line,
    // clicks its button and hands back the result. The cast fits only a partner picker, so the
    // supplier's button must be the first one clicked.
    dialogs.onModal([](QDialog* d) {
        auto* p = static_cast<masterdata::PartnerPicker*>(d);
        p->show();
        p->LV1->selectLine(1);
        click(p->ImageButton1(0));
        return p->result();
    });
    click(w->ImageButton1(9));
    EXPECT_EQ(w->TB1(2)->text(), QStringLiteral("01"));
    EXPECT_EQ(w->TB1(6)->text(), u8("华北物资"));
    // Closed without a choice: nothing is written.
    click(w->ImageButton1(10));
    click(w->ImageButton1(8));
    click(w->ImageButton1(7));
    // The class names stand in the order of the clicks on buttons 9, 10, 8 and 7: supplier,
    // warehouse, payment kind and arrival list.
    EXPECT_EQ(dialogs.modalShown(), QStringList({"vurn::masterdata::FrmGYSXZ", "vurn::masterdata::FrmCKGL",
                                                 "vurn::masterdata::FrmFKGL", "vurn::vouchers::FrmDHGL"}));
    EXPECT_TRUE(w->TB1(7)->text().isEmpty());
    EXPECT_TRUE(w->TB1(12)->text().isEmpty());
    EXPECT_TRUE(w->TB1(11)->text().isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A column the program reads is gone from the stored table: the user reads
// the unforeseen failure's sentence, never the program's note of the column.
TEST_P(StockInEntryTest, AStoredVoucherWhoseTableLostAColumnShowsTheUnforeseenFailure) {
    const db::Connection& set = inst->dbs.AccountSetDatabase;
    // The rows go in by plain SQL with just the columns needed. This must come before the column
    // is dropped, because the insert names XZ.
    set.exec(QStringLiteral("INSERT INTO RKDT(BH, XZ, ZN, ZY) VALUES(?, 0, 2026, 1)"), {"C1202601001"});
    set.exec(QStringLiteral("INSERT INTO RKDM(BH, WZBM, SL, DJ, JE) VALUES(?, ?, ?, ?, ?)"),
             {"C1202601001", "0101001", Money::fromInt(1), Money::fromInt(2), Money::fromInt(2)});
    set.exec(QStringLiteral("ALTER TABLE RKDT DROP COLUMN XZ"));
    auto w = open();
    EXPECT_FALSE(w->openStored(QStringLiteral("C1202601001")));
    EXPECT_EQ(dialogs.texts(), QStringList{db::unforeseenFailureText()});
    // The failed load leaves the window as a new voucher with no stored number, so it does not
    // pass for the one that could not be read.
    EXPECT_EQ(w->state(), EntryState::Add);
    EXPECT_TRUE(w->storedNumber().isEmpty());
}

// Runs each test above once per engine, so a difference between the two databases shows under the
// engine's own name.
INSTANTIATE_TEST_SUITE_P(Engines, StockInEntryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_stockin_test
