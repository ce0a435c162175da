// Starts and first logins that were cut short or ran twice at once: the
// system file, an unfinished server set-up, the built-in operator made by two
// workstations together, and passwords stored before hashing.

#include "start/first_run.h"
#include "start/login.h"
#include "start/startup.h"
#include "start/system_file.h"

#include "common/password.h"
#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vurn;
using namespace vurn::start;
using vurn::test::Installation;
using vurn::test::ScopedEnv;

namespace {

// A program folder without a system file, and the user's ODBC files in it.
class InterruptedStartTest : public ::testing::Test {
protected:
    QString data(const QString& relative) const { return QDir(folder_.path()).filePath(QStringLiteral("DATA/") + relative); }

    QTemporaryDir folder_;
    ScopedEnv homeEnv_{"VURNMAT_HOME", folder_.path().toUtf8()};
    ScopedEnv userHome_{"HOME", folder_.path().toUtf8()};
    ScopedEnv iniEnv_{"ODBCINI", QDir(folder_.path()).filePath(QStringLiteral(".odbc.ini")).toUtf8()};
    ScopedEnv sysIniEnv_{"ODBCSYSINI", folder_.path().toUtf8()};
    Session s_;
    db::Databases d_;
};

TEST_F(InterruptedStartTest, AMissingSystemFileBesideAccountSetsIsDamagedNotANewInstallation) {
    // Whatever an account set left under DATA/: its folder, or a deleted set's folder.
    for (const char* left : {"3", "DELETED"}) {
        ASSERT_TRUE(QDir().mkpath(data(QString::fromLatin1(left))));
        const StartupOutcome out = StartupTick(s_, d_);
        EXPECT_EQ(out.action, StartupAction::EndProgram) << left;
        EXPECT_TRUE(out.informationIcon);
        EXPECT_TRUE(out.message.endsWith(u'\r' + kSystemFileDamagedText)) << out.message.toStdString();
        EXPECT_TRUE(out.message.contains(QStringLiteral("LOGO.vzd"))) << out.message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(db::SystemFilePath()));
        QDir(data(QString::fromLatin1(left))).removeRecursively();
    }
}

TEST_F(InterruptedStartTest, AHalfMadeSystemFileOfAnEarlierStartIsInNobodysWay) {
    ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("SYSTEM"))));
    QFile halfMade(db::SystemFilePath() + QStringLiteral(".new-0badf00d"));
    ASSERT_TRUE(halfMade.open(QIODevice::WriteOnly));
    halfMade.write("SQLite format 3");
    halfMade.close();

    EXPECT_EQ(StartupTick(s_, d_).action, StartupAction::ShowFirstRun);
    ASSERT_TRUE(QFileInfo::exists(db::SystemFilePath()));
    EXPECT_TRUE(db::Connection::openSqlite(db::SystemFilePath()).tableExists(QStringLiteral("DBSQL")));
    // Only the finished file is left behind by a start that ran to its end.
    const QStringList files = QDir(data(QStringLiteral("SYSTEM"))).entryList(QDir::Files);
    EXPECT_EQ(files, (QStringList{QStringLiteral("LOGO.vzd"), QStringLiteral("LOGO.vzd.new-0badf00d")}));
}

TEST_F(InterruptedStartTest, AServerSetUpLeftUnsavedStartsOverAtTheFirstRun) {
    ASSERT_EQ(StartupTick(s_, d_).action, StartupAction::ShowFirstRun);
    // The program ended while the server window was open: the mode without its server data.
    WriteFirstRun(s_, DatabaseMode::Server);
    EXPECT_EQ(StartupTick(s_, d_).action, StartupAction::ShowFirstRun);

    // The new choice replaces the unfinished one.
    WriteFirstRun(s_, DatabaseMode::Embedded);
    db::Connection c = db::Connection::openSqlite(db::SystemFilePath());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DBSQL")).toInt(), 1);
    EXPECT_EQ(ReadDatabaseMode(), DatabaseMode::Embedded);
    EXPECT_EQ(StartupTick(s_, d_).action, StartupAction::ShowLogin);
}

class FirstLoginTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override { inst_ = std::make_unique<Installation>(GetParam()); }
    db::Connection& common() { return inst_->dbs.CommonDatabase; }
    // A connection of another workstation to the common database.
    db::Connection otherWorkstation() const {
        if (inst_->server()) return db::Connection::openPostgres(db::serverParams(inst_->session, db::CommonDatabaseName()));
        return db::Connection::openSqlite(db::SystemFilePath());
    }
    qint64 systemOperators() {
        return common().scalar(QStringLiteral("SELECT COUNT(*) FROM XTUSER WHERE MC = ?"), {kSystemOperatorName}).toLongLong();
    }

    std::unique_ptr<Installation> inst_;
    ScopedEnv password_{kSystemPasswordVariable, std::nullopt};
};

TEST_P(FirstLoginTest, TwoFirstLoginsAtOnceMakeOneSystemOperator) {
    for (int round = 0; round < 5; ++round) {
        common().exec(QStringLiteral("DELETE FROM XTUSER"));
        std::atomic<int> ready{0};
        std::atomic<int> made{0};
        std::atomic<int> failed{0};
        auto workstation = [&] {
            try {
                db::Connection c = otherWorkstation();
                ++ready;
                while (ready < 2) std::this_thread::yield();
                if (EnsureSystemOperator(c)) ++made;
            } catch (const db::DbError&) {
                ++failed;
            }
        };
        std::thread a(workstation), b(workstation);
        a.join();
        b.join();
        EXPECT_EQ(failed, 0) << "round " << round;
        EXPECT_EQ(made, 1) << "round " << round;
        EXPECT_EQ(systemOperators(), 1) << "round " << round;
    }
    // The name is unique in the table itself.
    EXPECT_THROW(common().exec(QStringLiteral("INSERT INTO XTUSER(BH, MC) VALUES(?, ?)"), {QStringLiteral("1"), kSystemOperatorName}),
                 db::DbError);
}

TEST_P(FirstLoginTest, AClearTextPasswordIsHashedAtItsFirstLogin) {
    common().exec(QStringLiteral("INSERT INTO XTUSER(BH, MC, PASS) VALUES(?, ?, ?)"),
                  {QStringLiteral("1"), QStringLiteral("老王"), QStringLiteral("Old-Pass")});
    auto stored = [&] {
        return common().scalar(QStringLiteral("SELECT PASS FROM XTUSER WHERE MC = ?"), {QStringLiteral("老王")}).toString();
    };
    Session& s = inst_->session;
    EXPECT_EQ(CheckOperatorPassword(s, common(), QStringLiteral("老王"), QStringLiteral("old-pass")), PasswordCheck::Wrong);
    EXPECT_EQ(stored(), "Old-Pass");  // a wrong password changes nothing

    EXPECT_EQ(CheckOperatorPassword(s, common(), QStringLiteral("老王"), QStringLiteral("Old-Pass")), PasswordCheck::Correct);
    EXPECT_TRUE(IsPasswordHash(stored())) << stored().toStdString();
    EXPECT_TRUE(VerifyPassword(stored(), QStringLiteral("Old-Pass")));
    const QString hash = stored();
    EXPECT_EQ(CheckOperatorPassword(s, common(), QStringLiteral("老王"), QStringLiteral("Old-Pass")), PasswordCheck::Correct);
    EXPECT_EQ(stored(), hash);  // hashed once
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstLoginTest, ::testing::ValuesIn(vurn::test::engines()),
                         [](const auto& info) { return vurn::test::engineName(info.param); });

}  // namespace
