// The selection dialogs driven through their controls on both engines: the
// material picker into a stock-out grid and the ledger's boxes, the supplier
// and unit pickers with their modes and the instalment balance, and the
// category picker.

#include "common/entry_grid.h"
#include "masterdata/catalogue/FrmLBDY.h"
#include "masterdata/pickers/FrmCLXZ.h"
#include "masterdata/pickers/FrmGYSXZ.h"
#include "masterdata/pickers/FrmLBXZ.h"
#include "masterdata/pickers/FrmLLDWXZ.h"
#include "masterdata/pickers/pickers.h"
#include "picker_fixture.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace picker_windows_test {

using namespace vurn;
using namespace vurn::masterdata;
using picker_fixture::u;
using platform::Answer;

using test::click;

// Clicks or double-clicks a tree node or a list line where the user would.
void clickNode(platform::TreeView* tree, const QString& key, bool twice = false) {
    // ASSERT_NE returns from this helper alone, so after a missing key the caller's test goes on
    // without the click.
    QTreeWidgetItem* node = tree->node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    // The node is scrolled in first because a rectangle outside the viewport would send the click
    // to nothing.
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}
// Lines count from 1 and model rows from 0, hence line - 1. There is no scrolling here, so the
// line must already be in view.
void doubleClickLine(platform::ListView* list, int line) {
    const QPoint at = list->visualRect(list->model()->index(line - 1, 1)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
// The code is column 0 in the material list and in both partner lists, so one helper reads them
// all in displayed order.
QStringList lineCodes(const platform::ListView* list) {
    QStringList out;
    for (int l = 1; l <= list->lineCount(); ++l) out << list->text(l, 0);
    return out;
}
// Takes the base class, so it drives the material, supplier and unit pickers alike. Return in the
// box starts the search, and the picker empties the box afterwards.
void searchFor(KeywordPicker* w, const QString& box) {
    w->TB1->setText(box);
    QTest::keyClick(w->TB1, Qt::Key_Return);
}

class PickerWindowsTest : public picker_fixture::PickerTest {
protected:
    // The base SetUp comes first because the rows below need its open databases. The sort toggle
    // outlives a single window, so it is reset here; otherwise the first heading click of a test
    // could sort the other way, depending on what ran before.
    void SetUp() override {
        picker_fixture::PickerTest::SetUp();
        platform::SortToggle::reset();
        // This name becomes the second half of the tree's root caption, 物资分类-华北建工.
        test::insertRow(set(), db::DatabaseKind::AccountSet, "GSZL", {{"MC", u("华北建工")}});
        category(u("01"), u("01"), u("钢材"), u("root"), 1);
        // Tree keys are "J" plus the full code: 01001 becomes J01001 and hangs under J01, while
        // 001 is only its own part of the code.
        category(u("01001"), u("001"), u("螺纹 钢材"), u("J01"), 2);
        category(u("02"), u("02"), u("水泥"), u("root"), 1, 1);  // disabled: still in the tree
        item(u("0100101"), u("螺纹钢"), u("Φ12"), u("首钢"), u("北京"));
        item(u("0100102"), u("盘螺"), u("Φ8"), u("鞍钢"), u("鞍山"));
        // This item sits directly under category 01, the two above under 01001. Listing J01 must
        // therefore return both levels.
        item(u("0102"), u("圆钢"), u("Φ20"), u("包钢"), u("包头"));
        // Disabled, and its code and name would match several of the searches below, so no
        // expected list may contain it.
        item(u("0103"), u("废钢"), QString(), QString(), QString(), 1);
        item(u("0201"), u("水泥"), u("P.O42.5"), u("海螺"), u("芜湖"));
    }

    // Handlers and answers are queued before the call that opens the window and are used up in the
    // order they were queued.
    test::ScriptedDialogs dialogs;
};

// One pass through the stock-out picker: browse, tick, search, sort, refuse once, then confirm and
// look at the grid. The steps build on each other, since each expected list depends on the fill
// before it.
TEST_P(PickerWindowsTest, MaterialPickerListsSearchesAndPlacesTheMarkedRows) {
    stock(u("0100102"), u("01"), "3", "10");
    stock(u("0100102"), u("02"), "9", "99");
    common::EntryGrid grid(common::GridKind::StockOut);
    // Placing starts at the current row, so the two materials land in rows 1 and 2.
    grid.setCurrent(1, 3);

    dialogs.onModal([](QDialog* d) {
        auto* w = qobject_cast<FrmCLXZ*>(d);
        // EXPECT with an explicit return is used because ASSERT needs a function returning void,
        // and this lambda must return the dialog's result.
        EXPECT_NE(w, nullptr);
        if (!w) return int(QDialog::Rejected);
        w->show();
        EXPECT_EQ(w->windowTitle(), u("选择物资信息"));
        EXPECT_EQ(w->TV1->node("root")->text(0), u("物资分类-华北建工"));
        EXPECT_NE(w->TV1->node("J02"), nullptr);
        EXPECT_EQ(w->LV1->lineCount(), 0);
        EXPECT_EQ(w->LV1->columnCount(), 7);

        // A category lists its sub-categories' items, enabled items only.
        clickNode(w->TV1, "J01");
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"0100101", "0100102", "0102"}));
        clickNode(w->TV1, "root");
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"0100101", "0100102", "0102", "0201"}));

        // The user ticks a line's box (what a click on it does to the model).
        const QModelIndex first = w->LV1->model()->index(0, 0);
        // The flag is checked separately because setData alone would not prove that a user is able
        // to tick the box.
        EXPECT_TRUE(w->LV1->model()->flags(first) & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(w->LV1->model()->setData(first, Qt::Checked, Qt::CheckStateRole));
        EXPECT_TRUE(w->LV1->isLineChecked(1));

        // A search by brand; the box is emptied; marks go with a refill.
        // Ctrl+K reaches the box; Ctrl with another modifier does nothing.
        w->activateWindow();
        // A widget has keyboard focus only inside the active window, so hasFocus below depends on
        // this.
        QApplication::setActiveWindow(w);
        w->LV1->setFocus();
        QTest::keyClick(w->LV1, Qt::Key_K, Qt::ControlModifier);
        EXPECT_TRUE(w->TB1->hasFocus());
        w->TB1->setText(u("鞍钢"));
        QTest::keyClick(w->TB1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // Still the four lines of the root listing, which shows that Ctrl+Shift+F ran no search.
        EXPECT_EQ(w->LV1->lineCount(), 4);
        QTest::keyClick(w->TB1, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"0100102"}));
        EXPECT_FALSE(w->LV1->isLineChecked(1));
        EXPECT_EQ(w->TB1->text(), QString());

        // Sorted by name, the sort holds for later fills.
        w->LV1->sortByColumnClick(1);  // descending: the first click after start
        clickNode(w->TV1, "J01");
        // Descending by character code: 螺 is 87BA, 盘 is 76D8 and 圆 is 5706.
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"0100101", "0100102", "0102"}));  // 螺纹钢 盘螺 圆钢

        w->LV1->setLineChecked(2, true);
        w->LV1->setLineChecked(3, true);
        // The handler runs only inside pickIntoGrid, so the No and Yes queued below are already
        // waiting when this button asks.
        click(w->ImageButton1(0));  // answered No: open, marks kept
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->LV1->isLineChecked(3));
        click(w->ImageButton1(0));  // Yes
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    // The last argument is the warehouse that prices the lines. Warehouse 01 would give 10 / 3 =
    // 3.333 for the same material, so a mix-up would show in column 9.
    EXPECT_TRUE(pickIntoGrid(nullptr, inst->session, inst->dbs, MaterialRequest::StockOut, grid, u("02")));
    EXPECT_EQ(dialogs.texts(), QStringList({u("您确认要将选择的物资信息增加到[物资出库]中吗？"),
                                            u("您确认要将选择的物资信息增加到[物资出库]中吗？")}));
    // In list order, with the price of warehouse 02: 99 / 9.
    EXPECT_EQ(grid.text(1, 2), "0100102");
    EXPECT_EQ(grid.text(1, 3), u("盘螺"));
    EXPECT_EQ(grid.text(1, 7), u("鞍山"));
    EXPECT_EQ(grid.text(1, 9), "11.000");
    EXPECT_EQ(grid.text(2, 2), "0102");
    // 0102 has no stock row in the warehouse, and its price is then zero.
    EXPECT_EQ(grid.text(2, 9), "0.000");
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.mx(), 3);
    // The editor stands on row 1, column 3, where the name was just placed, so it must show the
    // new text and not the empty one from before.
    EXPECT_EQ(grid.editor()->text(), u("盘螺"));
}

TEST_P(PickerWindowsTest, MaterialPickerQuitOrNothingMarkedPlacesNothing) {
    common::EntryGrid grid(common::GridKind::StockIn);
    grid.setCurrent(1, 3);
    // Quit: no question.
    dialogs.onModal([](QDialog* d) {
        auto* w = static_cast<FrmCLXZ*>(d);
        w->show();
        clickNode(w->TV1, "root");
        // A line is marked so that the empty outcome can come only from quitting, not from a lack
        // of marks.
        w->LV1->setLineChecked(1, true);
        QTest::keyClick(w->TB1, Qt::Key_Q, Qt::ControlModifier);
        return w->result();
    });
    EXPECT_FALSE(pickIntoGrid(nullptr, inst->session, inst->dbs, MaterialRequest::StockIn, grid));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // Confirmed with nothing marked (Ctrl+Y): asked, closed, nothing written.
    dialogs.onModal([](QDialog* d) {
        auto* w = static_cast<FrmCLXZ*>(d);
        w->show();
        clickNode(w->TV1, "root");
        // Ctrl+Y takes the same way as the confirm button, so the question appears even with
        // nothing marked.
        QTest::keyClick(w->TB1, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    dialogs.answer(Answer::Yes);
    EXPECT_FALSE(pickIntoGrid(nullptr, inst->session, inst->dbs, MaterialRequest::StockIn, grid));
    // One text in total: the quit above added none.
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(grid.text(1, 2), QString());
    EXPECT_EQ(grid.rows(), 2);
}

// The material ledger's four boxes, as a plain-boxes window keeps them.
struct LedgerBoxes : common::MaterialBoxesTarget {
    QLineEdit TB1[4];
    // All four values arrive in one call, and the test reads them back by index: 0 code, 1 name, 2
    // size, 3 unit.
    void setMaterialBoxes(const QString& code, const QString& name, const QString& spec,
                          const QString& unit) override {
        const QString values[] = {code, name, spec, unit};
        for (int i = 0; i < 4; ++i) TB1[i].setText(values[i]);
    }
};

TEST_P(PickerWindowsTest, LedgerTakesTheLastMarkedMaterial) {
    // The unit 公斤 is given only here, in the account set, so the fourth box shows that it was read
    // from there.
    test::SetBuilder(set()).material({.code = u("0102"), .measureUnit = u("公斤")});
    LedgerBoxes boxes;
    dialogs.onModal([](QDialog* d) {
        auto* w = static_cast<FrmCLXZ*>(d);
        w->show();
        // Key 1 goes to code and brand, key 2 to name, size and origin, and one match is enough.
        // 盘螺 has no 钢 in its name and is found by its code prefix 01; 水泥, 0201, matches neither
        // key.
        searchFor(w, u("01；钢"));
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"0100101", "0100102", "0102"}));
        w->LV1->setLineChecked(1, true);
        w->LV1->setLineChecked(3, true);
        click(w->ImageButton1(0));
        return w->result();
    });
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(pickIntoBoxes(nullptr, inst->session, inst->dbs, boxes));
    EXPECT_EQ(dialogs.lastText(), u("您确认要将选择的物资信息增加到[流水账]中吗？"));
    EXPECT_EQ(boxes.TB1[0].text(), "0102");
    EXPECT_EQ(boxes.TB1[1].text(), u("圆钢"));
    EXPECT_EQ(boxes.TB1[2].text(), u("Φ20"));
    EXPECT_EQ(boxes.TB1[3].text(), u("公斤"));
}

class PartnerPickerWindowsTest : public PickerWindowsTest {
protected:
    // Adds one disabled supplier, and a top-level unit, 01, marked by the final 0. Supplier G02
    // also gets 500 owed and 120.50 paid, which leaves 379.50 outstanding.
    void SetUp() override {
        PickerWindowsTest::SetUp();
        partner("GYS", u("G01"), u("华北钢厂"), u("华钢"), u("河北"), u("张三"));
        partner("GYS", u("G02"), u("江南水泥"), u("江泥"), u("江苏"), u("李四"));
        partner("GYS", u("G03"), u("停用厂"), QString(), QString(), QString(), 1);
        partner("LLDW", u("01"), u("一分公司"), QString(), QString(), QString(), 0, 0);
        partner("LLDW", u("0101"), u("一工区"), u("一区"), u("北京"), u("王五"));
        test::insertRow(set(), db::DatabaseKind::AccountSet, "GYSYF",
                        {{"GYSBH", "G02"}, {"JE", Money::of("500")}, {"SH", 1}});
        test::insertRow(set(), db::DatabaseKind::AccountSet, "GYSFK", {{"GYSBH", "G02"}, {"JE", Money::of("120.5")}});
    }
};

TEST_P(PartnerPickerWindowsTest, SupplierPickerSearchesAndReturnsWhatTheModeTakes) {
    // A double-click on a found row; the instalment mode adds the balance.
    dialogs.onModal([](QDialog* d) {
        auto* w = qobject_cast<FrmGYSXZ*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return int(QDialog::Rejected);
        w->show();
        EXPECT_EQ(w->windowTitle(), u("选择供应商"));
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"G01", "G02"}));
        EXPECT_EQ(w->LV1->text(1, 2), u("华钢"));
        searchFor(w, u("江苏"));
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"G02"}));
        EXPECT_EQ(w->TB1->text(), QString());
        doubleClickLine(w->LV1, 1);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    const auto instalment = pickSupplier(nullptr, inst->session, inst->dbs, SupplierRequest::Instalment);
    ASSERT_TRUE(instalment);
    EXPECT_EQ(instalment->code, "G02");
    EXPECT_EQ(instalment->name, u("江南水泥"));
    // G02 does have a short name, 江泥, but the instalment mode leaves it out; the summary query
    // below returns it.
    EXPECT_EQ(instalment->shortName, QString());
    ASSERT_TRUE(instalment->balance);
    EXPECT_EQ(formatAmount(instalment->balance->owed), "500.00");
    EXPECT_EQ(formatAmount(instalment->balance->paid), "120.50");
    EXPECT_EQ(formatAmount(instalment->balance->outstanding), "379.50");

    // The OK button; a name-only mode, then the summary query with the short name.
    auto chooseFirst = [](QDialog* d) {
        auto* w = static_cast<PartnerPicker*>(d);
        w->show();
        w->LV1->selectLine(1);
        click(w->ImageButton1(0));
        return w->result();
    };
    dialogs.onModal(chooseFirst);
    const auto nameOnly = pickSupplier(nullptr, inst->session, inst->dbs, SupplierRequest::ConditionQuery);
    ASSERT_TRUE(nameOnly);
    // The condition query takes the name alone, so the code stays empty although G01 was selected.
    EXPECT_EQ(nameOnly->code, QString());
    EXPECT_EQ(nameOnly->name, u("华北钢厂"));
    EXPECT_FALSE(nameOnly->balance);
    dialogs.onModal(chooseFirst);
    const auto summary = pickSupplier(nullptr, inst->session, inst->dbs, SupplierRequest::PaymentSummaryQuery);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->code, "G01");
    EXPECT_EQ(summary->shortName, u("华钢"));

    // A double-click beside the rows with none selected closes with nothing.
    dialogs.onModal([](QDialog* d) {
        auto* w = static_cast<PartnerPicker*>(d);
        w->show();
        // Five pixels above the lower edge is below the two rows, so the double-click hits no
        // line.
        QTest::mouseDClick(w->LV1->viewport(), Qt::LeftButton, {}, QPoint(5, w->LV1->viewport()->height() - 5));
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    EXPECT_FALSE(pickSupplier(nullptr, inst->session, inst->dbs, SupplierRequest::StockIn));
    // Unlike the material picker, the supplier picker asks no question before it closes.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_P(PartnerPickerWindowsTest, AFailingBalanceLeavesTheOpenersBoxesUntouched) {
    set().exec(QStringLiteral("DROP TABLE GYSFK"));
    // The instalment window's boxes, written only from what the picker returns.
    QLineEdit code, name, owed;
    code.setText(u("G01"));
    name.setText(u("华北钢厂"));
    owed.setText(u("88.00"));
    // The fixture is captured because the message has to be read while the picker is still open.
    dialogs.onModal([this](QDialog* d) {
        auto* w = static_cast<PartnerPicker*>(d);
        w->show();
        w->LV1->selectLine(2);
        click(w->ImageButton1(0));
        EXPECT_TRUE(w->isVisible());  // nothing computed: the picker stays open
        EXPECT_FALSE(w->picked());
        EXPECT_EQ(dialogs.lastText(), masterdata::noBalanceText(w->LV1->text(2, 1)));  // and says so
        // Button 2 leaves the picker without a choice; the failed confirmation did not close it.
        click(w->ImageButton1(2));
        return w->result();
    });
    // The boxes are written only when a supplier comes back. None does here, so all three keep
    // their earlier values.
    if (const auto p = pickSupplier(nullptr, inst->session, inst->dbs, SupplierRequest::Instalment)) {
        code.setText(p->code);
        name.setText(p->name);
        owed.setText(formatAmount(p->balance->owed));
    }
    EXPECT_EQ(code.text(), "G01");
    EXPECT_EQ(name.text(), u("华北钢厂"));
    EXPECT_EQ(owed.text(), "88.00");
}

// Suppliers are listed from the common database, so dropping the table there makes the first fill
// fail before the window is shown.
TEST_P(PartnerPickerWindowsTest, AListThatCannotBeReadSaysSo) {
    common().exec(QStringLiteral("DROP TABLE GYS"));
    dialogs.onModal([](QDialog* d) {
        auto* w = static_cast<PartnerPicker*>(d);
        EXPECT_EQ(w->LV1->lineCount(), 0);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(pickSupplier(nullptr, inst->session, inst->dbs, SupplierRequest::StockIn));
    // ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages().front().icon, platform::Icon::None);
    EXPECT_FALSE(dialogs.lastText().isEmpty());
}

TEST_P(PartnerPickerWindowsTest, UnitPickerListsTheTopLevelOnlyWhereItsModeAsks) {
    dialogs.onModal([](QDialog* d) {
        auto* w = qobject_cast<FrmLLDWXZ*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return int(QDialog::Rejected);
        w->show();
        EXPECT_EQ(w->windowTitle(), u("选择领料单位"));
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"0101"}));
        // Three blanks give no keys at all, so the search lists every enabled unit, the top level
        // included.
        searchFor(w, u("   "));  // an empty search lists the top level too
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"01", "0101"}));
        doubleClickLine(w->LV1, 1);
        return w->result();
    });
    const auto top = pickUnit(nullptr, inst->session, inst->dbs, UnitRequest::StockOut);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->code, "01");
    EXPECT_EQ(top->name, u("一分公司"));

    dialogs.onModal([](QDialog* d) {
        auto* w = static_cast<PartnerPicker*>(d);
        // The consumption mode lists the top level from the start, without a search.
        EXPECT_EQ(lineCodes(w->LV1), QStringList({"01", "0101"}));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(pickUnit(nullptr, inst->session, inst->dbs, UnitRequest::Consumption));
}

// Drives the category picker: a node chosen by the confirm button, a
// double-click or Ctrl+Y; the picker closes in each case.
enum class How { Confirm, DoubleClick, CtrlY };
// The returned handler runs after this function has ended, so key and how are captured by value.
// The key must outlive the handler too, which string literals do.
std::function<int(QDialog*)> chooseCategory(const char* key, How how) {
    return [key, how](QDialog* d) {
        auto* w = qobject_cast<FrmLBXZ*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return int(QDialog::Rejected);
        w->show();
        EXPECT_EQ(w->windowTitle(), u("选择物资类别"));
        // J01001 lies under J01 and can be clicked only once its parent is open.
        w->TV1->expandAll();
        clickNode(w->TV1, QString::fromLatin1(key), how == How::DoubleClick);
        // Confirm is button 1 in this picker, but button 0 in the material and partner pickers.
        if (how == How::Confirm) click(w->ImageButton1(1));
        if (how == How::CtrlY) QTest::keyClick(w->TV1, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    };
}

TEST_P(PickerWindowsTest, CategoryPickerReturnsTheSelectedCategory) {
    // A second-level category: its full code and its whole name.
    dialogs.onModal(chooseCategory("J01001", How::Confirm));
    const auto second = pickCategory(nullptr, inst->session, inst->dbs, CategoryRequest::MaterialPrint);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, "01001");
    // The name contains a blank, so a caption cut at the first blank would return only 螺纹.
    EXPECT_EQ(second->name, u("螺纹 钢材"));

    // A disabled category can be chosen.
    dialogs.onModal(chooseCategory("J02", How::DoubleClick));
    const auto disabled = pickCategory(nullptr, inst->session, inst->dbs, CategoryRequest::StockReport);
    ASSERT_TRUE(disabled);
    EXPECT_EQ(disabled->code, "02");
    EXPECT_EQ(disabled->name, u("水泥"));

    // The root closes with nothing.
    dialogs.onModal(chooseCategory("root", How::CtrlY));
    // The root is no category: the picker closes as usual, but the result is empty.
    EXPECT_FALSE(pickCategory(nullptr, inst->session, inst->dbs, CategoryRequest::PlanSummary));
}

TEST_P(PickerWindowsTest, TheMaterialListPrintTakesTheChosenCategoryIntoItsBoxes) {
    FrmLBDY print(inst->session, inst->dbs);
    dialogs.onModal(chooseCategory("J01001", How::DoubleClick));
    // The button opens the category picker modally, so the handler has to be queued before the
    // click.
    click(print.IB1);
    EXPECT_EQ(print.TB1(0)->text(), "01001");
    EXPECT_EQ(print.TB1(1)->text(), u("螺纹 钢材"));
    // The root leaves both boxes as they were.
    dialogs.onModal(chooseCategory("root", How::DoubleClick));
    click(print.IB1);
    EXPECT_EQ(print.TB1(0)->text(), "01001");
    // Two windows were really shown, so the unchanged boxes come from choosing the root and not
    // from a picker that never opened.
    EXPECT_EQ(dialogs.modalShown().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, PickerWindowsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });
// The derived fixture inherits the set-up but not the tests, and it needs its own instantiation
// for its TEST_P cases to run on each engine.
INSTANTIATE_TEST_SUITE_P(Engines, PartnerPickerWindowsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace picker_windows_test
