// Backups of the set's and the common database under their file names, and
// that they restore: the SQLite copies open, the PostgreSQL dumps go back
// with pg_restore.

#include "accountsets/backup.h"
#include "sets.h"
#include "db/databases.h"
#include "support/pg_params.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <thread>

using namespace vurn;
using namespace vurn::accountsets;

namespace {

const QDate kToday(2026, 5, 12);

// The desktops the server's backup is tried on: pg_dump and the client
// library speak the desktop's language, the server its own.
const char* const kDesktops[] = {"zh_CN.UTF-8", "C"};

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

    // Runs the body on each desktop while another workstation holds a table
    // of the set.
    template <typename Body>
    void onEachDesktopBehindAHeldTable(Body body) {
        db::Connection other = inst->openSet(inst->session.CurSetCode);
        for (const char* desktop : kDesktops) {
            SCOPED_TRACE(desktop);
            const test::DesktopLanguage language(desktop);
            db::Transaction holding(other);
            other.exec("LOCK TABLE RKDT IN ACCESS EXCLUSIVE MODE");
            body();
            holding.commit();
        }
    }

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
    const test::ScopedEnv passwordFile("PGPASSFILE", passwords.toUtf8());
    onEachDesktopBehindAHeldTable([&] {
        QElapsedTimer waited;
        waited.start();
        const auto r = BackupAccountSet(inst->session, kToday);
        EXPECT_GE(waited.elapsed(), db::kDefaultLockWaitMs);

        EXPECT_EQ(r.outcome, BackupOutcome::Failed);
        EXPECT_TRUE(r.files.isEmpty());
        EXPECT_TRUE(QDir(inst->session.BackupPath).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(r.message, QStringLiteral("1  无法备份数据库：%1（数据正被其他工作站使用）").arg(inst->serverName("1")))
            << r.message.toStdString();
    });
}

// A backup that cannot log in tells why in the words the client library
// speaks to the desktop, as the program's own failed connection does.
TEST_P(BackupTest, AServerBackupThatCannotLogInSaysWhyInTheDesktopsLanguage) {
    if (!inst->server()) GTEST_SKIP() << "a server's backup";
    const db::PgParams p = db::serverParams(inst->session, db::AccountSetDatabaseName("1"));
    if (p.host.isEmpty() || p.port <= 0) GTEST_SKIP() << "the test server is reached by host and port";
    inst->session.ServerUser = QStringLiteral("vurn_no_such_login");
    const struct {
        const char* desktop;
        QString head;
    } desktops[] = {
        {"zh_CN.UTF-8", QStringLiteral("连接到\"%1\"上的服务器，端口%2失败：").arg(p.host).arg(p.port)},
        {"C", QStringLiteral("connection to server at \"%1\", port %2 failed: ").arg(p.host).arg(p.port)},
    };
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.desktop);
        const test::DesktopLanguage language(d.desktop);
        const auto r = BackupAccountSet(inst->session, kToday);
        EXPECT_EQ(r.outcome, BackupOutcome::Failed);
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("1  无法备份数据库：%1（").arg(inst->serverName("1")) + d.head))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("vurn_no_such_login"))) << r.message.toStdString();
        EXPECT_FALSE(r.message.contains(QStringLiteral("pg_dump"))) << r.message.toStdString();
        EXPECT_TRUE(QDir(inst->session.BackupPath).entryList(QDir::Files).isEmpty());
    }
}

// A login without the right to read a table of the set: the server's own
// words for that, not data in use, and at once.
TEST_P(BackupTest, AServerBackupWithoutARightGivesTheServersWords) {
    if (!inst->server()) GTEST_SKIP() << "a server's backup";
    const QString role = QStringLiteral("vurn_backup_%1").arg(QCoreApplication::applicationPid());
    db::Connection& set = inst->dbs.AccountSetDatabase;
    // A role's name is an identifier: it cannot be bound.
    set.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    struct DropRole {
        db::Connection& c;
        QString role;
        ~DropRole() {
            try {
                c.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
                c.exec(QStringLiteral("DROP ROLE %1").arg(role));
            } catch (const db::DbError&) {
            }
        }
    } dropRole{set, role};
    set.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(role));
    set.exec(QStringLiteral("GRANT SELECT ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role));
    set.exec(QStringLiteral("REVOKE SELECT ON RKDT FROM %1").arg(role));
    inst->session.ServerUser = role;

    // What the server says to that login of the table, in its language.
    QString denied;
    {
        db::Connection asRole = db::Connection::openPostgres(db::serverParams(inst->session, db::AccountSetDatabaseName("1")));
        db::Transaction t(asRole);
        try {
            asRole.exec("LOCK TABLE RKDT IN ACCESS SHARE MODE");
        } catch (const db::DbError& e) {
            denied = db::failureWords(e.message(), true);
        }
    }
    ASSERT_FALSE(denied.isEmpty());
    for (const char* desktop : kDesktops) {
        SCOPED_TRACE(desktop);
        const test::DesktopLanguage language(desktop);
        const auto r = BackupAccountSet(inst->session, kToday);
        EXPECT_EQ(r.outcome, BackupOutcome::Failed);
        EXPECT_EQ(r.message, QStringLiteral("1  无法备份数据库：%1（%2）").arg(inst->serverName("1"), denied))
            << r.message.toStdString();
    }
}

// The server ends the backup's connection while it waits for a held table:
// the lost connection, as every other statement tells it, not data in use.
TEST_P(BackupTest, AServerBackupWhoseConnectionEndsTellsTheLostConnection) {
    if (!inst->server()) GTEST_SKIP() << "a server's backup";
    onEachDesktopBehindAHeldTable([&] {
        BackupResult r;
        std::atomic_bool done = false;
        std::thread backup([&] {
            r = BackupAccountSet(inst->session, kToday);
            done = true;
        });
        // The backup's wait for the table is seen before it can run out:
        // pg_dump waits the whole lock wait for it.
        const db::Connection& admin = inst->dbs.CommonDatabase;
        qint64 ended = 0;
        while (ended == 0 && !done) {
            const QVariant pid = admin.scalar(
                QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = 'pg_dump' "
                               "AND wait_event_type = 'Lock' AND datname = ?"),
                {inst->serverName("1")});
            const QString end = QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER))");
            if (pid.isValid() && admin.scalar(end, {pid.toLongLong()}).toBool())
                ended = pid.toLongLong();
            else
                QThread::msleep(20);
        }
        backup.join();
        EXPECT_NE(ended, 0) << "the backup never waited for the table";
        EXPECT_EQ(r.outcome, BackupOutcome::Failed);
        EXPECT_EQ(r.message, QStringLiteral("1  无法备份数据库：%1（与数据库的联接已断开）").arg(inst->serverName("1")))
            << r.message.toStdString();
        EXPECT_TRUE(QDir(inst->session.BackupPath).entryList(QDir::Files).isEmpty());
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
