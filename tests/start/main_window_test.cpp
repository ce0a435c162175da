/*
 * Drives the main window of a logged-in operator through its menu, toolbar and navigator, and
 * checks what each route shows, logs and opens. A command passes through fixed stages: the right,
 * a question where it has one, the log row, then the window; a stop at one stage leaves the later
 * ones undone. The fixture's openers stand in for the real windows and note what the log held when
 * they ran, which makes that order visible. Tests register the openers before login(), because an
 * item without one stays disabled until the states are refreshed.
 */
#include "main_window_fixture.h"

#include "accountsets/backup.h"
#include "platform/commands.h"
#include "platform/help_window.h"
#include "platform/links.h"
#include "platform/status_bar.h"
#include "start/FrmZT.h"
#include "start/menu_rights.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

using namespace vurn;
using namespace vurn::start;
using vurn::platform::Answer;

namespace {

using MainWindowTest = vurn::test::MainWindowFixture;

// Works on a copy and clears the one flag the member pointer names: without(Rights::all(),
// &Rights::XTGL) leaves the other seven rights set.
Rights without(Rights r, bool Rights::*right) {
    r.*right = false;
    return r;
}

// Sends a real mouse click to the button's widget, so a disabled window swallows it, as it would
// for a user. Buttons count from 1, separators included. A failed ASSERT leaves just this helper,
// not the test that called it.
void clickButton(MDIFrmMAIN& w, int index) {
    QWidget* button = w.Toolbar1->widgetForAction(w.toolbarButton(index));
    ASSERT_NE(button, nullptr) << index;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(MainWindowTest, WindowCarriesTheMenuTreeAndTheToolbar) {
    registerWindows();
    login(Rights::all(), true);
    EXPECT_EQ(window->windowTitle(), "Ketro软件—Kelvara6.5");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window->styleSheet().isEmpty());  // the main window wears no skin

    QStringList titles;
    for (QAction* a : window->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"基本信息(&B)", "计划管理(&J)", "物资入库(&I)", "物资出库(&O)", "账务处理(&Z)",
                                   "信息查询及图表(&C)", "统计报表(&R)", "系统管理(&X)", "帮助(&H)"}));
    // The menu table is the source for both the window and this check, so a new item is covered
    // without a change here. The sub-menus and separators have no item to look up and are skipped.
    for (const MenuEntry& e : MenuTable()) {
        if (e.kind != MenuEntryKind::Item) continue;
        QAction* a = window->menuItem(e.name);
        ASSERT_NE(a, nullptr) << e.name.toStdString();
        EXPECT_EQ(a->text(), e.caption);
        EXPECT_EQ(a->isVisible(), e.visible) << e.name.toStdString();
    }
    // The hidden items and the separator before 工程计划调整 never show.
    for (const char* hidden : {"GCTZ", "LIZLB", "YUANSHI"}) EXPECT_FALSE(window->menuItem(hidden)->isVisible());
    const QList<QAction*> plan = window->topMenu("JHGL")->actions();
    ASSERT_EQ(plan.size(), 4);
    EXPECT_TRUE(plan[2]->isSeparator());
    EXPECT_FALSE(plan[2]->isVisible());
    // Items sit in their sub-menus.
    EXPECT_TRUE(window->topMenu("XTGL")->findChild<QMenu*>("SJDY")->actions().contains(window->menuItem("SJBF")));
    EXPECT_FALSE(window->menuItem("SJHZ")->isEnabled());  // disabled at design, nothing enables it

    // Even positions are separators: of 25 places, 12 separate and the 13 odd ones are buttons.
    // The other tests address the buttons by these odd numbers.
    int commands = 0;
    for (int i = 1; i <= 25; ++i) {
        QAction* b = window->toolbarButton(i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->isSeparator(), i % 2 == 0) << i;
        if (!b->isSeparator()) ++commands;
    }
    EXPECT_EQ(commands, 13);
    EXPECT_EQ(window->toolbarButton(1)->toolTip(), "系统导航");
    EXPECT_EQ(window->toolbarButton(25)->toolTip(), "退出系统");
    EXPECT_TRUE(window->toolbarButton(1)->isCheckable());
    // The navigator button starts pressed in, before a test has opened the navigator itself.
    EXPECT_TRUE(window->toolbarButton(1)->isChecked());
    // The constructor makes the window known to the program, which the login window depends on to
    // enable it again.
    EXPECT_EQ(program.mainWindow, window.get());
    EXPECT_EQ(program.session.RelogPending, 0);
}

TEST_F(MainWindowTest, NeverStartedSetOpensOnlyTheStartAmongGovernedItems) {
    registerWindows();
    login(Rights::all(), false);
    // The operator holds all eight rights, so what is disabled here is due to the set not being
    // started. XTGL stays open because the item that starts the set, BZT, sits in it.
    for (const QString& menu : rightMenus())
        EXPECT_EQ(window->menuEnabled(menu), menu == "XTGL") << menu.toStdString();  // XTGL keeps its state
    EXPECT_TRUE(window->menuItem("BZT")->isEnabled());
    for (const char* item : {"MONJ", "GHZT", "GGZTMM", "CZLOGO", "CZYSZ"}) EXPECT_FALSE(window->menuItem(item)->isEnabled()) << item;
    EXPECT_FALSE(window->menuEnabled("SJDY"));
    EXPECT_TRUE(window->menuEnabled("HLPXT"));

    // runCommand() does not go through the menu item, so a disabled item alone would not stop it;
    // the command has to refuse by itself. MONJ is refused although its top menu is enabled.
    EXPECT_EQ(window->runCommand("WZSZ", CommandSource::Menu), CommandOutcome::Refused);
    EXPECT_EQ(dialogs.lastText(), kNoRightText);
    EXPECT_EQ(window->runCommand("MONJ", CommandSource::Menu), CommandOutcome::Refused);
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_TRUE(opened.empty());

    window->menuItem("BZT")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].windowClass, "FrmZTBG");
    // The row is already in the log at the moment the window opens, which is what fixes the order
    // of the two.
    EXPECT_EQ(opened[0].logAtOpen, QStringList{"启用当前账套"});
    EXPECT_EQ(logOperators(), QStringList{"张三"});
}

// One set of rights to log in with. The name becomes part of the test's name, where GoogleTest
// accepts letters, digits and underscores.
struct RightsCase {
    const char* name;
    Rights rights;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class StartedSetRightsTest : public vurn::test::MainWindowFixture, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(StartedSetRightsTest, TopMenusAndCommandsFollowTheOperatorsRights) {
    registerWindows();
    const Rights r = GetParam().rights;
    login(r, true);
    // The order has to match rightMenus() and the list of items below, since one index reads all
    // three.
    const bool flags[] = {r.JBXX, r.FGFGL, r.JHGL, r.WZRK, r.WOUT, r.XXCX, r.TJBB, r.XTGL};
    for (int i = 0; i < rightMenus().size(); ++i)
        EXPECT_EQ(window->menuEnabled(rightMenus()[i]), flags[i]) << rightMenus()[i].toStdString();
    EXPECT_TRUE(window->menuEnabled("HLPXT"));
    // Starting a set is offered once: in a started set the item is closed even to an operator with
    // the system right.
    EXPECT_FALSE(window->menuItem("BZT")->isEnabled());
    // These items belong to the system menu, so they are expected to be open only for an operator
    // who holds that right.
    if (r.XTGL) {
        for (const char* item : {"MONJ", "GHZT", "GGZTMM", "CZLOGO", "CZYSZ"}) EXPECT_TRUE(window->menuItem(item)->isEnabled()) << item;
    }

    // One item of each top menu: it runs exactly when the right is there.
    const char* items[] = {"WZSZ", "DJXZ", "GCJH", "KCFIR", "CKPD", "TJCX", "LIUZD", "CZLOGO"};
    // Grows with the permitted items alone. With "stockInOnly" just the fourth flag is set, so
    // KCFIR runs, the other seven are refused and the log must hold exactly one row.
    QStringList expectedLog;
    for (int i = 0; i < 8; ++i) {
        const CommandOutcome out = window->runCommand(items[i], CommandSource::Menu);
        EXPECT_EQ(out, flags[i] ? CommandOutcome::Done : CommandOutcome::Refused) << items[i];
        if (flags[i]) expectedLog << findMenuEntry(items[i])->logText;
    }
    EXPECT_EQ(logActions(), expectedLog);
    EXPECT_EQ(window->runCommand("AXT", CommandSource::Menu), CommandOutcome::Done);  // help is for everyone
}

// The cases cover both ends, all and none, and mixtures between them, so that a flag tied to the
// wrong menu shows up.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartedSetRightsTest,
    ::testing::Values(RightsCase{"all", Rights::all()}, RightsCase{"none", Rights{}},
                      RightsCase{"basicAndSystem", Rights{true, false, false, false, false, false, false, true}},
                      RightsCase{"stockInOnly", Rights{false, false, false, true, false, false, false, false}},
                      RightsCase{"allButSystem", without(Rights::all(), &Rights::XTGL)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ItemsOfUnregisteredWindowsStayDisabledWhateverTheRights) {
    // FrmLB is the window of WZSZ. With it alone registered, that item is open while others stay
    // closed in spite of full rights.
    registerWindow("FrmLB");
    login(Rights::all(), true);
    EXPECT_TRUE(window->menuItem("WZSZ")->isEnabled());
    EXPECT_FALSE(window->menuItem("FKXS")->isEnabled());
    EXPECT_EQ(window->menuItem("FKXS")->text(), "&B 制定付款形式");
    EXPECT_FALSE(window->menuItem("MONJ")->isEnabled());
    // An item is enabled when its flag is set and its command can run. Setting the flags here
    // changes the first condition, so FKXS stays closed for want of the second.
    window->applyMenuStates(MenuStates::allEnabled());
    EXPECT_FALSE(window->menuItem("FKXS")->isEnabled());
    EXPECT_TRUE(window->menuStates().enabled("MONJ"));  // the flag itself is kept
    EXPECT_FALSE(window->menuItem("MONJ")->isEnabled());
    // Commands that need no registered window stay open; the backup, whose
    // command is registered with the account-set windows, waits like a window.
    for (const char* item : {"HELPF1", "AVURN", "LXVURN", "ZTZX", "QUIT"})
        EXPECT_TRUE(window->menuItem(item)->isEnabled()) << item;
    EXPECT_FALSE(window->menuItem("SJBF")->isEnabled());
    // The toolbar's buttons stay clickable; one whose window is not
    // registered does nothing.
    for (int i = 1; i <= 25; i += 2) EXPECT_TRUE(window->toolbarButton(i)->isEnabled()) << i;
    // Button 5 and the about box have no opener here, and the click ends without a message.
    window->clickToolbarButton(5);
    window->clickToolbarButton(19);  // the about box
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // Unavailable differs from Refused: the operator has the right, there is no text about it, and
    // no log row is written.
    EXPECT_EQ(window->runCommand("FKXS", CommandSource::Menu), CommandOutcome::Unavailable);
    EXPECT_EQ(window->runCommand("FKXS", CommandSource::Navigator), CommandOutcome::Unavailable);
    EXPECT_TRUE(logActions().isEmpty());

    // Once the window is registered, the item follows the rights.
    registerWindow("FrmFKGL");
    // The opener was added after the window had set its states, so they have to be worked out
    // again for the item to open.
    window->refreshCommandStates();
    EXPECT_TRUE(window->menuItem("FKXS")->isEnabled());
    EXPECT_TRUE(window->toolbarButton(5)->isEnabled());
}

TEST_F(MainWindowTest, CommandWritesItsLogRowAndModeBeforeItsWindowOpens) {
    // These two classes are left out so that openers which also look at the mode values can be
    // registered for them below.
    registerWindows({"FrmRKGL", "FrmBBJXCMX"});
    QString modeSeen;
    QWidget* parentSeen = nullptr;
    // The opener captures locals by reference, which holds because the command runs it before
    // trigger() returns.
    registerWindow("FrmRKGL", [&](Program&, const Opening& o) {
        modeSeen = ModeValue("StockInListMode");
        parentSeen = o.parent;
    });
    QStringList reportSeen;
    registerWindow("FrmBBJXCMX", [&](Program&, const Opening&) {
        reportSeen << ModeValue("InventoryReportMode") + u'|' + ModeValue("InventoryReportTitle");
    });
    login(Rights::all(), true);
    // A leftover from an earlier command. The opener must find the value this command sets, so the
    // mode has to be written before the window opens.
    StoreModeValue("StockInListMode", "stale");

    window->menuItem("WURKPD")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].logAtOpen, QStringList{"物资入库凭单填写"});
    EXPECT_EQ(modeSeen, "入库双击");
    EXPECT_EQ(parentSeen, window.get());
    EXPECT_EQ(logOperators(), QStringList{"张三"});

    // Both commands open the same window class and are told apart by the mode and title stored
    // before it opens.
    window->runCommand("JXCHZBZ");
    window->runCommand("JCXMX");
    EXPECT_EQ(reportSeen, (QStringList{"1|物  资  进  销  存  汇  总  表", "2|物  资  进  销  存  明  细  表"}));
    // WZPY and WZPK open the same window and differ only in their rows.
    window->runCommand("WZPY");
    window->runCommand("WZPK");
    // The first three openings are the stock-in window and the two reports, so mid(3) starts at
    // the two looked at here.
    EXPECT_EQ(openedClasses().mid(3), (QStringList{"FrmPYKGL", "FrmPYKGL"}));
    EXPECT_EQ(logActions(), (QStringList{"物资入库凭单填写", "进销存汇总报表", "进销存明细报表", "物资盘盈处理", "物资盘亏处理"}));
    // A log-only item writes its row and opens nothing.
    EXPECT_EQ(window->runCommand("AVURN", CommandSource::Menu), CommandOutcome::Done);
    EXPECT_EQ(logActions().last(), "关于VurnSoft");
    // One stock-in window, two reports and two stock-taking windows make five; AVURN added a log
    // row but no opening.
    EXPECT_EQ(opened.size(), 5u);
}

// A stand-in for a window that one menu item shows with a caption or frames
// of its own: frames named as the window's, and the load's own choice.
QDialog* windowWithFrames(QWidget* parent, const QString& objectName, const QStringList& frames, const QString& shownAtLoad) {
    // The frame named by shownAtLoad is left visible and the others are hidden, which gives the
    // state a command then changes or leaves. The caption "loaded" would survive in a window whose
    // command sets none. The parent owns the dialog unless the caller deletes it first.
    auto* d = new QDialog(parent);
    d->setObjectName(objectName);
    d->setWindowTitle("loaded");
    for (const QString& f : frames) {
        auto* frame = new QFrame(d);
        frame->setObjectName(f);
        frame->setVisible(f == shownAtLoad);
    }
    return d;
}

// Asks isHidden() and not isVisible(), because a child of a dialog that is no longer on screen
// counts as not visible even when it was never hidden itself. The names must be those the dialog
// was built with, as a frame that is not found would be a null pointer.
QStringList shownFrames(QDialog* d, const QStringList& frames) {
    QStringList out;
    for (const QString& f : frames)
        if (!d->findChild<QFrame*>(f)->isHidden()) out << f;
    return out;
}

TEST_F(MainWindowTest, CaptionAndFramesAreSetOnTheLoadedWindow) {
    registerWindows({"FrmZTMC", "FrmCZGL", "FrmBBRKGYS"});
    QStringList seen;
    // Each opener builds its window as its load leaves it and shows it
    // through the opening, which sets the command's caption and frames.
    registerWindow("FrmZTMC", [&](Program&, const Opening& o) {
        std::unique_ptr<QDialog> d(windowWithFrames(o.parent, "", {"MC", "MM"}, "MC"));
        o.showModal(d.get());
        // Read after showModal() has returned and before the dialog is destroyed at the end of the
        // opener; by then the command's caption and frames are in place.
        seen << d->windowTitle() + u':' + shownFrames(d.get(), {"MC", "MM"}).join(u',');
    });
    const QStringList reversal = {"RK", "ZG", "TH", "CK", "GT", "LL", "TK", "PF"};
    registerWindow("FrmCZGL", [&](Program&, const Opening& o) {
        std::unique_ptr<QDialog> d(windowWithFrames(o.parent, "", reversal, "RK"));
        o.showModal(d.get());
        seen << shownFrames(d.get(), reversal).join(u',');
    });
    registerWindow("FrmBBRKGYS", [&](Program&, const Opening& o) {
        std::unique_ptr<QDialog> d(windowWithFrames(o.parent, "FrmBBRKGYS", {}, ""));
        o.showModal(d.get());
        seen << d->windowTitle();
    });
    login(Rights::all(), true);

    // The pairs share a window. GHZT keeps the loaded frame MC while GGZTMM switches to MM; CZG
    // switches RK to ZG, and PDCZ keeps RK. The last two differ in the caption.
    for (const char* item : {"GHZT", "GGZTMM", "CZG", "PDCZ", "RKGYSHZ", "RKGYSMX"}) window->runCommand(item);
    EXPECT_EQ(seen, (QStringList{"修改账套名称:MC", "修改账套口令:MM", "ZG", "RK", "入库物资汇总统计", "入库物资明细统计"}));
    EXPECT_EQ(logActions(), (QStringList{"更换当前账套名称", "更改账套口令", "暂估物资认价", "凭单冲账",
                                         "入库物资汇总统计（按供应单位）", "入库物资明细统计（按供应单位）"}));
}

TEST_F(MainWindowTest, MonthEndAsksBeforeItLogs) {
    registerWindows();
    login(Rights::all(), true);
    // Two items lead to the same month-end command, so the question, the window and the log text
    // must agree.
    for (const char* item : {"MMFZ", "MONJ"}) {
        // Just the openings are cleared. The log keeps the row of the first round, which is why
        // its last entry is compared below.
        opened.clear();
        dialogs.answer(Answer::No);
        EXPECT_EQ(window->runCommand(item, CommandSource::Menu), CommandOutcome::Declined);
        EXPECT_EQ(dialogs.lastText(), MonthEndQuestion(program.session));
        EXPECT_TRUE(dialogs.lastText().startsWith("当前账套年月为 [ 2024 年 3 月 ] ，"));
        EXPECT_TRUE(opened.empty());
        dialogs.answer(Answer::Yes);
        EXPECT_EQ(window->runCommand(item, CommandSource::Menu), CommandOutcome::Done);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].windowClass, "FrmMJCL");
        EXPECT_EQ(opened[0].logAtOpen.last(), "月结处理");
    }
    // Four runs, two rows: the answer No comes before the log is written and leaves nothing in it.
    EXPECT_EQ(logActions(), (QStringList{"月结处理", "月结处理"}));
}

TEST_F(MainWindowTest, BackupAsksLogsAndReports) {
    registerWindows();
    login(Rights::all(), true);
    // The folder starts empty, so finding something in it at the end proves that the backup wrote
    // there.
    ASSERT_TRUE(QDir(folder.path()).mkpath("BACKUP"));
    dialogs.answer(Answer::No);
    // SJBF runs the account-set command itself, not a recording opener, so the question, the log
    // row and the closing message are the real ones.
    window->menuItem("SJBF")->trigger();
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(accountsets::kBackupQuestionText));
    EXPECT_TRUE(logActions().isEmpty());
    dialogs.answer(Answer::Yes);
    window->menuItem("SJBF")->trigger();
    EXPECT_EQ(logActions(), QStringList{"数据备份"});
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(accountsets::kBackupDoneText));
    EXPECT_FALSE(QDir(folder.path() + "/BACKUP").isEmpty());
}

// The menu flags are not trusted alone: the right in the session decides.
TEST_F(MainWindowTest, CommandsCheckTheRightInTheSessionNotOnlyTheMenu) {
    registerWindows();
    login(without(Rights::all(), &Rights::JBXX), true);
    window->applyMenuStates(MenuStates::allEnabled());  // as if the flags were wrong
    // Makes sure that the menu really is open, so that the refusal below can only come from the
    // right in the session.
    ASSERT_TRUE(window->menuEnabled("JBXX"));
    ASSERT_TRUE(window->menuItem("WZSZ")->isEnabled());

    EXPECT_EQ(window->runCommand("WZSZ", CommandSource::Menu), CommandOutcome::Refused);
    EXPECT_EQ(dialogs.lastText(), kNoRightText);
    clickButton(*window, 3);
    window->openNavigator();
    window->navigator()->pictureClicked(2);
    // One refusal for each route: the menu, toolbar button 3 and navigator picture 2. The toolbar
    // and the navigator must not pass by the check either.
    EXPECT_EQ(dialogs.texts(), (QStringList{kNoRightText, kNoRightText, kNoRightText}));
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_TRUE(opened.empty());
    // The same right-less operator still reaches what he may use.
    EXPECT_EQ(window->runCommand("DJXZ", CommandSource::Menu), CommandOutcome::Done);
}

TEST_F(MainWindowTest, SystemMenuOfANeverStartedSetNeedsTheSystemRight) {
    registerWindows();
    // XTGL keeps its enabled state at a set never started, whatever the rights.
    login(without(Rights::all(), &Rights::XTGL), false);
    // The open menu is the trap here: it is enabled because the set was never started, not because
    // this operator may use it.
    ASSERT_TRUE(window->menuEnabled("XTGL"));
    ASSERT_TRUE(window->menuItem("BZT")->isEnabled());
    window->openNavigator();
    EXPECT_EQ(window->runCommand("BZT", CommandSource::Menu), CommandOutcome::Refused);
    window->navigator()->pictureClicked(57);  // operators and rights
    window->navigator()->pictureClicked(56);
    // BZT and the two navigator pictures give one refusal each.
    EXPECT_EQ(dialogs.texts(), (QStringList{kNoRightText, kNoRightText, kNoRightText}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainWindowTest, LogoutDisablesTheWindowAndKeepsTheSession) {
    registerWindows();
    login(Rights::all(), true);
    window->openNavigator();
    // A copy taken before the logout. The session has to outlive it, because leaving the login
    // window again returns to the same operator, set and period.
    const Session before = program.session;
    const MenuStates menus = window->menuStates();

    window->menuItem("ZTZX")->trigger();
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(window->navigator()->isEnabled());  // a child of the disabled window
    EXPECT_EQ(program.session.RelogPending, 1);
    EXPECT_EQ(logActions(), QStringList{"系统注销"});
    EXPECT_EQ(program.session.OperatorName, before.OperatorName);
    EXPECT_EQ(program.session.CurSetCode, before.CurSetCode);
    EXPECT_EQ(program.session.CurSetName, before.CurSetName);
    EXPECT_EQ(program.session.periodText(), "2024-3");
    EXPECT_EQ(program.session.OperatorRights, before.OperatorRights);
    EXPECT_TRUE(program.dbs.AccountSetDatabase.isOpen());
    EXPECT_TRUE(program.dbs.CommonDatabase.isOpen());
    EXPECT_TRUE(window->menuStates() == menus);
    EXPECT_NE(window->navigator(), nullptr);
    EXPECT_TRUE(window->Timer1->isActive());  // the clock runs on

    FrmZT* login = nullptr;
    // The login window is a top-level window of its own, and trigger() hands back no pointer to
    // it, so it is searched for among those on screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* z = qobject_cast<FrmZT*>(w); z && z->isVisible()) login = z;
    ASSERT_NE(login, nullptr);
    // Counts the buttons found by caption. Without the count, a changed caption would match
    // nothing and the check would pass without having looked at a button.
    int setButtons = 0;
    for (QAbstractButton* b : login->findChildren<QAbstractButton*>()) {
        if (b->text() == "&A 新增账套" || b->text() == "&D 删除账套") {
            EXPECT_FALSE(b->isEnabled());
            ++setButtons;
        }
    }
    EXPECT_EQ(setButtons, 2);

    // The toolbar's button does the same.
    window->setEnabled(true);
    clickButton(*window, 13);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(logActions(), (QStringList{"系统注销", "系统注销"}));
}

TEST_F(MainWindowTest, QuitAsksThenLogsAndEndsTheProgram) {
    registerWindows();
    login(Rights::all(), true);
    dialogs.answer(Answer::No);
    window->menuItem("QUIT")->trigger();
    EXPECT_EQ(dialogs.lastText(), "您确认要退出本系统吗？");
    // A declined quit leaves no trace: the log row is written only after the question has been
    // answered with Yes.
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_TRUE(endCodes.empty());

    dialogs.answer(Answer::Yes);
    clickButton(*window, 25);
    EXPECT_EQ(logActions(), QStringList{"退出系统"});
    EXPECT_EQ(endCodes, std::vector<int>{0});
}

TEST_F(MainWindowTest, ClosingTheWindowAsksTheQuitQuestionOnce) {
    login(Rights::all(), true);
    dialogs.answer(Answer::No);
    // close() returns false when the window turns the close event down, as it does after the
    // answer No.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(endCodes.empty());
    EXPECT_TRUE(logActions().isEmpty());

    dialogs.answer(Answer::Yes);
    window->close();
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_EQ(logActions(), QStringList{"退出系统"});
    // The program is ending: a further close asks nothing.
    EXPECT_TRUE(window->close());
    // Three closes but two questions: once the program is ending, the third is accepted without
    // asking.
    EXPECT_EQ(dialogs.texts(), (QStringList{"您确认要退出本系统吗？", "您确认要退出本系统吗？"}));
}

TEST_F(MainWindowTest, StatusBarShowsTheSessionAndNeverAPassword) {
    login(Rights::all(), true);
    platform::StatusBar& bar = *window->SBar1;
    EXPECT_EQ(bar.panelText(1), "操作员");
    EXPECT_EQ(bar.panelText(2), "张三");
    EXPECT_EQ(bar.panelText(3), "测试 账套");
    EXPECT_EQ(bar.panelText(5), "2024-3");
    EXPECT_EQ(bar.panelText(8), "誓将建材管理进行到底！   [Ketro软件]");
    EXPECT_EQ(bar.panelText(12), "1");
    // The panel shows the fixed word "PASS". It is checked again after the server data has been
    // filled in, when a real value might have taken its place.
    EXPECT_EQ(bar.panelText(11), "PASS");
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(bar.panelText(7)).hasMatch())
        << bar.panelText(7).toStdString();
    // The clock ticks every 500 ms, so a change in the session shows within half a second.
    EXPECT_EQ(window->Timer1->interval(), 500);
    EXPECT_TRUE(window->Timer1->isActive());

    // A change of the session shows at the next tick, whoever made it.
    program.session.CurMonth = "4";
    program.session.DbKind = "1";
    program.session.ServerName = "db.example:5432";
    program.session.ServerUser = "vurn";
    // Calls the timer's work directly, so the test does not depend on waiting for the clock.
    window->tick();
    EXPECT_EQ(bar.panelText(5), "2024-4");
    EXPECT_EQ(bar.panelText(9), "db.example:5432");
    EXPECT_EQ(bar.panelText(10), "vurn");
    EXPECT_EQ(bar.panelText(11), "PASS");
    // The fixture's operator password begins with this word, so none of the twelve panels may
    // contain it.
    for (int i = 1; i <= 12; ++i) EXPECT_FALSE(bar.panelText(i).contains("Geheim")) << i;
}

TEST_F(MainWindowTest, ToolbarButtonsCheckTheirTopMenu) {
    registerWindows();
    // Puts a start page into the program's help folder, so that the help button has a topic to
    // show.
    ASSERT_TRUE(QDir(folder.path()).mkpath("help"));
    QFile topic(folder.path() + "/help/" + platform::HelpWindow::startTopic());
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.write("<html><body>帮助</body></html>");
    topic.close();
    QStringList links;
    // Catches the mail link, so no mail program starts during the test; returning true reports the
    // link as opened.
    platform::setLinkOpener([&](const QUrl& url) {
        links << url.toString();
        return true;
    });
    login(Rights::all(), false);  // never started: 基本信息(&B) is disabled

    for (int i : {3, 5, 7, 9, 11}) clickButton(*window, i);
    // Five buttons and five refusals: the toolbar buttons stay clickable, so the check happens on
    // the click.
    EXPECT_EQ(dialogs.texts(), QStringList(5, kNoRightText));
    EXPECT_TRUE(logActions().isEmpty());

    clickButton(*window, 17);
    clickButton(*window, 19);
    clickButton(*window, 21);
    clickButton(*window, 23);
    clickButton(*window, 15);  // XTGL kept its state at a set never started, and the right is there
    // Must be taken back before the test ends, since the opener holds a reference to the local
    // list of links.
    platform::setLinkOpener(nullptr);
    EXPECT_EQ(logActions(), (QStringList{"系统帮助", "关于系统", "邮件联系", "短信联系", "更改操作员密码口令"}));
    // Five log rows but three openings: the help page and the mail link do not go through the
    // registered openers.
    EXPECT_EQ(openedClasses(), (QStringList{"frmAbout", "FrmSMS", "FrmCZYMM"}));
    EXPECT_EQ(links, QStringList{"mailto:" + MDIFrmMAIN::contactMailAddress() + "?subject="});
    auto* help = window->findChild<platform::HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->currentTopic(), platform::HelpWindow::startTopic());
}

TEST_F(MainWindowTest, PasswordButtonNeedsTheSystemMenuAlthoughItsItemIsInHelp) {
    registerWindows();
    login(without(Rights::all(), &Rights::XTGL), true);
    // The same command by two routes. The button is tied to the system menu and is refused, while
    // the item sits in the help menu, which is open without that right, and so runs.
    clickButton(*window, 15);
    EXPECT_EQ(dialogs.lastText(), kNoRightText);
    EXPECT_TRUE(opened.empty());
    window->menuItem("GZCZMM")->trigger();
    EXPECT_EQ(openedClasses(), QStringList{"FrmCZYMM"});
    EXPECT_EQ(logActions(), QStringList{"更改操作员密码口令"});
}

TEST_F(MainWindowTest, AFailedLogRowStopsTheCommand) {
    registerWindows();
    login(Rights::all(), true);
    // With the log table gone, the operator's right still passes and the first step to fail is the
    // log row. The window must then stay closed, so nothing runs without being logged.
    program.dbs.AccountSetDatabase.exec("DROP TABLE DLOGO");
    EXPECT_EQ(window->runCommand("WZSZ", CommandSource::Menu), CommandOutcome::Failed);
    EXPECT_TRUE(opened.empty());
    // A failure not foreseen says so in a sentence of its own, not in the engine's words.
    EXPECT_EQ(dialogs.texts(), QStringList{db::unforeseenFailureText()});
}

// Whether the set is started cannot be read: each command from the menu, the
// toolbar or the navigator says so once in the failure's own sentence, never
// as a missing right, and writes nothing; the menus keep their states.
TEST_F(MainWindowTest, AFailedCheckOfTheSetIsShownAsTheFailureNotAsAMissingRight) {
    registerWindows();
    login(Rights::all(), true);
    window->openNavigator();
    // Takes away the table of years, so the question whether the set is started fails. The log
    // table stays whole, which lets the test read that nothing was written.
    program.dbs.AccountSetDatabase.exec("ALTER TABLE ZN RENAME TO ZN_GONE");
    EXPECT_EQ(window->runCommand("WZSZ", CommandSource::Menu), CommandOutcome::Failed);
    EXPECT_EQ(window->runCommand("CZLOGO", CommandSource::Menu), CommandOutcome::Failed);
    clickButton(*window, 3);
    window->navigator()->pictureClicked(2);
    window->refreshCommandStates();
    // Four commands give four messages. refreshCommandStates() meets the same failure but adds
    // none, and it keeps the menu states instead of closing them.
    EXPECT_EQ(dialogs.texts(), QStringList(4, db::unforeseenFailureText()));
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(window->menuEnabled("JBXX"));
    EXPECT_TRUE(window->menuItem("CZLOGO")->isEnabled());
}

TEST_F(MainWindowTest, AFailureEscapingAWindowIsShownInChinese) {
    registerWindows({"FrmRKGL"});
    int round = 0;
    registerWindow("FrmRKGL", [&](Program&, const Opening&) {
        // The counter is compared before it goes up, so the first opening throws a database error
        // and the second an ordinary exception. Both must be caught by the command, and neither
        // text may reach the user as the leading words.
        if (round++ == 0) throw db::DbError("server closed the connection unexpectedly", "SELECT 1");
        throw std::runtime_error("bad_alloc");
    });
    login(Rights::all(), true);
    window->menuItem("WURKPD")->trigger();
    window->menuItem("WURKPD")->trigger();
    const QStringList shown = dialogs.texts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], db::unforeseenFailureText());
    // Whatever else escapes leads with the program's own words.
    EXPECT_FALSE(shown[1].isEmpty());
    // Chinese characters and full-width punctuation lie at 0x3000 and above, while the exception's
    // own text would begin with "b", 0x62.
    EXPECT_GE(shown[1].at(0).unicode(), 0x3000) << shown[1].toStdString();
}

}  // namespace
