/*
 * Checks what the start-up reads from the system file, an SQLite database, and what it decides
 * from it. The tests fill SYSINI, DBSQL and DBINI through small helpers, call the loading
 * functions or StartupTick, and look at the returned text or action, the session and the opened
 * CommonDatabase. The helpers open the file anew at each call and expect its tables to exist, so a
 * fixture or an Installation has to come before them. Another group covers the lock that allows
 * one running copy per program folder, including a copy that ends without unlocking.
 */
#include "start/startup.h"
#include "start/system_file.h"

#include "platform/status_bar.h"
#include "support/installation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace vurn;
using namespace vurn::db;
using namespace vurn::start;
using vurn::test::Installation;
using vurn::test::ProgramFolderScope;

namespace {

// Each call gives a new connection, which closes at the end of the statement when it is not kept,
// so the helpers hold nothing open while the code under test runs.
Connection systemFile() { return Connection::openSqlite(SystemFilePath()); }

// A SYSINI row with every column given; nullopt writes NULL.
struct SysIni {
    // The defaults form a complete row without NULL, so a test changes just the columns it is
    // about. The database mode is not part of it; that comes from DBSQL through setMode.
    std::optional<int> mr = 0;
    std::optional<QString> spath = QStringLiteral("/opt/vurn/BACKUP/");
    std::optional<int> bb = 0;
    std::optional<QString> c1 = QStringLiteral("&H00FAD1AF&");
    std::optional<QString> c2 = QStringLiteral("&H00FFF4E8&");
    std::optional<QString> c3 = QStringLiteral("&H00FFFFFF&");
    std::optional<int> kj = 0;
    std::optional<int> fb = 1;
    std::optional<int> cbit = 0;
    std::optional<QString> fg = QStringLiteral("green.vzk");
};

// An empty optional becomes SQL NULL, while a 0 stays a stored 0: the test is whether a value is
// present, not whether it is non-zero.
Value flagOrNull(std::optional<int> v) { return v ? Value(*v) : Value(Null{}); }

// Adds a row and leaves older ones in place. The first row is the one read, so a test that needs
// its own row to count deletes from SYSINI beforehand.
void insertSysIni(const SysIni& r) {
    systemFile().exec(QStringLiteral("INSERT INTO SYSINI(MR, SPATH, BB, C1, C2, C3, KJ, FB, CBIT, FG) "
                                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {flagOrNull(r.mr), r.spath, flagOrNull(r.bb), r.c1, r.c2, r.c3, flagOrNull(r.kj), flagOrNull(r.fb),
                       flagOrNull(r.cbit), r.fg});
}

// Clears the table first, so there is one row or none afterwards. 0 means embedded, 1 means
// server, and nullopt leaves the table empty, which reads as a first run.
void setMode(std::optional<int> asql) {
    Connection c = systemFile();
    c.exec(QStringLiteral("DELETE FROM DBSQL"));
    if (asql) c.exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {*asql});
}

// The reason between the fixed beginning and end is not checked, as it depends on the driver. A
// mode result such as "0" cannot pass.
bool isFailureText(const QString& t) {
    return t.startsWith(QStringLiteral("无法连接数据库！\r原因：")) && t.endsWith(QStringLiteral("\r请退出！"));
}

class SystemFileTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last: d_ closes its database while the folder still
    // exists. The system file is already there when a test body starts.
    ProgramFolderScope folder_;
    Session s_;
    Databases d_;
};

TEST_F(SystemFileTest, MadeOnceForItsOwnerWithTheSystemAndCommonTables) {
    const QFileInfo info(SystemFilePath());
    ASSERT_TRUE(info.exists());
    // Group and others may neither read nor write the file, which can hold server data; the
    // owner's bits are left out of the comparison.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther),
              QFileDevice::Permissions());
    Connection c = systemFile();
    // The system tables and the common tables share this one file, which is why embedded mode can
    // open it as the common database.
    for (const char* t : {"DBSQL", "DBINI", "SYSINI", "XTUSER", "ZT", "WZLB"}) EXPECT_TRUE(c.tableExists(t)) << t;
    c.exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(0)"));
    // False says that nothing was created. The row written just before must survive, and the mode
    // read next proves it: an emptied file would give FirstRun.
    EXPECT_FALSE(EnsureSystemFile());  // an existing file is kept as it is
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Embedded);
}

TEST_F(SystemFileTest, SettingsComeTrimmedFromTheFirstRow) {
    // Every column differs from the defaults of the second row, so a load from the wrong row would
    // show in each field. The texts carry blanks before, after or on both sides.
    SysIni first;
    first.mr = 1;
    first.spath = QStringLiteral("  /data/backup/  ");
    first.bb = 1;
    first.c1 = QStringLiteral(" &H00FFFFFF& ");
    first.c2 = QStringLiteral("&H00000000&   ");
    first.c3 = QStringLiteral("   &H00112233&");
    first.kj = 1;
    first.fb = 0;
    first.cbit = 1;
    first.fg = QStringLiteral(" Paper.vzk ");
    insertSysIni(first);
    insertSysIni(SysIni{});  // a second row from a later first run is not read
    setMode(0);

    // Success is reported as the mode itself, "0" here, and the same text is put into DbKind.
    EXPECT_EQ(LoadSystemSettings(s_, d_), "0");
    EXPECT_EQ(s_.DbKind, "0");
    EXPECT_TRUE(s_.CustomBackupPath);
    EXPECT_EQ(s_.BackupPath, "/data/backup/");
    EXPECT_TRUE(s_.ShowZeroRows);
    EXPECT_EQ(s_.GridColor1, "&H00FFFFFF&");
    EXPECT_EQ(s_.GridColor2, "&H00000000&");
    EXPECT_EQ(s_.GridColor3, "&H00112233&");
    EXPECT_TRUE(s_.AutoStart);
    // FB is the one flag stored as 0 in this row, so this is the one that must read false.
    EXPECT_FALSE(s_.AutoResolution);
    EXPECT_TRUE(s_.CustomColors);
    EXPECT_EQ(s_.SkinFile, "Paper.vzk");
    ASSERT_TRUE(d_.CommonDatabase.isOpen());
    // In embedded mode the common database is the system file itself.
    EXPECT_EQ(d_.CommonDatabase.databaseName(), SystemFilePath());
}

TEST_F(SystemFileTest, BlankSkinMeansGreenAndUnsetFlagsReadFalse) {
    for (const char* fg : {"", "    "}) {
        Connection c = systemFile();
        // The row of the previous round has to go, or it would stay the first row and be read
        // again.
        c.exec(QStringLiteral("DELETE FROM SYSINI"));
        SysIni row;
        row.fg = QString::fromLatin1(fg);
        row.mr = std::nullopt;
        row.fb = std::nullopt;
        row.bb = 2;  // any non-zero value stored reads as set
        insertSysIni(row);
        setMode(0);
        // Set to true beforehand, so the false below must come from the NULL in FB and not from
        // the session's starting value.
        s_.AutoResolution = true;
        ASSERT_EQ(LoadSystemSettings(s_, d_), "0") << fg;
        EXPECT_EQ(s_.SkinFile, "green.vzk") << '"' << fg << '"';
        EXPECT_FALSE(s_.CustomBackupPath);
        EXPECT_FALSE(s_.AutoResolution);
        EXPECT_TRUE(s_.ShowZeroRows);
    }
}

TEST_F(SystemFileTest, ANullTextColumnOrAMissingRowFailsWithoutChangingTheSession) {
    struct Case {
        const char* what;
        // Empties one text column of an otherwise complete row, so a failure can be traced to that
        // column.
        std::function<void(SysIni&)> spoil;
    };
    const Case cases[] = {
        {"SPATH", [](SysIni& r) { r.spath.reset(); }}, {"C1", [](SysIni& r) { r.c1.reset(); }},
        {"C2", [](SysIni& r) { r.c2.reset(); }},       {"C3", [](SysIni& r) { r.c3.reset(); }},
        {"FG", [](SysIni& r) { r.fg.reset(); }},
    };
    // The mode is valid throughout the loop, which leaves the SYSINI row as the cause of the
    // failures.
    setMode(0);
    for (const auto& c : cases) {
        systemFile().exec(QStringLiteral("DELETE FROM SYSINI"));
        SysIni row;
        // With MR set, a load that took the flags before finding the NULL would turn
        // CustomBackupPath on, which the last check of the round would catch.
        row.mr = 1;
        c.spoil(row);
        insertSysIni(row);
        Session s;
        // Both values differ from what a successful load would store, "0" and "green.vzk", so a
        // partial change cannot go unseen.
        s.DbKind = QStringLiteral("1");
        s.SkinFile = QStringLiteral("before.vzk");
        const QString result = LoadSystemSettings(s, d_);
        EXPECT_TRUE(isFailureText(result)) << c.what << ": " << result.toStdString();
        // The reason names the column that was NULL.
        EXPECT_TRUE(result.contains(QString::fromLatin1(c.what))) << result.toStdString();
        EXPECT_FALSE(IsDatabaseModeResult(result));
        EXPECT_EQ(s.DbKind, "1") << c.what;
        EXPECT_EQ(s.SkinFile, "before.vzk") << c.what;
        EXPECT_FALSE(s.CustomBackupPath) << c.what;  // nothing of the row taken
    }

    // An empty SYSINI fails even though DBSQL holds a valid mode.
    systemFile().exec(QStringLiteral("DELETE FROM SYSINI"));
    EXPECT_TRUE(isFailureText(LoadSystemSettings(s_, d_)));

    // Now the other way round: the settings row is complete and the mode is missing.
    insertSysIni(SysIni{});
    setMode(std::nullopt);
    EXPECT_TRUE(isFailureText(LoadSystemSettings(s_, d_)));
}

TEST_F(SystemFileTest, AMissingSystemFileFails) {
    // The two functions report differently: LoadSystemSettings returns the failure text, while
    // ReadDatabaseMode throws, so its callers need a handler.
    QFile::remove(SystemFilePath());
    EXPECT_TRUE(isFailureText(LoadSystemSettings(s_, d_)));
    EXPECT_THROW(ReadDatabaseMode(), DbError);
}

TEST_F(SystemFileTest, ModeAndServerData) {
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::FirstRun);
    setMode(0);
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Embedded);
    setMode(1);
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Server);

    EXPECT_THROW(ReadServerData(s_), DbError);  // server mode with no server row: damaged
    Connection c = systemFile();
    // The first of two rows counts, and it is trimmed. "(local)" goes into the session unchanged;
    // the change to localhost belongs to the password file.
    c.exec(QStringLiteral("INSERT INTO DBINI(SERVER, UID, PASS) VALUES(?, ?, ?)"), {" (local) ", " sa ", "old secret"});
    c.exec(QStringLiteral("INSERT INTO DBINI(SERVER, UID, PASS) VALUES(?, ?, ?)"), {"other", "other", ""});
    ReadServerData(s_);
    EXPECT_EQ(s_.ServerName, "(local)");
    EXPECT_EQ(s_.ServerUser, "sa");
}

TEST_F(SystemFileTest, StartupTickDecidesTheNextWindow) {
    // One session and one set of databases go through all four stages, so each tick starts from
    // what the previous one left, as do the changes to the system file.
    Session s;
    Databases d;
    StartupOutcome out = StartupTick(s, d);
    EXPECT_EQ(out.action, StartupAction::ShowFirstRun);
    EXPECT_TRUE(out.message.isEmpty());

    setMode(0);
    out = StartupTick(s, d);
    EXPECT_EQ(out.action, StartupAction::ShowLogin);
    EXPECT_TRUE(d.CommonDatabase.isOpen());
    // In embedded mode the panel shows SER; in the server stage below it shows the server's name.
    EXPECT_EQ(platform::StatusBar::textFor(s, ServerPanel), "SER");

    // A server that does not answer ends the program with the failure text, no icon.
    setMode(1);
    systemFile().exec(QStringLiteral("INSERT INTO DBINI(SERVER, UID, PASS) VALUES(?, ?, '')"), {" 127.0.0.1:1 ", "nobody"});
    out = StartupTick(s, d);
    EXPECT_EQ(out.action, StartupAction::EndProgram);
    EXPECT_TRUE(isFailureText(out.message)) << out.message.toStdString();
    EXPECT_FALSE(out.informationIcon);
    // The server data is already in the session although the connection failed, so the panels can
    // show which server was tried.
    EXPECT_EQ(platform::StatusBar::textFor(s, ServerPanel), "127.0.0.1:1");
    EXPECT_EQ(platform::StatusBar::textFor(s, ServerUserPanel), "nobody");
    EXPECT_EQ(platform::StatusBar::textFor(s, ServerPasswordPanel), "PASS");

    // A file that is not a database: the damaged-file message with its icon.
    {
        // Truncating removes the tables written above. The block closes the file, so the text is
        // on disk before the next tick opens it.
        QFile f(SystemFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("this is not a database file at all, just some text that is long enough");
    }
    // A file that exists but cannot be read as a database ends the program; it must not lead to
    // the first run as an empty DBSQL does.
    out = StartupTick(s, d);
    EXPECT_EQ(out.action, StartupAction::EndProgram);
    EXPECT_TRUE(out.informationIcon);
    EXPECT_TRUE(out.message.endsWith(QStringLiteral("\r对不起，系统文件被毁坏，系统不得运行！")));
}

TEST_F(SystemFileTest, OnlyOneRunningCopyPerProgramFolder) {
    SingleInstanceLock first;
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.acquire());  // asking again keeps it
    {
        // The refused lock is destroyed at the end of this block while first still holds. The
        // check after it makes sure that this did not remove the holder's lock file.
        SingleInstanceLock second;
        EXPECT_FALSE(second.acquire());
    }
    EXPECT_TRUE(QFile::exists(SingleInstanceLock::lockFilePath()));
}

// Quitting ends the process at once, without unlocking: the lock of a copy
// that is gone is free for the next start.
TEST_F(SystemFileTest, TheLockOfACopyThatEndedAtOnceIsFree) {
    // A real second process is needed, because a lock object in this one would be released by its
    // destructor.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock held;
        // _Exit runs no destructors and no exit handlers, so the lock is not released and the
        // child does not run the test program's own clean-up. The exit code tells the parent
        // whether the lock was held: 0 if so, 3 if not.
        std::_Exit(held.acquire() ? 0 : 3);
    }
    int status = 0;
    // Waiting makes sure the child has ended before its lock is tried.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Without this check the test could pass for the wrong reason: a child that never got the lock
    // leaves nothing to take over.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(QFile::exists(SingleInstanceLock::lockFilePath()));  // left behind
    SingleInstanceLock next;
    EXPECT_TRUE(next.acquire());
}

TEST_F(SystemFileTest, TheLockIsFreeAgainWhenItsHolderEnds) {
    { SingleInstanceLock first;
      // The closing brace destroys first and so releases the lock, in contrast to the child
      // process above.
      ASSERT_TRUE(first.acquire()); }
    SingleInstanceLock next;
    EXPECT_TRUE(next.acquire());
}

// The mode decides where CommonDatabase opens.
class SettingsModeTest : public ::testing::TestWithParam<Engine> {};

TEST_P(SettingsModeTest, CommonDatabaseOpensWhereTheModeSays) {
    // The Installation must come first, since the two helpers after it write to the system file.
    Installation inst(GetParam());
    insertSysIni(SysIni{});
    setMode(inst.server() ? 1 : 0);
    // Server and login are taken over from the installation, but the mode is cleared, so a "0" or
    // "1" in the result has to come from DBSQL.
    Session s = inst.session;
    s.DbKind.clear();
    Databases d;
    EXPECT_EQ(LoadSystemSettings(s, d), inst.server() ? "1" : "0");
    ASSERT_TRUE(d.CommonDatabase.isOpen());
    EXPECT_EQ(d.CommonDatabase.engine(), GetParam());
    EXPECT_TRUE(d.CommonDatabase.tableExists("XTUSER"));
    if (inst.server()) {
        // An unreachable server: the failure text with the driver's reason, the mode unchanged.
        s.ServerName = QStringLiteral("127.0.0.1:1");
        // Changing the name in the session is enough to make the load fail, so LoadSystemSettings
        // connects to the session's server and does not fetch it from DBINI.
        const QString failed = LoadSystemSettings(s, d);
        EXPECT_TRUE(isFailureText(failed)) << failed.toStdString();
        // The text must be longer than its fixed frame with nothing after 原因：, so some reason is
        // in it.
        EXPECT_GT(failed.size(), QStringLiteral("无法连接数据库！\r原因：\r请退出！").size());
        // The connection opened by the first load must not remain after the failed one, or the
        // program could go on working with the old server.
        EXPECT_FALSE(d.CommonDatabase.isOpen());
    }
}

TEST(StartupServerTest, StartupOpensTheServerOfTheSystemFile) {
    if (!vurn::test::havePostgres()) GTEST_SKIP() << "VURNMAT_TEST_PG not set";
    Installation inst(Engine::Postgres);
    setMode(1);
    systemFile().exec(QStringLiteral("INSERT INTO DBINI(SERVER, UID, PASS) VALUES(?, ?, '')"),
                      {u' ' + inst.session.ServerName + u' ', inst.session.ServerUser});
    // The session starts empty, so the server name found in it afterwards can only have come from
    // the DBINI row, with its blanks trimmed.
    Session s;
    Databases d;
    const StartupOutcome out = StartupTick(s, d);
    EXPECT_EQ(out.action, StartupAction::ShowLogin) << out.message.toStdString();
    EXPECT_TRUE(s.isServerMode());
    EXPECT_EQ(s.ServerName, inst.session.ServerName);
    ASSERT_TRUE(d.CommonDatabase.isOpen());
    EXPECT_TRUE(d.CommonDatabase.isPostgres());
}

INSTANTIATE_TEST_SUITE_P(Engines, SettingsModeTest, ::testing::ValuesIn(vurn::test::engines()),
                         [](const auto& info) { return vurn::test::engineName(info.param); });

}  // namespace
