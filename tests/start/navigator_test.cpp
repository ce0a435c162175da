/*
 * Drives the navigator window through the main window fixture: real mouse clicks on its tools and
 * pictures, then a look at what was logged, opened and asked. Each test logs in first with chosen
 * rights and a flag for whether the account set was started, and then opens the navigator. A
 * picture leads to a menu item by name, so the expected log text and window come from the menu
 * table. The fixture's records of log rows, opened windows and dialogs grow during a test, which
 * is why some checks compare against counts taken before a click.
 */
#include "main_window_fixture.h"

#include "platform/commands.h"
#include "platform/geometry.h"
#include "platform/shortcut_bar.h"
#include "platform/shortcut_build.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest/QTest>

using namespace vurn;
using namespace vurn::start;
using vurn::platform::Answer;

namespace {

using NavigatorTest = vurn::test::MainWindowFixture;

// Clicks a picture by its index as a user would, turning to its page first if need be. The page
// stays switched afterwards. The navigator must be showing, because isVisible is also false when a
// window further up is hidden.
void click(FrmAADH& nav, int index) {
    QToolButton* picture = nav.P3(index);
    // The shortcut's page number is also the position of the tool's caption in pageCaptions(),
    // from 0 to 4; page 3, for example, is 统计报表.
    if (!picture->isVisible()) {
        // Only the shown page's pictures can be clicked: show the picture's page first.
        nav.toolClicked(FrmAADH::pageCaptions()[FrmAADH::shortcut(index)->page]);
    }
    QTest::mouseClick(picture, Qt::LeftButton);
}

TEST_F(NavigatorTest, LoadsAtTheTopLeftWithItsBarOnTheFirstPage) {
    registerWindows();
    login(Rights::all(), true);
    window->openNavigator();
    FrmAADH* nav = window->navigator();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->isVisible());
    EXPECT_EQ(nav->pos(), QPoint(0, 0));
    EXPECT_EQ(nav->size(), QSize(platform::twips(8100), platform::twips(6015)));
    // It is a child of the central widget, so the position (0, 0) above is measured inside the
    // main window and not on the screen.
    EXPECT_EQ(nav->parentWidget(), window->centralWidget());
    EXPECT_TRUE(nav->styleSheet().isEmpty());

    platform::ShortcutBand* band = nav->ActiveBar->band(platform::shortcutBandName());
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->currentChildBand(), nullptr);
    EXPECT_EQ(band->currentChildBand()->caption(), "系统导航");
    QStringList tools;
    // Caption and picture file are joined so that one comparison checks the pairs and their order
    // together.
    for (const platform::ShortcutTool* t : band->currentChildBand()->tools()) tools << t->caption + u'=' + t->pictureFile;
    EXPECT_EQ(tools, (QStringList{"基本信息=BM.GIF", "业务流程=BWB.GIF", "查询统计=D_find.GIF", "统计报表=D_bb.GIF",
                                  "系统辅助=D_help.GIF"}));

    EXPECT_EQ(nav->visiblePageCaption(), "基本信息");
    EXPECT_EQ(nav->P3.count(), 63);
    // The count alone would allow a gap with an index beyond 62; testing each index rules that
    // out.
    for (int i = 0; i <= 62; ++i) EXPECT_TRUE(nav->P3.contains(i)) << i;
    EXPECT_EQ(nav->findChild<QLabel*>("Label1_38")->text(), "入库物资汇总统计表(按材料名称)[A4]");
    EXPECT_EQ(nav->P3(0)->size(), QSize(platform::twips(750), platform::twips(750)));
    EXPECT_EQ(nav->P3(29)->size(), QSize(platform::twips(270), platform::twips(270)));
    EXPECT_EQ(nav->P3(50)->size(), QSize(platform::twips(510), platform::twips(510)));
}

TEST_F(NavigatorTest, ToolsSwitchPagesAndWriteNothing) {
    login(Rights::all(), true);
    window->openNavigator();
    FrmAADH* nav = window->navigator();
    QStringList shown;
    for (const QString& caption : FrmAADH::pageCaptions()) {
        QTest::mouseClick(nav->ActiveBar->toolButton(caption), Qt::LeftButton);
        int visible = 0;
        // isHidden looks at the page's own state, whatever its parents do, so exactly one page may
        // be set to show.
        for (QGroupBox* page : {nav->JB, nav->LC, nav->CX, nav->BB, nav->HH}) visible += page->isHidden() ? 0 : 1;
        EXPECT_EQ(visible, 1);
        shown << nav->visiblePage()->objectName();
    }
    EXPECT_EQ(shown, (QStringList{"JB", "LC", "CX", "BB", "HH"}));
    // This is the caption of the band that holds the tools. An unknown caption must leave the last
    // page, 系统辅助, as it was.
    nav->toolClicked("系统导航");  // not a page
    EXPECT_EQ(nav->visiblePageCaption(), "系统辅助");
    EXPECT_TRUE(logActions().isEmpty());
}

TEST_F(NavigatorTest, ToolbarButtonClosesAndReopensItOnTheFirstPage) {
    login(Rights::all(), true);
    window->openNavigator();
    // Leaves the first page on purpose, so that finding 基本信息 after reopening proves that the page
    // was reset.
    window->navigator()->toolClicked("系统辅助");

    window->clickToolbarButton(1);  // pressed at design: the first click closes
    EXPECT_FALSE(window->toolbarButton(1)->isChecked());
    EXPECT_EQ(window->navigator(), nullptr);
    window->clickToolbarButton(1);
    ASSERT_NE(window->navigator(), nullptr);
    EXPECT_TRUE(window->navigator()->isVisible());
    EXPECT_EQ(window->navigator()->visiblePageCaption(), "基本信息");
    EXPECT_EQ(logActions(), (QStringList{"关闭系统导航", "打开系统导航"}));

    // Closed some other way, the button still goes by its own new state.
    window->closeNavigator();
    // The button was still checked from the reopening, so this click unchecks it and takes the
    // closing path: the log row is written although no navigator is there to close.
    window->clickToolbarButton(1);
    EXPECT_EQ(window->navigator(), nullptr);
    EXPECT_EQ(logActions().last(), "关闭系统导航");
}

// Clicks every picture that has an item and expects exactly one log row and at most one window
// from each. The items' texts and windows are checked against the design elsewhere; here it
// matters that the picture reaches the right item.
TEST_F(NavigatorTest, EveryPictureRunsItsItemsCommandOnce) {
    registerWindows();
    login(Rights::all(), true);
    ASSERT_TRUE(QDir(folder.path()).mkpath("BACKUP"));
    window->openNavigator();
    FrmAADH* nav = window->navigator();
    for (const FrmAADH::Shortcut& s : FrmAADH::shortcuts()) {
        const QString item = QString::fromLatin1(s.item);
        if (item.isEmpty()) continue;
        const MenuEntry* e = findMenuEntry(item);
        ASSERT_NE(e, nullptr) << s.index;
        // The guard is the top menu that holds the item.
        if (s.index <= 1 || s.index >= 50) {
            EXPECT_EQ(e->topMenu, "XTGL") << s.index;
        }
        // Pictures 50 (month-end) and 53 (backup) ask before they act. The answer has to be queued
        // before the click, as the dialog takes it while the click is still being handled.
        if (s.index == 50 || s.index == 53) dialogs.answer(Answer::Yes);
        // Both counts are taken before the click, so a picture that logs twice or opens two
        // windows fails at its own index.
        const qsizetype rows = logActions().size();
        const size_t windows = opened.size();
        click(*nav, s.index);
        EXPECT_EQ(logActions().size(), rows + 1) << s.index;
        // The backup has no window in the menu table; its command is registered and recorded under
        // the item's name instead.
        const QString opens = e->command == CommandKind::Backup ? e->name : e->window;
        // ASSERT, because back() in the next check must not be called on an empty list.
        ASSERT_EQ(opened.size(), windows + (opens.isEmpty() ? 0 : 1)) << s.index;
        if (!opens.isEmpty()) {
            EXPECT_EQ(opened.back().windowClass, opens) << s.index;
        }
    }
    // Some of the rows, as the navigator's table gives them.
    const QStringList log = logActions();
    for (const char* text : {"公司基本信息", "系统参数设置", "进行付款形式设置", "登记期初余额", "各类单据下账",
                             "领料物资退库", "按物资名称进行查询", "实际金额与计划金额对比", "进销存明细报表（明细领料单位）",
                             "入库物资汇总统计（按物资名称）", "物资到货与实际对比表", "工程计划与实际入库对比表",
                             "月结处理", "数据备份", "数据汇总", "停用资料一览", "操作员权限设置"})
        EXPECT_TRUE(log.contains(text)) << text;
    EXPECT_EQ(ModeValue("PaymentKindPickerTag"), "付款双击");
    EXPECT_EQ(ModeValue("ScrapListMode"), "报废双击");
}

TEST_F(NavigatorTest, PicturesWithoutACommandDoNothing) {
    registerWindows();
    login(Rights::all(), true);
    window->openNavigator();
    // These pictures have no item: they must neither log nor open anything, nor complain about a
    // missing right.
    for (int i : {7, 18, 58, 59, 60, 61, 62}) click(*window->navigator(), i);
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(NavigatorTest, PicturesTestOnlyTheRightOfTheirTopMenu) {
    registerWindows();
    Rights rights = Rights::all();
    rights.TJBB = false;
    login(rights, true);
    window->openNavigator();
    FrmAADH* nav = window->navigator();
    // Enables every menu while the right to TJBB is still missing. If the pictures went by the
    // menu's state, they would now run.
    window->applyMenuStates(MenuStates::allEnabled());  // the menu's flag is not what decides

    // The page itself can be shown without the right; only its pictures refuse.
    nav->toolClicked("统计报表");
    EXPECT_EQ(nav->visiblePageCaption(), "统计报表");
    int pictures = 0;
    for (const FrmAADH::Shortcut& s : FrmAADH::shortcuts()) {
        // *s.item reads the first character, which is zero for an empty name, so pictures without
        // an item are left out of the count.
        if (s.page != 3 || !*s.item) continue;
        click(*nav, s.index);
        ++pictures;
    }
    EXPECT_EQ(pictures, 21);
    // One refusal for each click: 21 pictures, 21 equal texts, and no log row beside them.
    EXPECT_EQ(dialogs.texts(), QStringList(21, kNoRightText));
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_TRUE(opened.empty());

    // Nor is the item's own flag: 数据汇总 is disabled in the menu, yet its picture logs.
    ASSERT_FALSE(window->menuItem("SJHZ")->isEnabled());
    // The login took away only TJBB, so the right to the system menu, which holds this item, is
    // still there.
    click(*nav, 54);
    EXPECT_EQ(logActions(), QStringList{"数据汇总"});
}

TEST_F(NavigatorTest, CumulativeReportOpensWithTheCaptionOfItsSide) {
    registerWindows({"FrmBBCRKLJ"});
    QStringList captions;
    // Replaces the fixture's opener with one that shows a real dialog, since the caption is what
    // is being tested. The title is read after showModal has returned, while the dialog still
    // exists on the stack.
    registerWindow("FrmBBCRKLJ", [&](Program&, const Opening& o) {
        QDialog d(o.parent);
        o.showModal(&d);
        captions << d.windowTitle();
    });
    login(Rights::all(), true);
    window->openNavigator();
    // Both pictures open the same window class. Issue (42) comes before receipt (37), so a caption
    // kept from the first opening would show up in the second.
    click(*window->navigator(), 42);
    click(*window->navigator(), 37);
    EXPECT_EQ(captions, (QStringList{"出库物资累计汇总表", "入库物资累计汇总表"}));
    EXPECT_EQ(logActions(), (QStringList{"出库物资累计汇总表", "入库物资累计汇总表"}));
}

TEST_F(NavigatorTest, NeverStartedSetLeavesOnlyTheSystemPicturesOpen) {
    registerWindows();
    // All rights, but a set that was never started: the refusals below can't come from a missing
    // right.
    login(Rights::all(), false);
    window->openNavigator();
    FrmAADH* nav = window->navigator();
    for (int i : {2, 3, 4, 5, 6, 8, 13, 21, 29}) click(*nav, i);
    EXPECT_EQ(dialogs.texts(), QStringList(9, kNoRightText));
    EXPECT_TRUE(logActions().isEmpty());

    // Picture 50 asks and gets No, so it leaves neither a log row nor a window: six clicks below,
    // but five rows and five windows.
    dialogs.answer(Answer::No);  // the month-end question
    for (int i : {0, 1, 50, 51, 56, 57}) click(*nav, i);
    EXPECT_EQ(logActions(), (QStringList{"公司基本信息", "系统参数设置", "更换当前账套名称", "操作日志", "操作员权限设置"}));
    EXPECT_EQ(openedClasses(), (QStringList{"FrmXTCS", "FrmSYSINI", "FrmZTMC", "FrmCZYLOG", "FrmQX"}));
}

TEST_F(NavigatorTest, PicturesOfUnregisteredWindowsAreGreyed) {
    registerWindow("FrmLB");
    login(Rights::all(), true);
    window->openNavigator();
    FrmAADH* nav = window->navigator();
    // Picture 2 opens FrmLB, the one window registered so far.
    EXPECT_TRUE(nav->P3(2)->isEnabled());
    EXPECT_FALSE(nav->P3(3)->isEnabled());
    EXPECT_FALSE(nav->P3(53)->isEnabled());  // the backup's command is not registered
    EXPECT_TRUE(nav->P3(54)->isEnabled());  // log only
    registerWindow("FrmFKGL");
    // Registers come after the navigator was opened, so the states are worked out again before
    // picture 3 is expected to be enabled.
    window->refreshCommandStates();
    EXPECT_TRUE(nav->P3(3)->isEnabled());
}

}  // namespace
