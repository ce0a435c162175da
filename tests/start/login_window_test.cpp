// The login window: its load, the operator password with its count of
// failures, entering a set, the account-set wizard and deletion, quitting,
// and logout and relogin through the main window.
#include "platform/commands.h"
#include "start/FrmAADH.h"
#include "start/FrmZT.h"
#include "start/login.h"
#include "start/MDIFrmMAIN.h"
#include "start/menu_rights.h"

#include "common/operation_log.h"
#include "common/password.h"
#include "db/schema.h"
#include "platform/progress_window.h"
#include "platform/status_bar.h"
#include "program_fixture.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::start;
using platform::Answer;
using platform::Icon;
using vurn::test::Installation;
using vurn::test::ScopedEnv;
using vurn::test::systemFile;
using vurn::test::visibleWindow;

namespace {

// Both texts are compared whole. The first two failures in a row bring kWrong, and the third
// brings kIllegal instead, together with the end of the program.
const QString kWrong = QStringLiteral("对不起，您输入的口令错误！请重新输入！");
const QString kIllegal = QStringLiteral("对不起，您连续输入口令错误，系统认为您是非法用户！");

// Runs once per database engine, as the instantiation at the end lists them. ProgramFixture brings
// the program, the scripted dialogs and the list of end codes, while this class adds an
// installation and the rows a login needs. The usual order in a test is rows first, then
// ShowLoginWindow(), because the window reads its lists when it loads.
class LoginWindowTest : public ::testing::TestWithParam<db::Engine>, public test::ProgramFixture {
protected:
    void SetUp() override {
        inst_ = std::make_unique<Installation>(GetParam(), QStringLiteral("1"));
        test::copySkins(inst_->home(), {QStringLiteral("green.vzk"), QStringLiteral("Paper.vzk")});
        // The skin name is stored with a blank on both sides, so the load test, which expects
        // "Paper.vzk", also proves that the setting is trimmed.
        systemFile().exec(QStringLiteral("INSERT INTO SYSINI(MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG) "
                                         "VALUES(0, 'x', 0, 'a', 'b', 'c', 0, 1, 0, ' Paper.vzk ')"));
        // The flag follows the engine under test. The load test expects DbKind to come out as "1"
        // for a server and "0" for a file.
        systemFile().exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {db::Flag{inst_->server()}});
        // What the start-up leaves: the server data read, the main window disabled.
        program.session.ServerName = inst_->session.ServerName;
        program.session.ServerUser = inst_->session.ServerUser;
        // Its constructor enters it in program.mainWindow, which is how the tests reach it later,
        // so no pointer is kept here.
        auto* main = new MDIFrmMAIN(program);
        main->show();
        // Starting disabled gives the tests their signal: the window is enabled after a login that
        // succeeded, or after leaving the relogin window, and stays disabled after a failure.
        main->setEnabled(false);
    }
    // The order matters: windows go first because they work on the program, then the registered
    // openers, which capture locals of the finished test, then the program's connections, and last
    // the installation whose databases those connections had open.
    void TearDown() override {
        test::deleteAllWindows();
        Commands().clear();
        program.dbs = db::Databases{};
        inst_.reset();
    }

    // The installation's own connection, not the program's, so rows can be added before the login
    // window has loaded, and still after a test has dropped the program's connection.
    const db::Connection& common() { return inst_->dbs.CommonDatabase; }
    // Adds only the row the list is filled from, not a database for the set. A code without a
    // database behind it therefore shows in the list but cannot be entered.
    void addSet(int code, const QString& name) {
        common().exec(QStringLiteral("INSERT INTO ZT(BH, MC, MON, XS) VALUES(?, ?, ?, ?)"),
                      {code, name, QStringLiteral("人民币"), Money::fromInt(1)});
    }
    // The number is fixed at "2", so a test adds one operator this way. The password goes in
    // hashed while confirm() types it plain, and the flags must stand in the order of the column
    // list.
    void addOperator(const QString& name, const QString& password, const Rights& r) {
        common().exec(QStringLiteral("INSERT INTO XTUSER(BH, MC, PASS, JBXX, FGFGL, JHGL, WZRK, WOUT, XXCX, TJBB, XTGL) "
                                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("2"), name, HashPassword(password), db::Flag{r.JBXX}, db::Flag{r.FGFGL},
                       db::Flag{r.JHGL}, db::Flag{r.WZRK}, db::Flag{r.WOUT}, db::Flag{r.XXCX}, db::Flag{r.TJBB},
                       db::Flag{r.XTGL}});
    }
    // Gives the set a period, as in "2004" and "3", which the status bar shows as 2004-3. A set
    // without this call can still be logged into, but counts as not started. The connection is
    // local and closes on return, so it does not hold the set during the login.
    void startSet(const QString& year, const QString& month) {
        db::Connection c = inst_->openSet();
        c.exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {year});
        c.exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {month});
        c.exec(QStringLiteral("INSERT INTO KZTZY(KZN, KZY) VALUES(?, ?)"), {year, month});
    }

    // Types the password and presses "&Y 确 认".
    void confirm(FrmZT* w, const QString& password, const QString& operatorName = QStringLiteral("SYSTEM")) {
        w->Combo1(0)->setCurrentText(operatorName);
        w->Text1->setText(password);
        QTest::mouseClick(w->ImageButton1(1), Qt::LeftButton);
        // An accepted login leaves its window to a deferred delete. Carrying that out here lets
        // the caller's QPointer read null at once, which is how the tests tell acceptance from
        // refusal.
        test::flushDeletes();
    }
    // What the main window's logout does, for the tests that need no main window of their own.
    FrmZT* showAsAfterLogout() {
        // Must be set before the window is shown: it is what makes the login window a relogin,
        // with the set buttons off and a quit that returns to the main window.
        program.session.RelogPending = 1;
        program.mainWindow->setEnabled(false);
        return ShowLoginWindow(program);
    }

    // Held by pointer because it needs the test's parameter at SetUp() and must be gone only after
    // TearDown() has released the program's connections.
    std::unique_ptr<Installation> inst_;
    // Keeps a value set on the test machine from replacing the default built-in password that the
    // tests type for SYSTEM. As a member it covers SetUp() and TearDown() too.
    ScopedEnv password_{kSystemPasswordVariable, std::nullopt};
};

TEST_P(LoginWindowTest, LoadReadsTheSettingsMakesSystemAndFillsBothLists) {
    // The name holds a blank of its own. The entry reads "1 一号 工地", so only the first blank
    // separates code and name.
    addSet(1, QStringLiteral("一号 工地"));
    addSet(2, QStringLiteral("二号"));
    QPointer<FrmZT> w = ShowLoginWindow(program);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("选择操作员登记账套"));
    EXPECT_EQ(program.session.DbKind, inst_->server() ? "1" : "0");
    EXPECT_EQ(w->skinName(), "Paper.vzk");  // the settings' skin, not the first-run one
    // No operator row was added before the load, so the single entry is the one the load itself
    // made.
    EXPECT_EQ(w->Combo1(0)->count(), 1);
    EXPECT_EQ(w->Combo1(0)->currentText(), "SYSTEM");
    EXPECT_EQ(w->Combo1(1)->count(), 2);
    EXPECT_EQ(w->accountSetEntry(), QStringLiteral("1 一号 工地"));
    EXPECT_GT(w->Text1->maxLength(), 8);  // a longer built-in password can be typed
    EXPECT_EQ(w->Text1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w->ImageButton1(2)->isEnabled());
    EXPECT_TRUE(w->ImageButton1(3)->isEnabled());
    EXPECT_TRUE(w->isVisible());
    // A window that is not modal lets ShowLoginWindow() return, and with it the test go on to act
    // on the window.
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
}

// Two failures bring the count to 2, the right password sets it back to 0, and after a logout the
// count runs 1, 2, 3 again. If success did not reset it, the first failure of the second round
// would already be the third.
TEST_P(LoginWindowTest, ThirdWrongPasswordInARowEndsACorrectOneInBetweenStartsAgain) {
    addSet(1, QStringLiteral("测试"));
    QPointer<FrmZT> w = ShowLoginWindow(program);
    confirm(w, QStringLiteral("qorval"));  // letter case counts
    confirm(w, QStringLiteral("x"));
    EXPECT_EQ(dialogs.texts(), (QStringList{kWrong, kWrong}));
    EXPECT_EQ(dialogs.messages().back().icon, Icon::Information);
    EXPECT_EQ(w->Text1->text(), "x");  // the text stays for another try
    EXPECT_EQ(program.session.PasswordFailures, 2);
    confirm(w, QStringLiteral("QORVAL"));
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(program.session.PasswordFailures, 0);
    EXPECT_TRUE(ends.empty());

    // The recorded texts add up over the test, so they are cleared to let the list below hold just
    // the second round.
    dialogs.clear();
    QPointer<FrmZT> again = showAsAfterLogout();
    confirm(again, QStringLiteral("a"));
    confirm(again, QStringLiteral("b"));
    EXPECT_TRUE(ends.empty());
    confirm(again, QStringLiteral("c"));
    EXPECT_EQ(dialogs.texts(), (QStringList{kWrong, kWrong, kIllegal}));
    // Code 1 marks the end forced by wrong passwords; a quit the operator confirms ends with 0.
    EXPECT_EQ(ends, std::vector<int>{1});
    EXPECT_FALSE(program.mainWindow->isEnabled());
}

TEST_P(LoginWindowTest, CorrectPasswordEntersTheSetAndHandsTheMainWindowItsMenusAndPanels) {
    addSet(1, QStringLiteral("三 个 词"));
    startSet(QStringLiteral("2004"), QStringLiteral("3"));
    // The second and the last flag are false, and the set is started, so ZWCL and XTGL are the
    // menus that must end up disabled.
    addOperator(QStringLiteral("李四"), QStringLiteral("Li4"), Rights{true, false, true, true, true, true, true, false});
    QPointer<FrmZT> w = ShowLoginWindow(program);
    confirm(w, QStringLiteral("Li4"), QStringLiteral("李四"));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(w.isNull());

    const Session& s = program.session;
    EXPECT_EQ(s.CurSetCode, "1");
    EXPECT_EQ(s.CurSetName, QStringLiteral("三 个 词"));
    EXPECT_EQ(s.OperatorName, QStringLiteral("李四"));
    EXPECT_EQ(s.CurYear, "2004");
    EXPECT_EQ(s.CurMonth, "3");
    EXPECT_TRUE(program.dbs.AccountSetDatabase.isOpen());

    auto* main = static_cast<MDIFrmMAIN*>(program.mainWindow);
    EXPECT_TRUE(main->isEnabled());
    // The expected states come from the same function that the login is meant to use, which proves
    // they were handed over. The two checks by name below pin real values, so an error inside that
    // function does not cancel itself out.
    const MenuStates expected =
        MenuStatesAfterLogin(Rights{true, false, true, true, true, true, true, false}, true, MenuStates::allEnabled());
    EXPECT_TRUE(main->menuStates() == expected);
    EXPECT_FALSE(main->menuStates().enabled(QStringLiteral("XTGL")));
    EXPECT_FALSE(main->menuStates().enabled(QStringLiteral("ZWCL")));
    EXPECT_EQ(main->SBar1->panelText(OperatorPanel), QStringLiteral("李四"));
    EXPECT_EQ(main->SBar1->panelText(SetNamePanel), QStringLiteral("三 个 词"));
    EXPECT_EQ(main->SBar1->panelText(PeriodPanel), "2004-3");
    EXPECT_EQ(main->SBar1->panelText(SetCodePanel), "1");
}

TEST_P(LoginWindowTest, SetThatDoesNotOpenKeepsTheWindowAndTheSession) {
    // Code 7 gets a row in the list but no database, so the password is accepted and the failure
    // comes at opening the set.
    addSet(7, QStringLiteral("没有库"));
    QPointer<FrmZT> w = ShowLoginWindow(program);
    // A value that differs from the chosen set: finding "3" again afterwards shows that a failed
    // login does not leave a half-changed session.
    program.session.CurSetCode = QStringLiteral("3");
    confirm(w, QStringLiteral("QORVAL"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    // Just the fixed beginning is compared, since the reason after it depends on the engine.
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("无法连接数据库！\r原因："))) << dialogs.lastText().toStdString();
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(program.session.CurSetCode, "3");
    EXPECT_FALSE(program.mainWindow->isEnabled());
    EXPECT_TRUE(ends.empty());
}

// The common connection drops between the window's load and the login: the
// window says the connection is lost (never an empty box) and stays.
TEST_P(LoginWindowTest, AConnectionDroppedBeforeTheLoginSaysSo) {
    addSet(1, QStringLiteral("一号"));
    startSet(QStringLiteral("2024"), QStringLiteral("3"));
    QPointer<FrmZT> w = ShowLoginWindow(program);
    // The program's connection is dropped, not the installation's. The lists are already filled by
    // now, so the loss first shows when the password is confirmed.
    inst_->dropConnection(program.dbs.CommonDatabase);
    confirm(w, QStringLiteral("QORVAL"));
    EXPECT_EQ(dialogs.texts(), QStringList{db::connectionLostText()});
    EXPECT_FALSE(w.isNull());
    EXPECT_FALSE(program.mainWindow->isEnabled());
    EXPECT_TRUE(ends.empty());
}

// The account set's connection lost after the login: the main window's log
// row of the next command, and of the one after it, reads as the lost
// connection, never as the engine's words or an empty box.
TEST_P(LoginWindowTest, ALogRowOnALostConnectionReadsAsTheLostConnection) {
    addSet(1, QStringLiteral("一号"));
    startSet(QStringLiteral("2024"), QStringLiteral("3"));
    confirm(ShowLoginWindow(program), QStringLiteral("QORVAL"));
    // A guard: if the login itself had failed, the checks below would be about the wrong thing.
    // The recorded texts are printed to say why.
    ASSERT_TRUE(program.mainWindow->isEnabled()) << dialogs.texts().join(u'|').toStdString();
    dialogs.clear();
    inst_->dropConnection(program.dbs.AccountSetDatabase);
    // AVURN writes a log row and opens no window, so the row is the step that meets the lost
    // connection.
    auto* main = static_cast<MDIFrmMAIN*>(program.mainWindow);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(main->runCommand(QStringLiteral("AVURN"), CommandSource::Menu), CommandOutcome::Failed);
    EXPECT_EQ(dialogs.texts(), QStringList(2, db::connectionLostText()));
}

// The account set's connection lost after the login (the server up again
// makes no difference to it): a command of a top menu with rights, from the
// menu, the toolbar or the navigator, says once that the connection is lost,
// never that a right is missing, for SYSTEM and for an operator holding
// every right alike; nothing is logged or opened.
TEST_P(LoginWindowTest, ACommandAfterTheConnectionIsLostSaysSoNotThatARightIsMissing) {
    addSet(1, QStringLiteral("一号"));
    startSet(QStringLiteral("2024"), QStringLiteral("3"));
    addOperator(QStringLiteral("李四"), QStringLiteral("Li4"), Rights::all());
    int opened = 0;
    // WZSZ opens FrmLB and GHZT opens FrmZTMC. Without an opener the commands would end as
    // Unavailable, and the lost connection would not be reached.
    for (const char* window : {"FrmLB", "FrmZTMC"})
        Commands().add(QString::fromLatin1(window), [&opened](Program&, const Opening&) { ++opened; });
    auto* main = static_cast<MDIFrmMAIN*>(program.mainWindow);
    const std::pair<QString, QString> operators[] = {{QStringLiteral("SYSTEM"), QStringLiteral("QORVAL")},
                                                     {QStringLiteral("李四"), QStringLiteral("Li4")}};
    bool first = true;
    for (const auto& [name, password] : operators) {
        SCOPED_TRACE(name.toStdString());
        // The second operator comes in through the relogin path. That login must open the set
        // afresh, because the first round left its connection dropped, and the new one is then
        // dropped in its turn.
        confirm(first ? ShowLoginWindow(program) : showAsAfterLogout(), password, name);
        first = false;
        ASSERT_TRUE(main->isEnabled()) << dialogs.texts().join(u'|').toStdString();
        dialogs.clear();
        inst_->dropConnection(program.dbs.AccountSetDatabase);
        EXPECT_EQ(main->runCommand(QStringLiteral("WZSZ"), CommandSource::Menu), CommandOutcome::Failed);
        EXPECT_EQ(main->runCommand(QStringLiteral("GHZT"), CommandSource::Menu), CommandOutcome::Failed);
        main->clickToolbarButton(3);
        main->openNavigator();
        main->navigator()->pictureClicked(2);
        // Four commands, four boxes: two from the menu, one from the toolbar and one from the
        // navigator. A second box for the same command would make the list longer and fail here.
        EXPECT_EQ(dialogs.texts(), QStringList(4, db::connectionLostText()));
        EXPECT_EQ(opened, 0);
    }
}

// A file set made before its indexes, with lines enough that building them
// takes a while: the login builds them before the main window is used,
// behind a progress window with its text that starts them as soon as it
// shows (the queries' window waits first: here it would wait an hour), so
// that a save at once after the login (here one that may not wait for the
// file at all), and every save while any index could still be building,
// finds the file free.
TEST_P(LoginWindowTest, AFileSetsMissingIndexesAreBuiltBeforeTheWindowIsUsedSoASaveAtOnceSucceeds) {
    if (inst_->server()) GTEST_SKIP() << "the server builds beside the saves";
    addSet(1, QStringLiteral("测试"));
    startSet(QStringLiteral("2024"), QStringLiteral("3"));
    {
        // Lives in a block of its own so that it is closed before the login, which has to build
        // the indexes in the same file.
        db::Connection set = inst_->openSet();
        // The query counts from 1 to 200000, so each table gets 200000 lines. Integer division by
        // 6 puts up to six lines on a number: 1 to 5 give C0, 6 to 11 give C1. The remainder by
        // 5000 spreads them over M0 to M4999.
        for (const char* lines : {"RKDM", "LLDM"})
            set.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                                    "INSERT INTO %1(BH, WZBM, SL, DJ, JE) "
                                    "SELECT 'C' || (i / 6), 'M' || (i % 5000), 10000, 10000, 10000 FROM n")
                         .arg(QLatin1String(lines)));
        // The unique indexes stay; dropping the others is enough for the set to count as lacking
        // indexes, which the assertion below confirms before the test relies on it.
        for (const db::IndexDef& i : db::accountSetIndexes())
            if (!i.unique) set.exec(QStringLiteral("DROP INDEX %1").arg(i.name));
        ASSERT_TRUE(db::lacksAccountSetIndexes(set));
    }
    platform::TimedProgressWindow::setDelay(3600 * 1000);
    // The delay is shared by the whole process. A destructor puts it back to 0 even when a failed
    // ASSERT leaves the test early, so later tests do not wait an hour for their progress windows.
    struct DelayBack {
        ~DelayBack() { platform::TimedProgressWindow::setDelay(0); }
    } delayBack;
    QString progressText;
    // Both flags start with the opposite of what is expected, so a progress window that does not
    // appear fails the test instead of passing unseen.
    bool lackingWhenShown = false;
    bool lackingWhenClosed = true;
    // Stands in for the modal loop of the dialog: it has to show the window, wait for its end and
    // hand back the result itself.
    dialogs.onModal([&](QDialog* d) {
        EXPECT_NE(qobject_cast<platform::ProgressWindow*>(d), nullptr) << d->metaObject()->className();
        if (auto* text = d->findChild<QLabel*>()) progressText = text->text();
        // Asked over a separate connection and before show(), which proves that the build had not
        // begun earlier.
        lackingWhenShown = db::lacksAccountSetIndexes(inst_->openSet());
        // Must exist before show(), since that starts the work and a finish before the spy is
        // connected would be missed.
        QSignalSpy finished(d, &QDialog::finished);
        d->show();
        // One minute is ample for the builds but far below the hour of delay, so a build that
        // waited for the delay fails here.
        EXPECT_TRUE(finished.wait(60000)) << "the builds wait for a timer";
        lackingWhenClosed = db::lacksAccountSetIndexes(inst_->openSet());
        return d->result();
    });

    QPointer<FrmZT> w = ShowLoginWindow(program);
    confirm(w, QStringLiteral("QORVAL"));
    ASSERT_TRUE(w.isNull()) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.modalShown().size(), 1);
    EXPECT_EQ(progressText, QStringLiteral("数据处理，请稍候 …"));
    EXPECT_TRUE(lackingWhenShown);
    EXPECT_FALSE(lackingWhenClosed);
    EXPECT_TRUE(program.mainWindow->isEnabled());

    db::Connection& set = program.dbs.AccountSetDatabase;
    // With no lock wait, a save that meets a locked file fails at once instead of hiding the clash
    // behind a pause.
    set.setLockWait(0);
    // Saves at least once and goes on while an index is still lacking, for a minute at most. With
    // the indexes complete at login, the first round already leaves the loop.
    for (QDeadlineTimer limit(60000); !limit.hasExpired();) {
        try {
            WriteOperationLog(program.session, program.dbs, QStringLiteral("物资入库凭单填写"));
        } catch (const db::DbError& e) {
            FAIL() << "a save waited for the file: " << e.message().toStdString();
        }
        if (!db::lacksAccountSetIndexes(set)) break;
    }
    EXPECT_FALSE(db::lacksAccountSetIndexes(set));
    // sqlite_stat1 is the table ANALYZE fills. A row for the index shows that statistics were
    // gathered after the build, not just the index created.
    EXPECT_GT(set.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE LOWER(idx) = 'ix_rkdm_wzbm'")).toLongLong(), 0)
        << "the planner learns of the new indexes";
}

TEST_P(LoginWindowTest, WithoutASetConfirmAndNewSetOpenTheWizardAndTheListIsRefilled) {
    QPointer<FrmZT> w = ShowLoginWindow(program);
    // The wizard is not registered here: the message, and nothing opens.
    confirm(w, QStringLiteral("QORVAL"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("对不起，您没有建立账套，请“新增账套”。")});
    EXPECT_EQ(w->Combo1(1)->count(), 0);

    // Records the parent of each opening; its length also serves as the number of openings so far.
    QList<QWidget*> parents;
    // Plays the wizard by adding a set. The parent is recorded first, so the size is 1 at the
    // first opening, giving "1 新账套1", and 2 at the second.
    Commands().add(QStringLiteral("FrmZTADD"), [&](Program& p, const Opening& o) {
        parents << o.parent;
        p.dbs.CommonDatabase.exec(QStringLiteral("INSERT INTO ZT(BH, MC) VALUES(?, ?)"),
                                  {parents.size(), QStringLiteral("新账套%1").arg(parents.size())});
    });
    dialogs.clear();
    // The shortcut takes the same path as the button. Now that the wizard is registered, the
    // message is followed by its opening, with the login window as parent.
    QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("对不起，您没有建立账套，请“新增账套”。")});
    EXPECT_EQ(parents, QList<QWidget*>{w.data()});
    EXPECT_EQ(w->Combo1(1)->count(), 1);
    EXPECT_EQ(w->accountSetEntry(), QStringLiteral("1 新账套1"));

    dialogs.clear();
    // Asking for a new set directly needs no message, unlike confirming without one.
    QTest::mouseClick(w->ImageButton1(2), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(parents.size(), 2);
    EXPECT_EQ(w->Combo1(1)->count(), 2);
    EXPECT_EQ(w->accountSetEntry(), QStringLiteral("1 新账套1"));  // the first entry chosen
    EXPECT_TRUE(w->isVisible());
}

TEST_P(LoginWindowTest, DeleteNeedsASetAndAChoiceThenOpensTheDeletionWithTheEntry) {
    QStringList opened;
    // Keeps the entry handed over, so the test sees both whether the deletion opened and for which
    // set.
    Commands().add(QStringLiteral("FrmZTDEL"), [&](Program&, const Opening& o) {
        opened << o.subject;
    });
    QPointer<FrmZT> w = ShowLoginWindow(program);
    QTest::mouseClick(w->ImageButton1(3), Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("对不起，目前用户没有账套，不得删除！"));

    addSet(4, QStringLiteral("旧 账套"));
    // The row was added behind the window's back, so the list has to be read again before it can
    // be chosen.
    w->refillAccountSets();
    // Index -1 is Qt's "nothing chosen". The list is filled now, so this reaches the second
    // refusal and not the one for an empty list.
    w->Combo1(1)->setCurrentIndex(-1);
    QTest::mouseClick(w->ImageButton1(3), Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("对不起，用户没有选择删除的账套，不得删除！"));
    EXPECT_TRUE(opened.isEmpty());

    w->Combo1(1)->setCurrentIndex(0);
    QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(opened, QStringList{QStringLiteral("4 旧 账套")});
    // Still the two refusals from above: with an entry chosen, the login window adds no message of
    // its own.
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

TEST_P(LoginWindowTest, QuitAtStartAsksThenEnds) {
    QPointer<FrmZT> w = ShowLoginWindow(program);
    // The answer has to be given before the click, because the question is answered while the
    // click is still being handled.
    dialogs.answer(Answer::No);
    QTest::mouseClick(w->ImageButton1(0), Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("您确认要退出本系统吗？"));
    EXPECT_EQ(dialogs.messages().back().icon, Icon::Question);
    EXPECT_TRUE(ends.empty());
    dialogs.answer(Answer::No);
    w->close();  // the window manager's close asks the same
    EXPECT_TRUE(w->isVisible());
    dialogs.answer(Answer::Yes);
    QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
    // Two refused quits left the list empty; the confirmed one adds a single end with code 0.
    EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_P(LoginWindowTest, AfterLogoutQuitReturnsWithoutAskingAndTheSetButtonsAndKeysAreOff) {
    int wizards = 0;
    // The wizard is registered on purpose: the shortcuts must do nothing because this is a
    // relogin, not because there is nothing to open.
    Commands().add(QStringLiteral("FrmZTADD"), [&](Program&, const Opening&) { ++wizards; });
    // Stands for the session before the logout; leaving without a login must hand it back
    // unchanged.
    program.session.CurSetCode = QStringLiteral("5");
    QPointer<FrmZT> w = showAsAfterLogout();
    EXPECT_FALSE(w->ImageButton1(2)->isEnabled());
    EXPECT_FALSE(w->ImageButton1(3)->isEnabled());
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(wizards, 0);
    EXPECT_TRUE(dialogs.messages().empty());

    QTest::mouseClick(w->ImageButton1(0), Qt::LeftButton);
    test::flushDeletes();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(w.isNull());
    // Leaving a relogin goes back to the main window as it was, so it is enabled again and no end
    // code is recorded.
    EXPECT_TRUE(program.mainWindow->isEnabled());
    EXPECT_EQ(program.session.CurSetCode, "5");
    EXPECT_TRUE(ends.empty());
}

TEST_P(LoginWindowTest, LogoutThroughTheMainWindowThenQuitKeepsTheSessionAndANewLoginReplacesIt) {
    addSet(1, QStringLiteral("甲"));
    startSet(QStringLiteral("2005"), QStringLiteral("11"));
    addOperator(QStringLiteral("王五"), QStringLiteral("w5"), Rights::all());
    confirm(ShowLoginWindow(program), QStringLiteral("QORVAL"));
    auto* main = static_cast<MDIFrmMAIN*>(program.mainWindow);
    ASSERT_TRUE(main->isEnabled());
    // The menus and the operator panel are kept from the first login, to be compared after a
    // logout that is followed by no new login.
    const MenuStates menus = main->menuStates();
    const QString panel2 = main->SBar1->panelText(OperatorPanel);
    EXPECT_EQ(panel2, "SYSTEM");

    main->logout();
    test::flushDeletes();
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(program.session.RelogPending, 1);
    // logout() hands back no window, so the login window it shows is looked up among the visible
    // ones.
    QPointer<FrmZT> relog = visibleWindow<FrmZT>();
    ASSERT_FALSE(relog.isNull()) << "logout shows the login window";
    EXPECT_FALSE(relog->ImageButton1(2)->isEnabled());
    EXPECT_FALSE(relog->ImageButton1(3)->isEnabled());

    dialogs.clear();
    QTest::mouseClick(relog->ImageButton1(0), Qt::LeftButton);
    test::flushDeletes();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(relog.isNull());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(program.session.OperatorName, "SYSTEM");
    EXPECT_EQ(program.session.CurYear, "2005");
    EXPECT_TRUE(main->menuStates() == menus);
    EXPECT_EQ(main->SBar1->panelText(OperatorPanel), panel2);
    EXPECT_TRUE(program.dbs.AccountSetDatabase.isOpen());

    // The second logout leads to a real login this time, so the operator and the panel must now
    // change, where leaving the window had kept them.
    main->logout();
    relog = visibleWindow<FrmZT>();
    ASSERT_FALSE(relog.isNull());
    confirm(relog, QStringLiteral("w5"), QStringLiteral("王五"));
    EXPECT_TRUE(relog.isNull());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(program.session.OperatorName, QStringLiteral("王五"));
    EXPECT_EQ(main->SBar1->panelText(OperatorPanel), QStringLiteral("王五"));
    EXPECT_TRUE(ends.empty());
}

// The built-in password is a setting of any length: typed key by key, a
// twelve-character one is taken whole and accepted.
TEST_P(LoginWindowTest, ATwelveCharacterBuiltInPasswordIsTypedAndAccepted) {
    // Set over the fixture's own scope for the same variable. It is destroyed first, at the end of
    // the test body, so the fixture's state is back before TearDown().
    ScopedEnv twelve(kSystemPasswordVariable, QByteArray("Twelve-Chars"));
    addSet(1, QStringLiteral("工地"));
    QPointer<FrmZT> w = ShowLoginWindow(program);
    w->Text1->clear();
    QTest::keyClicks(w->Text1, QStringLiteral("Twelve-Chars"));
    // A limit of eight characters would have left "Twelve-C" here, and the login below would fail.
    EXPECT_EQ(w->Text1->text(), "Twelve-Chars");
    QTest::mouseClick(w->ImageButton1(1), Qt::LeftButton);
    test::flushDeletes();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(program.mainWindow->isEnabled());
}

// Repeats the tests for the engines that test::engines() returns and puts the engine's name into
// the test name, so a failure shows which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, LoginWindowTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
