// The account-set commands as the running program reaches them: registered
// under the names the menus and the login window open, and showing what
// they change in the main window.

#include "accountsets/backup.h"
#include "accountsets/commands.h"
#include "accountsets/deletion.h"
#include "accountsets/FrmMJCL.h"
#include "accountsets/FrmZTADD.h"
#include "accountsets/FrmZTBG.h"
#include "accountsets/FrmZTDEL.h"
#include "accountsets/FrmZTMC.h"
#include "accountsets/month_end.h"
#include "accountsets/set_password.h"
#include "accountsets/start_set.h"
#include "platform/commands.h"
#include "platform/progress_window.h"
#include "platform/status_bar.h"
#include "sets.h"
#include "start/commands.h"
#include "start/MDIFrmMAIN.h"
#include "start/menu_rights.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace vurn;
using namespace vurn::accountsets;
using platform::Answer;

namespace {

using vurn::test::u;

using test::click;

// Shows a progress window, lets its work run and returns how it ended.
int runProgress(QDialog* d) {
    // EXPECT is used because ASSERT needs a void function. A window of another class is recorded
    // as a failure and ends as Rejected, so the command that opened it can still return.
    auto* p = qobject_cast<platform::ProgressWindow*>(d);
    EXPECT_NE(p, nullptr);
    if (!p) return QDialog::Rejected;
    p->setInterval(10);
    // The spy is attached before show(), since work that ends early would otherwise emit
    // workFinished unseen and the wait would run its full 60 seconds.
    QSignalSpy worked(p, &platform::ProgressWindow::workFinished);
    p->show();
    EXPECT_TRUE(worked.wait(60000));
    // Lets events queued behind workFinished run first, so a window that closes itself keeps its
    // own result. Only one still visible is rejected, because nobody is there to close it.
    QCoreApplication::processEvents();
    if (p->isVisible()) p->reject();
    return p->result();
}

// Casts the scripted window to the class the test expects. On a mismatch the failure message gives
// the class that really opened.
template <typename W>
W* as(QDialog* d) {
    auto* w = qobject_cast<W*>(d);
    EXPECT_NE(w, nullptr) << d->metaObject()->className();
    return w;
}

// Runs commands against a Program of its own. A test prepares sets through inst, calls
// runProgram() to move the connections into p, and calls logIn() when it needs an open set and a
// main window. After runProgram() the databases are reached through p.dbs, while inst still
// answers about the engine, the home folder and existing set databases. Handlers and answers are
// queued in dialogs before the command opens, because open() returns only after its windows have
// ended.
class CommandsTest : public test::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        start::RegisterStartCommands(Commands());
        RegisterAccountSetCommands(Commands());
    }
    void TearDown() override {
        // The main window was built on p, so it goes first. The connections now belong to p and
        // would outlive the base TearDown unless closed here. Clearing the registry lets the next
        // SetUp register into an empty one.
        main.reset();
        p.dbs.AccountSetDatabase.close();
        p.dbs.CommonDatabase.close();
        Commands().clear();
        InstallationTest::TearDown();
    }

    // Hands the installation's session and databases to the running program.
    void runProgram() {
        p.session = inst->session;
        p.dbs.CommonDatabase = std::move(inst->dbs.CommonDatabase);
        p.dbs.AccountSetDatabase = std::move(inst->dbs.AccountSetDatabase);
        // Ending the program must not end the test process.
        p.endProgram = [](int) {};
    }
    // The login as far as these commands need it: the set's database open,
    // the operator and the menus as the login leaves them.
    void logIn(const QString& code, const Rights& rights = Rights::all(), bool started = false) {
        // Needs runProgram() first, since the name is read through p's common database. The code
        // is text in the session but is bound as a number to match BH.
        p.session.CurSetCode = code;
        p.session.CurSetName = p.dbs.CommonDatabase.scalar("SELECT MC FROM ZT WHERE BH=?", {code.toInt()}).toString();
        p.session.OperatorName = QStringLiteral("SYSTEM");
        p.session.OperatorRights = rights;
        const QString failure =
            inst->server() ? db::OpenAccountSetSql(p.session, p.dbs) : db::OpenAccountSetJet(p.session, p.dbs);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        // Starting comes before the main window is built, so the menus and the status bar see the
        // period 2026-1 from the beginning.
        if (started) {
            ASSERT_EQ(StartAccountSet(p.session, p.dbs, 2026, 1).outcome, StartOutcome::Started);
        }
        main = std::make_unique<start::MDIFrmMAIN>(p);
        main->applyMenuStates(start::MenuStatesAfterLogin(rights, started));
        main->refreshStatusBar();
    }
    QString panel(int i) const { return main->SBar1->panelText(i); }
    qint64 count(const db::Connection& c, const char* table) {
        // A table name cannot be bound as a parameter, so it is joined into the text; callers pass
        // literals.
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
    }
    QString periodOfSet(const char* sql) { return p.dbs.AccountSetDatabase.scalar(QString::fromLatin1(sql)).toString(); }

    test::ScriptedDialogs dialogs;
    Program p;
    // Declared after p, so it would also be destroyed before p.
    std::unique_ptr<start::MDIFrmMAIN> main;
};

TEST_P(CommandsTest, EachNameOpensItsWindow) {
    inst->enter(createSet(*inst, u("总账"), "pw"));
    runProgram();
    const std::vector<std::pair<const char*, const char*>> windows = {
        {"FrmZTADD", "vurn::accountsets::FrmZTADD"}, {"FrmZTDEL", "vurn::accountsets::FrmZTDEL"},
        {"FrmZTBG", "vurn::accountsets::FrmZTBG"},   {"FrmMJCL", "vurn::accountsets::FrmMJCL"},
        {"FrmZTMC", "vurn::accountsets::FrmZTMC"},
    };
    for (const auto& [name, windowClass] : windows) {
        SCOPED_TRACE(name);
        // Forgets the previous round, so modalShown() holds just the window of this name.
        dialogs.clear();
        ASSERT_TRUE(Commands().has(name));
        EXPECT_TRUE(Commands().open(name, p, nullptr));
        EXPECT_EQ(dialogs.modalShown(), QStringList{windowClass});  // closed unshown: nothing written
    }
    // ZN gets its row only when a set is started, so zero rows show that FrmZTBG changed nothing.
    // One ZT row shows that no set was added or deleted.
    EXPECT_EQ(count(p.dbs.AccountSetDatabase, "ZN"), 0);
    EXPECT_EQ(count(p.dbs.CommonDatabase, "ZT"), 1);

    // The backup is a command, not a window: answered No, it writes nothing.
    dialogs.clear();
    ASSERT_TRUE(Commands().has("SJBF"));
    dialogs.answer(Answer::No);
    Commands().open("SJBF", p, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{u(kBackupQuestionText)});
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
    // The log row is written only after Yes.
    EXPECT_EQ(count(p.dbs.AccountSetDatabase, "DLOGO"), 0);
}

// From the wizard to the second month, through the registered windows.
TEST_P(CommandsTest, NewSetIsStartedAndClosedThroughItsWindows) {
    runProgram();
    dialogs.onModal([](QDialog* d) {
        FrmZTADD* w = as<FrmZTADD>(d);
        w->TB1(1)->setText(u("总账"));
        w->TB1(2)->setText("pw");
        click(w->ImageButton1(0));
        return w->result();
    });
    // Only a server set shows this second window, so its handler is queued only there.
    if (inst->server()) dialogs.onModal(runProgress);  // the creation window
    Commands().open("FrmZTADD", p, nullptr);
    ASSERT_EQ(count(p.dbs.CommonDatabase, "ZT"), 1) << dialogs.lastText().toStdString();
    EXPECT_TRUE(inst->setDatabaseExists("1"));

    logIn("1");
    // Even with all rights, a set not yet started offers BZT and keeps JBXX closed; starting it
    // swaps the two.
    EXPECT_TRUE(main->menuStates().enabled("BZT"));
    EXPECT_FALSE(main->menuStates().enabled("JBXX"));

    dialogs.clear();
    dialogs.onModal([this](QDialog* d) {
        FrmZTBG* w = as<FrmZTBG>(d);
        // Only year and month count: the 17th of January 2026 gives the period 2026-1.
        w->DTP1->setDate(QDate(2026, 1, 17));
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(1));
        return w->result();
    });
    Commands().open("FrmZTBG", p, main.get());
    EXPECT_EQ(dialogs.lastText(), u("系统已经将账套年月设置成 2026-1"));
    EXPECT_EQ(panel(PeriodPanel), "2026-1");
    EXPECT_FALSE(main->menuStates().enabled("BZT"));
    EXPECT_TRUE(main->menuStates().enabled("JBXX"));
    EXPECT_TRUE(main->menuStates().enabled("MONJ"));

    // An unposted issue voucher blocks the closing; posted, the month closes.
    p.dbs.AccountSetDatabase.exec("INSERT INTO LLDT(BH, ZN, ZY, XZ) VALUES(?, 2026, 1, 0)", {"L1202601001"});
    dialogs.clear();
    dialogs.onModal(runProgress);
    Commands().open("FrmMJCL", p, main.get());
    // Comparing the whole list also proves that no other message appeared. The voucher has XZ 0
    // and lies in 2026-1, the month being closed.
    EXPECT_EQ(dialogs.texts(), QStringList{MonthEndBlockedText(UnpostedKind::StockOut)});
    EXPECT_EQ(panel(PeriodPanel), "2026-1");

    p.dbs.AccountSetDatabase.exec("UPDATE LLDT SET XZ=1");
    dialogs.clear();
    dialogs.onModal(runProgress);
    Commands().open("FrmMJCL", p, main.get());
    EXPECT_EQ(dialogs.texts(), QStringList{MonthEndDoneText("2026", "2")});
    EXPECT_EQ(panel(PeriodPanel), "2026-2");
    // The period is stored in two tables, the year in ZN and the month in ZY. Reading both shows
    // that the move from 2026-1 to 2026-2 reached the database and not just the status bar.
    EXPECT_EQ(periodOfSet("SELECT N FROM ZN"), "2026");
    EXPECT_EQ(periodOfSet("SELECT Y FROM ZY"), "2");

    // The set logged in to cannot be deleted.
    FrmZTDEL del(p.session, p.dbs, QStringLiteral("1 ") + u("总账"));
    // Both password fields are right, so the refusal can only come from the set being in use.
    del.Text1(1)->setText("pw");
    del.Text1(2)->setText("pw");
    dialogs.clear();
    click(del.ImageButton1(1));
    EXPECT_EQ(dialogs.texts(), QStringList{u(kDeleteSetInUseText)});
    EXPECT_TRUE(inst->setDatabaseExists("1"));
}

// An operator without the system right starts the set: its own menus open,
// "系统管理" closes.
TEST_P(CommandsTest, StartOpensTheMenusByTheOperatorsRights) {
    createSet(*inst, u("总账"), "pw");
    runProgram();
    // Rights not set here stay off, which is what the WOUT and XTGL checks rely on.
    Rights rights;
    rights.JBXX = true;
    rights.WZRK = true;
    logIn("1", rights);
    dialogs.onModal([this](QDialog* d) {
        FrmZTBG* w = as<FrmZTBG>(d);
        // The date is left as the window offers it; this test looks at the menus, not at the
        // period.
        dialogs.answer(Answer::Yes);
        click(w->ImageButton1(1));
        return w->result();
    });
    Commands().open("FrmZTBG", p, main.get());
    EXPECT_TRUE(main->menuStates().enabled("JBXX"));
    EXPECT_TRUE(main->menuStates().enabled("WZRK"));
    EXPECT_FALSE(main->menuStates().enabled("WOUT"));
    EXPECT_FALSE(main->menuStates().enabled("XTGL"));
}

// The two menu items open the one window in their own mode; a rename shows
// the new name in the status bar.
TEST_P(CommandsTest, RenameAndPasswordItemsChooseTheirFrame) {
    createSet(*inst, u("总账"), "pw");
    runProgram();
    logIn("1", Rights::all(), true);
    EXPECT_EQ(panel(SetNamePanel), u("总账"));

    bool passwordMode = false;
    QString caption;
    dialogs.onModal([&](QDialog* d) {
        FrmZTMC* w = as<FrmZTMC>(d);
        // isHidden() is asked because the window is never shown: isVisible() would be false for
        // both frames, while isHidden() tells which one was hidden on purpose.
        passwordMode = !w->renaming() && w->MC->isHidden() && !w->MM->isHidden();
        caption = w->windowTitle();
        return int(QDialog::Rejected);
    });
    main->runCommand("GGZTMM");
    EXPECT_TRUE(passwordMode);
    EXPECT_EQ(caption, u("修改账套口令"));

    dialogs.onModal([&](QDialog* d) {
        FrmZTMC* w = as<FrmZTMC>(d);
        EXPECT_TRUE(w->renaming());
        EXPECT_EQ(w->windowTitle(), u("修改账套名称"));
        w->TB1(0)->setText(u("材料账"));
        w->TB1(1)->setText("pw");
        click(w->ImageButton1(2));
        return w->result();
    });
    main->runCommand("GHZT");
    EXPECT_EQ(dialogs.lastText(), u(kRenameDoneText));
    // The test does not refresh the status bar itself, so the new name must come from the command.
    EXPECT_EQ(panel(SetNamePanel), u("材料账"));
    EXPECT_EQ(p.dbs.CommonDatabase.scalar("SELECT MC FROM ZT").toString(), u("材料账"));
}

// The question comes first, then the log row, then the files and the closing message.
TEST_P(CommandsTest, BackupAsksLogsAndWritesBothFiles) {
    inst->enter(createSet(*inst, u("总账"), "pw"));
    runProgram();
    // logIn() is not called here, so the operator whose name goes into the log row is set by hand.
    p.session.OperatorName = QStringLiteral("SYSTEM");
    dialogs.answer(Answer::Yes);
    // A file set's backups carry the date in their names, as in LOGO-2026-05-12.vzd, so the
    // expected paths need the day of the run.
    const QDate today = QDate::currentDate();
    Commands().open("SJBF", p, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList({u(kBackupQuestionText), u(kBackupDoneText)}));
    EXPECT_EQ(dialogs.messages().back().icon, platform::Icon::Information);
    EXPECT_EQ(p.dbs.AccountSetDatabase.scalar("SELECT MC FROM DLOGO").toString(), u("数据备份"));
    EXPECT_EQ(p.dbs.AccountSetDatabase.scalar("SELECT CZY FROM DLOGO").toString(), "SYSTEM");
    for (const QString& file : BackupFilePaths(p.session, today)) EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

// The backup creates no folders, so a path that does not exist makes it fail after the question
// was answered.
TEST_P(CommandsTest, BackupFailureShowsNumberAndDescription) {
    inst->enter(createSet(*inst, u("总账"), "pw"));
    runProgram();
    p.session.BackupPath = QDir(inst->home()).filePath("no/such/folder");
    dialogs.answer(Answer::Yes);
    Commands().open("SJBF", p, nullptr);
    // Exactly the question and the failure. ASSERT stops here if one is missing, as the checks
    // below read the last message.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages().back().icon, platform::Icon::None);
    EXPECT_NE(dialogs.lastText(), u(kBackupDoneText));
    // Two blanks separate the error number from its description.
    EXPECT_TRUE(dialogs.lastText().contains("  ")) << dialogs.lastText().toStdString();
    // The log row stays: it was written before the backup failed.
    EXPECT_EQ(count(p.dbs.AccountSetDatabase, "DLOGO"), 1);
}

// Each test runs once for every engine test::engines() returns, hence the branches on
// inst->server().
INSTANTIATE_TEST_SUITE_P(Engines, CommandsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
