// Backups of the set's and the common database under their file names, and
// that they restore: the SQLite copies open, the PostgreSQL dumps go back
// with pg_restore.

#include "accountsets/backup.h"
#include "sets.h"
#include "support/pg_params.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace vurn;
using namespace vurn::accountsets;

namespace {

const QDate kToday(2026, 5, 12);

class BackupTest : public test::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        inst->enter(createSet(*inst, "总账"));
        inst->dbs.AccountSetDatabase.exec("INSERT INTO RKDT(BH, XZ) VALUES(?, 0)", {"C1202605001"});
    }
    QString backupFile(const QString& name) const { return QDir(inst->session.BackupPath).filePath(name); }

    // The rows a restored copy must hold, one text per row.
    static QStringList rows(const db::Connection& c, const QString& sql, const QStringList& money = {}) {
        QStringList out;
        db::Statement s(c, sql);
        s.readAsMoney(money).exec();
        while (s.next()) {
            QStringList cells;
            for (int i = 0; i < s.columnCount(); ++i) cells << s.text(i);
            out << cells.join(u'|');
        }
        return out;
    }
    const QString ztRows = QStringLiteral("SELECT BH, MC, PASS, MON, XS FROM ZT ORDER BY ID");
    const QStringList ztMoney = {QStringLiteral("XS")};
    const QString voucherRows = QStringLiteral("SELECT BH, XZ FROM RKDT ORDER BY ID");

    // Restores a dump into a new scratch database and opens it.
    db::Connection restore(test::ScratchDatabase& into, const QString& dump) {
        const auto pg = test::pgParamsOf(test::pgConnectionString());
        QStringList args{"--no-owner", "--exit-on-error", "--dbname=" + into.name()};
        if (!pg.host.isEmpty()) args << "--host=" + pg.host;
        if (pg.port > 0) args << "--port=" + QString::number(pg.port);
        if (!pg.user.isEmpty()) args << "--username=" + pg.user;
        args << dump;
        QProcess p;
        p.start("pg_restore", args);
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return into.connect();
    }
};

TEST_P(BackupTest, BothDatabasesGoUnderTheirNamesAndRestore) {
    const auto r = BackupAccountSet(inst->session, kToday);
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.message.toStdString();
    EXPECT_EQ(r.message, "数据备份完毕！");
    const QStringList expected =
        inst->server() ? QStringList{"VurnCL20031.vzs", "VurnCL2003ZT.vzs"}
                       : QStringList{"VurnCL2003-1-2026-05-12.vzd", "LOGO-2026-05-12.vzd"};
    EXPECT_EQ(r.files, (QStringList{backupFile(expected[0]), backupFile(expected[1])}));
    EXPECT_EQ(BackupFilePaths(inst->session, kToday), r.files);
    // Only the finished files are left, and only their owner can read them.
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(QDir(inst->session.BackupPath).entryList(QDir::Files, QDir::Name), sorted);
    for (const QString& f : r.files) EXPECT_TRUE(test::privateToOwner(f)) << f.toStdString();

    const QStringList setRows = rows(inst->dbs.AccountSetDatabase, voucherRows);
    const QStringList commonRows = rows(inst->dbs.CommonDatabase, ztRows, ztMoney);
    ASSERT_EQ(setRows.size(), 1);
    ASSERT_EQ(commonRows.size(), 1);
    if (inst->server()) {
        test::ScratchDatabase setCopy(db::Engine::Postgres), commonCopy(db::Engine::Postgres);
        EXPECT_EQ(rows(restore(setCopy, r.files[0]), voucherRows), setRows);
        EXPECT_EQ(rows(restore(commonCopy, r.files[1]), ztRows, ztMoney), commonRows);
    } else {
        EXPECT_EQ(rows(db::Connection::openSqlite(r.files[0]), voucherRows), setRows);
        EXPECT_EQ(rows(db::Connection::openSqlite(r.files[1]), ztRows, ztMoney), commonRows);
    }
}

// A second run replaces the files of its names with the current content.
TEST_P(BackupTest, LaterRunReplacesTheFiles) {
    ASSERT_EQ(BackupAccountSet(inst->session, kToday).outcome, BackupOutcome::Done);
    inst->dbs.AccountSetDatabase.exec("INSERT INTO RKDT(BH, XZ) VALUES(?, 1)", {"C1202605002"});
    const auto r = BackupAccountSet(inst->session, kToday);
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.message.toStdString();
    EXPECT_EQ(QDir(inst->session.BackupPath).entryList(QDir::Files).size(), 2);
    const QStringList setRows = rows(inst->dbs.AccountSetDatabase, voucherRows);
    ASSERT_EQ(setRows.size(), 2);
    if (inst->server()) {
        test::ScratchDatabase copy(db::Engine::Postgres);
        EXPECT_EQ(rows(restore(copy, r.files[0]), voucherRows), setRows);
    } else {
        EXPECT_EQ(rows(db::Connection::openSqlite(r.files[0]), voucherRows), setRows);
    }
}

TEST_P(BackupTest, FolderWithOrWithoutClosingSeparatorAndWithAQuote) {
    const QString folder = QDir(inst->home()).filePath("O'Neil BAK");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {folder, folder + "/"}) {
        inst->session.BackupPath = path;
        const auto r = BackupAccountSet(inst->session, kToday);
        ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.message.toStdString();
        for (const QString& f : r.files) {
            EXPECT_EQ(QFileInfo(f).absolutePath(), QDir(folder).absolutePath());
            EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        }
    }
}

// Failures show the error number, two blanks and the description; nothing
// half-written is left under a backup's name.
TEST_P(BackupTest, FailuresReportNumberAndDescription) {
    const QRegularExpression form("^-?\\d+  \\S");

    inst->session.BackupPath = QDir(inst->home()).filePath("NO-SUCH-FOLDER");
    auto r = BackupAccountSet(inst->session, kToday);
    EXPECT_EQ(r.outcome, BackupOutcome::Failed);
    EXPECT_TRUE(form.match(r.message).hasMatch()) << r.message.toStdString();
    EXPECT_TRUE(r.files.isEmpty());
    EXPECT_FALSE(QDir(inst->session.BackupPath).exists());  // the backup creates no folder

    // A set whose database is gone: the first step fails, the second never runs.
    inst->session.BackupPath = QDir(inst->home()).filePath("BACKUP");
    inst->session.CurSetCode = "7";
    r = BackupAccountSet(inst->session, kToday);
    EXPECT_EQ(r.outcome, BackupOutcome::Failed);
    EXPECT_TRUE(form.match(r.message).hasMatch()) << r.message.toStdString();
    if (inst->server()) {
        EXPECT_TRUE(r.message.contains(inst->serverName("7"))) << r.message.toStdString();
    }
    EXPECT_TRUE(QDir(inst->session.BackupPath).entryList(QDir::Files).isEmpty());
    // The missing set's file is not created by the attempt.
    if (!inst->server()) {
        EXPECT_FALSE(QFileInfo::exists(db::AccountSetFilePath("7")));
    }
}

// Another workstation holds a table of the set for as long as the backup
// runs: the server's backup waits as long as any statement of the program
// waits for data in use, then fails with the program's words and the reason
// every other lock wait gives, and leaves no file. The client library's
// warning about a password file others may read comes first, and is not
// the reason.
TEST_P(BackupTest, AServerBackupBehindAHeldTableFailsAfterTheLockWait) {
    if (!inst->server()) GTEST_SKIP() << "a server's backup";
    const QString passwords = QDir(inst->home()).filePath(QStringLiteral("pgpass-open"));
    {
        QFile f(passwords);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nosuchhost:5432:*:nobody:secret\n");
    }
    QFile::setPermissions(passwords, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QByteArray oldPasswords = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", passwords.toUtf8());
    db::Connection other = inst->openSet(inst->session.CurSetCode);
    db::Transaction holding(other);
    other.exec("LOCK TABLE RKDT IN ACCESS EXCLUSIVE MODE");
    QElapsedTimer waited;
    waited.start();
    const auto r = BackupAccountSet(inst->session, kToday);
    EXPECT_GE(waited.elapsed(), db::kDefaultLockWaitMs);
    holding.commit();
    if (oldPasswords.isNull()) qunsetenv("PGPASSFILE");
    else qputenv("PGPASSFILE", oldPasswords);

    EXPECT_EQ(r.outcome, BackupOutcome::Failed);
    EXPECT_TRUE(r.files.isEmpty());
    EXPECT_TRUE(QDir(inst->session.BackupPath).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(r.message, QStringLiteral("1  无法备份数据库：%1（数据正被其他工作站使用）").arg(inst->serverName("1")));
}

// What pg_dump printed, told after the program's words: its error line
// without its tags, never a warning before it; a failed query gives the
// server's words without their severity, in the server's language; a table
// held past the lock wait gives the reason of every other lock wait.
TEST(PgDumpFailureReasonTest, TheErrorLineIsToldNotAWarningBeforeIt) {
    const QString passwordWarning = QStringLiteral(
        "WARNING: password file \"/home/u/.pgpass\" has group or world access; permissions should be u=rw (0600) or less\n");
    const QString lockDetail = QStringLiteral("pg_dump: detail: Query was: LOCK TABLE public.rkdt IN ACCESS SHARE MODE\n");
    const struct {
        const char* what;
        QString printed;
        QString reason;
    } cases[] = {
        {"a lock wait, the server speaking Chinese",
         QStringLiteral("pg_dump: error: query failed: 错误:  由于语句执行超时，正在取消查询命令\n") + lockDetail,
         db::dataInUseReason()},
        {"a lock wait after two warnings",
         passwordWarning + QStringLiteral("pg_dump: warning: could not find where to insert IF EXISTS in statement\n"
                                          "pg_dump: error: query failed: ERROR:  canceling statement due to statement "
                                          "timeout\n") +
             lockDetail,
         db::dataInUseReason()},
        {"another failed query: the server's words, a head before a colon",
         passwordWarning + QStringLiteral("pg_dump: error: query failed: 错误:  权限不够: 表 rkdt\n"
                                          "pg_dump: detail: Query was: SELECT 1 FROM rkdt\n"),
         QStringLiteral("权限不够: 表 rkdt")},
        {"a connection that fails, after a warning",
         passwordWarning + QStringLiteral("pg_dump: error: connection to server at \"127.0.0.1\", port 5432 failed: "
                                          "致命错误:  数据库 \"vurncl20037\" 不存在\n"),
         QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: 致命错误:  数据库 \"vurncl20037\" 不存在")},
        {"a file that cannot be written",
         QStringLiteral("pg_dump: error: could not open output file \"/b/x.vzs\": Permission denied\n"),
         QStringLiteral("could not open output file \"/b/x.vzs\": Permission denied")},
        {"no error line: the last line", QStringLiteral("pg_dump: warning: a\nsomething went wrong\n"),
         QStringLiteral("something went wrong")},
        {"nothing printed", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db::pgDumpFailureReason(c.printed), c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
