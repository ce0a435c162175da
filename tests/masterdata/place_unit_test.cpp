// The requisitioning units: top units and extended units on three levels
// under two top units "1" and "12", disabling "1" through its parent chain
// (never "12"), the level-8 refusal, each editor's refusals in their order,
// the search and the print.

#include "place_fixture.h"

#include "masterdata/places/FrmLLDWADD.h"
#include "masterdata/places/FrmLLDWCX.h"
#include "masterdata/places/FrmLLDWDJ.h"
#include "masterdata/places/FrmLLDWGL.h"
#include "masterdata/places/FrmLLDWGLDY.h"
#include "platform/report/report_template.h"
#include "reports/preview_capture.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace place_unit_test {

// Drives the unit windows through their buttons and tools and checks what lands in both databases.
// A modal editor is handled by a function passed to onModal, and the answers to its questions are
// queued with dialogs.answer; both must be in place before the click that opens the dialog or
// raises the question. Tree nodes are keyed "root" or J followed by the top unit's full code, such
// as J1201.
class UnitTest : public test::PlaceTest {
protected:
    // Adds top units under the selected node, in one sitting of the editor.
    void addTopUnits(FrmLLDWGL& w, const QString& node, const QList<std::pair<QString, QString>>& units) {
        ASSERT_TRUE(w.TV1->selectNode(node)) << node.toStdString();
        onModal<FrmLLDWDJ>([&](FrmLLDWDJ& e) {
            for (const auto& [code, name] : units) {
                e.TB1(0)->setText(code);
                e.TB1(1)->setText(name);
                e.ImageButton1(1)->click();
                EXPECT_EQ(dialogs.lastText(), "顶级领料单位添加成功！");
            }
        });
        w.toolClicked("AFL");
    }
    void addUnit(FrmLLDWGL& w, const QString& node, const QString& code, const QString& name) {
        ASSERT_TRUE(w.TV1->selectNode(node)) << node.toStdString();
        onModal<FrmLLDWADD>([&](FrmLLDWADD& e) {
            e.TB1(0)->setText(code);
            e.TB1(1)->setText(name);
            e.showPage("辅助信息");
            e.CB1->setEditText("北区");
            // Yes confirms the save, No declines to add another unit; the answers are used up in
            // this order.
            dialogs.answer(Answer::Yes);
            dialogs.answer(Answer::No);
            e.ImageButton1(1)->click();
        });
        w.ImageButton1(4)->click();
    }
    QStringList listed(FrmLLDWGL& w) {
        QStringList codes;
        for (int i = 1; i <= w.LV1->lineCount(); ++i) codes << w.LV1->text(i, 0);
        return codes;
    }
    QString disabledIn(const db::Connection& c) {
        QStringList out;
        // BH sorts as text, giving 1,101,10101,127,19 where a sort by number would put 19 second.
        db::Statement s(c, "SELECT BH FROM LLDW WHERE SF <> 0 ORDER BY BH");
        s.exec();
        while (s.next()) out << s.text(0);
        return out.join(",");
    }
    // Lines count from 1, so 0 is free to mean that the code is not listed.
    int line(FrmLLDWGL& w, const QString& code) {
        for (int i = 1; i <= w.LV1->lineCount(); ++i)
            if (w.LV1->text(i, 0) == code) return i;
        return 0;
    }
};

TEST_P(UnitTest, ThreeLevelsUnderOneAndTwelveAndDisablingOneLeavesTwelve) {
    // The company's name has to be stored before the window is built, as the root's caption shows
    // it from the start.
    test::insertRow(set(), db::DatabaseKind::AccountSet, "GSZL", {{"MC", "华北建工"}});
    FrmLLDWGL w(inst->session, inst->dbs);
    EXPECT_EQ(w.TV1->node("root")->text(0), "领料单位-华北建工");

    // The blanks around 12 are deliberate: the typed code is kept as it stands in TBH, while BH
    // and the key J12 are built from the trimmed one.
    addTopUnits(w, "root", {{"1", "一公司"}, {" 12 ", "十二公司"}});
    // A child's full code is the parent's with the typed part appended: 01 under 1 becomes 101,
    // and 01 under that becomes 10101.
    addTopUnits(w, "J1", {{"01", "一分部"}});
    addTopUnits(w, "J12", {{"01", "十二分部"}});
    addUnit(w, "J101", "01", "一分部一队");  // level 3
    addUnit(w, "J1", "9", "一公司机关");
    addUnit(w, "J1201", "5", "十二分部五队");
    addUnit(w, "J12", "7", "十二公司机关");
    addUnit(w, "root", "3", "直属单位");

    ASSERT_NE(w.TV1->node("J1201"), nullptr);
    EXPECT_EQ(w.TV1->node("J1201")->text(0), "01 十二分部");
    // Levels count from 1 below the root: 1 is level 1, 101 level 2, 10101 level 3.
    EXPECT_EQ(inBoth("SELECT JB FROM LLDW WHERE BH = ?", {"10101"}), std::make_pair(QString("3"), QString("3")));
    EXPECT_EQ(inBoth("SELECT SJL FROM LLDW WHERE BH = ?", {"10101"}), std::make_pair(QString("J101"), QString("J101")));
    EXPECT_EQ(inBoth("SELECT TBH FROM LLDW WHERE BH = ?", {"12"}), std::make_pair(QString(" 12 "), QString(" 12 ")));
    EXPECT_EQ(inBoth("SELECT DQ FROM LLDW WHERE BH = ?", {"3"}), std::make_pair(QString("北区"), QString("北区")));
    EXPECT_EQ(inBoth("SELECT SJL FROM LLDW WHERE BH = ?", {"3"}), std::make_pair(QString("root"), QString("root")));

    // Node "1" holds its own subtree, never the units of "12".
    w.nodeClicked("J1");
    // Two extended units from the whole subtree, without the top unit 101. Picking units by the
    // leading characters of their code would be wrong here: 12015 and 127 also begin with 1, yet
    // belong to 12.
    EXPECT_EQ(listed(w), QStringList({"10101", "19"}));
    w.nodeClicked("J12");
    EXPECT_EQ(listed(w), QStringList({"12015", "127"}));
    w.nodeClicked("root");
    EXPECT_EQ(listed(w), QStringList({"10101", "12015", "127", "19", "3"}));

    // Editing an extended unit: the code is locked, the fields change in both databases.
    w.LV1->selectLine(line(w, "19"));
    onModal<FrmLLDWADD>([&](FrmLLDWADD& e) {
        EXPECT_FALSE(e.TB1(0)->isEnabled());
        EXPECT_EQ(e.CB1->currentText(), "北区");
        e.TB1(1)->setText("一公司本部");
        // An edit needs one answer, for the save question; the second answer of addUnit belongs to
        // the offer to go on adding.
        dialogs.answer(Answer::Yes);
        e.ImageButton1(1)->click();
        EXPECT_EQ(dialogs.lastText(), "保存成功！");
    });
    w.ImageButton1(3)->click();
    EXPECT_EQ(inBoth("SELECT MC FROM LLDW WHERE BH = ?", {"19"}), std::make_pair(QString("一公司本部"), QString("一公司本部")));

    // Disabling an extended unit of "12".
    w.LV1->selectLine(line(w, "127"));
    dialogs.answer(Answer::Yes);
    w.ImageButton1(2)->click();
    EXPECT_EQ(dialogs.lastText(), "名称为 [十二公司机关] 的领料单位已经停用！\r如果需要启用，请到[系统管理]中进行启用！");
    EXPECT_EQ(w.LV1->smallIcon(line(w, "127")), 2);

    // Disabling top unit "1" takes its whole subtree and nothing of "12".
    ASSERT_TRUE(w.TV1->selectNode("J1"));
    dialogs.answer(Answer::Yes);
    w.toolClicked("DFL");
    EXPECT_EQ(dialogs.texts().at(dialogs.texts().size() - 2),
              "顶级领料单位一旦停用，该单位下的扩展领料单位也将被停用。\r    您确认要将 [1 一公司] 停用吗？");
    EXPECT_EQ(dialogs.lastText(), "停用成功！已经将 [1 一公司] 停用！\r如果需要启用，请到[系统管理]中进行启用！");
    // 127 is here from its own disabling above. 12, 1201 and 12015 are missing although their
    // codes begin with 1, so what counts is the chain of parent keys: J1 leads to 101, J101 to
    // 10101.
    EXPECT_EQ(disabledIn(common()), "1,101,10101,127,19");
    EXPECT_EQ(disabledIn(set()), "1,101,10101,127,19");
    EXPECT_NE(w.TV1->node("J1"), nullptr);  // disabled top units stay in the tree

    // Renaming a top unit; the root is left alone.
    ASSERT_TRUE(w.TV1->selectNode("J12"));
    onModal<FrmLLDWDJ>([&](FrmLLDWDJ& e) {
        EXPECT_FALSE(e.TB1(0)->isEnabled());
        EXPECT_EQ(e.TB1(1)->text(), "十二公司");
        e.TB1(1)->setText("十二局");
        dialogs.answer(Answer::Yes);
        e.ImageButton1(1)->click();
    });
    w.toolClicked("EFL");
    EXPECT_EQ(dialogs.lastText(), "顶级单位名称修改完毕！");
    // The caption is the typed code, a blank and the name, so " 12 " leaves two blanks before the
    // name.
    EXPECT_EQ(w.TV1->node("J12")->text(0), " 12  十二局");
    EXPECT_EQ(inBoth("SELECT MC FROM LLDW WHERE BH = ?", {"12"}), std::make_pair(QString("十二局"), QString("十二局")));
    const qsizetype shown = dialogs.modalShown().size();
    ASSERT_TRUE(w.TV1->selectNode("root"));
    w.toolClicked("EFL");
    w.toolClicked("DFL");
    EXPECT_EQ(dialogs.modalShown().size(), shown);
}

TEST_P(UnitTest, NoNinthLevel) {
    // A unit of level 8 is written straight into both databases, which spares building the seven
    // levels above it; a child would be level 8 + 1 = 9.
    both("LLDW", {{"BH", "8"}, {"FLM", "8"}, {"TBH", "8"}, {"MC", "八级"}, {"SJL", "root"}, {"MJ", 0}, {"JB", 8}, {"SF", 0}});
    FrmLLDWGL w(inst->session, inst->dbs);
    ASSERT_TRUE(w.TV1->selectNode("J8"));
    // Button 4 is the one that opens the unit editor in addUnit; both buttons must stop at the
    // limit with the message and open no dialog.
    for (int button : {5, 4}) {
        dialogs.clear();
        w.ImageButton1(button)->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"对不起，本系统支持最大级别为8级，无法对第9级进行操作！"});
        EXPECT_TRUE(dialogs.modalShown().isEmpty());
    }
    EXPECT_EQ(count(common(), "LLDW"), 1);
}

TEST_P(UnitTest, PopUpMenusHoldTheirToolsInOrder) {
    FrmLLDWGL w(inst->session, inst->dbs);
    auto tools = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions()) out << (a->isSeparator() ? QStringLiteral("|") : a->data().toString() + ":" + a->text());
        return out;
    };
    EXPECT_EQ(tools(w.treeMenu()), QStringList({"AFL:添加顶级领料单位", "DFL:停用顶级领料单位", "EFL:修改顶级领料单位", "|",
                                                "AMX:添加扩展领料单位", "|", "FLB:查询领料单位基本信息"}));
    EXPECT_EQ(tools(w.listMenu()), QStringList({"WLLDW:查看领料单位详细资料", "|", "ALLDW:新增领料单位资料",
                                                "ELLDW:修改领料单位资料", "SFTY:停用领料单位", "|", "FMX:查找领料单位"}));
    // A tool opens what its button opens: AMX the unit editor under the root, Ctrl+A the top-unit editor.
    ASSERT_TRUE(w.TV1->selectNode("root"));
    onModal<FrmLLDWADD>([](FrmLLDWADD& e) {
        // The node hands the editor its key, the level of the new unit and the code to put in
        // front; the root gives level 1 and an empty code.
        EXPECT_EQ(e.Text1, "root");
        EXPECT_EQ(e.Text2, "1");
        EXPECT_EQ(e.Text3, "");
    });
    // Index 4 counts the separator: AFL 0, DFL 1, EFL 2, separator 3, AMX 4.
    w.treeMenu()->actions().at(4)->trigger();
    onModal<FrmLLDWDJ>([](FrmLLDWDJ& e) { EXPECT_EQ(e.TreeEditMode, 0); });
    EXPECT_TRUE(w.keys().press(u'A'));
}

TEST_P(UnitTest, RightClickLeavesTheSelectionAndTheToolsActOnIt) {
    for (const char* code : {"1", "2"})
        both("LLDW", {{"BH", code}, {"FLM", code}, {"TBH", code}, {"MC", QString("单位") + code}, {"SJL", "root"},
                      {"MJ", 0}, {"JB", 1}, {"SF", 0}});
    FrmLLDWGL w(inst->session, inst->dbs);
    w.show();
    ASSERT_TRUE(w.TV1->selectNode("J1"));
    const QPoint onTwo = w.TV1->visualItemRect(w.TV1->node("J2")).center();
    // Makes sure the point really lies on J2; otherwise the check below that J1 stays selected
    // would prove nothing.
    ASSERT_EQ(w.TV1->keyAt(onTwo), "J2");
    QTest::mouseClick(w.TV1->viewport(), Qt::RightButton, {}, onTwo);
    // QTest sends the mouse press and release but no context-menu event, so that one is made and
    // sent by hand.
    QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, onTwo, w.TV1->viewport()->mapToGlobal(onTwo));
    QApplication::sendEvent(w.TV1->viewport(), &menuAsked);
    EXPECT_EQ(w.TV1->selectedKey(), "J1");
    EXPECT_TRUE(w.treeMenu()->isVisible());
    w.treeMenu()->hide();
    // 修改顶级领料单位 renames the selected node, not the one clicked.
    onModal<FrmLLDWDJ>([](FrmLLDWDJ& e) {
        EXPECT_EQ(e.TB1(0)->text(), "1");
        EXPECT_EQ(e.TB1(1)->text(), "单位1");
    });
    for (QAction* a : w.treeMenu()->actions())
        if (a->data().toString() == "EFL") a->trigger();
    // A left click still selects.
    QTest::mouseClick(w.TV1->viewport(), Qt::LeftButton, {}, onTwo);
    EXPECT_EQ(w.TV1->selectedKey(), "J2");
}

TEST_P(UnitTest, EditorKeysActOnlyOnThePageThatShows) {
    FrmLLDWADD e(inst->session, inst->dbs);
    e.show();
    // Ctrl+N belongs to the first page and Ctrl+W to the second; press() returns whether the key
    // was taken, so the two results swap once the page changes.
    EXPECT_TRUE(e.keys().press(u'N'));
    EXPECT_FALSE(e.keys().press(u'W'));
    e.showPage("辅助信息");
    EXPECT_FALSE(e.keys().press(u'N'));
    EXPECT_TRUE(e.keys().press(u'W'));
    EXPECT_FALSE(e.JB->isVisible());
    // The search dialog: Ctrl+D is the address box's, Ctrl+F searches.
    FrmLLDWGL w(inst->session, inst->dbs);
    // The search dialog works on the window's list, so the window is declared first and, as locals
    // are destroyed in reverse order, outlives it.
    FrmLLDWCX d(inst->session, inst->dbs, *w.LV1);
    d.show();
    EXPECT_TRUE(d.keys().press(u'D'));
    EXPECT_TRUE(d.keys().press(u'F'));
}

TEST_P(UnitTest, TopUnitEditorRefusesInItsOrder) {
    both("LLDW", {{"BH", "1"}, {"FLM", "1"}, {"TBH", "1"}, {"MC", "一公司"}, {"SJL", "root"}, {"MJ", 0}, {"JB", 1}, {"SF", 0}});
    struct Case {
        int mode;
        bool parent;
        const char* code;
        const char* name;
        const char* message;
    };
    // Each line breaks a single rule, the rest of its input being acceptable, so the message
    // points to that rule. 2.5 is refused as a code although it is a number; for the name, a sign,
    // decimals and outer blanks still make a number (-1.5, " 123 "). " 1" collides with the stored
    // 1 once trimmed. When renaming, the existing code is expected and not refused.
    const Case cases[] = {
        {0, false, "2", "二公司", "对不起，请在领料单位窗口中选择上级单位后再增加！"},
        {0, true, "", "二公司", "对不起，顶级单位编码要求为数字！"},
        {0, true, "2.5", "二公司", "对不起，顶级单位编码要求为数字！"},
        {0, true, "2", " 123 ", "对不起，顶级单位名称不可以为数字！"},
        {0, true, "2", "  ", "对不起，请输入顶级单位名称！"},
        {0, true, " 1", "又一公司", "对不起，该编码已经存在，请重新输入！"},
        {1, true, "1", "-1.5", "对不起，顶级单位名称不可以为数字！"},
        {1, true, "1", " ", "对不起，顶级单位名称不得为空！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        dialogs.clear();
        FrmLLDWDJ e(inst->session, inst->dbs);
        if (c.mode == 1) e.showTopUnit(c.code, c.name);
        if (c.parent) {
            e.Text1 = "root";
            e.Text2 = "1";
        }
        e.TB1(0)->setText(c.code);
        e.TB1(1)->setText(c.name);
        e.ImageButton1(1)->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(count(common(), "LLDW"), 1);
        EXPECT_EQ(count(set(), "LLDW"), 1);
        // No WHERE is needed as the table holds one row; its old name shows that the refused
        // renaming did not get through.
        EXPECT_EQ(common().scalar("SELECT MC FROM LLDW").toString(), "一公司");
    }
}

TEST_P(UnitTest, UnitEditorRefusesInItsOrder) {
    both("LLDW", {{"BH", "101"}, {"FLM", "101"}, {"TBH", "01"}, {"MC", "一队"}, {"SJL", "J1"}, {"MJ", 1}, {"JB", 2}, {"SF", 0}});
    struct Case {
        bool edit;
        bool parent;
        const char* code;
        const char* name;
        const char* message;  // nullptr: the save question answered No
    };
    // The save question comes before the checks, so a refusal is the second text, even with no
    // parent given. " 01" under parent code 1 makes 101, which is taken; the message repeats the
    // code as typed, blank included. 999 has no row to change and is refused in the edit mode,
    // where an addition would have accepted a free code.
    const Case cases[] = {
        {false, true, "02", "二队", nullptr},
        {false, false, "02", "二队", "对不起，请在领料单位窗口中选择上级单位后再增加！"},
        {false, true, "  ", "二队", "对不起，请将带*号项目输入完整！"},
        {false, true, "02", "  ", "对不起，请将带*号项目输入完整！"},
        {false, true, " 01", "又一队", "对不起，编号 [ 01] 已经存在，请重新输入！"},
        {true, true, "101", "  ", "对不起，请将领料单位名称输入完整！"},
        {true, true, "999", "无", "对不起，编号为 [999] 的领料单位不存在，没有修改！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        dialogs.clear();
        FrmLLDWADD e(inst->session, inst->dbs);
        if (c.parent) {
            e.Text1 = "J1";
            e.Text2 = "2";
            e.Text3 = "1";
        }
        e.UnitEditMode = c.edit ? 1 : 0;
        e.TB1(0)->setText(c.code);
        e.TB1(1)->setText(c.name);
        e.showPage("辅助信息");
        dialogs.answer(c.message ? Answer::Yes : Answer::No);
        e.ImageButton1(1)->click();
        QStringList expected{"您确认要进行数据保存吗？"};
        if (c.message) expected << c.message;
        EXPECT_EQ(dialogs.texts(), expected);
        EXPECT_EQ(count(common(), "LLDW"), 1);
        EXPECT_EQ(count(set(), "LLDW"), 1);
        EXPECT_EQ(common().scalar("SELECT MC FROM LLDW").toString(), "一队");
    }
}

// A unit another workstation deleted since the list was filled: 修改 says
// so and opens no editor.
TEST_P(UnitTest, AUnitDeletedSinceTheListWasFilledIsNotOpened) {
    both("LLDW", {{"BH", "1"}, {"FLM", "1"}, {"TBH", "1"}, {"MC", "一公司"}, {"SJL", "root"}, {"MJ", 0}, {"JB", 1}, {"SF", 0}});
    both("LLDW", {{"BH", "101"}, {"FLM", "101"}, {"TBH", "01"}, {"MC", "一队"}, {"SJL", "J1"}, {"MJ", 1}, {"JB", 2}, {"SF", 0}});
    FrmLLDWGL w(inst->session, inst->dbs);
    w.nodeClicked("root");
    ASSERT_NE(line(w, "101"), 0);
    w.LV1->selectLine(line(w, "101"));
    // Deleted from the common database alone; the copy still holds the unit, so the refusal shows
    // that the unit is looked up in the common one.
    common().exec("DELETE FROM LLDW WHERE BH = ?", {"101"});
    dialogs.clear();
    w.ImageButton1(3)->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"对不起，编号为 [101] 的领料单位已经不存在！"}));
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

// The region list holds the stored regions: a typed region and Enter leave
// it as it is, and once a unit is saved with that region and the user goes
// on adding, the list holds every region once, the new one with them.
TEST_P(UnitTest, TheRegionListHoldsEveryStoredRegionOnceAndNoTypedText) {
    both("LLDW", {{"BH", "101"}, {"FLM", "101"}, {"TBH", "01"}, {"MC", "一队"}, {"SJL", "J1"}, {"MJ", 1}, {"JB", 2},
                  {"SF", 0}, {"DQ", "北区"}});
    FrmLLDWADD e(inst->session, inst->dbs);
    e.Text1 = "J1";
    e.Text2 = "2";
    e.Text3 = "1";
    e.show();
    e.showPage("辅助信息");
    // An editable QComboBox by default adds the typed text to its items when Enter is pressed; the
    // checks after this helper make sure that does not happen here.
    auto typeAndEnter = [&e](const QString& region) {
        e.CB1->lineEdit()->setText(region);
        QTest::keyClick(e.CB1->lineEdit(), Qt::Key_Return);
    };
    auto regions = [&e] {
        QStringList out;
        for (int i = 0; i < e.CB1->count(); ++i) out << e.CB1->itemText(i);
        out.sort();
        return out;
    };
    EXPECT_EQ(regions(), QStringList{"北区"});
    typeAndEnter("南区");
    EXPECT_EQ(regions(), QStringList{"北区"});
    EXPECT_EQ(e.CB1->currentText(), "南区");

    e.TB1(0)->setText("02");
    e.TB1(1)->setText("二队");
    // The first Yes is for the save, the second for going on adding, after which the region list
    // has to show the new region.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    e.ImageButton1(1)->click();
    EXPECT_EQ(dialogs.lastText(), "领料单位 [二队] 保存成功！您需要继续增加领料单位吗？");
    EXPECT_EQ(inBoth("SELECT DQ FROM LLDW WHERE BH = ?", {"102"}), std::make_pair(QString("南区"), QString("南区")));
    EXPECT_EQ(regions(), (QStringList{"北区", "南区"}));
    e.showPage("辅助信息");
    // 北区 is already listed and must not appear twice; 西区 belongs to no saved unit and must not
    // appear at all.
    typeAndEnter("北区");
    typeAndEnter("西区");
    EXPECT_EQ(regions(), (QStringList{"北区", "南区"}));
}

TEST_P(UnitTest, SearchNarrowsTheListAndKeepsItsBoxes) {
    // The phones 100% and 1005 are chosen for the search for 0%: taken as a wildcard, % would
    // match both, taken as a character it matches the first alone.
    both("LLDW", {{"BH", "1"}, {"MC", "一公司"}, {"MJ", 0}, {"SF", 0}, {"DH", "100%"}});
    both("LLDW", {{"BH", "101"}, {"MC", "一公司一队"}, {"MJ", 1}, {"SF", 1}, {"DH", "1005"}});
    both("LLDW", {{"BH", "2"}, {"MC", "二公司"}, {"MJ", 1}, {"SF", 0}});
    FrmLLDWGL w(inst->session, inst->dbs);
    onModal<FrmLLDWCX>([&](FrmLLDWCX& d) {
        d.TB1(1)->setText("一公司");
        d.search();
        // Top units and disabled units match too.
        EXPECT_EQ(listed(w), QStringList({"1", "101"}));
        EXPECT_EQ(w.LV1->smallIcon(2), 2);
        // A "%" is a character, not a wildcard; the boxes stay for the next search.
        d.TB1(5)->setText("0%");
        d.search();
        EXPECT_EQ(listed(w), QStringList({"1"}));
        EXPECT_EQ(d.TB1(1)->text(), "一公司");
        d.ImageButton1(1)->click();
        EXPECT_TRUE(d.TB1(1)->text().isEmpty());
        d.search();
        // All three units are back, so the phone box was emptied along with the name box; a
        // leftover 0% would have kept the list to 1.
        EXPECT_EQ(listed(w), QStringList({"1", "101", "2"}));
    });
    w.ImageButton1(6)->click();
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_P(UnitTest, UnitListPrintsToPreviewAndPdf) {
    // The template folder is a setting outside the test's own objects, so it is set back at the
    // end. An ASSERT failing in the handler leaves the handler alone, so the reset still runs.
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    test::insertRow(set(), db::DatabaseKind::AccountSet, "GSZL", {{"MC", "华北建工"}});
    // The rows go into the account set's database alone, so what is printed is read from there.
    test::insertRow(set(), db::DatabaseKind::AccountSet, "LLDW", {{"BH", "1"}, {"MC", "一公司"}, {"MJ", 0}, {"SF", 0}});
    test::insertRow(set(), db::DatabaseKind::AccountSet, "LLDW",
                    {{"BH", "101"}, {"MC", "一队's"}, {"MJ", 1}, {"SF", 1}, {"DQ", "北区"}});
    test::insertRow(set(), db::DatabaseKind::AccountSet, "LLDW", {{"BH", "2"}, {"MC", "二公司"}, {"MJ", 1}, {"SF", 0}});
    FrmLLDWGL units(inst->session, inst->dbs);
    onModal<FrmLLDWGLDY>([&](FrmLLDWGLDY& w) {
        platform::report::Document shown;
        test::capturePreview(dialogs, shown);
        w.TB1(0)->setText("1");
        w.TB1(1)->setText("二");  // the code decides alone
        ASSERT_TRUE(w.preview());
        ASSERT_EQ(shown.pageCount(), 1);
        const auto& page = shown.pages[0];
        EXPECT_EQ(page.texts(platform::report::Role::Title), QStringList{"领 料 单 位 一 览 表"});
        // Code 1 picks 1 and 101, the disabled one too; the name 二 would have picked 2 instead.
        ASSERT_EQ(page.dataRows().size(), 2u);
        // Rows count from 0, so this is unit 101; the apostrophe in its name has to survive the
        // way from the database to the page.
        EXPECT_EQ(page.cell(1, "MC"), "一队's");
        EXPECT_EQ(page.cell(1, "MO"), "北区");

        QTemporaryDir dir;
        const QString pdf = dir.filePath("lldw.pdf");
        w.ImageButton1(1)->click();  // cancel: every unit
        ASSERT_TRUE(w.preview(platform::report::Destination::Pdf, pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    });
    units.ImageButton1(1)->click();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
    platform::report::setTemplateFolder(QString());
}

// Each test above runs once for every entry of test::engines(), named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, UnitTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace place_unit_test
