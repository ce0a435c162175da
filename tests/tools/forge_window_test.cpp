/*
 * Drives the database creation window through its own boxes and buttons and checks what it shows,
 * asks and reports. Answers to message boxes are queued in ScriptedDialogs before a click, and the
 * texts shown are read from it afterwards. endProgram is replaced by a counter, so a test sees
 * whether the window would have ended the program while the test process runs on. The last test
 * creates a real PostgreSQL database and is skipped without a server; the others need none.
 */
#include "db/connection.h"
#include "db/databases.h"
#include "db/schema.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "tools/createdb/FrmMAIN.h"
#include "tools/createdb/create_common_database.h"
#include "support/pg_params.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vurn;
using platform::Answer;

namespace {

class ForgeWindowTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("VURNMAT_HOME", home_.path().toUtf8()); }
    // The environment variable and the database prefix belong to the whole process and would reach
    // the next test. They are reset here, not at the end of a test body, because a failed ASSERT
    // leaves the body early.
    void TearDown() override {
        qunsetenv("VURNMAT_HOME");
        db::setServerDatabasePrefix(QString());
    }
    QTemporaryDir home_;
    test::ScriptedDialogs dialogs_;
};

TEST_F(ForgeWindowTest, SkinComesFromTheLastSettingsRow) {
    {
        createdb::FrmMAIN w;
        EXPECT_EQ(w.skinName(), "green.vzk");  // no system file
    }
    {
        // Opened with true so that the missing file is made. The block closes the connection
        // before the second window is built and reads the file.
        db::Connection c = db::Connection::openSqlite(db::SystemFilePath(), true);
        db::createSystemFileSchema(c);
        c.exec("INSERT INTO SYSINI(FG) VALUES(?)", {"Paper.vzk"});
        // Differs from the first row in two ways: it is the later one, and it has blanks on both
        // sides. The expected "winaqua.vzk" shows that the later row wins and that this window
        // trims the name.
        c.exec("INSERT INTO SYSINI(FG) VALUES(?)", {"  winaqua.vzk "});
    }
    createdb::FrmMAIN w;
    EXPECT_EQ(w.skinName(), "winaqua.vzk");
}

TEST_F(ForgeWindowTest, HelpTextFollowsTheFocus) {
    createdb::FrmMAIN w;
    w.show();
    w.TB1(2)->setFocus();
    // The label changes in answer to a focus event, so pending events are run before its text is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("    输入SQL服务器的用户名称。"));
    w.TB1(3)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("    输入SQL服务器的用户口令。"));
    EXPECT_EQ(w.TB1(3)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.TB1(1)->text(), "VurnCL2003ZT");
}

TEST_F(ForgeWindowTest, QuitAsksFirst) {
    createdb::FrmMAIN w;
    int ends = 0;
    w.endProgram = [&] { ++ends; };
    dialogs_.answer(Answer::No);
    QTest::mouseClick(w.ImageButton1(0), Qt::LeftButton);
    EXPECT_EQ(ends, 0);
    dialogs_.answer(Answer::Yes);
    QTest::mouseClick(w.ImageButton1(0), Qt::LeftButton);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(dialogs_.lastText(), QStringLiteral("您确认要退出建库程序吗？"));
}

// A server that cannot be reached: the window says so in its own words with
// the driver's reason under them, and stays for another try.
TEST_F(ForgeWindowTest, AnUnreachableServerIsSaidInChineseWithTheReason) {
    createdb::FrmMAIN w;
    int ends = 0;
    w.endProgram = [&] { ++ends; };
    // Names under .invalid are reserved and never resolve, so the attempt fails without depending
    // on a real machine being down.
    w.TB1(0)->setText(QStringLiteral("no-such-host.invalid"));
    w.TB1(2)->setText(QStringLiteral("postgres"));
    QTest::mouseClick(w.ImageButton1(1), Qt::LeftButton);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    const QString text = dialogs_.lastText();
    // The message parts its lines with a carriage return, not a newline. At least two parts are
    // asserted before lines[1] is used.
    const QStringList lines = text.split(u'\r');
    ASSERT_GE(lines.size(), 2) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("无法连接数据库！"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("原因："))) << text.toStdString();
    // The label "原因：" is three characters long, so a longer line means that some reason follows
    // it.
    EXPECT_GT(lines[1].size(), 3) << "the driver's reason is kept";
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(w.PBar1->isHidden());
}

TEST_F(ForgeWindowTest, CreatesTheDatabaseThenReportsItExists) {
    if (!test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
    // The prefix goes into the server's database name, so it is set before the name is worked out
    // and before the window creates anything.
    db::setServerDatabasePrefix(test::uniqueName("forgew") + "_");
    const QString name = db::pgDatabaseName(db::CommonDatabaseName());
    auto p = test::pgParamsOf(test::pgConnectionString());
    auto type = [&](createdb::FrmMAIN& w) {
        w.TB1(0)->setText(p.host + QStringLiteral(":%1").arg(p.port));
        w.TB1(2)->setText(p.user);
        w.TB1(3)->setText(p.password);
    };
    {
        createdb::FrmMAIN w;
        int ends = 0;
        w.endProgram = [&] { ++ends; };
        type(w);
        // The bar ends full, though an earlier run had moved it.
        w.PBar1->setValue(5);
        QTest::mouseClick(w.ImageButton1(1), Qt::LeftButton);
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        EXPECT_EQ(dialogs_.lastText(), QStringLiteral("系统主库已经建立完毕！请重新运行 [Ketro软件—Kelvara6.0]，谢谢！ "));
        EXPECT_EQ(dialogs_.messages().back().icon, platform::Icon::Information);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(w.PBar1->maximum(), createdb::CreationStatementCount());
        EXPECT_EQ(w.PBar1->value(), w.PBar1->maximum());
    }
    // Forgets the success message, so that the count of one below belongs to the second run alone.
    dialogs_.clear();
    {
        createdb::FrmMAIN w;
        int ends = 0;
        w.endProgram = [&] { ++ends; };
        type(w);
        QTest::mouseClick(w.ImageButton1(1), Qt::LeftButton);
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        // The tool's own words first, the server's reason under them.
        EXPECT_TRUE(dialogs_.lastText().startsWith(QStringLiteral("对不起，系统主库没有建立！\r原因：")))
            << dialogs_.lastText().toStdString();
        // The server's words name the database, in whatever language it speaks.
        EXPECT_TRUE(dialogs_.lastText().contains(QLatin1Char('"') + name + QLatin1Char('"'))) << dialogs_.lastText().toStdString();
        EXPECT_EQ(dialogs_.messages().back().icon, platform::Icon::None);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(w.PBar1->isHidden());
    }
    // FORCE ends sessions still open on the database, which would otherwise make the server refuse
    // the drop.
    test::pgAdmin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

}  // namespace
