// The warehouse list and editor: adding, changing and disabling in both
// databases, the editor's refusals in their order, and the list as a picker
// (the opener gets the code and the name; the stocktake mode loads the count
// sheet).

#include "place_fixture.h"

#include "common/entry_grid.h"
#include "masterdata/places/FrmCKADD.h"
#include "masterdata/places/FrmCKGL.h"
#include "masterdata/places/place_pickers.h"

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace place_warehouse_test {

// Drives the warehouse list FrmCKGL and its editor FrmCKADD through their own widgets and reads
// the outcome from table CK in both databases. Answers are queued in dialogs before the click that
// uses them, and onModal is given the steps for a modal window before the call that opens it, so a
// test reads in an order different from the one it runs in. The picker tests go through
// pickWarehouse and pickStocktakeWarehouse, whose optional result is empty when no warehouse was
// picked.
class WarehouseTest : public test::PlaceTest {
protected:
    // Person and remark are written even when left out of the call, so a second entry in the same
    // window can't inherit them from the first. Nothing is saved here; the caller queues the
    // answers and clicks ImageButton1(3).
    void type(FrmCKADD& e, const QString& code, const QString& name, const QString& person = {},
              const QString& remark = {}) {
        e.TB1(0)->setText(code);
        e.TB1(1)->setText(name);
        e.TB1(2)->setText(person);
        e.TB2->setPlainText(remark);
    }
};

TEST_P(WarehouseTest, AddsChangesAndDisablesInBothDatabases) {
    FrmCKGL list(inst->session, inst->dbs, WarehouseRequest::Management);
    EXPECT_EQ(list.LV1->lineCount(), 0);

    // Two warehouses in one sitting of the editor; the code is kept trimmed.
    onModal<FrmCKADD>([&](FrmCKADD& e) {
        // The blanks around 01 matter: the queries below look for "01" exactly.
        type(e, " 01 ", "一号库", "张三", "东区");
        dialogs.answer(Answer::Yes);  // save?
        dialogs.answer(Answer::Yes);  // another?
        e.ImageButton1(3)->click();
        // Yes to the second question keeps the window open with an emptied code box, so 02 is
        // typed into the same editor.
        EXPECT_TRUE(e.TB1(0)->text().isEmpty());
        type(e, "02", "二号库");
        dialogs.answer(Answer::Yes);
        dialogs.answer(Answer::No);
        e.ImageButton1(3)->click();
    });
    // The steps above run inside this click, so both saves are done when it returns.
    list.ImageButton1(3)->click();
    EXPECT_EQ(inBoth(QStringLiteral("SELECT MC FROM CK WHERE BH = ?"), {"01"}), std::make_pair(QString("一号库"), QString("一号库")));
    EXPECT_EQ(inBoth(QStringLiteral("SELECT RY FROM CK WHERE BH = ?"), {"01"}), std::make_pair(QString("张三"), QString("张三")));
    // A new warehouse starts with SF 0, which means in use; disabling sets it to 1.
    EXPECT_EQ(inBoth(QStringLiteral("SELECT SF FROM CK WHERE BH = ?"), {"02"}), std::make_pair(QString("0"), QString("0")));
    ASSERT_EQ(list.LV1->lineCount(), 2);
    // Icon 1 goes with a warehouse in use, icon 2 with a disabled one, as the end of this test
    // shows.
    EXPECT_EQ(list.LV1->smallIcon(1), 1);

    // 修改 opens the editor with the row, boxes locked until its own 修改.
    list.LV1->selectLine(2);
    onModal<FrmCKADD>([&](FrmCKADD& e) {
        EXPECT_EQ(e.TB1(0)->text(), "02");
        EXPECT_FALSE(e.TB1(1)->isEnabled());
        e.ImageButton1(2)->click();
        // The code stays locked even after 修改, so a change can't move a row to another code.
        EXPECT_FALSE(e.TB1(0)->isEnabled());
        EXPECT_TRUE(e.TB1(1)->isEnabled());
        e.TB1(1)->setText("总库");
        // One answer is enough here: a change asks whether to save but not whether to enter
        // another, and then closes the editor as accepted.
        dialogs.answer(Answer::Yes);
        e.ImageButton1(3)->click();
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    list.ImageButton1(2)->click();
    EXPECT_EQ(dialogs.lastText(), "编号为 [02] 的仓库资料修改完毕！");
    EXPECT_EQ(inBoth(QStringLiteral("SELECT MC FROM CK WHERE BH = ?"), {"02"}), std::make_pair(QString("总库"), QString("总库")));
    EXPECT_EQ(list.LV1->text(2, 1), "总库");

    // Disabling: No leaves it, Yes disables it in both databases.
    list.LV1->selectLine(1);
    dialogs.answer(Answer::No);
    list.ImageButton1(1)->click();
    EXPECT_EQ(inBoth(QStringLiteral("SELECT SF FROM CK WHERE BH = ?"), {"01"}), std::make_pair(QString("0"), QString("0")));
    dialogs.answer(Answer::Yes);
    // The line is selected again so that this click doesn't depend on the selection outliving the
    // refused attempt.
    list.LV1->selectLine(1);
    list.ImageButton1(1)->click();
    // Two texts come from this click, the question and then the success message, so the question
    // is the last but one.
    EXPECT_EQ(dialogs.texts().at(dialogs.texts().size() - 2), "您确认要将名称为 [一号库] 的仓库停用吗？");
    EXPECT_EQ(dialogs.lastText(), "名称为 [一号库] 的仓库停用成功！\r如果需要启用，请到[系统管理]中进行启用！");
    EXPECT_EQ(inBoth(QStringLiteral("SELECT SF FROM CK WHERE BH = ?"), {"01"}), std::make_pair(QString("1"), QString("1")));
    EXPECT_EQ(list.LV1->smallIcon(1), 2);
    EXPECT_EQ(list.LV1->smallIcon(2), 1);
}

TEST_P(WarehouseTest, EditorRefusesInItsOrderAndWritesNothing) {
    // The one stored row serves as the existing code 07 and as the witness that no case writes
    // anything.
    both("CK", {{"BH", "07"}, {"MC", "七号库"}, {"SF", 0}});
    struct Case {
        const char* what;
        // Goes into WarehouseEditMode: 0 adds a warehouse, 1 changes one.
        int mode;
        const char* code;
        const char* name;
        const char* message;  // nullptr: no message at all
    };
    // The first case has both boxes blank and still gets no refusal, so the question comes before
    // the checks. "A8" is not blank but fails as a number; " 07" is trimmed to 07, passes as a
    // number and is then found in CK.
    const Case cases[] = {
        {"answer No", 0, "", "", nullptr},
        {"blank code", 0, "  ", "库", "对不起，请将带*号的项目输入完整！"},
        {"blank name", 0, "08", "  ", "对不起，请将带*号的项目输入完整！"},
        {"letters in the code", 0, "A8", "库", "对不起，仓库编号请输入数字！"},
        {"code that exists", 0, " 07", "库", "对不起，仓库编号 [07] 已经存在，请重新输入！"},
        {"change of no warehouse", 1, "99", "库", "对不起，编号为 [99] 的仓库资料不存在，没有修改！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the texts of the previous case would be part of the comparison below.
        dialogs.clear();
        FrmCKADD e(inst->session, inst->dbs);
        e.WarehouseEditMode = c.mode;
        type(e, c.code, c.name);
        // The checks run after a Yes, so each case that expects a message has to confirm the save
        // first.
        dialogs.answer(c.message ? Answer::Yes : Answer::No);
        e.ImageButton1(3)->click();
        if (c.message) {
            // Comparing the whole list also proves that one refusal ends the attempt, with no
            // second message after it.
            EXPECT_EQ(dialogs.texts(), QStringList({"您确认要进行将仓库资料保存吗？", c.message}));
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList({"您确认要进行将仓库资料保存吗？"}));
        }
        EXPECT_NE(e.result(), QDialog::Accepted);
        EXPECT_EQ(count(common(), "CK"), 1);
        EXPECT_EQ(count(set(), "CK"), 1);
        // The counts would miss an overwritten row, so the name is compared as well.
        EXPECT_EQ(common().scalar("SELECT MC FROM CK").toString(), "七号库");
    }
}

TEST_P(WarehouseTest, PickerGivesTheLastSelectedRowAndStaysOutOfTheOpenersBoxes) {
    both("CK", {{"BH", "01"}, {"MC", "一号库"}, {"SF", 0}});
    both("CK", {{"BH", "02"}, {"MC", "停用库"}, {"SF", 1}});

    // A disabled warehouse is picked like any other; 修改 picks too.
    onModal<FrmCKGL>([&](FrmCKGL& w) {
        ASSERT_EQ(w.LV1->lineCount(), 2);
        w.LV1->selectLine(2);
        // In Management mode this button opens the editor; for a picking request it takes the
        // selected row instead.
        w.ImageButton1(2)->click();
    });
    std::optional<PickedPlace> p = pickWarehouse(nullptr, inst->session, inst->dbs, WarehouseRequest::TransferIn);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->code, "02");
    EXPECT_EQ(p->name, "停用库");

    // No row chosen: the list closes and gives nothing.
    onModal<FrmCKGL>([&](FrmCKGL& w) {
        w.choose();
        // The dialog counts as accepted although nothing was picked, so a caller must test the
        // optional and not the dialog's result.
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    EXPECT_FALSE(pickWarehouse(nullptr, inst->session, inst->dbs, WarehouseRequest::StockIn).has_value());

    // Closing the list gives nothing.
    onModal<FrmCKGL>([&](FrmCKGL& w) {
        // A selected row is not yet a pick: leaving by ImageButton1(0) drops it.
        w.LV1->selectLine(1);
        w.ImageButton1(0)->click();
    });
    EXPECT_FALSE(pickWarehouse(nullptr, inst->session, inst->dbs, WarehouseRequest::StockIn).has_value());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(modeText(WarehouseRequest::TransferIn), "物资调库入");
}

TEST_P(WarehouseTest, StocktakeModeLoadsTheChosenWarehousesStockIntoTheCountSheet) {
    both("CK", {{"BH", "01"}, {"MC", "一号库"}, {"SF", 0}});
    both("CK", {{"BH", "02"}, {"MC", "二号库"}, {"SF", 0}});
    const test::SetBuilder rows(set());
    rows.material({.code = QStringLiteral("0101"), .name = QString::fromUtf8("圆钢")});
    rows.stock(QStringLiteral("0101"), QStringLiteral("02"), Money::fromInt(3), Money::fromInt(30));
    // Both warehouses hold the same material with different figures, 30 for 02 and 99 for 01, so a
    // total of 30 below means that stock of 02 alone was counted.
    rows.stock(QStringLiteral("0101"), QStringLiteral("01"), Money::fromInt(9), Money::fromInt(99));
    common::EntryGrid sheet(common::GridKind::Stocktake);
    sheet.layOut(3);
    // A leftover row that must survive a refused choice and vanish once a warehouse is loaded.
    sheet.setText(1, 2, "旧行");

    // No row chosen: nothing happens and the list stays usable; then a choice.
    onModal<FrmCKGL>([&](FrmCKGL& w) {
        w.choose();
        // Unlike the other requests, the stocktake mode doesn't close when no row is chosen.
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_EQ(sheet.text(1, 2), "旧行");
        w.LV1->selectLine(2);
        w.choose();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    std::optional<PickedStocktake> p = pickStocktakeWarehouse(nullptr, inst->session, inst->dbs, sheet);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->warehouse.code, "02");
    EXPECT_EQ(p->warehouse.name, "二号库");
    // One line of stock leaves 2 rows where 3 were laid out, so the sheet is laid out anew rather
    // than filled on top of the old rows.
    ASSERT_EQ(sheet.rows(), 2);
    EXPECT_EQ(sheet.text(1, 2), "0101");
    EXPECT_EQ(sheet.text(1, 3), "圆钢");
    EXPECT_EQ(p->total.amount, Money::fromInt(30));

    // Quitting leaves the sheet as it was.
    onModal<FrmCKGL>([&](FrmCKGL& w) { w.ImageButton1(0)->click(); });
    EXPECT_FALSE(pickStocktakeWarehouse(nullptr, inst->session, inst->dbs, sheet).has_value());
    EXPECT_EQ(sheet.text(1, 2), "0101");
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace place_warehouse_test
