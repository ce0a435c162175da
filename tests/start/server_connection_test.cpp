/*
 * Checks how the typed server data is saved, tried out and abandoned. The setup tests send texts
 * through SaveServerData or StorePgPassword and then read back the DBINI row, the password file,
 * its permissions and the session. The connection tests go from the typed texts through
 * ServerTestParams to a real PostgreSQL connection, and those built on ServerTest skip themselves
 * when no test server is configured. Environment and folders belong to the fixtures, which are in
 * place before a test body asks for a path.
 */
#include "start/pgpass.h"
#include "start/server_connection.h"
#include "start/system_file.h"

#include "platform/status_bar.h"
#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::db;
using namespace vurn::start;
using vurn::test::Installation;
using vurn::test::ProgramFolderScope;
using vurn::test::ScopedEnv;

namespace {

// A file that cannot be opened reads as a null string, which compares equal to "", so a missing
// file fails the comparison with the expected lines instead of stopping the test.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// The assertion leaves only this helper, not the test that called it. The file is closed by its
// destructor, so the text is on disk before the code under test opens it.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Both owner bits must be set and the group and other bits must all be clear: 0600 passes, 0640
// and 0400 fail. The owner's execute bit is not looked at.
bool ownerOnly(const QString& path) {
    const auto p = QFileInfo(path).permissions();
    return (p & (QFileDevice::ReadOwner | QFileDevice::WriteOwner)) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           !(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                  QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// The home folder (and so ~/.pgpass) is the test's own.
class ServerSetupTest : public ::testing::Test {
protected:
    QString pgpass() const { return QDir(home_.path()).filePath(QStringLiteral(".pgpass")); }
    Connection systemFile() const { return Connection::openSqlite(SystemFilePath()); }

    // Members are built in the order written, so home_ has to stand before homeEnv_, which takes
    // its path. They are destroyed backwards, so the folder outlives the variable that points to
    // it. PGPASSFILE gets no value, because libpq's variable would otherwise lead away from the
    // .pgpass in this home.
    QTemporaryDir home_;
    ScopedEnv homeEnv_{"HOME", home_.path().toUtf8()};
    ScopedEnv passFileEnv_{"PGPASSFILE", std::nullopt};
    ProgramFolderScope folder_;
};

TEST_F(ServerSetupTest, MissingServerOrLoginWritesNothing) {
    // Blanks count as nothing typed. The server is looked at first, so with both fields empty the
    // answer is still ServerMissing.
    EXPECT_EQ(SaveServerData("  ", "sa", "pw"), ServerSaveResult::ServerMissing);
    EXPECT_EQ(SaveServerData("", "", "pw"), ServerSaveResult::ServerMissing);
    EXPECT_EQ(SaveServerData("db1", "   ", "pw"), ServerSaveResult::LoginMissing);
    EXPECT_EQ(messageOf(ServerSaveResult::ServerMissing), "对不起，请将服务器名称或IP地址输入完整！");
    EXPECT_EQ(messageOf(ServerSaveResult::LoginMissing), "对不起，请将服务器用户名称输入完整！");
    // A refused save must stop before either store is touched: no DBINI row and no password file.
    EXPECT_EQ(systemFile().scalar(QStringLiteral("SELECT COUNT(*) FROM DBINI")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(pgpass()));
}

TEST_F(ServerSetupTest, SavingKeepsTheTypedServerAndThePasswordOnlyInThePasswordFile) {
    // A row with a stored password stands there first, so the checks below also show that saving
    // replaces it: one row comes back, and its PASS is empty.
    systemFile().exec(QStringLiteral("INSERT INTO DBINI(SERVER, UID, PASS) VALUES('old', 'old', 'old secret')"));
    QString error;
    // The blanks around the three texts are kept in DBINI for server and login, but the password
    // file gets the trimmed forms, since a blank there would be part of the field and would not
    // match.
    ASSERT_EQ(SaveServerData(" db.example.org:6543 ", " vurn ", " s3cret ", &error), ServerSaveResult::Saved)
        << error.toStdString();

    Connection c = systemFile();
    Statement st(c, QStringLiteral("SELECT SERVER, UID, PASS FROM DBINI"));
    st.exec();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text("SERVER"), " db.example.org:6543 ");  // as typed; the start-up trims
    EXPECT_EQ(st.text("UID"), " vurn ");
    // The column must hold an empty text, not NULL; the comparison on the next line is not relied
    // on to tell the two apart.
    EXPECT_FALSE(st.isNull("PASS"));
    EXPECT_EQ(st.text("PASS"), "");
    EXPECT_FALSE(st.next());

    // Every database of that server for that login: the common one and the account sets'.
    EXPECT_EQ(readAll(pgpass()), "db.example.org:6543:*:vurn:s3cret\n");
    EXPECT_TRUE(ownerOnly(pgpass()));

    // A new session shows the way back: ReadServerData trims what DBINI holds. The panel shows the
    // word PASS although the stored column is empty, so it does not depend on the password.
    Session s;
    ReadServerData(s);
    EXPECT_EQ(s.ServerName, "db.example.org:6543");
    EXPECT_EQ(platform::StatusBar::textFor(s, ServerPasswordPanel), "PASS");
}

TEST_F(ServerSetupTest, PasswordFileKeepsOtherEntriesAndReplacesTheSameOne) {
    // Beside the entry to be replaced stand a comment, another host, and the same host and user
    // with a port of its own. Each differs from the new entry in one way that must keep it from
    // being overwritten.
    writeFile(pgpass(),
              "# my servers\n"
              "other.host:5432:*:vurn:keep-me\n"
              "localhost:*:*:postgres:old-one\n"
              "localhost:5433:*:postgres:other-port\n");
    QFile::setPermissions(pgpass(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
    // "(local)" is written as localhost, and with no port typed the port field is *. The key
    // localhost:*:*:postgres therefore matches the third line, while the one with 5433 stays, and
    // the order of lines is kept.
    ASSERT_EQ(SaveServerData("(local)", "postgres", "new-one"), ServerSaveResult::Saved);
    EXPECT_EQ(readAll(pgpass()),
              "# my servers\n"
              "other.host:5432:*:vurn:keep-me\n"
              "localhost:*:*:postgres:new-one\n"
              "localhost:5433:*:postgres:other-port\n");
    EXPECT_TRUE(ownerOnly(pgpass()));  // a looser file is made private again
}

TEST_F(ServerSetupTest, PasswordFileEscapesAndFollowsPgpassfile) {
    // A colon separates the fields, so one inside a field gets a backslash, and so does a
    // backslash itself. Without the C++ quoting, a\b becomes a\\b and p:w\d becomes p\:w\\d; the *
    // for any database is left bare.
    EXPECT_EQ(pgPassLine("::1", "5432", "*", "a\\b", "p:w\\d"), "\\:\\:1:5432:*:a\\\\b:p\\:w\\\\d");

    // The folder conf has not been made in the fresh home, so storing must create it as well as
    // the file.
    const QString elsewhere = QDir(home_.path()).filePath(QStringLiteral("conf/pass"));
    ScopedEnv pointed("PGPASSFILE", elsewhere.toUtf8());
    ASSERT_TRUE(StorePgPassword("h", "*", "*", "u:1", "first"));
    ASSERT_TRUE(StorePgPassword("h", "*", "*", "u:1", "second"));  // found again through its escaped user
    EXPECT_EQ(readAll(elsewhere), "h:*:*:u\\:1:second\n");
    EXPECT_TRUE(ownerOnly(elsewhere));
    EXPECT_FALSE(QFile::exists(pgpass()));
}

TEST_F(ServerSetupTest, AbandoningTheSetupMakesTheNextStartAFirstRun) {
    // The stored 1 means server mode. After abandoning, the mode must read as it does for a system
    // file whose DBSQL was never filled.
    systemFile().exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(1)"));
    AbandonServerSetup();
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::FirstRun);
}

class ServerTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies may use inst_ without a null
    // check. The pointer also delays building the Installation until a server is known to be
    // there.
    void SetUp() override {
        if (!vurn::test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
        inst_ = std::make_unique<Installation>(Engine::Postgres, QStringLiteral("1"));
    }
    std::unique_ptr<Installation> inst_;
};

TEST_F(ServerTest, TheTestOpensTheCommonDatabaseWithTheTypedData) {
    const QString server = u' ' + inst_->session.ServerName + u' ';
    // The blanks added around server, login and password stand for careless typing; the connection
    // can only succeed here if server and login are trimmed on the way.
    const ServerTestResult ok = TestServerConnection(server, inst_->session.ServerUser + u' ', QStringLiteral(" any "));
    EXPECT_TRUE(ok.ok) << ok.reason.toStdString();
    EXPECT_EQ(ok.message, "测试联接成功！请将系统连接参数进行保存，运行建库程序！");
    EXPECT_TRUE(ok.reason.isEmpty());
}

// The test waits thirty seconds for the typed server, whose data it takes
// trimmed; the wait reaches the client library with the connection.
TEST(ServerTestData, TheTestTakesTheTrimmedDataAndWaitsThirtySeconds) {
    const db::PgParams p = ServerTestParams(QStringLiteral(" db.example.org:6543 "), QStringLiteral(" vurnadmin "),
                                            QStringLiteral(" pw "));
    EXPECT_EQ(p.host, "db.example.org");
    EXPECT_EQ(p.port, 6543);
    EXPECT_EQ(p.user, "vurnadmin");
    EXPECT_EQ(p.password, "pw");
    EXPECT_EQ(p.database, db::pgDatabaseName(db::CommonDatabaseName()));
    EXPECT_EQ(p.connectTimeoutSeconds, 30);
}

TEST_F(ServerTest, TheTestsWaitReachesTheClientLibrary) {
    // The options are read back from the opened connection, not from the parameters, so a timeout
    // lost between the two would show.
    Connection c = Connection::openPostgres(
        ServerTestParams(inst_->session.ServerName, inst_->session.ServerUser, QString()));
    EXPECT_TRUE(c.qt().connectOptions().contains(QStringLiteral("connect_timeout=30")))
        << c.qt().connectOptions().toStdString();
}

TEST_F(ServerTest, TheTestFailsForAWrongServerLoginOrMissingDatabase) {
    struct Case {
        const char* what;
        QString server;
        QString login;
    };
    // Port 1 on the local machine stands for a server that does not answer; the second case
    // reaches the real server with a role it does not know. Both give the same message, so the
    // reason is what tells them apart.
    const Case cases[] = {
        {"no server there", QStringLiteral("127.0.0.1:1"), inst_->session.ServerUser},
        {"unknown login", inst_->session.ServerName, QStringLiteral("no_such_role_vurn")},
    };
    for (const auto& c : cases) {
        const ServerTestResult r = TestServerConnection(c.server, c.login, QStringLiteral("pw"));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message, "测试联接失败，系统数据库不存在，请运行建库程序！谢谢！") << c.what;
        EXPECT_FALSE(r.reason.isEmpty()) << c.what;
    }
    // The common database not created yet.
    setServerDatabasePrefix(vurn::test::uniqueName(QStringLiteral("none")) + u'_');
    // Server and login are the ones that work elsewhere in this fixture, so the failure comes from
    // the common database's name, which now carries a prefix nobody has created a database for.
    const ServerTestResult missing = TestServerConnection(inst_->session.ServerName, inst_->session.ServerUser, "pw");
    EXPECT_FALSE(missing.ok);
}

}  // namespace
