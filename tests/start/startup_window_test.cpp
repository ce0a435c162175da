// The splash window: the main window behind it, one running copy, and the
// branches of its timer.
#include "db/schema.h"
#include "start/FrmAA.h"
#include "start/FrmAADB.h"
#include "start/FrmZT.h"
#include "start/MDIFrmMAIN.h"
#include "start/startup.h"
#include "start/system_file.h"

#include "program_fixture.h"
#include "support/test_support.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::start;
using platform::Icon;
using vurn::test::countRows;
using vurn::test::ScopedEnv;
using vurn::test::systemFile;
using vurn::test::visibleWindow;

namespace {

// Drives the splash by calling tick() directly instead of waiting for its timer. The fixture base
// supplies the program, the recorded messages and the recorded end codes, so a test can look at an
// ending without the process ending.
class StartupWindowTest : public ::testing::Test, public test::ProgramFixture {
protected:
    // The windows were made with program and lock_, so they go while those members still exist.
    // The prefix is set through a free function and would outlast the test, so it is put back to
    // empty for the next one.
    void TearDown() override {
        test::deleteAllWindows();
        db::setServerDatabasePrefix(QString());
    }
    // The splash as main() makes it; it deletes itself when it unloads.
    QPointer<FrmAA> startSplash() { return new FrmAA(program, lock_); }

    // The tables must exist before the inserts, hence EnsureSystemFile first. Rows are added and
    // older ones are not cleared, so a test calls this once; server gives ASQL 1, otherwise 0.
    void writeMode(bool server) {
        EnsureSystemFile();
        systemFile().exec(QStringLiteral("INSERT INTO SYSINI(MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG) "
                                         "VALUES(0, 'x', 0, 'a', 'b', 'c', 0, 1, 0, 'green.vzk')"));
        systemFile().exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {db::Flag{server}});
    }

    // folder_ stands before folderEnv_ because the variable takes its path while being built.
    QTemporaryDir folder_;
    ScopedEnv folderEnv_{"VURNMAT_HOME", folder_.path().toUtf8()};
    SingleInstanceLock lock_;
};

TEST_F(StartupWindowTest, FreshFolderLeadsToTheFirstRunWindowOverTheDisabledMainWindow) {
    // QPointer turns null when the window is deleted, which is how the tests see that the splash
    // is gone.
    QPointer<FrmAA> splash = startSplash();
    ASSERT_TRUE(splash->loaded());
    ASSERT_NE(program.mainWindow, nullptr);
    EXPECT_TRUE(program.mainWindow->isVisible());
    EXPECT_FALSE(program.mainWindow->isEnabled());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_EQ(splash->Timer1->interval(), 2000);
    // Showing the splash does not create the system file; that waits for the tick.
    EXPECT_FALSE(QFile::exists(db::SystemFilePath()));

    // The direct call takes the place of the two-second wait. flushDeletes then carries out
    // pending deletions, without which splash could still point to the closed window.
    splash->tick();
    test::flushDeletes();

    // A fresh program folder gets its system file made, empty.
    EXPECT_TRUE(QFile::exists(db::SystemFilePath()));
    EXPECT_EQ(countRows(systemFile(), "DBSQL"), 0);
    EXPECT_NE(visibleWindow<FrmAADB>(), nullptr);
    EXPECT_EQ(visibleWindow<FrmZT>(), nullptr);
    EXPECT_TRUE(splash.isNull());
    // The main window stays disabled after the splash has gone, since the first-run window now
    // stands in front of it.
    EXPECT_FALSE(program.mainWindow->isEnabled());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(ends.empty());
}

TEST_F(StartupWindowTest, SecondCopyIsRefusedAndEndsWithoutShowingAnything) {
    // This lock plays the first copy. It is held in the same process, so the refusal must work
    // between two lock objects and not just between two processes.
    SingleInstanceLock running;
    ASSERT_TRUE(running.acquire());

    QPointer<FrmAA> splash = startSplash();
    EXPECT_FALSE(splash->loaded());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->Timer1->isActive());
    // The refusal comes before the main window is made, so nothing is left behind it to close.
    EXPECT_EQ(program.mainWindow, nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("对不起，系统已经运行中！"));
    EXPECT_EQ(dialogs.messages().back().icon, Icon::Information);
    // Being refused ends with code 0, unlike the damaged file and the unreachable server below,
    // which end with 1.
    EXPECT_EQ(ends, std::vector<int>{0});
    // The refused splash has not deleted itself, so the test does it.
    delete splash.data();
}

TEST_F(StartupWindowTest, EmbeddedModeOpensTheLoginWindow) {
    writeMode(false);
    QPointer<FrmAA> splash = startSplash();
    splash->tick();
    test::flushDeletes();
    EXPECT_TRUE(splash.isNull());
    FrmZT* login = visibleWindow<FrmZT>();
    ASSERT_NE(login, nullptr);
    // The test wrote no user, so the SYSTEM entry comes from the program's own preparation of the
    // common database.
    EXPECT_EQ(login->Combo1(0)->currentText(), "SYSTEM");
    EXPECT_EQ(program.session.DbKind, "0");
    EXPECT_TRUE(program.dbs.CommonDatabase.isOpen());
    EXPECT_FALSE(program.mainWindow->isEnabled());
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
}

TEST_F(StartupWindowTest, DamagedSystemFileShowsTheReasonAndEnds) {
    // EnsureSystemFile is not called here, so the folder for the file has to be made by hand.
    QDir(folder_.path()).mkpath(QStringLiteral("DATA/SYSTEM"));
    {
        // The file exists but is no SQLite database, so it must not be taken for a fresh folder.
        // The block closes it, and so writes it out, before the splash reads it.
        QFile f(db::SystemFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QPointer<FrmAA> splash = startSplash();
    splash->tick();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.lastText();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r对不起，系统文件被毁坏，系统不得运行！"))) << text.toStdString();
    EXPECT_GT(text.indexOf(u'\r'), 0);  // the reason comes first
    EXPECT_EQ(dialogs.messages().back().icon, Icon::Information);
    EXPECT_EQ(ends, std::vector<int>{1});
    // The timer has to be stopped, or the next tick would bring the same message again.
    EXPECT_FALSE(splash->Timer1->isActive());
    EXPECT_EQ(visibleWindow<FrmZT>(), nullptr);
    EXPECT_EQ(visibleWindow<FrmAADB>(), nullptr);
}

TEST_F(StartupWindowTest, ServerModeWithAnUnreachableServerShowsTheFailureTextAndEnds) {
    writeMode(true);
    // The blanks around server and login are there to be trimmed; port 1 stands for a server that
    // does not answer.
    systemFile().exec(QStringLiteral("INSERT INTO DBINI(SERVER, UID, PASS) VALUES(?, ?, '')"),
                      {QStringLiteral("  127.0.0.1:1 "), QStringLiteral(" nobody ")});
    QPointer<FrmAA> splash = startSplash();
    splash->tick();
    // The server data is in the session (trimmed) before the common database is tried.
    EXPECT_EQ(program.session.ServerName, "127.0.0.1:1");
    EXPECT_EQ(program.session.ServerUser, "nobody");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.lastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("无法连接数据库！\r原因："))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r请退出！")));
    // The connection failure carries no icon, while the damaged file above shows the information
    // icon.
    EXPECT_EQ(dialogs.messages().back().icon, Icon::None);
    EXPECT_EQ(ends, std::vector<int>{1});
    EXPECT_EQ(visibleWindow<FrmZT>(), nullptr);
}

TEST_F(StartupWindowTest, ServerModeOpensTheCommonDatabaseOnTheServerThenTheLogin) {
    if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
    // A unique prefix gives this run a common database of its own on a shared server. It must be
    // set before the name is formed on the next line.
    db::setServerDatabasePrefix(test::uniqueName(QStringLiteral("vaa")) + u'_');
    const QString common = db::pgDatabaseName(db::CommonDatabaseName());
    // The name is put into the text because PostgreSQL takes no bound parameter for a database
    // name.
    test::pgAdmin().exec(QStringLiteral("CREATE DATABASE %1").arg(common));
    {
        // The block ends this connection before the splash opens its own. Only the schema is laid
        // here; the SYSTEM user expected later is not written by the test.
        Session s;
        s.ServerName = test::testServerName();
        s.ServerUser = test::testServerUser();
        db::Connection c = db::Connection::openPostgres(db::serverParams(s, db::CommonDatabaseName()));
        test::createCommonSchema(c);
    }
    writeMode(true);
    systemFile().exec(QStringLiteral("INSERT INTO DBINI(SERVER, UID, PASS) VALUES(?, ?, '')"),
                      {u' ' + test::testServerName(), test::testServerUser() + u' '});

    QPointer<FrmAA> splash = startSplash();
    splash->tick();
    test::flushDeletes();
    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(program.session.DbKind, "1");
    EXPECT_EQ(program.session.ServerName, test::testServerName());
    FrmZT* login = visibleWindow<FrmZT>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->Combo1(0)->currentText(), "SYSTEM");  // made on the server's common database

    // Windows go first because they may still use the databases, then the program's connections
    // are replaced by empty ones, and only then is the database dropped. FORCE ends sessions that
    // are still connected, which would otherwise make the drop fail.
    test::deleteAllWindows();
    program.dbs = db::Databases{};
    test::pgAdmin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(common));
}

}  // namespace
