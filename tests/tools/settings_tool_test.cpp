// Vurnset: its start over the system file of its own folder, its window and
// the round trip with the main program's login.
#include "admin/FrmSYSINI.h"
#include "common/system_settings.h"
#include "db/databases.h"
#include "platform/skins.h"
#include "start/system_file.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"
#include "tools/settings/settings_tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using admin::FrmSYSINI;
using common::SystemSettings;
using platform::Answer;

namespace {

// Asks for the path and opens a connection anew at each call, so it follows the program folder of
// the running test. Used as a temporary, the connection lasts for one statement.
db::Connection systemFile() { return db::Connection::openSqlite(db::SystemFilePath()); }

// Sets the fields to fixed test values on top of the defaults. Without custom colours the three
// grid colours stay as DefaultSystemSettings gives them, so a row with the flag off is still
// complete and can be compared as a whole.
SystemSettings row(bool customColours, const QString& skin) {
    SystemSettings s = common::DefaultSystemSettings();
    s.customBackupPath = true;
    s.backupPath = QStringLiteral("/srv/vurn/backup/");
    s.showZeroRows = true;
    s.customColors = customColours;
    if (customColours) {
        s.gridColor1 = QStringLiteral("16437679");
        s.gridColor2 = QStringLiteral("255");
        s.gridColor3 = QStringLiteral("0");
    }
    s.autoStart = true;
    s.autoResolution = false;
    s.skinFile = skin;
    return s;
}

// The tool's window as RunSettingsTool makes it.
std::unique_ptr<FrmSYSINI> toolWindow(const settingstool::SettingsToolStart& start) {
    // The callback captures its own shared pointer, which keeps the connection open for as long as
    // the window can save. This matters where a caller passes a temporary start that is gone once
    // toolWindow returns.
    std::shared_ptr<db::Connection> file = start.systemFile;
    return std::make_unique<FrmSYSINI>(start.values, FrmSYSINI::Role::SettingsTool,
                                       [file](const SystemSettings& s) { common::ReplaceSystemSettings(*file, s); });
}

// Runs each test on an installation per engine. The system file is SQLite in both cases; the
// engine decides the DBSQL flag and the session's server details.
class SettingsToolTest : public test::InstallationTest {
protected:
    void SetUp() override {
        test::InstallationTest::SetUp();
        // The base SetUp must come first, as it provides inst. The flag tells the login whether
        // the installation uses a server, which is why LoadSystemSettings is later expected to
        // return "1" or "0" to match.
        systemFile().exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {db::Flag{inst->server()}});
    }
    test::ScriptedDialogs dialogs;
};

// What Vurnset saves the main program's login reads, and the other way.
TEST_P(SettingsToolTest, TheToolAndTheMainProgramReadEachOthersRow) {
    // Covers custom colours on, custom colours off, and the plain defaults.
    const SystemSettings rows[] = {row(true, QStringLiteral("TopSecret.vzk")), row(false, QStringLiteral("Paper.vzk")),
                                   common::DefaultSystemSettings()};
    for (const SystemSettings& r : rows) {
        SCOPED_TRACE(r.skinFile.toStdString());
        // The tool shows a row and saves it.
        {
            db::Connection c = systemFile();
            common::ReplaceSystemSettings(c, r);
        }
        settingstool::SettingsToolStart start = settingstool::OpenSettingsTool();
        ASSERT_TRUE(start.failure.isEmpty()) << start.failure.toStdString();
        EXPECT_EQ(start.values, r);
        auto tool = toolWindow(start);
        {
            // The row is removed after the tool has read it. What the login finds later can then
            // come from nothing but the tool's save, not from the row stored at the start of the
            // round.
            db::Connection c = systemFile();
            c.exec(QStringLiteral("DELETE FROM SYSINI"));
        }
        dialogs.answer(Answer::Yes);
        test::click(tool->ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), admin::kToolSettingsSavedText);
        EXPECT_EQ(tool->result(), QDialog::Accepted);

        // The main program's login reads what the tool wrote.
        Session s;
        // Just the connection details are copied. The settings fields keep their initial values,
        // so the comparison below shows that the login itself loaded them.
        s.DbKind = inst->session.DbKind;
        s.ServerName = inst->session.ServerName;
        s.ServerUser = inst->session.ServerUser;
        db::Databases d;
        ASSERT_EQ(start::LoadSystemSettings(s, d), inst->server() ? "1" : "0");
        // Filled by position, so the order must be that of the members of SystemSettings.
        // AutoStart, AutoResolution and CustomColors stand side by side, and swapping them here
        // would still compile.
        const SystemSettings read{s.CustomBackupPath, s.BackupPath, s.ShowZeroRows, s.GridColor1, s.GridColor2,
                                  s.GridColor3,       s.AutoStart,  s.AutoResolution, s.CustomColors, s.SkinFile};
        EXPECT_EQ(read, r);

        // The main program's window saves the session's values; the tool reads them.
        FrmSYSINI main(read, FrmSYSINI::Role::MainProgram, [](const SystemSettings& v) {
            db::Connection c = systemFile();
            common::ReplaceSystemSettings(c, v);
        });
        // Switches the showing of zero rows off, a change made in the main program's window. The
        // expected values below differ from r in that field alone, so the tool must read the
        // change back and find the rest as it was.
        main.Option1(0)->click();
        dialogs.answer(Answer::Yes);
        test::click(main.ImageButton1(1));
        EXPECT_EQ(dialogs.lastText(), admin::kSettingsSavedText);
        SystemSettings expected = r;
        expected.showZeroRows = false;
        EXPECT_EQ(settingstool::OpenSettingsTool().values, expected);
        dialogs.clear();
    }
}

TEST_P(SettingsToolTest, TheHighestRowCountsAndASaveLeavesOne) {
    {
        db::Connection c = systemFile();
        db::Transaction tx(c);
        common::InsertSystemSettings(c, row(true, QStringLiteral("Paper.vzk")));
        // Inserted second, so this row has the higher number and is the one read. Its trailing
        // blank must survive the reading.
        common::InsertSystemSettings(c, row(false, QStringLiteral("winaqua.vzk ")));  // stored untrimmed
        tx.commit();
    }
    settingstool::SettingsToolStart start = settingstool::OpenSettingsTool();
    EXPECT_EQ(start.values.skinFile, "winaqua.vzk ");
    auto tool = toolWindow(start);
    // The tool does not trim: the name matches no skin.
    EXPECT_EQ(tool->Text1->text(), "");
    // No keys in the tool.
    tool->show();
    // The window is shown first so that it can take keys. Ctrl+S and Ctrl+Q must neither save,
    // close nor ask: the window stays visible and no message appears.
    QTest::keyClick(tool.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(tool.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(dialogs.messages().empty());

    dialogs.answer(Answer::Yes);
    // Restoring the defaults asks once and then saves at once, so a single Yes is queued for two
    // messages. The save replaces both earlier rows, hence the count of 1.
    test::click(tool->ImageButton1(2));
    EXPECT_EQ(dialogs.texts(), (QStringList{admin::kSettingsRestoreQuestion, admin::kToolSettingsSavedText}));
    EXPECT_EQ(systemFile().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSINI")).toInt(), 1);
    EXPECT_EQ(settingstool::OpenSettingsTool().values, common::DefaultSystemSettings());
}

TEST_P(SettingsToolTest, AnEmptyTableReadsAsNothingSet) {
    settingstool::SettingsToolStart start = settingstool::OpenSettingsTool();
    ASSERT_TRUE(start.failure.isEmpty());
    // A table without rows is not a failure: the start carries a value-initialised SystemSettings,
    // and the window shows the first choice of each option group.
    EXPECT_EQ(start.values, SystemSettings{});
    auto tool = toolWindow(start);
    EXPECT_TRUE(tool->Option2(0)->isChecked());
    EXPECT_EQ(tool->TB1(0)->text(), "");
    EXPECT_TRUE(tool->Option1(0)->isChecked());
    EXPECT_TRUE(tool->Option3(0)->isChecked());
    EXPECT_FALSE(tool->Check1(0)->isChecked());
    EXPECT_FALSE(tool->Check1(1)->isChecked());
    EXPECT_EQ(tool->Text1->text(), "");
    // A save without a skin stores an empty one again.
    EXPECT_EQ(tool->valuesToSave().skinFile, "");
}

// A skin the skins folder lacks, or a name that is not a bare file name,
// falls back to the default skin.
TEST_P(SettingsToolTest, AnUnknownSkinFallsBackToTheDefault) {
    const QDir skins(QDir(inst->home()).filePath(QStringLiteral("skins")));
    skins.mkpath(QStringLiteral("."));
    // Copies two skins and leaves winaqua.vzk out, so that a plain file name can also be one the
    // folder lacks.
    for (const char* f : {"green.vzk", "Paper.vzk"})
        QFile::copy(QStringLiteral(VURN_SOURCE_DIR "/skins/") + QLatin1String(f), skins.filePath(QLatin1String(f)));
    const QString green = platform::readSkinFile(skins.filePath(QStringLiteral("green.vzk")));
    // If the default skin could not be read, green would be empty and the fallback cases would
    // pass on a window without any style sheet.
    ASSERT_FALSE(green.isEmpty());
    struct Case {
        const char* stored;
        QString sheet;
    } cases[] = {
        {"Paper.vzk", platform::readSkinFile(skins.filePath(QStringLiteral("Paper.vzk")))},
        {"winaqua.vzk", green},  // not in this folder
        {"../../etc/passwd", green},
        {"", green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db::Connection file = systemFile();
        SystemSettings r = common::DefaultSystemSettings();
        r.skinFile = QString::fromUtf8(c.stored);
        common::ReplaceSystemSettings(file, r);
        // Compares the style sheet applied to the window, not the stored name, since the fallback
        // shows in the sheet.
        auto tool = toolWindow(settingstool::OpenSettingsTool());
        EXPECT_EQ(tool->styleSheet(), c.sheet);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SettingsToolTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// A missing system file or SYSINI table: a message, and the tool ends.
TEST(SettingsToolStart, AMissingFileOrTableIsReported) {
    QTemporaryDir home;
    // Declared after home, so it is destroyed first and the override ends before the temporary
    // folder is removed.
    test::ProgramFolderOverride folder(home.path());
    settingstool::SettingsToolStart start = settingstool::OpenSettingsTool();
    EXPECT_TRUE(start.failure.contains(QStringLiteral("不存在"))) << start.failure.toStdString();
    // A failed start carries no connection, so failure must be checked before a window is built
    // from it.
    EXPECT_FALSE(start.systemFile);
    EXPECT_FALSE(QFile::exists(db::SystemFilePath()));  // never created by the tool

    {
        // Makes the file, but with the DBSQL table alone. The second start therefore gets past the
        // missing file and fails on SYSINI.
        db::Connection c = db::Connection::openSqlite(db::SystemFilePath(), true);
        c.exec(QStringLiteral("CREATE TABLE DBSQL(ASQL SMALLINT)"));
    }
    start = settingstool::OpenSettingsTool();
    EXPECT_TRUE(start.failure.contains(QStringLiteral("SYSINI"))) << start.failure.toStdString();

    test::ScriptedDialogs dialogs;
    // The return value 1 reports the failed start. The list of texts must hold the failure message
    // and nothing else.
    EXPECT_EQ(settingstool::RunSettingsTool(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{start.failure});
}

}  // namespace
