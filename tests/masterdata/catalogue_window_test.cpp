// The catalogue window with its two editors, driven through the controls on
// both engines: a tree built from nothing under two splits of the code
// lengths, the category editor's refusals in their order, renaming, items
// added, continued and edited, and both databases holding the same rows.

#include "catalogue_fixture.h"

#include "masterdata/catalogue/FrmGGXZ.h"
#include "masterdata/category_tree.h"
#include "other_program.h"
#include "support/rounds_at_once.h"

#include <QHeaderView>
#include <QToolButton>

using namespace vurn;
using namespace vurn::masterdata;
using platform::Answer;

namespace catalogue_window_test {

using test::click;

using CatalogueWindowTest = test::CatalogueTest;

// Adds categories under a node through "新增分类": each (code, name) is typed
// and saved in the one opening of the editor.
void addCategories(test::ScriptedDialogs& dialogs, FrmLB& w, const QString& parentKey, const QString& level,
                   const QString& length, const std::vector<std::pair<QString, QString>>& rows) {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller carries on
    // with its own checks. The node has to be current before the button is clicked, because the
    // editor takes its parent key, level and code from it.
    ASSERT_TRUE(w.TV1->selectNode(parentKey));
    dialogs.onModal([&](QDialog* d) {
        auto* e = qobject_cast<FrmLBADD*>(d);
        // EXPECT and a plain return are used here because ASSERT expands to a return without a
        // value, which a lambda returning int cannot hold. Any other dialog is turned away as
        // Rejected instead of being dereferenced.
        EXPECT_NE(e, nullptr);
        if (!e) return int(QDialog::Rejected);
        e->show();
        EXPECT_EQ(e->windowTitle(), "添加物资类别");
        EXPECT_EQ(e->TreeEditMode, 0);
        EXPECT_EQ(e->Text1->text(), parentKey);
        EXPECT_EQ(e->Text2->text(), level);
        EXPECT_EQ(e->Text3->text(), categoryCodeOfKey(parentKey));
        EXPECT_EQ(e->Text4->text(), length);
        // The box takes as many characters as the level's code length, so a code that is too long
        // cannot be typed, while one that is too short can.
        EXPECT_EQ(e->TB1(0)->maxLength(), length.toInt());
        for (const auto& [code, name] : rows) {
            // The code is typed key by key, so it passes through the box's input limits as a
            // user's typing would; the name is simply set.
            QTest::keyClicks(e->TB1(0), code);
            e->TB1(1)->setText(name);
            QTest::mouseClick(e->ImageButton1(1), Qt::LeftButton);
            EXPECT_EQ(dialogs.lastText(), "物资类别添加成功！");
            // Empty again and still open for the next sibling.
            EXPECT_TRUE(e->TB1(0)->text().isEmpty());
            EXPECT_TRUE(e->TB1(1)->text().isEmpty());
            EXPECT_TRUE(e->isVisible());
        }
        // Button 0 closes the editor once all siblings are saved; button 1, used in the loop,
        // saves and leaves it open.
        QTest::mouseClick(e->ImageButton1(0), Qt::LeftButton);
        return e->result();
    });
    // The click opens the editor, and the handler above runs while the click is in progress. It
    // therefore has to be registered first, and its references to the parameters are still valid
    // when it runs.
    QTest::mouseClick(w.ImageButton1(6), Qt::LeftButton);
}

// Gives the direct children of a node as "key=text" in tree order, without grandchildren. A
// missing node gives one marker entry instead of an empty list, so it cannot pass for a node
// without children.
QStringList childTexts(const FrmLB& w, const QString& key) {
    QStringList out;
    const QTreeWidgetItem* n = w.TV1->node(key);
    if (!n) return {QStringLiteral("<no node ") + key + u'>'};
    for (int i = 0; i < n->childCount(); ++i)
        out << platform::TreeView::keyOf(n->child(i)) + u'=' + n->child(i)->text(0);
    return out;
}

// The arrow keys move through the tree as clicks do: the list follows the
// node that is current, so the two never disagree.
TEST_P(CatalogueWindowTest, KeyboardMovesInTheTreeListTheNodesItems) {
    category("01", "01", "钢材", "root", 1);
    category("02", "02", "水泥", "root", 1);
    item("01001", "圆钢", "01", 2);
    item("02001", "硅酸盐水泥", "02", 2);
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    ASSERT_EQ(listedCodes(w), QStringList{"01001"});
    w.TV1->setFocus();
    // One step down goes from J01 straight to J02, since the item 01001 stands in the list and has
    // no node in the tree.
    QTest::keyClick(w.TV1, Qt::Key_Down);
    EXPECT_EQ(w.TV1->selectedKey(), "J02");
    EXPECT_EQ(listedCodes(w), QStringList{"02001"});
    QTest::keyClick(w.TV1, Qt::Key_Up);
    EXPECT_EQ(w.TV1->selectedKey(), "J01");
    EXPECT_EQ(listedCodes(w), QStringList{"01001"});
    // A key that moves nothing leaves the list as it is.
    w.LV1->clearLines();
    // J01 has no child categories, so Right has nowhere to go. The list was emptied beforehand: a
    // reload would bring 01001 back and show up, whereas an unchanged list could not be told from
    // one read again.
    QTest::keyClick(w.TV1, Qt::Key_Right);
    EXPECT_TRUE(listedCodes(w).isEmpty());
}

TEST_P(CatalogueWindowTest, BuildsAThreeLevelTreeFromNothingUnderTwoSplitsOfTheCodeLengths) {
    struct Split {
        std::vector<int> lengths;
        QString l1a, l1b, l2, l3;  // local parts of the four categories
    };
    // A full code is the parent's code followed by the local part. The first split gives 01, 01001
    // and 01001001, the second 1, 101 and 1010001, so code that assumes two digits at the top or
    // three below fails in the second round.
    const Split splits[] = {{{2, 3, 3, 3, 3, 3, 3, 3}, "01", "02", "001", "001"},
                            {{1, 2, 4, 3, 3, 3, 3, 3}, "1", "2", "01", "0001"}};
    for (const Split& s : splits) {
        SCOPED_TRACE(s.l1a.toStdString());
        // The rows of the first round would otherwise remain for the second, where the tree must
        // again start with the root alone and the codes have other lengths.
        common().exec(QStringLiteral("DELETE FROM WZLB"));
        copy().exec(QStringLiteral("DELETE FROM WZLB"));
        // The lengths are set before the window is built, so that the window and its editors work
        // with this round's split.
        setLengths(s.lengths);
        FrmLB w(inst->session, inst->dbs);
        w.show();
        EXPECT_EQ(w.TV1->node("root")->text(0), "物资分类-华北建工");
        EXPECT_EQ(w.TV1->nodeCount(), 1);

        const QString len1 = QString::number(s.lengths[0]), len2 = QString::number(s.lengths[1]),
                      len3 = QString::number(s.lengths[2]);
        // The two top categories are saved in one opening of the editor, which also shows that the
        // boxes are ready for a sibling after a save.
        addCategories(dialogs, w, "root", "1", len1, {{s.l1a, "钢材"}, {s.l1b, "水泥"}});
        // These full codes are what the keys are made of: a category's key is "J" and its full
        // code, and the next call needs it to find the parent.
        const QString c1 = s.l1a, c2 = c1 + s.l2, c3 = c2 + s.l3;
        addCategories(dialogs, w, "J" + c1, "2", len2, {{s.l2, "圆钢"}});
        addCategories(dialogs, w, "J" + c2, "3", len3, {{s.l3, "Φ12圆钢"}});

        // The tree follows each save without being rebuilt.
        EXPECT_EQ(childTexts(w, "root"), (QStringList{"J" + c1 + "=" + s.l1a + " 钢材", "J" + s.l1b + "=" + s.l1b + " 水泥"}));
        // The text shows the local part while the key holds the full code. In the second split J1
        // has the child "J101=01 圆钢".
        EXPECT_EQ(childTexts(w, "J" + c1), QStringList{"J" + c2 + "=" + s.l2 + " 圆钢"});
        EXPECT_EQ(childTexts(w, "J" + c2), QStringList{"J" + c3 + "=" + s.l3 + " Φ12圆钢"});

        // The rows come in the order of their full codes compared as text, so the whole branch
        // under the first category stands before the second: 01, 01001, 01001001, 02.
        const QStringList stored = rows(common());
        EXPECT_EQ(stored, rows(copy()));
        // Each line holds the full code, the part typed, the full code again, the parent's key,
        // the level, 0 for a category (1 for an item) and the name. Then come the flags and
        // figures, which the editor fills for a category too: 0, 1, 1 and zeros.
        EXPECT_EQ(stored, (QStringList{
                              c1 + "|" + s.l1a + "|" + c1 + "|root|1|0|钢材|0|1|1|0|0|0|0|||||",
                              c2 + "|" + s.l2 + "|" + c2 + "|J" + c1 + "|2|0|圆钢|0|1|1|0|0|0|0|||||",
                              c3 + "|" + s.l3 + "|" + c3 + "|J" + c2 + "|3|0|Φ12圆钢|0|1|1|0|0|0|0|||||",
                              s.l1b + "|" + s.l1b + "|" + s.l1b + "|root|1|0|水泥|0|1|1|0|0|0|0|||||",
                          }))
            << stored.join('\n').toStdString();
    }
}

TEST_P(CatalogueWindowTest, CategoryEditorRefusesInItsOrderAndWritesNothing) {
    category("01", "01", "钢材", "root", 1);
    // This item occupies the code 01001, which a category 001 under J01 would also get; the last
    // case depends on it.
    item("01001", "圆钢", "J01", 2);
    FrmLB w(inst->session, inst->dbs);
    w.show();

    struct Case {
        const char* parent;
        const char* code;
        const char* name;
        const char* message;
    };
    // 0A, 1. and -1 are two characters long, the right length for the top level, so only the digit
    // rule can refuse them. Two rows break two rules at once and so fix the order: the empty code
    // is reported as no number, not as too short, and 3 with 1E2 is refused for its name. 1E2
    // counts as a number although it holds a letter.
    const Case cases[] = {
        {"root", "0A", "型材", "对不起，物资类别编码要求为数字！"},
        {"root", "1.", "型材", "对不起，物资类别编码要求为数字！"},
        {"root", "-1", "型材", "对不起，物资类别编码要求为数字！"},
        {"root", "", "型材", "对不起，物资类别编码要求为数字！"},
        {"root", "03", "123", "对不起，物资类别名称不可以为数字！"},
        // The name is tested before the length.
        {"root", "3", "1E2", "对不起，物资类别名称不可以为数字！"},
        {"root", "3", "型材", "对不起，请按照编码级别编写编码。本级编码位数为 [2] 。"},
        {"J01", "01", "型材", "对不起，请按照编码级别编写编码。本级编码位数为 [3] 。"},
        {"root", "03", "   ", "对不起，请输入类别名称！"},
        {"root", "03", "", "对不起，请输入类别名称！"},
        {"root", "01", "型材", "对不起，该编码已经存在，请重新输入！"},
        // The code of an item counts as well.
        {"J01", "001", "型材", "对不起，该编码已经存在，请重新输入！"},
    };
    const QStringList before = rows(common());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parent) + " '" + c.code + "' '" + c.name + "'");
        // The parent decides the required length: 01 is long enough under the root but not under
        // J01, where three digits are needed.
        ASSERT_TRUE(w.TV1->selectNode(c.parent));
        expectModal<FrmLBADD>([&](FrmLBADD& e) {
            QTest::keyClicks(e.TB1(0), QString::fromUtf8(c.code));
            e.TB1(1)->setText(QString::fromUtf8(c.name));
            // Cleared just before saving, so that the comparison below sees the messages of this
            // one click. Exactly one is expected: the first rule broken ends the checking.
            dialogs.clear();
            click(e.ImageButton1(1));
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(e.isVisible());
        });
        click(w.ImageButton1(6));
    }
    // Compared once after all cases, since a row written by any of them would still be there.
    EXPECT_EQ(rows(common()), before);
    EXPECT_EQ(rows(copy()), rows(common()));

    // A name that begins with digits is a name.
    ASSERT_TRUE(w.TV1->selectNode("root"));
    expectModal<FrmLBADD>([&](FrmLBADD& e) {
        // The same editor and button as in the refused cases, now with a valid code, so the
        // refusals above cannot come from an editor that refuses everything.
        QTest::keyClicks(e.TB1(0), "03");
        e.TB1(1)->setText("12号型材");
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "物资类别添加成功！");
    });
    click(w.ImageButton1(6));
    EXPECT_EQ(field(common(), "WZMC", "03"), "12号型材");
    EXPECT_EQ(field(copy(), "WZMC", "03"), "12号型材");
}

TEST_P(CatalogueWindowTest, ACopyThatCannotBeWrittenIsReportedAndTheCommonRowStays) {
    category("01", "01", "钢材", "root", 1);
    item("01001", "圆钢", "J01", 2);
    // Refused only after the setup, because the category and the item have to be in the copy as
    // well.
    test::refuse(copy(), QStringLiteral("WZLB"), QStringLiteral("INSERT"));
    FrmLB w(inst->session, inst->dbs);
    w.show();
    ASSERT_TRUE(w.TV1->selectNode("root"));
    expectModal<FrmLBADD>([&](FrmLBADD& e) {
        QTest::keyClicks(e.TB1(0), "02");
        e.TB1(1)->setText("水泥");
        click(e.ImageButton1(1));
        // The common database is written first and keeps its row when the copy fails, so the
        // message has to say that the save was half done and not that it failed.
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("公共资料已保存"))) << dialogs.lastText().toStdString();
    });
    click(w.ImageButton1(6));
    EXPECT_EQ(field(common(), "WZMC", "02"), "水泥");
    // An empty result means that the copy has no row 02.
    EXPECT_EQ(field(copy(), "WZMC", "02"), "");
    // The tree goes by the common database: the new category gets its node even though the copy
    // lacks it.
    EXPECT_NE(w.TV1->node("J02"), nullptr);
    test::allow(copy(), QStringLiteral("WZLB"));
}

TEST_P(CatalogueWindowTest, AFlagWhoseCopyCannotBeWrittenIsReportedAndEndsThePass) {
    category("01", "01", "钢材", "root", 1);
    item("01001", "圆钢", "J01", 2);
    item("01002", "扁钢", "J01", 2);
    // Only UPDATE is refused here, as setting a flag changes an existing row.
    test::refuse(copy(), QStringLiteral("WZLB"), QStringLiteral("UPDATE"));
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    w.LV1->selectLine(2);
    w.LV1->selectLine(1);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(w.ImageButton1(3));
    // One question and one report. Going on to the second item would meet the same refusal and add
    // another report.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().at(1).startsWith(QStringLiteral("公共资料已保存")));
    // 01001 now differs between the databases: its flag is set in the common one and clear in the
    // copy. That is the state the message describes.
    EXPECT_EQ(field(common(), "SF", "01001"), "1");
    EXPECT_EQ(field(copy(), "SF", "01001"), "0");
    // The pass stopped at 01001, so 01002 is untouched even in the common database, where the
    // update would have succeeded.
    EXPECT_EQ(field(common(), "SF", "01002"), "0");
    // The list shows the common database's state, so the mark appears despite the failed copy.
    EXPECT_EQ(w.LV1->text(1, ItemDisabledMark), "@");
    test::allow(copy(), QStringLiteral("WZLB"));
}

TEST_P(CatalogueWindowTest, NoNinthLevel) {
    const char* codes[] = {"01", "01001", "01001001", "01001001001", "01001001001001", "01001001001001001",
                           "01001001001001001001", "01001001001001001001001"};
    // Builds one chain of eight categories, each the parent of the next; the last code has 2 + 7 ×
    // 3 = 23 digits. The index level - 2 is evaluated only from level 2 on, as level 1 takes
    // "root". The pointer from qPrintable belongs to a temporary that lives until the call ends.
    for (int level = 1; level <= 8; ++level)
        category(codes[level - 1], level == 1 ? "01" : "001", "层", level == 1 ? "root" : qPrintable("J" + QString(codes[level - 2])),
                 level);
    FrmLB w(inst->session, inst->dbs);
    w.show();

    // Under a level-8 category neither editor opens.
    ASSERT_TRUE(w.TV1->selectNode(QStringLiteral("J") + codes[7]));
    // Button 6 adds a category and button 5 an item; both would create a row one level below the
    // node, so both meet the same limit.
    for (int button : {6, 5}) {
        dialogs.clear();
        click(w.ImageButton1(button));
        EXPECT_EQ(dialogs.texts(), QStringList{FrmLB::levelLimitText()});
    }
    EXPECT_TRUE(dialogs.modalShown().isEmpty());

    // Under level 7 the editor offers level 8.
    ASSERT_TRUE(w.TV1->selectNode(QStringLiteral("J") + codes[6]));
    // Level 7 is the deepest parent allowed, and the new category would be at level 8. Together
    // with the refusals above this pins the limit from both sides.
    expectModal<FrmLBADD>([](FrmLBADD& e) { EXPECT_EQ(e.Text2->text(), "8"); });
    click(w.ImageButton1(6));
    EXPECT_EQ(dialogs.modalShown(), QStringList{"vurn::masterdata::FrmLBADD"});
}

TEST_P(CatalogueWindowTest, RenamesOnlyTheCategoryRow) {
    category("01", "01", "钢材", "root", 1);
    category("01001", "001", "圆钢", "J01", 2);
    item("01001001", "Φ12", "J01001", 3);
    FrmLB w(inst->session, inst->dbs);
    w.show();
    ASSERT_TRUE(w.TV1->selectNode("J01"));
    const QStringList before = rows(common());

    // The action is looked up only after this call, and the ASSERT stops the test before a null
    // action could be triggered.
    w.LBTV();
    ASSERT_NE(w.ABTV->action("EFL"), nullptr);
    // A numeric name, then a No to the question: nothing is written.
    expectModal<FrmLBADD>([&](FrmLBADD& e) {
        // The same editor class serves both purposes: mode 0 adds, as in addCategories, and mode 1
        // renames.
        EXPECT_EQ(e.TreeEditMode, 1);
        EXPECT_EQ(e.TB1(0)->text(), "01");
        // The code is locked because the category's key and the codes of everything below it are
        // built on it; 01001 and 01001001 begin with this 01.
        EXPECT_FALSE(e.TB1(0)->isEnabled());
        EXPECT_EQ(e.TB1(1)->text(), "钢材");
        e.TB1(1)->setText("12");
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "对不起，物资类别名称不可以为数字！");
        // A missing name is refused in other words than when adding, so the two modes have their
        // own messages.
        e.TB1(1)->setText("");
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "对不起，物资类别名称不得为空！");
        e.TB1(1)->setText("钢材类");
        // The question comes only after the name has passed its checks. No returns to the open
        // editor with the name still in its box, which is why the next click can save it without
        // retyping.
        dialogs.answer(Answer::No);
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "您确认要对编码为 01 的类别进行修改吗？");
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(rows(common()), before);
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "修改完毕！");
        // A successful rename closes the editor, unlike a successful addition, which leaves it
        // open for the next category.
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    w.ABTV->action("EFL")->trigger();

    QStringList expected = before;
    // The bars tie the replacement to a whole column, so a longer text that merely contains 钢材
    // would stay as it is.
    expected.replaceInStrings("|钢材|", "|钢材类|");
    // All rows are compared, not just the renamed one, so a change to the subcategory or the item
    // would be noticed.
    EXPECT_EQ(rows(common()), expected);
    EXPECT_EQ(rows(copy()), expected);
    EXPECT_EQ(w.TV1->node("J01")->text(0), "01 钢材类");
    EXPECT_EQ(w.TV1->node("J01001")->text(0), "001 圆钢");

    // The root is no category.
    ASSERT_TRUE(w.TV1->selectNode("root"));
    w.renameCategory();
    w.disableCategory();
    // The count covers the whole test: the one dialog is the rename above, so neither command
    // opened anything for the root.
    EXPECT_EQ(dialogs.modalShown().size(), 1);
}

TEST_P(CatalogueWindowTest, AddsItemsOneAfterTheOtherAndEditsOne) {
    category("01", "01", "钢材", "root", 1);
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");

    expectModal<FrmLBMXADD>([&](FrmLBMXADD& e) {
        EXPECT_EQ(e.windowTitle(), "添加物资明细");
        EXPECT_EQ(e.Text1->text(), "J01");
        EXPECT_EQ(e.Text2->text(), "2");
        EXPECT_EQ(e.Text3->text(), "01");
        EXPECT_EQ(e.Text4->text(), "3");
        EXPECT_EQ(e.TB1(0)->maxLength(), 3);
        EXPECT_TRUE(e.basicPageShown());
        // These are the presets of a fresh editor. They differ from the boxes after a save, where
        // the factor returns to 1.000 but both limits are empty.
        EXPECT_EQ(e.TB1(5)->text(), "1.000");
        EXPECT_EQ(e.TB1(9)->text(), "9999.0000");
        EXPECT_EQ(e.TB1(10)->text(), "0.0000");

        // The code and the name are required.
        e.TB1(1)->setText("圆钢");
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "对不起，请将物资的编码和名称输入完整！");

        QTest::keyClicks(e.TB1(0), "007");
        e.TB1(2)->setText("12");
        e.TB1(3)->setText("吨");
        e.TB1(4)->setText("千克");
        e.TB1(5)->setText("1000");
        e.TB1(6)->setText("唐山");
        // The apostrophe has to arrive in both databases unchanged; a statement put together by
        // pasting the text in would break on it.
        e.TB1(7)->setText("O'Brien");
        e.TB1(8)->setText("12.3456");
        // Changing the page hides the basic boxes but keeps their contents: the save below is made
        // from the other page and stores the values of both.
        click(e.ActiveBar->toolButton("辅助信息"));
        EXPECT_FALSE(e.basicPageShown());
        e.TB1(9)->setText("500");
        click(e.Check1(0));
        // Yes answers the question asked after saving and keeps the editor open; the No further
        // down closes it.
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "物资保存成功！您是否在本类别下继续添加物资明细？");
        // Ready for the next item: factor 1.000, the limits empty, flags clear.
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.TB1(0)->text(), "");
        EXPECT_EQ(e.TB1(5)->text(), "1.000");
        EXPECT_EQ(e.TB1(9)->text(), "");
        EXPECT_EQ(e.TB1(10)->text(), "");
        EXPECT_FALSE(e.Check1(0)->isChecked());
        // The window's list already shows the new item while the editor is still open.
        EXPECT_EQ(listedCodes(w), QStringList{"01007"});

        // A code that exists is refused on the basic page.
        QTest::keyClicks(e.TB1(0), "007");
        e.TB1(1)->setText("又一个");
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "对不起，物资编码 [007] 已经存在，请重新录入！");
        EXPECT_TRUE(e.basicPageShown());

        // An item's code may be shorter than the level's length, unlike a category's. It is not
        // padded: 01 and 8 give 018.
        e.TB1(0)->setText("8");
        e.TB1(1)->setText("螺纹钢");
        dialogs.answer(Answer::No);
        click(e.ImageButton1(1));
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    click(w.ImageButton1(5));
    // Codes are ordered as text, so 01007 stands before 018 because 0 is less than 8 in the third
    // place.
    EXPECT_EQ(listedCodes(w), (QStringList{"01007", "018"}));
    const QStringList stored = rows(common());
    EXPECT_EQ(stored, rows(copy()));
    // The price 12.3456 is stored as 12.346, rounded to three decimals. For the second item the
    // factor 1 comes from the preset 1.000, and the limits left empty are stored as 0.
    EXPECT_EQ(test::lines(stored), test::lines(QStringList{
                          "01|01|01|root|1|0|钢材|0|1|1|||||||||",
                          "01007|007|01007|J01|2|1|圆钢|0|1|0|12.346|1000|500|0|12|吨|千克|唐山|O'Brien",
                          "018|8|018|J01|2|1|螺纹钢|0|0|0|0|1|0|0|||||",
                      }));
}

TEST_P(CatalogueWindowTest, EditsAnItemInFullAndKeepsItsCodeAndPlace) {
    category("01", "01", "钢材", "root", 1);
    // The last three arguments are the flags: disabled and qualified are set, important is clear.
    // The editor's check boxes below show the latter two.
    item("01007", "圆钢", "J01", 2, 1, 1, 0);
    FrmLB w(inst->session, inst->dbs);
    w.show();
    // The root lists the items of the whole tree, so the edit starts from a node that is not the
    // item's own parent.
    clickNode(w, "root");
    ASSERT_EQ(listedCodes(w), QStringList{"01007"});
    const int line = 1;

    expectModal<FrmLBMXADD>([&](FrmLBMXADD& e) {
        EXPECT_EQ(e.ItemEditMode, 1);
        EXPECT_FALSE(e.TB1(0)->isEnabled());
        // When editing, the box shows the full code, whereas adding takes only the local part.
        EXPECT_EQ(e.TB1(0)->text(), "01007");
        EXPECT_EQ(e.TB1(1)->text(), "圆钢");
        EXPECT_EQ(e.TB1(5)->text(), "1.000");
        // The price is shown with three decimals and the limits with four, so an untouched box
        // holds a formatted figure that is read back on saving.
        EXPECT_EQ(e.TB1(8)->text(), "3.500");
        EXPECT_EQ(e.TB1(9)->text(), "0.0000");
        EXPECT_TRUE(e.Check1(0)->isChecked());
        EXPECT_FALSE(e.Check1(1)->isChecked());
        e.TB1(1)->setText(" ");
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "对不起，请将物资名称输入完整！");
        e.TB1(1)->setText("圆钢Ⅱ");
        e.TB1(8)->setText("12.3456");
        // An emptied factor is stored as 0; the preset 1.000 belongs to adding only.
        e.TB1(5)->setText("");
        e.TB1(10)->setText("9000");  // larger than the maximum: stored as typed
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);  // important, from either page
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(1));
        // Only the last two texts are compared, because the refusal of the blank name is still in
        // the list before them.
        EXPECT_EQ(dialogs.texts().mid(dialogs.texts().size() - 2),
                  (QStringList{"您确认要修改编码为 [01007] 的物资吗？", "编码为 [01007] 的物资已经修改完毕！"}));
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    QTest::mouseClick(w.LV1->viewport(), Qt::LeftButton, {}, linePoint(w, line));
    QTest::mouseDClick(w.LV1->viewport(), Qt::LeftButton, {}, linePoint(w, line));
    // A single click and a double click on the same line opened one editor in all, so the single
    // click merely selects.
    ASSERT_EQ(dialogs.modalShown(), QStringList{"vurn::masterdata::FrmLBMXADD"});

    const QStringList stored = rows(common());
    EXPECT_EQ(stored, rows(copy()));
    // Row 0 is the category, so the item is row 1. The price keeps all four decimals here,
    // 12.3456, while the same text typed when adding is stored as 12.346. The maximum 0 with the
    // minimum 9000 shows that the two limits are not compared.
    EXPECT_EQ(stored.value(1).toStdString(), "01007|01007|01007|J01|2|1|圆钢Ⅱ|1|1|1|12.3456|0|0|9000|规格|吨||唐山|首钢");
    // The list follows the tree's node, with the row's new marks.
    EXPECT_EQ(w.LV1->line(1).texts,
              (QStringList{"@", "√", "*", "01007", "圆钢Ⅱ", "规格", "吨", "唐山", "首钢", w.LV1->text(1, ItemIdColumn)}));
}

TEST_P(CatalogueWindowTest, OpensWithTheRootAndListsBranchesSortsAndCloses) {
    category("01", "01", "钢材", "root", 1);
    category("01001", "001", "圆钢", "J01", 2);
    category("02", "02", "水泥", "root", 1);
    // 002 is stored before 001, so the order expected below comes from sorting and not from the
    // order of insertion.
    item("01001002", "Φ14", "J01001", 3, 0, 1, 1);
    item("01001001", "Φ12", "J01001", 3, 1);
    item("0102", "扁钢", "J01", 2);
    FrmLB w(inst->session, inst->dbs);
    w.show();
    EXPECT_EQ(w.windowTitle(), "物资信息一览");
    EXPECT_TRUE(w.TV1->node("root")->isExpanded());
    // The root is expanded at the start, but nothing is listed until a node is chosen.
    EXPECT_EQ(w.LV1->lineCount(), 0);
    EXPECT_EQ(w.LV1->columnCount(), 10);
    EXPECT_EQ(w.LV1->heading(3), "  物资编码");
    // The last column has no width, so the user does not see it, yet it carries the row's ID,
    // which is compared with the database further down.
    EXPECT_EQ(w.LV1->columnWidthTwips(9), 0);
    EXPECT_EQ(w.Label1(0)->text(), "[停用标志]");

    clickNode(w, "root");
    // Items at every depth of the branch are listed together. 0102 comes last although it is
    // shorter, because its fourth character 2 is greater than the 0 of the others.
    EXPECT_EQ(listedCodes(w), (QStringList{"01001001", "01001002", "0102"}));
    EXPECT_EQ(w.LV1->text(1, ItemDisabledMark), "@");
    EXPECT_EQ(w.LV1->text(2, ItemQualifiedMark), "√");
    EXPECT_EQ(w.LV1->text(2, ItemImportantMark), "*");
    EXPECT_EQ(w.LV1->text(1, ItemIdColumn).toLongLong(),
              common().scalar("SELECT ID FROM WZLB WHERE WZBM='01001001'").toLongLong());
    clickNode(w, "J01001");
    EXPECT_EQ(listedCodes(w), (QStringList{"01001001", "01001002"}));
    clickNode(w, "J02");
    EXPECT_TRUE(listedCodes(w).isEmpty());

    // A click on a disabled row offers to cancel the flag.
    clickNode(w, "root");
    QTest::mouseClick(w.LV1->viewport(), Qt::LeftButton, {}, linePoint(w, 1));
    EXPECT_EQ(w.ImageButton1(3)->text(), "取消停用");
    QTest::mouseClick(w.LV1->viewport(), Qt::LeftButton, {}, linePoint(w, 3));
    EXPECT_EQ(w.ImageButton1(3)->text(), "设置停用");

    // Two clicks on a heading sort in opposite orders; the list stays sorted.
    platform::SortToggle::reset();
    // Starting from the reset state, the first click sorts in descending order and the second in
    // ascending order. Without the reset, sorting done earlier could turn the two around.
    emit w.LV1->header()->sectionClicked(ItemCode);
    EXPECT_EQ(listedCodes(w), (QStringList{"0102", "01001002", "01001001"}));
    emit w.LV1->header()->sectionClicked(ItemCode);
    EXPECT_EQ(listedCodes(w), (QStringList{"01001001", "01001002", "0102"}));

    // Ctrl+Shift+Q does nothing; Ctrl+Q closes.
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}

TEST_P(CatalogueWindowTest, PalettePutsOneSymbolInFrontOfTheTrimmedSpecification) {
    FrmLBMXADD e(inst->session, inst->dbs, nullptr);
    e.show();
    const QString& symbols = FrmGGXZ::symbols();
    EXPECT_EQ(symbols.size(), 84);
    // Boxes 0 and 47 hold the same symbol, so a symbol does not identify its box; the cases below
    // go by position.
    EXPECT_EQ(symbols.at(0), symbols.at(47));
    EXPECT_EQ(symbols.at(50), QChar(u'±'));

    struct Case {
        QString before;
        int box;
        QString after;
    };
    // The text is trimmed first and then the symbol is put in front: "  25 " with box 50 gives
    // ±25. An empty text gives the symbol alone. Box 83 is the last of the 84.
    const Case cases[] = {{"12", 0, "φ12"}, {"  25 ", 50, "±25"}, {"", 83, "＠"}};
    for (const Case& c : cases) {
        e.TB1(2)->setText(c.before);
        expectModal<FrmGGXZ>([&](FrmGGXZ& p) {
            EXPECT_EQ(p.windowTitle(), "常用规格符号列表");
            QTest::mouseDClick(p.TB1(c.box), Qt::LeftButton);
            EXPECT_EQ(p.result(), QDialog::Accepted);
        });
        click(e.IB2);
        EXPECT_EQ(e.TB1(2)->text(), c.after);
    }
    // Closed without a double click: the size and model stays.
    expectModal<FrmGGXZ>([](FrmGGXZ& p) { p.reject(); });
    click(e.IB2);
    EXPECT_EQ(e.TB1(2)->text(), "＠");
}

TEST_P(CatalogueWindowTest, AFigureBeyondTheMoneyRangeIsRefusedNamingItsBoxAndNothingIsStored) {
    category("01", "01", "钢材", "root", 1);
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    // Twenty digits are beyond a signed 64-bit integer even before the four decimals are scaled
    // in.
    const QString tooLarge = QStringLiteral("99999999999999999999");
    struct Case {
        int box;
        const char* text;
        bool auxiliaryPage;
    };
    // The price kept to three decimals goes beyond the range at its last digit.
    const Case cases[] = {{8, "参考单价", false},
                          {5, "转换系数", false},
                          {9, "库存最大数量", true},
                          {10, "库存最小数量", true}};
    expectModal<FrmLBMXADD>([&](FrmLBMXADD& e) {
        QTest::keyClicks(e.TB1(0), "007");
        e.TB1(1)->setText("圆钢");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            dialogs.clear();
            e.TB1(c.box)->setText(tooLarge);
            click(e.ImageButton1(1));
            // The message names the box by its caption, so each case proves that the right box was
            // found and not just that something was refused.
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("对不起，") + QString::fromUtf8(c.text) +
                                                   QStringLiteral("的数值超出了允许的范围，请修改后再保存！")});
            // The editor turns to the page that holds the refused box, whichever page was shown
            // before; cases three and four move it to the auxiliary page.
            EXPECT_EQ(e.basicPageShown(), !c.auxiliaryPage);
            EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE WZBM = '01007'")).toInt(), 0);
            // A valid figure goes back in, so the next case has a single box out of range. It also
            // leaves the editor fit for the successful save at the end.
            e.TB1(c.box)->setText(QStringLiteral("1"));
        }
        // The largest price the store holds at three decimals is taken.
        dialogs.clear();
        // Amounts are kept as 64-bit integers in ten-thousandths. This price becomes
        // 9223372036854775800, just under the maximum 9223372036854775807; one thousandth more
        // would add 10 and exceed it.
        e.TB1(8)->setText(QStringLiteral("922337203685477.580"));
        dialogs.answer(Answer::No);
        click(e.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), "物资保存成功！您是否在本类别下继续添加物资明细？");
    });
    click(w.ImageButton1(5));
    // The stored integer is compared as text, since a double could not represent it exactly.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT DJ FROM WZLB WHERE WZBM = '01007'")).toString(),
              QStringLiteral("9223372036854775800"));
}

// Another workstation deletes a record while its editor is open: saved, the
// edit says the record is not there, stores nothing in either database (the
// copy keeps the row it held) and keeps what was typed, the editor open. A
// record the list or the tree still shows but the common database no longer
// holds opens no editor, and the window says why.
TEST_P(CatalogueWindowTest, AnEditOfARecordAnotherWorkstationDeletedIsRefusedAndKeepsWhatWasTyped) {
    category("01", "01", "钢材", "root", 1);
    item("01020", "圆钢", "J01", 2);
    const auto other = test::openWorkstation(*inst);
    // Deletes from the common database alone, through the other workstation's connection; this
    // workstation's copy keeps its row.
    const auto deletedElsewhere = [&](const char* code) {
        other->dbs.CommonDatabase.exec(QStringLiteral("DELETE FROM WZLB WHERE WZBM = ?"), {code});
    };
    const auto held = [&](const char* code) {
        return common().scalar(QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE WZBM = ?"), {code}).toInt();
    };
    // Taken before any deletion: the copy must equal this after each refused edit, so a refused
    // edit neither changes nor removes the copied row.
    const QStringList copied = rows(copy());
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    ASSERT_EQ(listedCodes(w), QStringList{"01020"});

    // Each editor opened by its command, a box typed, the record deleted
    // elsewhere, then saved; then the command again.
    const struct {
        const char* code;
        std::function<void()> open;
        int box;
        const char* typed;
        QStringList texts;  // the save's question and refusal
        const char* gone;   // the command's message once the record is gone
    } editors[] = {
        {"01020",
         [&] {
             w.LV1->selectLine(1);
             click(w.ImageButton1(4));
         },
         8, "390", {"您确认要修改编码为 [01020] 的物资吗？", "对不起，编码为 [01020] 的物资不存在，没有修改！"},
         "对不起，编码为 [01020] 的物资已经不存在！"},
        {"01",
         [&] {
             ASSERT_TRUE(w.TV1->selectNode("J01"));
             w.LBTV();
             w.ABTV->action("EFL")->trigger();
         },
         1, "钢材类", {"您确认要对编码为 01 的类别进行修改吗？", "对不起，编码为 01 的物资类别不存在，没有修改！"},
         "对不起，编码为 01 的物资类别已经不存在！"},
    };
    for (const auto& ed : editors) {
        SCOPED_TRACE(ed.code);
        dialogs.clear();
        // The handler is typed by the editors' common base, which lets one body drive both of
        // them.
        expectModal<CatalogueEditor>([&](CatalogueEditor& e) {
            e.TB1(ed.box)->setText(ed.typed);
            // The deletion happens after the editor has read the record and before the save, so
            // only a check made while saving can notice it.
            deletedElsewhere(ed.code);
            dialogs.answer(Answer::Yes);
            click(e.ImageButton1(1));
            EXPECT_EQ(dialogs.texts(), ed.texts);
            EXPECT_TRUE(e.isVisible());
            // What was typed survives the refusal and the user can still copy it out.
            EXPECT_EQ(e.TB1(ed.box)->text(), ed.typed);
        });
        ed.open();
        EXPECT_EQ(dialogs.modalShown().size(), 1);
        EXPECT_EQ(held(ed.code), 0);
        EXPECT_EQ(rows(copy()), copied);
        // The list or the tree still shows the record.
        dialogs.clear();
        // No editor is expected this time: the command has to look the record up in the common
        // database before opening, as the list or the tree still offers it.
        ed.open();
        EXPECT_EQ(dialogs.texts(), QStringList{ed.gone});
        EXPECT_TRUE(dialogs.modalShown().isEmpty());
    }
    // The refusals did not remove the node or put the typed name on it; the tree shows the name it
    // had before.
    ASSERT_NE(w.TV1->node("J01"), nullptr);
    EXPECT_EQ(w.TV1->node("J01")->text(0), "01 钢材");
}

// Another program wrote a material whose code holds U+FFFF: a bound text
// drops that character, and on SQLite Qt's driver reads it as U+FFFD, so the
// code the list shows finds no row on either engine. Each command acts on the
// row its list line names: the flags set and cleared, and an edit opened and
// saved, leave the set's copy as a fresh login makes it, with no message but
// the questions and the edit's own.
TEST_P(CatalogueWindowTest, AMaterialWhoseCodeHoldsANoncharacterIsFlaggedAndEditedByItsRow) {
    category("01", "01", "钢材", "root", 1);
    item("0107", "圆钢", "J01", 2);
    // The text "WZBM = …" with two placeholders serves twice: as the assignment in the UPDATE
    // below, and as the condition that finds the row again at the end.
    const QString holding = QStringLiteral("WZBM = ") + test::noncharacterBetween(common());
    common().exec(QStringLiteral("UPDATE WZLB SET ") + holding + QStringLiteral(" WHERE WZBM = '0107'"), {"01", "07"});
    // The code was changed in the common database only, so the copy is made anew. There the code
    // reads 0107 without the character, which is how the checks below find the row.
    test::copyAsTheLoginDoes(inst->dbs);
    FrmLB w(inst->session, inst->dbs);
    w.show();
    clickNode(w, "J01");
    ASSERT_EQ(w.LV1->lineCount(), 1);

    // The steps come in pairs, set and then clear, so each flag is back at 0 before the next one
    // is tried and before the edit.
    const struct {
        const char* tool;  // none: the button 设置停用 / 取消停用
        const char* column;
        const char* question;
    } steps[] = {
        {nullptr, "SF", "设置物资停用标志"}, {nullptr, "SF", "取消物资停用标志"}, {"SFHG", "HG", "设置物资合格标志"},
        {"SFHG", "HG", "取消物资合格标志"},  {"SFZD", "ZD", "设置物资重要标志"},  {"SFZD", "ZD", "取消物资重要标志"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.question);
        dialogs.clear();
        w.LV1->selectLine(1);
        dialogs.answer(Answer::Yes);
        if (step.tool) {
            // Like LBTV in the rename test, this has to run before the action is fetched from the
            // menu.
            w.ABNHNTNZ();
            w.ABLV->action(step.tool)->trigger();
        } else {
            click(w.ImageButton1(3));
        }
        // The question is the only text expected, so a report that the row was not found would
        // fail here. It names the material by its name, not by its code.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("您确认要将名称为 [圆钢] 的物资[%1]吗？").arg(QString::fromUtf8(step.question))});
        const bool set = QString::fromUtf8(step.question).startsWith(QStringLiteral("设置"));
        EXPECT_EQ(field(copy(), QString::fromUtf8(step.column), "0107"), set ? "1" : "0");
        // Compares the whole copied table with what a login would produce, so a stray second row
        // or a differently written code would be noticed, not only a wrong flag.
        const test::CopyBesideTheLogins c = test::copyBesideTheLogins(inst->dbs, QStringLiteral("WZLB"));
        EXPECT_EQ(c.copy, c.login);
    }

    dialogs.clear();
    w.LV1->selectLine(1);
    expectModal<FrmLBMXADD>([&](FrmLBMXADD& e) {
        EXPECT_EQ(e.TB1(1)->text(), "圆钢");
        e.TB1(8)->setText("390");
        dialogs.answer(Answer::Yes);
        click(e.ImageButton1(1));
        // Only the end is compared, because the message begins with the code, whose unusual
        // character is not read alike on both engines.
        EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("的物资已经修改完毕！"))) << dialogs.lastText().toStdString();
        EXPECT_EQ(e.result(), QDialog::Accepted);
    });
    click(w.ImageButton1(4));
    ASSERT_EQ(dialogs.modalShown(), QStringList{"vurn::masterdata::FrmLBMXADD"});
    // The question and the confirmation, nothing else.
    EXPECT_EQ(dialogs.texts().size(), 2);
    // The common row keeps its code.
    EXPECT_EQ(common()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM WZLB WHERE ") + holding + QStringLiteral(" AND DJ = ?"),
                          {"01", "07", Money::of("390")})
                  .toInt(),
              1);
    // The column holds the raw amount in ten-thousandths, so 390 is compared as 3900000.
    EXPECT_EQ(field(copy(), "DJ", "0107"), QString::number(Money::of("390").raw()));
    const test::CopyBesideTheLogins c = test::copyBesideTheLogins(inst->dbs, QStringLiteral("WZLB"));
    EXPECT_EQ(c.copy, c.login);
}

// Runs each test above once per engine and puts the engine's name in the test's name, so a failure
// shows which database it belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, CatalogueWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace catalogue_window_test
