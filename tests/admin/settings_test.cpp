// The settings store, the settings window and the skin chooser of the main
// program, on both engines (the settings live in the system file; the login
// that reads them opens the common database of the mode).
#include "admin/FrmFG.h"
#include "admin/FrmSYSINI.h"
#include "common/system_settings.h"
#include "db/databases.h"
#include "platform/geometry.h"
#include "platform/skins.h"
#include "start/first_run.h"
#include "start/system_file.h"
#include "support/installation.h"
#include "support/scripted_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vurn;
using admin::FrmFG;
using admin::FrmSYSINI;
using common::SystemSettings;
using platform::Answer;

namespace {

// Each call opens the system file afresh, so the helpers below see what has been written to it,
// not what a window or an earlier helper still holds in memory.
db::Connection systemFile() { return db::Connection::openSqlite(db::SystemFilePath()); }

// Checked beside storedRow(): a count of 1 shows that a save replaced the row instead of adding a
// second one.
int settingsRows() { return systemFile().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSINI")).toInt(); }

// The result is dereferenced unchecked, so a row must have been written first, by store(), by a
// window or by the first run.
SystemSettings storedRow() { return common::ReadSystemSettings(systemFile(), common::SettingsRow::Last)->values; }

// Serves both as test setup and as the window's writer in SettingsTest::window(), so both ways end
// in the same ReplaceSystemSettings call.
void store(const SystemSettings& s) {
    db::Connection c = systemFile();
    common::ReplaceSystemSettings(c, s);
}

// Each TEST_P below runs once per engine; inst->server() tells which one is in use.
class SettingsTest : public test::InstallationTest {
protected:
    void SetUp() override {
        // The base class comes first, because the insert below already needs inst and the system
        // file.
        test::InstallationTest::SetUp();
        // The mode the login finds in the system file.
        systemFile().exec(QStringLiteral("INSERT INTO DBSQL(ASQL) VALUES(?)"), {db::Flag{inst->server()}});
    }
    // The main program's window over a row, writing as the program does.
    std::unique_ptr<FrmSYSINI> window(const SystemSettings& loaded) {
        // The window receives its writer as a callback, so a confirmed save lands in the system
        // file, where storedRow() can read it back.
        return std::make_unique<FrmSYSINI>(loaded, FrmSYSINI::Role::MainProgram,
                                           [](const SystemSettings& s) { store(s); });
    }
    // An answer has to be queued before the click or key that raises its question; texts() then
    // lists what was shown, in order.
    test::ScriptedDialogs dialogs;
};

SystemSettings sample() {
    SystemSettings s = common::DefaultSystemSettings();
    s.customBackupPath = true;
    // The apostrophes and the Chinese characters test the way to the database and back: a
    // statement that pasted the text in unescaped would end at the first apostrophe.
    s.backupPath = QDir::toNativeSeparators(QStringLiteral("/srv/备份/O'Brien's/"));
    s.showZeroRows = true;
    s.customColors = true;
    // The three colours fill one byte each: 255 is full red, 65280 = 255 * 256 full green and
    // 16711680 = 255 * 65536 full blue. Two mixed-up bytes or columns would therefore show.
    s.gridColor1 = QStringLiteral("255");
    s.gridColor2 = QStringLiteral("65280");
    s.gridColor3 = QStringLiteral("16711680");
    s.autoStart = true;
    s.autoResolution = false;
    s.skinFile = QStringLiteral("TopSecret.vzk");
    return s;
}

// What the login's LoadSystemSettings gives for each stored row.
TEST_P(SettingsTest, TheLoginReadsWhatTheStoreWrote) {
    // The skin expected at the login stands apart from the stored row, since the two differ when
    // the stored name is empty or has blanks around it.
    struct Case {
        const char* name;
        SystemSettings stored;
        QString skinRead;  // the login's SkinFile
    };
    // The store must keep these blanks, as storedRow() is compared with them included; it is the
    // login that trims, giving "/srv/b/" and "winaqua.vzk".
    SystemSettings blanks = sample();
    blanks.backupPath = QStringLiteral("  /srv/b/ ");
    blanks.skinFile = QStringLiteral(" winaqua.vzk ");
    // An empty skin name is stored as it is, and the login turns it into green.vzk.
    SystemSettings noSkin = common::DefaultSystemSettings();
    noSkin.skinFile.clear();
    const Case cases[] = {
        {"defaults", common::DefaultSystemSettings(), QStringLiteral("green.vzk")},
        {"every value changed", sample(), QStringLiteral("TopSecret.vzk")},
        {"texts with blanks around them", blanks, QStringLiteral("winaqua.vzk")},
        {"no skin", noSkin, QStringLiteral("green.vzk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored);
        // Still one row on the fourth pass, so each store took the place of the row before it.
        EXPECT_EQ(settingsRows(), 1);
        EXPECT_EQ(storedRow(), c.stored);
        // A copy for each case keeps values loaded by one case from satisfying the checks of the
        // next.
        Session s = inst->session;
        db::Databases d;
        // The returned text is the mode flag that SetUp inserted into DBSQL. A wrong one ends the
        // test here, as the session's fields would then prove nothing.
        ASSERT_EQ(start::LoadSystemSettings(s, d), inst->server() ? "1" : "0");
        EXPECT_EQ(s.CustomBackupPath, c.stored.customBackupPath);
        EXPECT_EQ(s.BackupPath, c.stored.backupPath.trimmed());
        EXPECT_EQ(s.ShowZeroRows, c.stored.showZeroRows);
        EXPECT_EQ(s.CustomColors, c.stored.customColors);
        EXPECT_EQ(s.GridColor1, c.stored.gridColor1.trimmed());
        EXPECT_EQ(s.GridColor2, c.stored.gridColor2.trimmed());
        EXPECT_EQ(s.GridColor3, c.stored.gridColor3.trimmed());
        EXPECT_EQ(s.AutoStart, c.stored.autoStart);
        EXPECT_EQ(s.AutoResolution, c.stored.autoResolution);
        EXPECT_EQ(s.SkinFile, c.skinRead);
    }
}

// The window shows a row and saves it back unchanged (the default folder is
// computed anew, so only a custom folder travels as stored).
TEST_P(SettingsTest, TheWindowSavesWhatItShowed) {
    SystemSettings defaultsButFolder = common::DefaultSystemSettings();
    defaultsButFolder.backupPath = QStringLiteral("/elsewhere/BACKUP/");
    for (const SystemSettings& shown : {sample(), common::DefaultSystemSettings()}) {
        auto w = window(shown);
        EXPECT_EQ(w->valuesToSave(), shown);
    }
    // A program that moved stores its new default folder.
    auto w = window(defaultsButFolder);
    // The box shows the folder as stored; only valuesToSave() puts the freshly computed default in
    // its place, because the row is not marked as a custom folder.
    EXPECT_EQ(w->TB1(0)->text(), "/elsewhere/BACKUP/");
    EXPECT_EQ(w->valuesToSave().backupPath, common::DefaultBackupPath());

    // One answer is enough for two boxes: the first asks, the second only reports the save.
    dialogs.answer(Answer::Yes);
    test::click(w->ImageButton1(1));
    EXPECT_EQ(dialogs.texts(), (QStringList{admin::kSettingsSaveQuestion, admin::kSettingsSavedText}));
    // The folder was the sole difference from the defaults, so after the save the whole row equals
    // them.
    EXPECT_EQ(storedRow(), common::DefaultSystemSettings());
    EXPECT_EQ(settingsRows(), 1);
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

// The file holds sample() while the window shows the defaults, so a write of either the shown
// values or the restore row would change what storedRow() returns.
TEST_P(SettingsTest, NoToTheQuestionsWritesNothing) {
    store(sample());
    auto w = window(common::DefaultSystemSettings());
    w->show();
    // Ctrl+S asks as the button does; "还原默认" has no key.
    dialogs.answer(Answer::No);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_R, Qt::ControlModifier);
    // Two keys were pressed but only one question came up, which shows that Ctrl+R did nothing.
    EXPECT_EQ(dialogs.texts(), QStringList{admin::kSettingsSaveQuestion});
    dialogs.clear();
    dialogs.answer(Answer::No);
    test::click(w->ImageButton1(1));
    dialogs.answer(Answer::No);
    test::click(w->ImageButton1(2));
    EXPECT_EQ(dialogs.texts(), (QStringList{admin::kSettingsSaveQuestion, admin::kSettingsRestoreQuestion}));
    // A refused question leaves the window open for further changes.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedRow(), sample());
    // Leaving by Ctrl+Q is not a save: written() stays false and the row stays as it was.
    QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->written());
    EXPECT_EQ(storedRow(), sample());
}

// The restore writes the first run's row, whatever the window shows.
TEST_P(SettingsTest, TheRestoreRowIsTheFirstRunRow) {
    // SetUp has already inserted a mode row; it is removed so that the first run starts from an
    // empty table.
    systemFile().exec(QStringLiteral("DELETE FROM DBSQL"));
    Session s;
    start::WriteFirstRun(s, start::DatabaseMode::Server);
    // Kept as a copy, because the next store overwrites the row it was read from.
    const SystemSettings firstRun = storedRow();
    EXPECT_EQ(firstRun, common::DefaultSystemSettings());

    store(sample());
    // The window is given the changed values on purpose: had the restore saved what the window
    // shows, the row would still be sample().
    auto w = window(sample());
    dialogs.answer(Answer::Yes);
    test::click(w->ImageButton1(2));
    EXPECT_EQ(dialogs.texts(), (QStringList{admin::kSettingsRestoreQuestion, admin::kSettingsSavedText}));
    EXPECT_EQ(storedRow(), firstRun);
    EXPECT_EQ(settingsRows(), 1);
}

// A failed write keeps the old row, and the window says so and stays.
TEST_P(SettingsTest, AFailedWriteKeepsTheOldRow) {
    // The old row has to be in place before inserts are refused, since store() itself would fail
    // afterwards.
    store(sample());
    {
        // The inner block ends this connection before the window tries its own write.
        db::Connection c = systemFile();
        // Only the insert is refused. If the replacement has already removed the old row by then,
        // that removal must be undone too, which the last two checks of this test would reveal.
        test::refuse(c, QStringLiteral("SYSINI"), QStringLiteral("INSERT"));
    }
    auto w = window(common::DefaultSystemSettings());
    w->show();
    dialogs.answer(Answer::Yes);
    test::click(w->ImageButton1(1));
    // The size is asserted first because the next check reads the second text.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts()[1], db::unforeseenFailureText());
    EXPECT_TRUE(w->isVisible());
    // The operator said yes, yet written() stays false: it reports a completed write, not a
    // confirmed question.
    EXPECT_FALSE(w->written());
    EXPECT_EQ(storedRow(), sample());
    EXPECT_EQ(settingsRows(), 1);
}

TEST(SettingColours, BothFormsReadAsBlueGreenRed) {
    // The hex digits run blue, green, red: FA = 250, D1 = 209, AF = 175. The decimal form is the
    // same number, 250 * 65536 + 209 * 256 + 175 = 16437679.
    EXPECT_EQ(common::settingColour("&H00FAD1AF&"), QColor(175, 209, 250));
    EXPECT_EQ(common::settingColour("16437679"), QColor(175, 209, 250));
    EXPECT_EQ(common::settingColourText(QColor(175, 209, 250)), "16437679");
    EXPECT_EQ(common::settingColourValue("&H00FFF4E8&"), 16774376u);
    EXPECT_EQ(common::settingColourValue("&H00FFFFFF&"), 16777215u);
}

// The order of the table matters as well as its content: the chooser opens on the first entry and
// lays out its tools in this order.
TEST(SkinTable, ElevenSkinsByNameAndFile) {
    const auto& skins = common::skinChoices();
    ASSERT_EQ(skins.size(), 11u);
    EXPECT_EQ(skins.front().name, "浪漫");
    EXPECT_EQ(skins.back().name, "玻璃");
    EXPECT_EQ(common::skinFileOfName("黑客帝国"), "TopSecret.vzk");
    EXPECT_EQ(common::skinNameOfFile("winaqua.vzk"), "水晶");
    EXPECT_EQ(common::skinNameOfFile("WINAQUA.vzk"), "");  // exact, case included
    EXPECT_EQ(common::skinNameOfFile("winaqua.vzk "), "");
    // An unknown name gives an empty text rather than a default skin, as does an unknown file
    // above.
    EXPECT_EQ(common::skinFileOfName("不存在"), "");
    // Every skin ships.
    for (const auto& s : skins)
        EXPECT_TRUE(QFile::exists(QStringLiteral(VURN_SOURCE_DIR "/skins/") + s.file)) << s.file.toStdString();
}

TEST_P(SettingsTest, ColourOptionsAndBoxes) {
    auto w = window(common::DefaultSystemSettings());
    w->show();
    // Default colours: the boxes are locked and a double-click opens nothing.
    EXPECT_FALSE(w->TB2(1)->isEnabled());
    QTest::mouseDClick(w->TB2(1), Qt::LeftButton);

    // Custom: the boxes open with the default colours, whatever they showed.
    w->Option3(1)->click();
    // The colour boxes are numbered from 1, unlike the option buttons, which start at 0.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(w->TB2(i)->isEnabled());
    EXPECT_EQ(w->colour(1), QColor(175, 209, 250));
    // Custom colours equal to the defaults are stored in decimal.
    SystemSettings v = w->valuesToSave();
    EXPECT_TRUE(v.customColors);
    EXPECT_EQ(v.gridColor1, "16437679");
    EXPECT_EQ(v.gridColor2, "16774376");
    EXPECT_EQ(v.gridColor3, "16777215");

    // A picked colour; a cancelled dialog changes nothing.
    dialogs.chooseColor(QColor(1, 2, 3));
    QTest::mouseDClick(w->TB2(2), Qt::LeftButton);
    // A default-constructed QColor is invalid, which is also what Qt's colour dialog returns when
    // cancelled. Box 3 therefore keeps its white, stored as 16777215.
    dialogs.chooseColor(QColor());
    QTest::mouseDClick(w->TB2(3), Qt::LeftButton);
    EXPECT_EQ(w->colour(2), QColor(1, 2, 3));
    // Red is the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_EQ(w->valuesToSave().gridColor2, QString::number(1 + 2 * 256 + 3 * 65536));
    EXPECT_EQ(w->valuesToSave().gridColor3, "16777215");

    // Back to the defaults: the picked colour stays visible, the defaults are stored.
    w->Option3(0)->click();
    EXPECT_EQ(w->colour(2), QColor(1, 2, 3));
    v = w->valuesToSave();
    EXPECT_FALSE(v.customColors);
    // With the default option chosen, valuesToSave() takes the constant and ignores the colour
    // still visible in the box.
    EXPECT_EQ(v.gridColor2, common::kDefaultGridColor2);
    // Custom again resets them.
    w->Option3(1)->click();
    // The default of box 2 as red, green, blue: 232 + 244 * 256 + 255 * 65536 is the 16774376
    // checked above.
    EXPECT_EQ(w->colour(2), QColor(232, 244, 255));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_P(SettingsTest, TheCustomFolderHasOneSeparatorAtTheEnd) {
    auto w = window(common::DefaultSystemSettings());
    EXPECT_FALSE(w->IB2->isEnabled());
    w->Option2(1)->click();
    // Switching to a custom folder empties the box, so the default path is not carried over as if
    // it had been chosen.
    EXPECT_TRUE(w->TB1(0)->text().isEmpty());
    EXPECT_TRUE(w->IB2->isEnabled());
    const QString sep = QDir::separator();
    // Without a final separator one is added, with one the path stays as it is, and the root "/"
    // must not become "//".
    for (const QString& chosen : {QStringLiteral("/srv/backup"), QStringLiteral("/srv/backup/"), QStringLiteral("/")}) {
        dialogs.chooseFolder(chosen);
        test::click(w->IB2);
        const QString expected = QDir::toNativeSeparators(chosen.endsWith(u'/') ? chosen : chosen + u'/');
        EXPECT_EQ(w->valuesToSave().backupPath, expected);
        EXPECT_TRUE(w->valuesToSave().customBackupPath);
    }
    w->Option2(0)->click();
    // Going back to the default option drops the last chosen folder and computes the default path
    // again.
    EXPECT_EQ(w->TB1(0)->text(), common::DefaultBackupPath());
    EXPECT_FALSE(w->valuesToSave().customBackupPath);
}

// The chooser hands back a Chinese name; the window stores its file.
TEST_P(SettingsTest, TheChosenSkinIsStoredByItsFile) {
    struct Case {
        const char* name;
        // Runs against the open chooser. Each of these functions ends by confirming or quitting,
        // so the click that opened the chooser can return.
        std::function<void(FrmFG&)> drive;
        QString shown;
        QString stored;
    };
    // The window starts on 苹果绿, but the chooser opens on its first skin. Confirming at once
    // therefore changes the choice to 浪漫, while quitting keeps 苹果绿 even after another skin was
    // clicked.
    const Case cases[] = {
        {"confirmed at once", [](FrmFG& fg) { test::click(fg.ImageButton1(1)); }, QStringLiteral("浪漫"),
         QStringLiteral("B-Studio.vzk")},
        {"黑客帝国 clicked and confirmed",
         [](FrmFG& fg) {
             test::click(fg.ActiveBar->toolButton(QStringLiteral("黑客帝国")));
             test::click(fg.ImageButton1(1));
         },
         QStringLiteral("黑客帝国"), QStringLiteral("TopSecret.vzk")},
        {"clicked, then quit",
         [](FrmFG& fg) {
             fg.clickSkin(QStringLiteral("黑客帝国"));
             test::click(fg.ImageButton1(0));
         },
         QStringLiteral("苹果绿"), QStringLiteral("green.vzk")},
        {"Ctrl+Y confirms", [](FrmFG& fg) {
             fg.clickSkin(QStringLiteral("水晶"));
             QTest::keyClick(&fg, Qt::Key_Y, Qt::ControlModifier);
         },
         QStringLiteral("水晶"), QStringLiteral("winaqua.vzk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = window(common::DefaultSystemSettings());
        EXPECT_EQ(w->Text1->text(), "苹果绿");
        // Must be registered before the click on IB1, which opens the chooser.
        dialogs.onModalWindow<FrmFG>(c.drive);
        test::click(w->IB1);
        EXPECT_EQ(w->Text1->text(), c.shown);
        EXPECT_EQ(w->valuesToSave().skinFile, c.stored);
    }
    // A stored file the table does not know shows no name and saves none.
    SystemSettings unknown = common::DefaultSystemSettings();
    // The table matches whole file names only, so a path that ends in a known file is unknown too.
    // The empty name saved for it is read by the login as green.vzk.
    unknown.skinFile = QStringLiteral("../green.vzk");
    auto w = window(unknown);
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_EQ(w->valuesToSave().skinFile, "");
}

TEST(SkinChooser, OpensOnTheFirstSkinAndShowsOnePreview) {
    test::ScriptedDialogs dialogs;
    FrmFG fg(QStringLiteral("Paper.vzk"), FrmFG::Pictures::MainProgram);
    fg.show();
    // The skin passed in does not decide the start: the chooser was given Paper.vzk and still
    // stands on the first entry.
    EXPECT_EQ(fg.choice(), "浪漫");
    QStringList tools;
    for (QToolButton* b : fg.ActiveBar->toolButtons()) tools << b->text();
    QStringList names;
    for (const auto& s : common::skinChoices()) names << s.name;
    EXPECT_EQ(tools, names);
    // Gathers every visible preview instead of stopping at the first, so a preview left open
    // beside the new one fails the comparison.
    auto shownPreviews = [&] {
        QList<int> shown;
        for (int i = 0; i < 11; ++i)
            if (fg.P1(i)->isVisible()) shown << i;
        return shown;
    };
    EXPECT_EQ(shownPreviews(), QList<int>{0});
    // The second click on the same tool must not switch the skin off again. 水晶 is the tenth of the
    // eleven entries, hence preview 9.
    for (int twice = 0; twice < 2; ++twice) test::click(fg.ActiveBar->toolButton(QStringLiteral("水晶")));
    EXPECT_EQ(shownPreviews(), QList<int>{9});
    EXPECT_EQ(fg.choice(), "水晶");
    // Ctrl with Shift does nothing.
    QTest::keyClick(&fg, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(fg.isVisible());
    QTest::keyClick(&fg, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(fg.result(), QDialog::Rejected);
    EXPECT_TRUE(dialogs.messages().empty());
}

// Each skin's preview shows its texts on its own window colour, so a dark
// skin's light text is not drawn on the light chooser, nor a light skin's
// dark text on a dark one.
TEST(SkinChooser, EveryPreviewReadsInALightAndADarkChooser) {
    // Points the program folder at the source tree, whose skins folder holds the files, and has to
    // be in force before a chooser is built.
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
    test::ScriptedDialogs dialogs;
    for (const char* chooserSkin : {"green.vzk", "galaxy.vzk"}) {
        FrmFG fg(QString::fromLatin1(chooserSkin), FrmFG::Pictures::MainProgram);
        fg.show();
        for (const auto& skin : common::skinChoices()) {
            SCOPED_TRACE(std::string(chooserSkin) + " showing " + skin.file.toStdString());
            ASSERT_TRUE(fg.clickSkin(skin.name));
            QWidget* preview = nullptr;
            // The previews are searched by visibility, so the check does not depend on which index
            // belongs to which skin.
            for (int i = 0; i < 11; ++i)
                if (fg.P1(i)->isVisible()) preview = fg.P1(i);
            ASSERT_NE(preview, nullptr);
            const QImage shot = fg.grab().toImage();
            // A spot of the preview's window between the boxes and its buttons.
            const QColor paper = shot.pixelColor(preview->mapTo(&fg, QPoint(12, platform::twips(1300))));
            const QList<QWidget*> texts{preview->findChild<QLabel*>(), preview->findChild<QRadioButton*>(),
                                        preview->findChild<QCheckBox*>()};
            for (QWidget* t : texts) {
                ASSERT_NE(t, nullptr);
                // The text colour comes from the palette because drawn glyph edges blend with
                // their background; the background is measured in the picture, where it shows as
                // really painted.
                const QColor ink = t->palette().color(QPalette::WindowText);
                EXPECT_GE(platform::contrastRatio(ink, paper), 3.0)
                    << t->metaObject()->className() << " " << ink.name().toStdString() << " on "
                    << paper.name().toStdString();
            }
        }
    }
}

// The name generator puts the engine's name into each test's name, so a failure shows which engine
// it happened on.
INSTANTIATE_TEST_SUITE_P(Engines, SettingsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
