// The shortcut bar: band flag arithmetic, the standard build of the windows'
// bars, tool clicks, and the tool pictures under PICS/.
#include "platform/pictures.h"
#include "platform/shortcut_build.h"
#include "support/installation.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <climits>

using namespace vurn;
using namespace vurn::platform;

namespace {

using ProgramFolder = test::ProgramFolderOverride;

TEST(BandFlags, SetAndClearBitsOfTheFlagWord) {
    struct Case {
        qint32 word;
        bool set;
        qint32 mask;
        qint32 expected;
    };
    // Setting is word | mask and clearing is word & ~mask. Clearing 2 from 7 (binary 111) leaves 5
    // (101), and clearing the low byte of 0x0F0F leaves 0x0F00. The INT_MIN rows check that the
    // sign bit is treated like any other: -1 has all 32 bits set, and without the top one it is
    // INT_MAX.
    const Case cases[] = {
        {0, true, 2048, 2048},
        {7, false, 2, 5},
        {2048, true, 2048, 2048},       // already set
        {5, false, 2, 5},               // already clear
        {0, true, INT_MIN, INT_MIN},    // the top bit of the 32-bit word
        {-1, false, INT_MIN, INT_MAX},
        {0x0F0F, false, 0x00FF, 0x0F00},
    };
    ShortcutBar bar;
    ShortcutBand& band = bar.addBand(QStringLiteral("b"));
    for (const Case& c : cases) {
        // The band is shared by the cases, so the whole word is overwritten first and no case
        // depends on the one before.
        band.setFlags(c.word);
        if (c.set)
            SetBandFlags(c.mask, band);
        else
            ClearBandFlags(c.mask, band);
        EXPECT_EQ(band.flags(), c.expected) << c.word << (c.set ? " | " : " & ~") << c.mask;
    }
}

// One window's bar as test data. The window name becomes the suffix of the generated test name, so
// it must be unique and hold only letters, digits and underscores. The caption is kept as UTF-8
// bytes and decoded where it is used.
struct WindowBar {
    const char* window;
    const char* childCaption;
    QList<ShortcutToolSpec> tools;
};

class StandardBuild : public ::testing::TestWithParam<WindowBar> {
protected:
    // Makes the source tree the program folder for as long as the fixture lives, so the tools'
    // pictures can be found. Without it the picture check below would depend on where the test is
    // started.
    ProgramFolder home{QStringLiteral(VURN_SOURCE_DIR)};
};

TEST_P(StandardBuild, ChildBandHoldsTheWindowsToolsInOrderEachOnce) {
    const WindowBar& w = GetParam();
    ShortcutBar bar;
    ShortcutBand& band = buildShortcutBar(bar, QString::fromUtf8(w.childCaption), w.tools);

    EXPECT_EQ(bar.bandCount(), 1);
    EXPECT_EQ(band.name(), QStringLiteral("shortcuts"));
    EXPECT_EQ(band.caption(), QStringLiteral("快捷按钮"));
    // The two flags are separate bits, so the word is 2560, and the equality also rules out any
    // further bit.
    EXPECT_EQ(band.flags(), 2048 | 512);
    ASSERT_EQ(band.childBandCount(), 1);
    ShortcutChildBand* child = band.currentChildBand();
    // Fatal, because the lines below go through this pointer.
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->name(), QStringLiteral("standardshortcuts"));
    EXPECT_EQ(child->caption(), QString::fromUtf8(w.childCaption));
    EXPECT_EQ(band.childBackground(), QColor(Qt::white));

    // The sizes must agree before the loop indexes both lists with the same i.
    ASSERT_EQ(child->tools().size(), w.tools.size());
    for (int i = 0; i < w.tools.size(); ++i) {
        const ShortcutTool* t = child->tools()[i];
        // Tools are compared by position and not looked up by id, because ids repeat within a
        // window: the first bar below has four tools with id 1.
        EXPECT_EQ(t->id, w.tools[i].id);
        EXPECT_EQ(t->name, w.tools[i].caption);
        EXPECT_EQ(t->caption, w.tools[i].caption);
        EXPECT_EQ(t->category, QStringLiteral("快捷按钮"));
        EXPECT_EQ(t->tag, QStringLiteral("standardshortcuts"));
        EXPECT_FALSE(t->picture.isNull()) << t->pictureFile.toStdString();
    }
    const QList<QToolButton*> buttons = bar.toolButtons();
    ASSERT_EQ(buttons.size(), w.tools.size());
    // The buttons follow the order of the tools, so one index serves both lists.
    for (int i = 0; i < w.tools.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), w.tools[i].caption);
        EXPECT_EQ(buttons[i]->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StandardBuild,
    ::testing::Values(WindowBar{"FrmAADH",
                                "系统导航",
                                {{0, QStringLiteral("基本信息"), QStringLiteral("BM.GIF")},
                                 {1, QStringLiteral("业务流程"), QStringLiteral("BWB.GIF")},
                                 {1, QStringLiteral("查询统计"), QStringLiteral("D_find.GIF")},
                                 {1, QStringLiteral("统计报表"), QStringLiteral("D_bb.GIF")},
                                 {1, QStringLiteral("系统辅助"), QStringLiteral("D_help.GIF")}}},
                      WindowBar{"FrmZTADD",
                                "基本参数",
                                {{0, QStringLiteral("名称和口令"), QStringLiteral("MC.GIF")},
                                 {1, QStringLiteral("记账本位币"), QStringLiteral("BWB.GIF")},
                                 {2, QStringLiteral("编码级别"), QStringLiteral("BM.GIF")},
                                 {2, QStringLiteral("库存规则"), QStringLiteral("KC.GIF")}}}),
    [](const ::testing::TestParamInfo<WindowBar>& info) { return std::string(info.param.window); });

// A child band takes tools by exact tag. The three tools in the middle differ from the standard
// tag by upper case, by a trailing space and by having no tag, and none of them may be picked up.
TEST(ShortcutBar, AToolWhoseTagDiffersStaysOffTheChildBand) {
    ShortcutBar bar;
    addShortcutTools(bar, {{0, QStringLiteral("基本信息"), QStringLiteral("BM.GIF")}});
    ShortcutTool& shouting = bar.addTool(1, QStringLiteral("大写"));
    shouting.caption = shouting.name;
    shouting.tag = QStringLiteral("STANDARDSHORTCUTS");
    ShortcutTool& padded = bar.addTool(1, QStringLiteral("带空格"));
    padded.caption = padded.name;
    padded.tag = QStringLiteral("standardshortcuts ");
    ShortcutTool& untagged = bar.addTool(1, QStringLiteral("无标记"));
    untagged.caption = untagged.name;
    // A second matching tool after the three others shows that the band keeps looking past tools
    // it leaves out.
    addShortcutTools(bar, {{2, QStringLiteral("系统辅助"), QStringLiteral("D_help.GIF")}});

    // Added once all five tools are on the bar, so the selection by tag sees every one of them.
    ShortcutBand& band = addShortcutBand(bar, QStringLiteral("系统导航"));
    QStringList captions;
    for (const ShortcutTool* t : band.currentChildBand()->tools()) captions << t->caption;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("基本信息"), QStringLiteral("系统辅助")}));
    // The tools left off the child band still belong to the bar: two standard ones and three
    // others.
    EXPECT_EQ(bar.toolCount(), 5);
}

TEST(ShortcutBar, AClickReportsTheTool) {
    ShortcutBar bar;
    buildShortcutBar(bar, QStringLiteral("系统导航"),
                     {{0, QStringLiteral("基本信息"), QStringLiteral("BM.GIF")},
                      {1, QStringLiteral("业务流程"), QStringLiteral("BWB.GIF")},
                      {1, QStringLiteral("查询统计"), QStringLiteral("D_find.GIF")}});
    // Id and caption are recorded together because two of these tools share id 1, so the id alone
    // would not tell which one was clicked.
    QList<std::pair<int, QString>> clicked;
    QObject::connect(&bar, &ShortcutBar::toolClicked,
                     [&clicked](const ShortcutTool& t) { clicked.append({t.id, t.caption}); });
    // Buttons are found by caption. This check is fatal since the next line clicks through the
    // pointer.
    ASSERT_NE(bar.toolButton(QStringLiteral("查询统计")), nullptr);
    bar.toolButton(QStringLiteral("查询统计"))->click();
    bar.toolButton(QStringLiteral("基本信息"))->click();
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[0], std::make_pair(1, QStringLiteral("查询统计")));
    EXPECT_EQ(clicked[1], std::make_pair(0, QStringLiteral("基本信息")));
}

TEST(ShortcutBar, InsertAtAPositionOrAtTheEnd) {
    ShortcutBar bar;
    ShortcutChildBand& child = bar.addBand(QStringLiteral("b")).addChildBand(QStringLiteral("c"));
    bar.band(QStringLiteral("b"))->setCurrentChildBand(QStringLiteral("c"));
    ShortcutTool& a = bar.addTool(0, QStringLiteral("a"));
    ShortcutTool& b = bar.addTool(0, QStringLiteral("b"));
    ShortcutTool& c = bar.addTool(0, QStringLiteral("c"));
    child.insertTool(-1, &a);
    child.insertTool(-1, &c);
    // Position -1 appends, so the child band holds a and c at this point. Inserting at index 1
    // puts b before c and gives a, b, c.
    child.insertTool(1, &b);
    EXPECT_EQ(child.tools(), (QList<ShortcutTool*>{&a, &b, &c}));
}

TEST(ShortcutBar, MissingPicturesLeaveToolsWithoutPictureAndTheBarStillShows) {
    // Declared before the override, so it is destroyed after it: the folder still exists for as
    // long as it is the program folder.
    QTemporaryDir empty;
    ProgramFolder home(empty.path());
    ShortcutBar bar;
    buildShortcutBar(bar, QStringLiteral("系统导航"),
                     {{0, QStringLiteral("基本信息"), QStringLiteral("BM.GIF")},
                      {1, QStringLiteral("业务流程"), QStringLiteral("BWB.GIF")}});
    bar.show();
    EXPECT_TRUE(bar.isVisible());
    ASSERT_EQ(bar.toolCount(), 2);
    // A picture that cannot be found leaves a null pixmap in the tool. The tool is kept and still
    // gets its button, as the count below shows.
    EXPECT_TRUE(bar.tool(0).picture.isNull());
    EXPECT_EQ(bar.toolButtons().size(), 2);
}

TEST(Pictures, EveryToolPictureTheWindowsNameLoads) {
    ProgramFolder home(QStringLiteral(VURN_SOURCE_DIR));
    // As the windows spell them, case variants included.
    const char* names[] = {"133.GIF",     "ADD.GIF",    "BEIF.GIF",   "\\PICS\\BEIF.gif", "BF.GIF",   "BM.GIF",
                           "BWB.GIF",     "CANCEL.GIF", "\\PICS\\cancel.GIF", "CONTEXT.GIF", "DELETE.BMP", "D_CX6.GIF",
                           "D_DH.GIF",    "D_KC.GIF",   "D_KCCK.GIF", "D_bb.GIF",   "D_find.GIF", "D_help.GIF",
                           "EDIT.GIF",    "EMAIL.GIF",  "FIND.GIF",   "\\PICS\\find.GIF", "HEGE.GIF", "KC.GIF",
                           "LINK.GIF",    "LL.GIF",     "MC.GIF",     "NEW.BMP",    "TL.GIF",     "ZD.BMP"};
    // A name may be a bare file name or start with \PICS\, and its case may vary. Each spelling
    // must load a picture of 32 by 32 pixels.
    for (const char* name : names) {
        const QPixmap p = loadPicture(QString::fromLatin1(name));
        EXPECT_FALSE(p.isNull()) << name;
        EXPECT_EQ(p.size(), QSize(32, 32)) << name;
    }
    // The bitmaps' magenta background is transparent.
    const QImage bmp = loadPicture(QStringLiteral("NEW.BMP")).toImage();
    // The corner pixel belongs to the background, so an alpha of 0 there shows that the background
    // was made transparent. The GIF in the next line is held to the same rule.
    EXPECT_EQ(qAlpha(bmp.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(loadPicture(QStringLiteral("BM.GIF")).toImage().pixel(0, 0)), 0);
}

TEST(Pictures, OnlyFilesInsidePicsAreFound) {
    ProgramFolder home(QStringLiteral(VURN_SOURCE_DIR));
    // Both spellings that climb out of PICS with two dots, with forward or backward slashes, give
    // an empty path, the same answer as for a name that does not exist.
    EXPECT_TRUE(picturePath(QStringLiteral("../CMakeLists.txt")).isEmpty());
    EXPECT_TRUE(picturePath(QStringLiteral("\\PICS\\..\\CMakeLists.txt")).isEmpty());
    EXPECT_TRUE(picturePath(QStringLiteral("NOPE.GIF")).isEmpty());
    // Loading an unknown name gives a null pixmap, so callers can test isNull() and go on without
    // a picture.
    EXPECT_TRUE(loadPicture(QStringLiteral("NOPE.GIF")).isNull());
}

}  // namespace
