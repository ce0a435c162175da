// The program's font draws every character a materials catalogue writes with
// ink: in a text box of every shipped skin, on a printed page and in a PDF.
// Micro Hei maps Ⅴ, Ⅹ, ℃ and ℉ to glyphs without contours; drawn with it
// alone they came out blank everywhere.
#include "platform/geometry.h"
#include "platform/program_font.h"
#include "platform/report/report_render.h"
#include "platform/working_window.h"
#include "support/glyph_ink.h"
#include "support/layout_check.h"
#include "support/installation.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vurn;

namespace {

TEST(ProgramFont, IsMicroHeiWithAFallbackThatHasInk) {
    const QStringList& families = platform::programFamilies();
    ASSERT_EQ(families.size(), 2);
    EXPECT_EQ(families[0], QString::fromUtf16(platform::kProgramFamily));
    EXPECT_EQ(families[1], QStringLiteral("DejaVu Sans"));
    // Both fonts are installed: the windows and prints draw with them, not
    // with whatever the machine falls back to.
    EXPECT_EQ(QFontInfo(platform::programFont()).family(), families[0]);
    QFont second(families[1]);
    second.setStyleStrategy(QFont::NoFontMerging);
    EXPECT_EQ(QFontInfo(second).family(), families[1]);
    // The copy keeps Micro Hei's measures, for which the windows were laid out.
    QFont microHei(QStringLiteral("WenQuanYi Micro Hei"), 9);
    microHei.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics copy(platform::programFont()), installed(microHei);
    EXPECT_EQ(copy.height(), installed.height());
    EXPECT_EQ(copy.horizontalAdvance(QStringLiteral("物资编码 WZ-0012 Ⅳ")),
              installed.horizontalAdvance(QStringLiteral("物资编码 WZ-0012 Ⅳ")));
}

TEST(ProgramFont, DrawsEveryCatalogueCharacterInATextBoxOfEverySkin) {
    test::ProgramFolderOverride home{QStringLiteral(VURN_SOURCE_DIR)};
    ASSERT_EQ(test::skinFiles().size(), 11);
    for (const QString& skin : test::skinFiles()) {
        platform::WorkingWindow w;
        ASSERT_EQ(w.applySkin(skin), skin);
        auto* layout = new QVBoxLayout(&w);
        auto* box = new QLineEdit(&w);
        box->setFont(platform::programFont());
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(60, 26);
        layout->addWidget(box);
        w.show();
        QApplication::processEvents();
        const QStringList faults = test::blankInBox(&w, box, test::catalogueCharacters());
        EXPECT_TRUE(faults.isEmpty()) << skin.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(ProgramFont, PrintsAndWritesEveryCatalogueCharacterIntoAPdf) {
    const QStringList faults = test::blankOnPaper(test::catalogueCharacters());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace
