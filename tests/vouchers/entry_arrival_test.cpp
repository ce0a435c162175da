// The arrival entry window driven through its controls on both engines: the
// arrival grid's own key rules, the save with its checks in their order, the
// provisional mark, the audited arrival that may not change, and the print.

#include "vouchers/arrival/FrmDHD.h"

#include "arrival_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace entry_arrival_test {

using test::click;
using test::u8;

class ArrivalEntryTest : public arrival_rows::ArrivalTest {
protected:
    std::unique_ptr<FrmDHD> open() {
        auto w = std::make_unique<FrmDHD>(inst->session, inst->dbs);
        w->show();
        return w;
    }

    static void pickHead(FrmDHD& w) {
        w.TB1(2)->setText(QStringLiteral("01"));
        w.TB1(6)->setText(u8("华北物资"));
        w.TB1(7)->setText(QStringLiteral("01"));
        w.TB1(8)->setText(u8("一号库"));
    }

    // Pastes into line 1 by the paste key, over what the cell holds.
    static void pasteCell(common::EntryGrid& g, int col, const char* text) {
        g.setCurrent(1, col);
        g.editor()->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::sendKeyEvent(QTest::Click, g.editor(), Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    }

    // Saves the new arrival and checks it stored one line of these figures.
    void saveExpectingOneLine(FrmDHD& w, const char* quantity, const char* price, const char* amount) {
        dialogs.answer(Answer::Yes);
        click(w.ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(dialogs.lastText(), u8("编号为 [D1202601001] 的凭单保存成功！"));
        const auto stored = LoadVoucher(set(), arrivalKind(), QStringLiteral("D1202601001"));
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->lines.size(), 1u);
        EXPECT_EQ(moneyOf(stored->lines[0], "SL"), Money::of(quantity));
        EXPECT_EQ(moneyOf(stored->lines[0], "DJ"), Money::of(price));
        EXPECT_EQ(moneyOf(stored->lines[0], "JE"), Money::of(amount));
    }

    static void typeCell(common::EntryGrid& g, int row, int col, const char* text) {
        g.setCurrent(row, col);
        g.editor()->selectAll();
        QTest::keyClick(g.editor(), Qt::Key_Backspace);
        for (const char* c = text; *c; ++c) QTest::keyClick(g.editor(), *c);
    }
};

TEST_P(ArrivalEntryTest, SaveChecksComeInTheirOrderWithTheirMessages) {
    struct Case {
        const char* number;
        const char* warehouse;
        const char* supplier;
        const char* message;
    };
    const Case cases[] = {
        {" ", "01", "01", "对不起，凭单编号不得为空，请输入凭单编号！"},
        {"D1202601001", " ", "", "对不起，仓库名称不得为空，请选择仓库名称！"},
        {"D1202601001", "01", " ", "对不起，供货单位名称不得为空，请选择供货单位！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto w = open();
        w->TB1(0)->setText(QString::fromUtf8(c.number));
        w->TB1(7)->setText(QString::fromUtf8(c.warehouse));
        w->TB1(2)->setText(QString::fromUtf8(c.supplier));
        dialogs.clear();
        click(w->ImageButton1(VoucherEntryWindow::Save));
        EXPECT_EQ(dialogs.texts(), QStringList{u8(c.message)});
        EXPECT_EQ(w->state(), EntryState::Add);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM DHDT"), 0);
}

// Typed figures are never negative; a typed price sets the amount, a typed
// quantity does not. The saved arrival is unaudited, provisional when ticked,
// without its blank line, and an edit-save keeps it one arrival.
TEST_P(ArrivalEntryTest, TypedLinesSaveUnauditedAndEditSaveKeepsOneArrival) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u8("物资到货登记"));
    EXPECT_EQ(w->Label2(5)->text(), u8("[增加状态]"));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("D1202601001"));
    EXPECT_EQ(w->TB1(3)->text(), u8("张三"));
    EXPECT_EQ(w->MFG1->text(0, 8), u8("到货数量 "));
    pickHead(*w);

    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    EXPECT_EQ(g.text(1, 3), u8("螺纹钢"));
    typeCell(g, 1, 8, "-3");
    EXPECT_EQ(g.text(1, 8), QStringLiteral("3"));
    typeCell(g, 1, 9, "-5");
    EXPECT_EQ(g.text(1, 9), QStringLiteral("5"));
    EXPECT_EQ(g.text(1, 10), QStringLiteral("15.00"));
    typeCell(g, 1, 8, "4");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("15.00"));
    typeCell(g, 1, 10, "-20");
    EXPECT_EQ(g.text(1, 9), QStringLiteral("5.000"));
    typeCell(g, 1, 11, "-a");
    EXPECT_EQ(g.text(1, 11), QStringLiteral("-a"));
    EXPECT_EQ(w->TB1(5)->text(), VoucherTotalText(Money::of("20")).text);
    w->Check1(1)->setChecked(true);

    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [D1202601001] 的凭单吗？"),
                                           u8("编号为 [D1202601001] 的凭单保存成功！")}));
    EXPECT_EQ(w->state(), EntryState::Browse);
    EXPECT_EQ(w->Label2(5)->text(), u8("[浏览状态]"));
    EXPECT_FALSE(w->TB1(6)->isEnabled());
    EXPECT_FALSE(w->Check1(1)->isEnabled());
    const auto stored = LoadVoucher(set(), arrivalKind(), QStringLiteral("D1202601001"));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->posted);
    EXPECT_EQ(std::get<qint64>(stored->head.at("ZG")), 1);
    EXPECT_EQ(textOf(stored->head, "DJE"), VoucherTotalText(Money::of("20")).text);
    ASSERT_EQ(stored->lines.size(), 1u);
    EXPECT_EQ(moneyOf(stored->lines[0], "SL"), Money::of("4"));
    EXPECT_EQ(textOf(stored->lines[0], "BEI"), QStringLiteral("-a"));

    // Edit, change the contract, save: still one arrival under its number.
    dialogs.clear();
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    EXPECT_EQ(w->Label2(5)->text(), u8("[修改状态]"));
    EXPECT_FALSE(w->TB1(0)->isEnabled());
    w->TB1(9)->setText(QStringLiteral("HT-9"));
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.lastText(), u8("编号为 [D1202601001] 的凭单保存成功！"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DHDT"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DHDT WHERE HTH = 'HT-9' AND SHBIT = 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DHDM"), 1);

    // Add again: a new number, the head open and empty, the mark cleared.
    click(w->ImageButton1(VoucherEntryWindow::Add));
    EXPECT_EQ(w->TB1(0)->text(), QStringLiteral("D1202601002"));
    EXPECT_TRUE(w->TB1(6)->text().isEmpty());
    EXPECT_TRUE(w->ImageButton1(7)->isEnabled());
    EXPECT_TRUE(w->Check1(1)->isEnabled());
    EXPECT_FALSE(w->Check1(1)->isChecked());
}

// A pasted minus is refused like a typed one: the arrival stores what could
// have been typed, never a negative figure.
TEST_P(ArrivalEntryTest, APastedNegativeIsRefusedLikeATypedMinus) {
    auto w = open();
    pickHead(*w);
    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    pasteCell(g, 8, "-3");
    EXPECT_EQ(g.text(1, 8), QString());
    pasteCell(g, 8, "3");
    pasteCell(g, 9, "-5");
    EXPECT_EQ(g.text(1, 9), QString());
    pasteCell(g, 9, "5");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("15.00"));
    pasteCell(g, 10, "-20");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("15.00"));

    saveExpectingOneLine(*w, "3", "5", "15");
}

// Figures copied from a spreadsheet come with a line break or a tab after
// them: pasted into the arrival's figure cells they are taken without it,
// the line's amount follows, and the arrival stores them.
TEST_P(ArrivalEntryTest, FiguresPastedFromASpreadsheetAreStored) {
    auto w = open();
    pickHead(*w);
    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    pasteCell(g, 8, "3\r\n");
    EXPECT_EQ(g.text(1, 8), QStringLiteral("3"));
    pasteCell(g, 9, "5\t");
    EXPECT_EQ(g.text(1, 9), QStringLiteral("5"));
    EXPECT_EQ(g.text(1, 10), QStringLiteral("15.00"));
    pasteCell(g, 10, "-20\n");  // a negative is still refused
    EXPECT_EQ(g.text(1, 10), QStringLiteral("15.00"));

    saveExpectingOneLine(*w, "3", "5", "15");
}

// A figure pasted from the editor's own menu, with no key pressed after it,
// still gives the line its amount, and the amount saved is the product.
TEST_P(ArrivalEntryTest, AFigurePastedByTheEditorsMenuGivesTheLineItsAmount) {
    auto w = open();
    pickHead(*w);
    common::EntryGrid& g = *w->MFG1;
    typeCell(g, 1, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    const auto pasteByMenu = [&](int col, const char* text) {
        g.setCurrent(1, col);
        g.editor()->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        g.editor()->paste();
    };
    pasteByMenu(8, "3\n");
    pasteByMenu(9, "5");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("15.00"));
    pasteByMenu(9, "6\t");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("18.00"));

    saveExpectingOneLine(*w, "3", "6", "18");
}

// An arrival audited meanwhile elsewhere is not replaced by the edit-save nor
// deleted; opened again it shows its mark and refuses edit and delete.
TEST_P(ArrivalEntryTest, AnAuditedArrivalIsNeitherChangedNorDeleted) {
    const QString number = saveArrival();
    auto w = open();
    ASSERT_TRUE(w->openStored(number));
    EXPECT_FALSE(w->Check1(0)->isChecked());
    EXPECT_EQ(w->TB1(6)->text(), u8("华北物资"));
    click(w->ImageButton1(VoucherEntryWindow::Edit));
    w->TB1(9)->setText(QStringLiteral("HT-9"));
    audit(number, true);
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.lastText(), u8("对不起，编号为 [%1] 的凭单已经下账，不得修改！").arg(number));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DHDT WHERE HTH = 'HT-1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DHDM"), 2);

    // The entry window deletes by the stored number, which re-reads the flag.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w->ImageButton1(VoucherEntryWindow::Delete));
    EXPECT_EQ(dialogs.lastText(), u8("对不起，编号为 [%1] 的凭单已经下账，不得删除！").arg(number));
    EXPECT_EQ(audited(number), std::optional<bool>(true));

    auto again = open();
    ASSERT_TRUE(again->openStored(number));
    EXPECT_TRUE(again->Check1(0)->isChecked());
    dialogs.clear();
    click(again->ImageButton1(VoucherEntryWindow::Edit));
    click(again->ImageButton1(VoucherEntryWindow::Delete));
    click(again->ImageButton1(VoucherEntryWindow::DeleteLine));
    const QString noDelete = u8("对不起，编号为 [%1] 的凭单已经下账，不得删除！").arg(number);
    EXPECT_EQ(dialogs.texts(), QStringList({u8("对不起，编号为 [%1] 的凭单已经下账，不得修改！").arg(number), noDelete, noDelete}));
    EXPECT_EQ(again->state(), EntryState::Browse);
}

// The form prints the stored lines under the arrival's title with the head
// as shown; an arrival not yet saved does not print.
TEST_P(ArrivalEntryTest, PrintShowsTheArrivalFormAndRefusesAnUnsavedOne) {
    const QString number = saveArrival();
    auto w = open();
    click(w->ImageButton1(VoucherEntryWindow::Print));
    EXPECT_EQ(dialogs.texts(), QStringList{u8("对不起，当前凭单没有保存，不得进行打印！")});

    ASSERT_TRUE(w->openStored(number));
    // The head as the window shows it, saved or not.
    w->TB1(10)->setText(QStringLiteral("FP-9"));
    expectArrivalForm([&] { click(w->ImageButton1(VoucherEntryWindow::Print)); },
                      {u8("凭单号：") + number, u8("日期：2026-01-15"), u8("供应商：华北物资"), u8("仓库：一号库"),
                       u8("类别：物资到货"), u8("手工单号：SG-1"), u8("合同号：HT-1"), u8("发票号：FP-9")},
                      2);
}

// A stored arrival shows its head as saved: the supplier's and the
// warehouse's names beside their codes are read from the common database's
// master tables, not from the account set's copies.
TEST_P(ArrivalEntryTest, AStoredHeadShowsTheCommonDatabasesNames) {
    const QString number = saveArrival();
    set().exec(QStringLiteral("UPDATE GYS SET MC=? WHERE BH=?"), {u8("旧供方"), QStringLiteral("01")});
    set().exec(QStringLiteral("UPDATE CK SET MC=? WHERE BH=?"), {u8("旧仓库"), QStringLiteral("01")});
    auto w = open();
    ASSERT_TRUE(w->openStored(number));
    const std::pair<int, QString> shown[] = {
        {1, QStringLiteral("SG-1")}, {2, QStringLiteral("01")}, {6, u8("华北物资")}, {7, QStringLiteral("01")},
        {8, u8("一号库")},           {3, u8("张三")},            {4, QString()},     {9, QStringLiteral("HT-1")},
        {10, QStringLiteral("FP-1")},
    };
    for (const auto& [box, text] : shown) EXPECT_EQ(w->TB1(box)->text(), text) << "TB1(" << box << ")";
    EXPECT_EQ(w->DTP1->date(), QDate(2026, 1, 15));
}

INSTANTIATE_TEST_SUITE_P(Engines, ArrivalEntryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace entry_arrival_test
