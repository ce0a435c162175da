// Skins: a bare file name under skins/, the fallback to green.vzk, and the
// skins shipped with the program.
#include "platform/skins.h"
#include "platform/working_window.h"
#include "support/installation.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vurn;
using platform::WorkingWindow;

namespace {

using ProgramFolder = test::ProgramFolderOverride;

// ASSERT_TRUE returns from this helper only, so after a failed open the caller carries on with the
// test marked as failed. The folder must already exist, since QFile creates the file but not its
// parents. The text reaches the disk when f is destroyed at the end.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The two sheets differ, so comparing a window's sheet with one of them tells which file was
// really loaded.
const QByteArray kGreen = "QDialog { background-color: #00ff00; }";
const QByteArray kPaper = "QDialog { background-color: #f8f4ea; }";

// Builds a small program folder on disk, so the fallback rules are tested against known files and
// not against the shipped skins.
class SkinFallbackTest : public ::testing::Test {
protected:
    // The skins folder is made first because writeFile cannot create it. Two files are there to be
    // left out: secret.vzk lies one level above skins, and notes.txt lies inside it with another
    // extension.
    SkinFallbackTest() : home(dir.path()) {
        QDir(dir.path()).mkpath(QStringLiteral("skins"));
        writeFile(dir.filePath(QStringLiteral("skins/green.vzk")), kGreen);
        writeFile(dir.filePath(QStringLiteral("skins/Paper.vzk")), kPaper);
        writeFile(dir.filePath(QStringLiteral("secret.vzk")), "QDialog { background: red; }");
        writeFile(dir.filePath(QStringLiteral("skins/notes.txt")), "not a skin");
    }
    // Declared before home, which is built from its path. Members are destroyed in reverse order,
    // so the override ends while the folder still exists.
    QTemporaryDir dir;
    ProgramFolder home;
};

TEST_F(SkinFallbackTest, ABareNameInSkinsIsApplied) {
    WorkingWindow w;
    EXPECT_EQ(w.applySkin(QStringLiteral("Paper.vzk")), QStringLiteral("Paper.vzk"));
    // The returned name alone would not show that the file was read, so the sheet is compared with
    // the file's text too.
    EXPECT_EQ(w.styleSheet(), QString::fromUtf8(kPaper));
    // A stored name finds its skin whatever the letters' case.
    EXPECT_EQ(w.applySkin(QStringLiteral("paper.VZK")), QStringLiteral("Paper.vzk"));
    // Blanks around a stored name do not matter.
    EXPECT_EQ(w.applySkin(QStringLiteral(" Paper.vzk ")), QStringLiteral("Paper.vzk"));
}

TEST_F(SkinFallbackTest, AnythingButABareExistingNameFallsBackToGreen) {
    // Several of these lead to files that do exist, such as ../secret.vzk and the absolute path of
    // Paper.vzk, so their refusal cannot be put down to a missing file.
    const QString bad[] = {
        QStringLiteral("missing.vzk"),
        QStringLiteral(""),
        QStringLiteral("   "),
        QStringLiteral("../secret.vzk"),
        QStringLiteral("..\\secret.vzk"),
        QStringLiteral("skins/Paper.vzk"),
        QStringLiteral("skins\\Paper.vzk"),
        dir.filePath(QStringLiteral("skins/Paper.vzk")),  // absolute
        QStringLiteral("C:Paper.vzk"),
        QStringLiteral(".."),
    };
    for (const QString& name : bad) {
        SCOPED_TRACE(name.toStdString());
        // A new window for each name, so a green sheet left by the previous case cannot satisfy
        // the checks.
        WorkingWindow w;
        EXPECT_EQ(w.applySkin(name), QStringLiteral("green.vzk"));
        EXPECT_EQ(w.styleSheet(), QString::fromUtf8(kGreen));
    }
}

TEST_F(SkinFallbackTest, WithoutGreenTheWindowKeepsTheDefaultStyleAndStillOpens) {
    QFile::remove(dir.filePath(QStringLiteral("skins/green.vzk")));
    WorkingWindow w;
    // Gives the window a sheet beforehand, so that finding it empty afterwards proves applySkin
    // cleared it.
    w.setStyleSheet(QStringLiteral("QDialog { color: blue; }"));
    EXPECT_EQ(w.applySkin(QStringLiteral("missing.vzk")), QString());
    EXPECT_TRUE(w.styleSheet().isEmpty());
    w.show();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SkinFallbackTest, AvailableSkinsListsTheSkinFiles) {
    // The order is part of the check: green comes before Paper, whereas a case-sensitive sort
    // would put the capital P first.
    EXPECT_EQ(platform::availableSkins(), (QStringList{QStringLiteral("green.vzk"), QStringLiteral("Paper.vzk")}));
}

TEST(ShippedSkins, EverySkinNamedByTheProgramIsShipped) {
    ProgramFolder home(QStringLiteral(VURN_SOURCE_DIR));
    const QStringList skins = platform::availableSkins();
    // Names must match to the letter's case. Further skins in the folder do not fail this test.
    for (const char* name : {"B-Studio.vzk", "chizh.vzk", "galaxy.vzk", "green.vzk", "Media.vzk", "metallic.vzk",
                             "Paper.vzk", "TopSecret.vzk", "Web-II.vzk", "winaqua.vzk", "Zhelezo.vzk"}) {
        EXPECT_TRUE(skins.contains(QString::fromLatin1(name))) << name;
    }
}

// A window with the controls the skins dress.
QImage renderSample(const QString& skin) {
    WorkingWindow w;
    auto* layout = new QVBoxLayout(&w);
    auto* group = new QGroupBox(QStringLiteral("基本系统参数"), &w);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(new QLabel(QStringLiteral("数据备份的路径："), group));
    inner->addWidget(new QLineEdit(QStringLiteral("/home/kel/BACKUP/"), group));
    auto* combo = new QComboBox(group);
    combo->addItem(QStringLiteral("苹果绿"));
    inner->addWidget(combo);
    layout->addWidget(group);
    auto* tabs = new QTabWidget(&w);
    // Created without a parent, as is the tree below; addTab hands them to the tab widget, which
    // then deletes them.
    auto* table = new QTableWidget(2, 2);
    table->setHorizontalHeaderLabels({QStringLiteral("物资编码"), QStringLiteral("物资名称")});
    tabs->addTab(table, QStringLiteral("明细"));
    // This page is not the current tab, so the picture shows its tab but not the tree itself.
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("单据号")});
    tabs->addTab(tree, QStringLiteral("列表"));
    layout->addWidget(tabs);
    layout->addWidget(new QPushButton(QStringLiteral("&S 保 存"), &w));
    auto* disabled = new QPushButton(QStringLiteral("&Q 退 出"), &w);
    disabled->setEnabled(false);
    layout->addWidget(disabled);
    // One fixed size for all skins, so that two pictures differ by what is drawn and not by their
    // dimensions.
    w.resize(320, 300);
    w.applySkin(skin);
    // grab() renders the window without it ever being shown.
    return w.grab().toImage();
}

// Kept outside the test because a Qt message handler is a plain function pointer and cannot
// capture a local list.
QStringList parseWarnings;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Picks out Qt's complaints about a sheet it could not parse, in any letter case. Other
    // messages are dropped while this handler is installed.
    if (type != QtDebugMsg && message.contains(QLatin1String("parse"), Qt::CaseInsensitive)) parseWarnings << message;
}

TEST(ShippedSkins, EachSkinParsesAndLooksDifferent) {
    ProgramFolder home(QStringLiteral(VURN_SOURCE_DIR));
    const QStringList skins = platform::availableSkins();
    // Checked before the handler is swapped, since a failed ASSERT leaves the test at once and
    // would otherwise leave the handler in place.
    ASSERT_GE(skins.size(), 11);
    QList<QImage> images;
    parseWarnings.clear();
    const QtMessageHandler old = qInstallMessageHandler(collectWarnings);
    for (const QString& skin : skins) images << renderSample(skin);
    // Put back before the expectations, so later messages go to the usual handler again.
    qInstallMessageHandler(old);
    EXPECT_TRUE(parseWarnings.isEmpty()) << parseWarnings.join(u'\n').toStdString();
    // Compares each pair once: 11 skins give 11 * 10 / 2 = 55 comparisons. One differing pixel is
    // enough to pass.
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << skins[i].toStdString() << " looks like " << skins[j].toStdString();
}

// A colour keeps itself where it reads on the background, and otherwise
// becomes the nearest shade of the same hue that reads: lighter on a dark
// background, darker on a light one.
TEST(ReadableShade, KeepsTheColourWhereItReadsAndItsHueWhereItDoesNot) {
    // The same blue or red appears on light and dark backgrounds, so both directions of change are
    // covered. lighter is read only when kept is false.
    const struct {
        const char* name;
        QColor colour, background;
        bool kept;
        bool lighter;  // where not kept
    } cases[] = {
        {"blue on white", QColor(0, 0, 255), QColor(Qt::white), true, false},
        {"blue on pale grey", QColor(0, 0, 255), QColor(0xe3, 0xed, 0xdc), true, false},
        {"blue on dark blue", QColor(0, 0, 255), QColor(0x22, 0x25, 0x4a), false, true},
        {"blue on black", QColor(0, 0, 255), QColor(Qt::black), false, true},
        {"red on dark green", QColor(255, 0, 0), QColor(0x0d, 0x18, 0x0d), true, false},
        {"red on dark blue", QColor(255, 0, 0), QColor(0x22, 0x25, 0x4a), false, true},
        {"red on pale grey", QColor(255, 0, 0), QColor(0xe3, 0xed, 0xdc), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor shade = platform::readableShade(c.colour, c.background);
        // Holds for kept and changed colours alike, so a case marked kept must also read as it
        // stands.
        EXPECT_GE(platform::contrastRatio(shade, c.background), platform::kReadableContrast);
        if (c.kept) {
            EXPECT_EQ(shade, c.colour);
            continue;
        }
        // Hue is compared in whole degrees, 240 for the blue and 0 for the red, so rounding within
        // a degree does not matter.
        EXPECT_EQ(shade.hslHue(), c.colour.hslHue());
        if (c.lighter) EXPECT_GT(shade.lightness(), c.colour.lightness());
        else EXPECT_LT(shade.lightness(), c.colour.lightness());
        // The nearest: a step back toward the colour no longer reads.
        const QColor back = QColor::fromHslF(shade.hslHueF(), shade.hslSaturationF(),
                                             shade.lightnessF() + (c.lighter ? -0.02f : 0.02f));
        // Bounds the overshoot: a lightened shade at lightness 0.70 must already fail at 0.68, and
        // a darkened one at 0.30 must fail at 0.32.
        EXPECT_LT(platform::contrastRatio(back, c.background), platform::kReadableContrast);
    }
}

}  // namespace
