// The first-run window and the server dialog: the mode written, the next
// window, the server test, saving, and every way out ending the program.
#include "db/schema.h"
#include "start/FrmAADB.h"
#include "start/FrmCONN.h"
#include "start/FrmZT.h"
#include "start/MDIFrmMAIN.h"
#include "start/system_file.h"

#include "program_fixture.h"
#include "support/test_support.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::start;
using platform::Answer;
using platform::Icon;
using vurn::test::countRows;
using vurn::test::ScopedEnv;
using vurn::test::systemFile;
using vurn::test::visibleWindow;

namespace {

// A file that cannot be opened reads as an empty string, so a check that some text is absent
// proves something only after another check has found text in the same file.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void pressCtrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }

// Gives each test its own program folder, system file and disabled main window, the state in which
// the first-run window opens. GoogleTest builds a new fixture per test, so no stored row carries
// over.
class FirstRunWindowTest : public ::testing::Test, public test::ProgramFixture {
protected:
    void SetUp() override {
        EnsureSystemFile();
        test::copySkins(folder_.path(), {QStringLiteral("green.vzk"), QStringLiteral("Paper.vzk")});
        // As the start-up leaves it: the main window disabled behind.
        auto* main = new MDIFrmMAIN(program);
        main->show();
        main->setEnabled(false);
    }
    void TearDown() override {
        // The windows go first, while the folder and VURNMAT_HOME still exist: both last until the
        // fixture is destroyed, after TearDown().
        test::deleteAllWindows();
        // The prefix is set through a free function and outlives the fixture, so it is cleared
        // here even though just the server tests set one.
        db::setServerDatabasePrefix(QString());
    }

    // Must stay above folderEnv_, whose initializer reads its path. Destruction runs the other way
    // round: the variable gets its old value back, then the folder is removed.
    QTemporaryDir folder_;
    ScopedEnv folderEnv_{"VURNMAT_HOME", folder_.path().toUtf8()};
};

TEST_F(FirstRunWindowTest, EmbeddedChoiceWritesTheDefaultsAndTheModeThenShowsTheLogin) {
    // A QPointer turns null when its window is deleted, which lets the test see later that the
    // window is gone without touching freed memory.
    QPointer<FrmAADB> w = ShowFirstRunWindow(program);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("选择系统运行的数据库类型"));
    EXPECT_EQ(w->skinName(), "green.vzk");
    EXPECT_TRUE(w->Option1(0)->isChecked());
    EXPECT_EQ(w->size(), QSize(312, 179));

    // No to the confirmation: nothing written, the window stays.
    dialogs.answer(Answer::No);
    pressCtrl(w, Qt::Key_X);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("您确认将数据库格式暂定为选中的类型吗？"));
    EXPECT_EQ(dialogs.messages().back().icon, Icon::Question);
    EXPECT_EQ(countRows(systemFile(), "DBSQL"), 0);
    EXPECT_EQ(countRows(systemFile(), "SYSINI"), 0);
    EXPECT_TRUE(w->isVisible());

    dialogs.answer(Answer::Yes);
    pressCtrl(w, Qt::Key_X);
    // Deletion of the closed window is deferred, so it has to be carried out here before w can be
    // expected null.
    test::flushDeletes();

    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Embedded);
    const db::Connection sys = systemFile();
    db::Statement st(sys, QStringLiteral("SELECT SPATH, C1, FG FROM SYSINI"));
    st.exec();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text(0), DefaultBackupPath());
    EXPECT_EQ(st.text(1), "&H00FAD1AF&");
    EXPECT_EQ(st.text(2), "green.vzk");
    EXPECT_FALSE(st.next());
    // The data source for printing points at the system file.
    const QString ini = readFile(userOdbcIni());
    EXPECT_TRUE(ini.contains(QStringLiteral("[Vurnmat]"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(db::SystemFilePath())) << ini.toStdString();

    EXPECT_TRUE(w.isNull());
    FrmZT* login = visibleWindow<FrmZT>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->Combo1(0)->currentText(), "SYSTEM");
    EXPECT_EQ(login->Combo1(1)->count(), 0);
    EXPECT_EQ(login->skinName(), "green.vzk");
    EXPECT_FALSE(program.mainWindow->isEnabled());
    EXPECT_EQ(visibleWindow<FrmCONN>(), nullptr);
    EXPECT_TRUE(ends.empty());
}

TEST_F(FirstRunWindowTest, ServerChoiceWritesTheModeAndShowsTheServerDialog) {
    QPointer<FrmAADB> w = ShowFirstRunWindow(program);
    QTest::mouseClick(w->Option1(1), Qt::LeftButton);
    dialogs.answer(Answer::Yes);
    QTest::mouseClick(w->ImageButton1(1), Qt::LeftButton);
    test::flushDeletes();

    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Server);
    EXPECT_EQ(countRows(systemFile(), "SYSINI"), 1);
    // The file may be absent or hold other sections. The data source is not written with the
    // choice but after a successful connection test.
    EXPECT_FALSE(QFile::exists(userOdbcIni()) && readFile(userOdbcIni()).contains(QStringLiteral("[Vurnmat]")));
    EXPECT_TRUE(w.isNull());
    FrmCONN* conn = visibleWindow<FrmCONN>();
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->windowTitle(), QStringLiteral("初始服务器信息或单机信息"));
    EXPECT_EQ(conn->skinName(), "green.vzk");
    EXPECT_FALSE(conn->ImageButton1(2)->isEnabled());
    EXPECT_EQ(visibleWindow<FrmZT>(), nullptr);
}

TEST_F(FirstRunWindowTest, QuitEndsOnlyWhenConfirmedAndWritesNothing) {
    QPointer<FrmAADB> w = ShowFirstRunWindow(program);
    dialogs.answer(Answer::No);
    QTest::mouseClick(w->ImageButton1(0), Qt::LeftButton);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("对不起，您没有选择数据库和运行模式。您确认要退出吗？"));
    // The window manager's close and Escape ask the same.
    dialogs.answer(Answer::No);
    w->close();
    EXPECT_TRUE(w->isVisible());
    dialogs.answer(Answer::Yes);
    pressCtrl(w, Qt::Key_Q);
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(countRows(systemFile(), "DBSQL"), 0);
    EXPECT_EQ(countRows(systemFile(), "SYSINI"), 0);
}

// Starts where the server choice of the first run leaves off: the mode is stored, the server data
// is not, and the server dialog is open.
class ServerDialogTest : public FirstRunWindowTest {
protected:
    void SetUp() override {
        FirstRunWindowTest::SetUp();
        // A mode row with 1 stands for the server. It is written before the dialog opens, and the
        // tests count it to see whether the setup was kept or abandoned.
        systemFile().exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(1)"));
        w_ = ShowServerWindow(program);
    }
    void type(const QString& server, const QString& login, const QString& password) {
        w_->TB1(0)->setText(server);
        w_->TB1(2)->setText(login);
        w_->TB1(3)->setText(password);
    }
    // Call it after the database prefix is set, so that the database made here has the name the
    // dialog will look for.
    void createCommonDatabase() {
        // Stored before the database is made, so TearDown() drops it even when a later step here
        // throws.
        common_ = db::pgDatabaseName(db::CommonDatabaseName());
        test::pgAdmin().exec(QStringLiteral("CREATE DATABASE %1").arg(common_));
        Session s;
        s.ServerName = test::testServerName();
        s.ServerUser = test::testServerUser();
        db::Connection c = db::Connection::openPostgres(db::serverParams(s, db::CommonDatabaseName()));
        test::createCommonSchema(c);
    }
    void TearDown() override {
        // The dialog is still open here, and PostgreSQL refuses to drop a database in use; FORCE
        // ends such sessions. An empty name means the test made no database, so no server is
        // contacted.
        if (!common_.isEmpty()) test::pgAdmin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(common_));
        FirstRunWindowTest::TearDown();
    }

    QPointer<FrmCONN> w_;
    QString common_;
};

TEST_F(ServerDialogTest, SuccessfulTestUnlocksSavingWhichStoresTheDataAndEnds) {
    if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
    db::setServerDatabasePrefix(test::uniqueName(QStringLiteral("vconn")) + u'_');
    createCommonDatabase();

    // Before a test Ctrl+S does nothing: saving follows its button.
    type(u' ' + test::testServerName() + u' ', test::testServerUser(), QStringLiteral("geheim:1"));
    pressCtrl(w_, Qt::Key_S);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(countRows(systemFile(), "DBINI"), 0);

    QTest::mouseClick(w_->ImageButton1(1), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("测试联接成功！请将系统连接参数进行保存，运行建库程序！"));
    EXPECT_EQ(dialogs.messages().back().icon, Icon::Information);
    EXPECT_TRUE(w_->ImageButton1(2)->isEnabled());
    EXPECT_TRUE(ends.empty());
    const QString ini = readFile(userOdbcIni());
    EXPECT_TRUE(ini.contains(QStringLiteral("[Vurnmat]"))) << ini.toStdString();
    // The check above has shown that the file was read, so this one cannot pass on an empty
    // string. The password must stay out of the data source.
    EXPECT_FALSE(ini.contains(QStringLiteral("geheim")));

    pressCtrl(w_, Qt::Key_S);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("数据库基本参数保存完毕！如果没有建库，请运行建库程序。谢谢！"));
    EXPECT_EQ(ends, std::vector<int>{0});
    const db::Connection sys = systemFile();
    db::Statement st(sys, QStringLiteral("SELECT SERVER, UID, PASS FROM DBINI"));
    st.exec();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text(0), u' ' + test::testServerName() + u' ');  // as typed
    EXPECT_EQ(st.text(1), test::testServerUser());
    EXPECT_EQ(st.text(2), "");  // the password is not kept here
    EXPECT_FALSE(st.next());
    // In a pgpass file the colon separates fields, so one inside the password gets a backslash:
    // geheim:1 becomes geheim\:1. The second backslash in the literal is C++ escaping.
    EXPECT_TRUE(readFile(pgPassFile()).contains(QStringLiteral("geheim\\:1"))) << readFile(pgPassFile()).toStdString();
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Server);
}

TEST_F(ServerDialogTest, FailedTestAgainstAMissingDatabaseAbandonsTheSetupAndEnds) {
    if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
    // With a new prefix the common database's name matches nothing on the server: the server
    // answers, but the database is missing.
    db::setServerDatabasePrefix(test::uniqueName(QStringLiteral("vnone")) + u'_');  // nothing created
    type(test::testServerName(), test::testServerUser(), QString());
    QTest::mouseClick(w_->ImageButton1(1), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("测试联接失败，系统数据库不存在，请运行建库程序！谢谢！"));
    EXPECT_EQ(dialogs.messages().back().icon, Icon::Information);
    EXPECT_EQ(ends, std::vector<int>{1});
    EXPECT_EQ(countRows(systemFile(), "DBSQL"), 0);  // the next start is a first run again
    EXPECT_FALSE(w_->ImageButton1(2)->isEnabled());
}

TEST_F(ServerDialogTest, SavingNeedsServerAndLogin) {
    w_->ImageButton1(2)->setEnabled(true);  // as after a successful test
    struct Case {
        QString server, login, message;
    };
    // The server is checked before the login, so two empty fields give the server message. Blanks
    // count as empty: three spaces fail the first check, while db1 with a blank login passes it
    // and fails the second.
    const Case cases[] = {
        {"", "", QStringLiteral("对不起，请将服务器名称或IP地址输入完整！")},
        {"   ", "sa", QStringLiteral("对不起，请将服务器名称或IP地址输入完整！")},
        {"db1", "  ", QStringLiteral("对不起，请将服务器用户名称输入完整！")},
    };
    for (const Case& c : cases) {
        type(c.server, c.login, QStringLiteral("pw"));
        QTest::mouseClick(w_->ImageButton1(2), Qt::LeftButton);
        EXPECT_EQ(dialogs.lastText(), c.message) << c.server.toStdString() << "/" << c.login.toStdString();
        EXPECT_EQ(dialogs.messages().back().icon, Icon::Information);
    }
    EXPECT_EQ(countRows(systemFile(), "DBINI"), 0);
    // The password pw was typed in each round, so a file here would mean it was stored before the
    // fields were checked.
    EXPECT_FALSE(QFile::exists(pgPassFile()));
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(w_->isVisible());
}

TEST_F(ServerDialogTest, QuitAndCloseAskThenEmptyTheModeAndEnd) {
    dialogs.answer(Answer::No);
    pressCtrl(w_, Qt::Key_Q);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("您确认要退出本系统吗？"));
    EXPECT_EQ(countRows(systemFile(), "DBSQL"), 1);
    dialogs.answer(Answer::No);
    w_->close();
    EXPECT_TRUE(w_->isVisible());
    EXPECT_TRUE(ends.empty());

    dialogs.answer(Answer::Yes);
    w_->close();
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(countRows(systemFile(), "DBSQL"), 0);
}

TEST_F(ServerDialogTest, LabelKeysMoveTheFocusAndTheHelpFollowsIt) {
    w_->activateWindow();
    // In Qt a widget has the focus just while its window is the active one, so without this the
    // hasFocus() checks below could fail.
    QApplication::setActiveWindow(w_);
    // The order 2, 3, 0 makes each key after the first move the focus away from the box chosen
    // before, so a key that does nothing fails its round.
    const struct {
        Qt::Key key;
        int box;
        QString help;
    } cases[] = {
        {Qt::Key_N, 2, QStringLiteral("    输入SQL服务器的用户名称。")},
        {Qt::Key_P, 3, QStringLiteral("    输入SQL服务器的用户口令。")},
        {Qt::Key_I, 0, QStringLiteral("    输入SQL服务器的名称或IP地址，如果在本机上使用，建议输入(local)。")},
    };
    for (const auto& c : cases) {
        // Keys go to the widget that has the focus, as when typing, so a label key must work from
        // inside another box. The window gets the key if nothing has the focus.
        pressCtrl(QApplication::focusWidget() ? QApplication::focusWidget() : w_.data(), c.key);
        QApplication::processEvents();
        EXPECT_TRUE(w_->TB1(c.box)->hasFocus()) << c.box;
        EXPECT_EQ(w_->Label2->text(), c.help);
    }
    EXPECT_EQ(w_->TB1(3)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w_->TB1(1)->isHidden());
    EXPECT_EQ(w_->TB1(1)->text(), "VurnCL2003ZT");
    EXPECT_EQ(w_->size(), QSize(297, 165));
}

}  // namespace
