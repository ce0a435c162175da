// The first backup of a fresh installation: the first run makes the default
// backup folder, so the backup finds it; a failure is described in Chinese.

#include "accountsets/backup.h"
#include "base/program_folder.h"
#include "db/databases.h"
#include "db/schema.h"
#include "sets.h"
#include "start/first_run.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vurn;
using namespace vurn::accountsets;

namespace {

const QDate kFirstBackupDay(2026, 5, 12);

// The variables are saved and redirected before the installation is built, because the first run
// writes to the ODBC files that they name.
class FirstBackupTest : public test::InstallationTest {
protected:
    void SetUp() override {
        // The first run registers the data source in the user's ODBC files:
        // here, files of the test's own.
        for (const char* name : {"HOME", "ODBCINI", "ODBCSYSINI"}) saved_.emplace_back(name, qgetenv(name));
        qputenv("HOME", odbc_.path().toUtf8());
        qputenv("ODBCINI", QDir(odbc_.path()).filePath(QStringLiteral(".odbc.ini")).toUtf8());
        qputenv("ODBCSYSINI", odbc_.path().toUtf8());
        InstallationTest::SetUp();
    }
    // The installation goes first, while the variables still point into odbc_; only then do the
    // saved values return.
    void TearDown() override {
        InstallationTest::TearDown();
        for (const auto& [name, value] : saved_) qputenv(name, value);
    }
    QTemporaryDir odbc_;
    // The names are string literals, so keeping bare pointers to them is sound.
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_P(FirstBackupTest, AFreshProgramFoldersFirstBackupSucceeds) {
    const QString folder = programPath(QStringLiteral("BACKUP"));
    // The Installation constructor has already made a BACKUP folder and set BackupPath to it. Both
    // are undone here, so that the folder checked below has to come from WriteFirstRun.
    ASSERT_TRUE(QDir(folder).removeRecursively());  // nothing but the system file yet
    inst->session.BackupPath.clear();

    start::WriteFirstRun(inst->session, inst->server() ? start::DatabaseMode::Server : start::DatabaseMode::Embedded);
    // Checked before a set exists, so neither creating the set nor backing it up can be what made
    // the folder.
    EXPECT_TRUE(QFileInfo(folder).isDir());

    inst->enter(createSet(*inst, QStringLiteral("总账")));
    const BackupResult r = BackupAccountSet(inst->session, kFirstBackupDay);
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("数据备份完毕！"));
    ASSERT_EQ(r.files.size(), 2);
    for (const QString& f : r.files) {
        EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
        EXPECT_EQ(QFileInfo(f).absolutePath(), QFileInfo(folder).absoluteFilePath()) << f.toStdString();
    }
}

TEST_P(FirstBackupTest, AMissingFolderIsNamedInChinese) {
    inst->enter(createSet(*inst, QStringLiteral("总账")));
    // Set after the installation is built, since its constructor fills BackupPath with a folder
    // that exists. This one is never made.
    inst->session.BackupPath = QDir(inst->home()).filePath(QStringLiteral("无此文件夹"));
    const BackupResult r = BackupAccountSet(inst->session, kFirstBackupDay);
    ASSERT_EQ(r.outcome, BackupOutcome::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("备份文件夹不存在：") + QDir::toNativeSeparators(inst->session.BackupPath)))
        << r.message.toStdString();
    EXPECT_TRUE(r.files.isEmpty());
}

// The generated name becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, FirstBackupTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
