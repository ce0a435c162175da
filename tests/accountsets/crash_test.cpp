// Killing the program in the middle of creating or deleting account sets, or
// of its first start, never leaves an installation that cannot go on: every
// registered set opens with all its tables, a new set can always be created,
// and the program folder always starts, to the first run or to the login.
//
// A helper process performs the operation and is killed with SIGKILL after a
// random delay spread over the operation's measured duration. The seed is
// printed; VURN_CRASH_SEED repeats a run.

#include "accountsets/account_sets.h"
#include "accountsets/creation.h"
#include "accountsets/deletion.h"
#include "accountsets/wizard.h"
#include "db/schema.h"
#include "sets.h"
#include "start/login.h"
#include "start/startup.h"
#include "support/server_sessions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

#include <algorithm>
#include <iostream>
#include <vector>

using namespace vurn;
using namespace vurn::accountsets;

namespace {

constexpr int kKills = 100;

quint32 seed() {
    bool ok = false;
    const quint32 s = qEnvironmentVariable("VURN_CRASH_SEED").toUInt(&ok);
    return ok ? s : 20261213u;
}

// One run of the helper, with the environment of the installation.
class Helper {
public:
    Helper(bool server, const QString& home) {
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("VURNMAT_HOME"), home);
        env_.insert(QStringLiteral("VURN_CRASH_SERVER"), server ? QStringLiteral("1") : QStringLiteral("0"));
        env_.insert(QStringLiteral("VURN_CRASH_PREFIX"), db::pgDatabaseName(QString()));
        // The server goes on with a statement a killed helper had sent; its
        // sessions carry this name so a test can wait for them to end.
        env_.insert(QStringLiteral("PGAPPNAME"), appName());
        // The first start writes PostgreSQL's password file and the ODBC files:
        // never the user's own.
        env_.insert(QStringLiteral("PGPASSFILE"), QDir(home).filePath(QStringLiteral("pgpass")));
        env_.insert(QStringLiteral("HOME"), home);
        env_.insert(QStringLiteral("ODBCINI"), QDir(home).filePath(QStringLiteral(".odbc.ini")));
        env_.insert(QStringLiteral("ODBCSYSINI"), home);
    }

    // Runs the operation to its end and returns the duration of each one in microseconds.
    std::vector<qint64> complete(const QString& op, int count) {
        QProcess p;
        start(p, op, QString::number(count));
        p.waitForFinished(120000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << op.toStdString() << ": " << p.readAllStandardError().toStdString();
        std::vector<qint64> micros;
        for (const QString& line : out.split(u'\n'))
            if (line.startsWith(QLatin1String("done "))) micros.push_back(line.mid(5).toLongLong());
        return micros;
    }

    // Starts the operation, kills the process `delay` microseconds after it
    // began, and fails the test when the operation itself failed first.
    void killAfter(const QString& op, qint64 delay) {
        QProcess p;
        start(p, op, QString());
        QByteArray out;
        const QDeadlineTimer deadline(30000);
        while (!out.contains("start\n") && p.state() == QProcess::Running && !deadline.hasExpired()) {
            p.waitForReadyRead(10000);
            out += p.readAllStandardOutput();
        }
        QThread::usleep(static_cast<unsigned long>(delay));
        if (p.state() == QProcess::Running) ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(30000);
        if (p.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(p.exitCode(), 0) << op.toStdString() << ": " << p.readAllStandardError().toStdString();
        }
    }

    QProcessEnvironment& env() { return env_; }

    static QString appName() {
        return QStringLiteral("vurn_crash_%1").arg(QCoreApplication::applicationPid());
    }

    // Waits until the server has finished what the killed helper left running,
    // so the next step sees the databases as the helper left them.
    static void waitForSessionsToEnd(const db::Connection& c) {
        EXPECT_TRUE(test::eventually([&] {
            return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = ?"), {appName()})
                       .toInt() == 0;
        })) << "a killed helper's server session did not end";
    }

private:
    void start(QProcess& p, const QString& op, const QString& count) {
        p.setProcessEnvironment(env_);
        QStringList args{op};
        if (!count.isEmpty()) args << count;
        p.start(QStringLiteral(VURN_CRASH_HELPER), args);
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    QProcessEnvironment env_;
};

// The program folder of this process for a scope.
class ProgramFolderOverride {
public:
    explicit ProgramFolderOverride(const QString& folder) : old_(qgetenv("VURNMAT_HOME")) {
        qputenv("VURNMAT_HOME", folder.toUtf8());
    }
    ~ProgramFolderOverride() { qputenv("VURNMAT_HOME", old_); }
    ProgramFolderOverride(const ProgramFolderOverride&) = delete;
    ProgramFolderOverride& operator=(const ProgramFolderOverride&) = delete;

private:
    QByteArray old_;
};

qint64 median(std::vector<qint64> v) {
    if (v.empty()) return 1000;
    std::sort(v.begin(), v.end());
    return std::max<qint64>(v[v.size() / 2], 1000);
}

class CrashTest : public test::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        rng_.seed(seed());
        std::cout << "[ crash    ] seed " << seed() << " (VURN_CRASH_SEED repeats it)" << std::endl;
    }

    // A delay spread over the operation's duration, a little beyond its end.
    qint64 randomDelay(qint64 duration) { return qint64(rng_.bounded(quint32(duration * 12 / 10) + 1)); }

    // Every registered set not checked before opens with all its tables.
    void checkRegisteredSets(QSet<QString>* checked = nullptr) {
        for (const auto& set : ListAccountSets(inst->dbs.CommonDatabase)) {
            if (checked && checked->contains(set.code)) continue;
            db::Connection c;
            try {
                c = inst->openSet(set.code);
            } catch (const db::DbError& e) {
                ADD_FAILURE() << "registered set " << set.code.toStdString() << " does not open: " << e.message().toStdString();
                continue;
            }
            for (const auto& t : db::accountSetTables())
                EXPECT_TRUE(c.tableExists(t.name)) << "set " << set.code.toStdString() << " lacks " << t.name.toStdString();
            if (checked) checked->insert(set.code);
        }
    }

    // Waits until the server has ended the sessions of this program's
    // connections to the registered sets, closed a moment ago, so the helper
    // deletes at once and is killed in its deletion, not while it waits for them.
    void waitForSetsToBeLeft() {
        for (const auto& set : ListAccountSets(inst->dbs.CommonDatabase))
            EXPECT_TRUE(test::untilSetIsLeft(*inst, set.code)) << "set " << set.code.toStdString();
    }

    // The code proposed next has no database yet, and a set of it can be created.
    void checkNewSetCanBeCreated() {
        const QString code = NextAccountSetCode(inst->dbs.CommonDatabase);
        EXPECT_FALSE(SetDatabaseExists(inst->dbs.CommonDatabase, code)) << code.toStdString();
        createSet(*inst, QStringLiteral("收尾账套"));
        checkRegisteredSets();
    }

    // Databases or files of codes that are not registered: what kills left behind.
    int leftovers() {
        QSet<QString> registered;
        for (const auto& set : ListAccountSets(inst->dbs.CommonDatabase)) registered.insert(set.code);
        int n = 0;
        const int highest = NextAccountSetCode(inst->dbs.CommonDatabase).toInt();
        for (int code = 1; code < highest; ++code)
            if (!registered.contains(QString::number(code)) && inst->setDatabaseExists(QString::number(code))) ++n;
        return n;
    }

    QRandomGenerator rng_;
};

TEST_P(CrashTest, CreationKilledAtAnyMomentLeavesSetsWholeAndCodesFree) {
    Helper helper(inst->server(), inst->home());
    const qint64 duration = median(helper.complete(QStringLiteral("create"), 3));
    QSet<QString> checked;
    for (int kill = 0; kill < kKills; ++kill) {
        helper.killAfter(QStringLiteral("create"), randomDelay(duration));
        if (inst->server()) Helper::waitForSessionsToEnd(inst->dbs.CommonDatabase);
        checkRegisteredSets(&checked);
        if (HasFailure()) break;
    }
    std::cout << "[ crash    ] " << kKills << " kills over " << duration << " us per creation: "
              << ListAccountSets(inst->dbs.CommonDatabase).size() << " sets registered, " << leftovers()
              << " unregistered databases left" << std::endl;
    checkNewSetCanBeCreated();
}

TEST_P(CrashTest, DeletionKilledAtAnyMomentNeverLeavesASetWithoutItsDatabase) {
    Helper helper(inst->server(), inst->home());
    for (int i = 0; i < 3; ++i) createSet(*inst, QStringLiteral("测量%1").arg(i));
    waitForSetsToBeLeft();
    const qint64 duration = median(helper.complete(QStringLiteral("delete"), 3));
    int deleted = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        if (ListAccountSets(inst->dbs.CommonDatabase).empty()) createSet(*inst, QStringLiteral("待删账套"));
        waitForSetsToBeLeft();
        helper.killAfter(QStringLiteral("delete"), randomDelay(duration));
        if (inst->server()) Helper::waitForSessionsToEnd(inst->dbs.CommonDatabase);
        if (ListAccountSets(inst->dbs.CommonDatabase).empty()) ++deleted;
        checkRegisteredSets();
        if (HasFailure()) break;
    }
    std::cout << "[ crash    ] " << kKills << " kills over " << duration << " us per deletion: " << deleted
              << " deletions completed, " << leftovers() << " unregistered databases left" << std::endl;
    checkNewSetCanBeCreated();
}

TEST_P(CrashTest, FirstStartKilledAtAnyMomentStartsAgainToFirstRunOrLogin) {
    // On the server the common database is the installation's; each start has a program folder of its own.
    auto freshFolder = [] { return std::make_unique<QTemporaryDir>(); };
    auto folder = freshFolder();
    Helper helper(inst->server(), folder->path());
    const qint64 duration = median(helper.complete(QStringLiteral("firststart"), 1));
    int login = 0, firstRun = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        folder = freshFolder();
        helper.env().insert(QStringLiteral("VURNMAT_HOME"), folder->path());
        helper.killAfter(QStringLiteral("firststart"), randomDelay(duration));

        ProgramFolderOverride home(folder->path());
        Session s = inst->session;
        db::Databases d;
        const auto tick = start::StartupTick(s, d);
        ASSERT_TRUE(tick.action == start::StartupAction::ShowFirstRun || tick.action == start::StartupAction::ShowLogin)
            << "kill " << kill << ": " << tick.message.toStdString();
        if (tick.action == start::StartupAction::ShowFirstRun) {
            ++firstRun;
            continue;
        }
        ++login;
        const auto window = start::PrepareLoginWindow(s, d);
        EXPECT_TRUE(window.failure.isEmpty()) << window.failure.toStdString();
        EXPECT_EQ(window.operators.count(start::kSystemOperatorName), 1);
    }
    std::cout << "[ crash    ] " << kKills << " kills over " << duration << " us per first start: " << firstRun
              << " started to the first run, " << login << " to the login" << std::endl;
}

// What interrupted runs leave: a complete database nobody registered keeps
// its code, and one half-built under a temporary name is in nobody's way.
class LeftoverTest : public test::InstallationTest {};

TEST_P(LeftoverTest, CodesOfLeftoverDatabasesAreNeverProposed) {
    ASSERT_EQ(createSet(*inst, QStringLiteral("一号")), "1");
    const QString halfBuilt = QStringLiteral("_new_0badf00d");
    if (inst->server()) {
        test::pgAdmin().exec(QStringLiteral("CREATE DATABASE ") + inst->serverName("2"));
        test::pgAdmin().exec(QStringLiteral("CREATE DATABASE ") + inst->serverName("3") + halfBuilt);
    } else {
        QDir().mkpath(QFileInfo(db::AccountSetFilePath("2")).absolutePath());
        ASSERT_TRUE(QFile::copy(db::AccountSetFilePath("1"), db::AccountSetFilePath("2")));
        QDir().mkpath(QFileInfo(db::AccountSetFilePath("3")).absolutePath());
        QFile building(db::AccountSetFilePath("3") + halfBuilt);
        ASSERT_TRUE(building.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(NextAccountSetCode(inst->dbs.CommonDatabase), "3");
    EXPECT_EQ(createSet(*inst, QStringLiteral("三号")), "3");
    EXPECT_TRUE(inst->setDatabaseExists("2"));
    EXPECT_EQ(ListAccountSets(inst->dbs.CommonDatabase).size(), 2u);
    EXPECT_EQ(NextAccountSetCode(inst->dbs.CommonDatabase), "4");
}

INSTANTIATE_TEST_SUITE_P(Engines, LeftoverTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// The registration goes before the file: a deletion that cannot move the
// file leaves it unregistered, never a registered set without its file.
TEST(LeftoverFileTest, DeletionThatCannotMoveTheFileLeavesItUnregistered) {
    test::Installation inst(db::Engine::Sqlite);
    const QString code = createSet(inst, QStringLiteral("删不掉"));
    {
        QFile blocker(DeletedSetsFolder());  // a file where the folder should go
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const auto r = DeleteAccountSet(inst.session, inst.dbs, code, "pw", "pw");
    EXPECT_EQ(r.outcome, DeletionOutcome::Failed);
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(kDeleteFailedText))) << r.message.toStdString();
    EXPECT_TRUE(ListAccountSets(inst.dbs.CommonDatabase).empty());
    EXPECT_TRUE(inst.setDatabaseExists(code));
    EXPECT_EQ(NextAccountSetCode(inst.dbs.CommonDatabase), "2");
}

INSTANTIATE_TEST_SUITE_P(Engines, CrashTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
