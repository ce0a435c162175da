// One stock-in voucher from start to end, as a user goes through it in
// account set 12: entered with a typed line and two lines from the material
// picker, saved, edited into a provisional voucher that takes a new number,
// then posted and cancelled from the management list.

#include "vouchers/stockin/FrmRKD.h"
#include "vouchers/stockin/FrmRKGL.h"

#include "common/capitals.h"
#include "masterdata/pickers/FrmCLXZ.h"
#include "platform/commands.h"

#include "master_rows.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "support/stock_invariant.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;
using platform::Answer;

namespace stockin_flow_test {

using test::click;
using test::u8;

class StockInFlowTest : public test_rows::VoucherWindowTest {
protected:
    QString setCode() const override { return QStringLiteral("12"); }

    void SetUp() override {
        VoucherWindowTest::SetUp();
        if (HasFatalFailure()) return;
        test::forbidNegativeStock(inst->dbs.CommonDatabase, 12, true, u8("十二号账套"));
        material("0101001", "螺纹钢", "Φ12", "吨");
        material("0101002", "水泥", "P.O42.5", "袋");
        material("0101003", "砂子", "中砂", "方");
        partner(Master::Supplier, "01", "华北物资");
        partner(Master::Warehouse, "01", "一号库");
        StoreModeValue(QStringLiteral("StockInListMode"), u8("入库双击"));
    }

    static void typeCell(common::EntryGrid& g, int row, int col, const char* text) {
        g.setCurrent(row, col);
        g.editor()->selectAll();
        QTest::keyClick(g.editor(), Qt::Key_Backspace);
        for (const char* c = text; *c; ++c) QTest::keyClick(g.editor(), *c);
    }

    test::ScriptedDialogs dialogs;
};

TEST_P(StockInFlowTest, EnterSaveRenumberPostAndCancel) {
    FrmRKD w(inst->session, inst->dbs);
    w.show();
    EXPECT_EQ(w.TB1(0)->text(), QStringLiteral("C12202601001"));
    w.TB1(2)->setText(QStringLiteral("01"));
    w.TB1(6)->setText(u8("华北物资"));
    w.TB1(7)->setText(QStringLiteral("01"));
    w.TB1(8)->setText(u8("一号库"));

    // The first line by its typed code and Right.
    common::EntryGrid& g = *w.MFG1;
    typeCell(g, 1, 2, "0101001");
    QTest::keyClick(g.editor(), Qt::Key_Right);
    EXPECT_EQ(g.text(1, 3), u8("螺纹钢"));
    typeCell(g, 1, 8, "3");
    typeCell(g, 1, 9, "2.5");

    // Two more marked in the material picker, whose button shows in the
    // name cell; they are placed from that line on.
    g.setCurrent(2, 3);
    ASSERT_TRUE(g.pickerButton()->isVisible());
    dialogs.onModal([](QDialog* d) {
        auto* picker = qobject_cast<masterdata::FrmCLXZ*>(d);
        EXPECT_NE(picker, nullptr);
        if (!picker) return int(QDialog::Rejected);
        picker->show();
        QTreeWidgetItem* root = picker->TV1->node(QStringLiteral("root"));
        EXPECT_NE(root, nullptr);
        if (!root) return int(QDialog::Rejected);
        QTest::mouseClick(picker->TV1->viewport(), Qt::LeftButton, {},
                          picker->TV1->visualItemRect(root).center());
        EXPECT_EQ(picker->LV1->lineCount(), 3);
        picker->LV1->setLineChecked(2, true);
        picker->LV1->setLineChecked(3, true);
        QTest::keyClick(picker->TB1, Qt::Key_Y, Qt::ControlModifier);
        return picker->result();
    });
    dialogs.answer(Answer::Yes);
    click(g.pickerButton());
    EXPECT_EQ(dialogs.texts(), QStringList{u8("您确认要将选择的物资信息增加到[物资入库]中吗？")});
    EXPECT_EQ(g.text(2, 2), QStringLiteral("0101002"));
    EXPECT_EQ(g.text(2, 3), u8("水泥"));
    EXPECT_EQ(g.text(3, 2), QStringLiteral("0101003"));
    typeCell(g, 2, 8, "10");
    typeCell(g, 2, 9, "30");
    typeCell(g, 3, 8, "3");
    typeCell(g, 3, 10, "10");
    EXPECT_EQ(g.text(3, 9), QStringLiteral("3.333"));
    // A keyboard-only change of the first line's price.
    typeCell(g, 1, 9, "2.25");
    EXPECT_EQ(g.text(1, 10), QStringLiteral("6.75"));
    const QString total = w.TB1(5)->text();
    EXPECT_TRUE(total.startsWith(MoneyToChineseCapitals(Money::of("316.75"))));
    EXPECT_TRUE(total.endsWith(QStringLiteral("      316.75")));

    dialogs.clear();
    dialogs.answer(Answer::Yes);  // without an arrival
    dialogs.answer(Answer::Yes);  // the confirmation
    click(w.ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts().value(2), u8("编号为 [C12202601001] 的凭单保存成功！"));
    EXPECT_EQ(w.storedNumber(), QStringLiteral("C12202601001"));

    // Edited: a line changes and the kind becomes 暂估入库, which renumbers.
    dialogs.clear();
    click(w.ImageButton1(VoucherEntryWindow::Edit));
    QTest::keyClick(w.TB1(1), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.TB1(0)->text(), QStringLiteral("Z12202601001"));
    typeCell(g, 2, 8, "20");  // 水泥 is the second line by code
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(VoucherEntryWindow::Save));
    EXPECT_EQ(dialogs.texts(), QStringList({u8("您确认要保存编号为 [Z12202601001] 的凭单吗？"),
                                            u8("编号为 [Z12202601001] 的凭单保存成功！")}));
    db::Connection& set = inst->dbs.AccountSetDatabase;
    EXPECT_EQ(set.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDT")).toLongLong(), 1);
    EXPECT_EQ(set.scalar(QStringLiteral("SELECT COUNT(*) FROM RKDM WHERE BH = ?"), {QStringLiteral("Z12202601001")})
                  .toLongLong(),
              3);

    // The list shows it, posts it and cancels the posting.
    FrmRKGL list(inst->session, inst->dbs);
    list.show();
    ASSERT_EQ(list.LVL->lineCount(), 1);
    EXPECT_EQ(list.LVL->text(1, 0), QStringLiteral("Z12202601001"));
    dialogs.clear();
    list.LVL->selectLine(1);
    dialogs.answer(Answer::Yes);
    click(list.ImageButton1(VoucherManagementList::Post));
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|3.0000|6.75"), u8("0101002|01|20.0000|600.00"),
                                        u8("0101003|01|3.0000|10.00")}));
    EXPECT_EQ(list.LVL->text(1, VoucherManagementList::kPostedColumn), u8("√"));
    EXPECT_TRUE(test::stockDifferences(set).empty());

    list.LVL->selectLine(1);
    dialogs.answer(Answer::Yes);
    click(list.ImageButton1(VoucherManagementList::Unpost));
    EXPECT_EQ(bookRows(), QStringList({u8("0101001|01|0.0000|0.00"), u8("0101002|01|0.0000|0.00"),
                                        u8("0101003|01|0.0000|0.00")}));
    EXPECT_EQ(list.LVL->text(1, VoucherManagementList::kPostedColumn), QString());
    EXPECT_TRUE(test::stockDifferences(set).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, StockInFlowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace stockin_flow_test
