// Disabling a category's branch and the flag commands of the item list, on
// both engines: exactly the branch in both databases, each selected row
// decided by its own mark, the captions of the item menu by the row's marks.

#include "catalogue_fixture.h"

#include <QAction>
#include <QMenu>

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace catalogue_flags_test {

using test::click;

using CatalogueFlagsTest = test::CatalogueTest;

TEST_P(CatalogueFlagsTest, DisablingACategoryDisablesExactlyItsBranchInBothDatabases) {
    category("01", "01", "钢材", "root", 1);
    category("01001", "001", "圆钢", "J01", 2);
    category("01001001", "001", "热轧", "J01001", 3);
    item("01001001001", "Φ12", "J01001001", 4);
    item("01002", "扁钢", "J01", 2);
    // Another branch whose code begins with the same digits (from a set
    // whose first level was three long) and an ordinary sibling.
    category("011", "011", "型材", "root", 1);
    item("0110", "角钢", "J011", 2);
    category("02", "02", "水泥", "root", 1);
    item("02001", "P.O42.5", "J02", 2);
    const QStringList before = rows(common());

    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    w.LBTV();
    const QString question = "物资分类一旦停用，该分类下的物资明细也将被停用。\r    您确认要将 [01 钢材] 停用吗？";

    dialogs.answer(Answer::No);
    w.ABTV->action("DFL")->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(rows(common()), before);

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    w.ABTV->action("DFL")->trigger();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{question, "停用成功！已经将 [01 钢材] 停用！\r如果需要启用，请到[系统管理]中进行启用！"}));
    for (const db::Connection* c : {&common(), &copy()}) {
        for (const char* code : {"01", "01001", "01001001", "01001001001", "01002"})
            EXPECT_EQ(field(*c, "SF", code), "1") << code;
        for (const char* code : {"011", "0110", "02", "02001"}) EXPECT_EQ(field(*c, "SF", code), "0") << code;
    }
    // The tree is read again and still shows the category; the list is empty.
    EXPECT_NE(w.TV1->node("J01"), nullptr);
    EXPECT_EQ(w.TV1->selectedKey(), "");
    EXPECT_EQ(w.LV1->lineCount(), 0);
}

TEST_P(CatalogueFlagsTest, FlagPassDecidesEachSelectedRowByItsOwnMark) {
    category("01", "01", "钢材", "root", 1);
    item("01001", "甲", "J01", 2, 0, 1, 0);
    item("01002", "乙", "J01", 2, 0, 0, 0);
    item("01003", "丙", "J01", 2, 0, 1, 1);
    item("01004", "丁", "J01", 2, 0, 0, 0);  // not selected
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    for (int line : {1, 2, 3}) w.LV1->selectLine(line);

    // The right click on the last row shows the menu of its marks.
    QTest::mouseClick(w.LV1->viewport(), Qt::RightButton, {}, linePoint(w, 3));
    ASSERT_NE(w.ABLV->action("SFHG"), nullptr);
    EXPECT_TRUE(w.ABLV->menu()->isVisible());
    EXPECT_EQ(w.ABLV->action("SFHG")->text(), "取消物资合格标志");
    w.ABLV->menu()->hide();
    // The right press selected the row under the pointer alone: select the three again.
    for (int line : {1, 2, 3}) w.LV1->selectLine(line);

    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    w.ABLV->action("SFHG")->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{"您确认要将名称为 [甲] 的物资[取消物资合格标志]吗？",
                                            "您确认要将名称为 [乙] 的物资[设置物资合格标志]吗？",
                                            "您确认要将名称为 [丙] 的物资[取消物资合格标志]吗？"}));
    for (const db::Connection* c : {&common(), &copy()}) {
        EXPECT_EQ(field(*c, "HG", "01001"), "0");
        EXPECT_EQ(field(*c, "HG", "01002"), "0");  // declined
        EXPECT_EQ(field(*c, "HG", "01003"), "0");
        EXPECT_EQ(field(*c, "ZD", "01003"), "1");
        EXPECT_EQ(field(*c, "HG", "01004"), "0");
    }

    // The important and disabled flags, each row by itself; the list shows the new marks.
    dialogs.clear();
    for (int line : {2, 3, 4}) w.LV1->selectLine(line);
    for (int i = 0; i < 3; ++i) dialogs.answer(Answer::Yes);
    w.ABLV->action("SFZD")->trigger();
    EXPECT_EQ(dialogs.texts().value(1), "您确认要将名称为 [丙] 的物资[取消物资重要标志]吗？");
    for (const db::Connection* c : {&common(), &copy()})
        EXPECT_EQ(QStringList({field(*c, "ZD", "01002"), field(*c, "ZD", "01003"), field(*c, "ZD", "01004")}),
                  (QStringList{"1", "0", "1"}));
    EXPECT_EQ(w.LV1->text(lineOf(w, "01002"), ItemImportantMark), "*");
    EXPECT_EQ(w.LV1->text(lineOf(w, "01003"), ItemImportantMark), "");

    // Button 3 runs the disabled flag's pass: set, then cancel after the row click.
    w.LV1->selectLine(lineOf(w, "01004"));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(3));
    EXPECT_EQ(dialogs.texts(), QStringList{"您确认要将名称为 [丁] 的物资[设置物资停用标志]吗？"});
    EXPECT_EQ(field(copy(), "SF", "01004"), "1");
    EXPECT_EQ(w.LV1->text(lineOf(w, "01004"), ItemDisabledMark), "@");
    QTest::mouseClick(w.LV1->viewport(), Qt::LeftButton, {}, linePoint(w, lineOf(w, "01004")));
    EXPECT_EQ(w.ImageButton1(3)->text(), "取消停用");
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(3));
    EXPECT_EQ(dialogs.texts(), QStringList{"您确认要将名称为 [丁] 的物资[取消物资停用标志]吗？"});
    EXPECT_EQ(field(common(), "SF", "01004"), "0");
    EXPECT_EQ(field(copy(), "SF", "01004"), "0");
}

TEST_P(CatalogueFlagsTest, ItemMenuCaptionsFollowTheRowsMarks) {
    category("01", "01", "钢材", "root", 1);
    // Every combination of disabled, qualified and important.
    for (int i = 0; i < 8; ++i)
        item(qPrintable(QStringLiteral("0100%1").arg(i)), "料", "J01", 2, i & 1, (i >> 1) & 1, (i >> 2) & 1);
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    ASSERT_EQ(w.LV1->lineCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const bool disabled = i & 1, qualified = (i >> 1) & 1, important = (i >> 2) & 1;
        // A left click builds the menu for the row and shows nothing.
        QTest::mouseClick(w.LV1->viewport(), Qt::LeftButton, {}, linePoint(w, i + 1));
        EXPECT_FALSE(w.ABLV->menu()->isVisible());
        EXPECT_EQ(w.ABLV->bandName(), "TBCONT");
        EXPECT_EQ(w.ABLV->toolNames(), (QStringList{"WMX", "BAR", "SFHG", "SFZD", "SFTY", "BAR", "FMX"}));
        EXPECT_EQ(w.ABLV->captions(),
                  (QStringList{"查看物资详细资料", "", qualified ? "取消物资合格标志" : "设置物资合格标志",
                               important ? "取消物资重要标志" : "设置物资重要标志",
                               disabled ? "取消物资停用标志" : "设置物资停用标志", "", "查找物资"}))
            << i;
    }
    // A right click below the last row shows no menu.
    QPoint below = linePoint(w, 8);
    below.ry() += 200;
    QTest::mouseClick(w.LV1->viewport(), Qt::RightButton, {}, below);
    EXPECT_FALSE(w.ABLV->menu()->isVisible());

    // The tree's menu: its tools, shown only on a right click over a node,
    // and a right click does not move the selection.
    ASSERT_TRUE(w.TV1->selectNode("root"));
    const QPoint node = w.TV1->visualItemRect(w.TV1->node("J01")).center();
    QTest::mouseClick(w.TV1->viewport(), Qt::LeftButton, {}, node);
    EXPECT_FALSE(w.ABTV->menu()->isVisible());
    ASSERT_TRUE(w.TV1->selectNode("root"));
    QTest::mouseClick(w.TV1->viewport(), Qt::RightButton, {}, node);
    EXPECT_TRUE(w.ABTV->menu()->isVisible());
    EXPECT_EQ(w.TV1->selectedKey(), "root");
    EXPECT_EQ(w.ABTV->toolNames(), (QStringList{"AFL", "DFL", "EFL", "BAR", "AMX", "BAR", "FLB"}));
    EXPECT_EQ(w.ABTV->captions(), (QStringList{"添加物资分类", "停用物资分类", "修改物资名称", "", "添加物资明细", "",
                                               "查询物资基本信息"}));
    w.ABTV->menu()->hide();
    // "添加物资分类" adds under the selected node, the root.
    expectModal<FrmLBADD>([](FrmLBADD& e) { EXPECT_EQ(e.Text1->text(), "root"); });
    w.ABTV->action("AFL")->trigger();
    EXPECT_EQ(dialogs.modalShown(), QStringList{"vurn::masterdata::FrmLBADD"});
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueFlagsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace catalogue_flags_test
