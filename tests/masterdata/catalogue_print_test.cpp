// The list print of the catalogue on both engines: the chosen branch in the
// preview and in a PDF. And the way in: the menu item and the navigator
// picture open the catalogue window.

#include "catalogue_fixture.h"

#include "masterdata/catalogue/FrmLBDY.h"
#include "masterdata/commands.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "start/main_window_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vurn;
using namespace vurn::masterdata;

namespace catalogue_print_test {

using test::click;

// Prints one category's branch from the catalogue window and reads the result back from the
// preview page and the exported PDF; a second fixture opens the catalogue from the main window by
// command and by navigator picture. Modal windows are answered by handlers that must be set up
// before the action that opens the window. For printing they nest: the print window's handler sets
// up the preview's, and both fill variables of the test that are checked once the outer click
// returns.
class CataloguePrintTest : public test::CatalogueTest {
protected:
    void SetUp() override {
        test::CatalogueTest::SetUp();
        platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    }
    void TearDown() override {
        // The template folder is set through a free function and not held by the fixture, so it
        // would carry over into later tests if it were not set back here.
        platform::report::setTemplateFolder(QString());
        test::CatalogueTest::TearDown();
    }
};

TEST_P(CataloguePrintTest, PreviewsTheChosenBranchAndWritesAPdf) {
    category("01", "01", "钢材", "root", 1);
    category("01001", "001", "圆钢", "J01", 2);
    item("01001001", "Φ12", "J01001", 3);
    category("02", "02", "水泥", "root", 1);
    item("02001", "P.O42.5", "J02", 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wzlb.pdf"));

    FrmLB w(inst->session, inst->dbs);
    w.show();
    QStringList codes, names;
    // Starts as false so that a preview that never opens, or has the wrong class, fails the
    // assertion below.
    bool written = false;
    expectModal<FrmLBDY>([&](FrmLBDY& p) {
        EXPECT_EQ(p.windowTitle(), "物资信息打印 [A4]");
        EXPECT_TRUE(p.TB1(0)->text().isEmpty());
        // Without a chosen category the boxes stay as they are.
        p.TB1(0)->setText("01");
        click(p.IB1);
        EXPECT_EQ(p.TB1(0)->text(), "01");
        // The code decides when both boxes are filled.
        p.TB1(1)->setText("水泥");
        // Set up inside the outer handler, just before Ctrl+P opens the preview. The PDF is
        // written in here because the preview pointer is only good while its window is being
        // handled.
        dialogs.onModal([&](QDialog* d) {
            auto* preview = qobject_cast<platform::report::ReportPreview*>(d);
            EXPECT_NE(preview, nullptr) << d->metaObject()->className();
            if (!preview) return int(QDialog::Rejected);
            const auto& page = preview->document().pages.at(0);
            for (int r : page.dataRows()) {
                codes << page.cell(r, QStringLiteral("WZBM"));
                names << page.cell(r, QStringLiteral("WZMC"));
            }
            written = preview->exportPdf(pdf);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(p.isVisible());  // open for another print
        click(p.ImageButton1(0));
    });
    click(w.ImageButton1(1));
    // Category 02 is absent although its name was typed into the second box, as the code 01 wins.
    EXPECT_EQ(codes, (QStringList{"01", "01001", "01001001"}));
    // Names are indented by one blank per level below the first: levels 1, 2 and 3 get 0, 1 and 2.
    EXPECT_EQ(names, (QStringList{"钢材", " 圆钢", "  Φ12"}));
    ASSERT_TRUE(written);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, CataloguePrintTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

// The main window's ways to the catalogue, with the catalogue's own opener.
class CatalogueCommandTest : public test::MainWindowFixture {
protected:
    void expectCatalogue() {
        // Answers one opening only, so it is called again before each way in. The counter rises
        // only for a window of the right class.
        dialogs.onModal([this](QDialog* d) {
            auto* w = qobject_cast<FrmLB*>(d);
            EXPECT_NE(w, nullptr) << d->metaObject()->className();
            if (w) {
                EXPECT_EQ(w->TV1->node("root")->text(0), "物资分类-");
                ++catalogues;
            }
            return int(QDialog::Rejected);
        });
    }
    int catalogues = 0;
};

TEST_F(CatalogueCommandTest, MenuItemAndNavigatorPictureOpenTheCatalogue) {
    RegisterCatalogueCommands(Commands());
    login(Rights::all(), true);
    ASSERT_TRUE(window->menuItem("WZSZ")->isEnabled());

    expectCatalogue();
    EXPECT_EQ(window->runCommand("WZSZ", start::CommandSource::Menu), start::CommandOutcome::Done);
    EXPECT_EQ(catalogues, 1);

    window->openNavigator();
    start::FrmAADH* nav = window->navigator();
    ASSERT_NE(nav, nullptr);
    QToolButton* picture = nav->P3(2);
    ASSERT_TRUE(picture->isEnabled());
    expectCatalogue();
    // A mouse click needs a visible target, and the picture may lie on a navigator page not shown
    // yet, so the page of shortcut 2 is brought up first.
    if (!picture->isVisible()) nav->toolClicked(start::FrmAADH::pageCaptions()[start::FrmAADH::shortcut(2)->page]);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(catalogues, 2);
    // Both ways in leave the same log entry, hence the text twice.
    EXPECT_EQ(logActions(), (QStringList{"进行物资类别设置", "进行物资类别设置"}));
}

}  // namespace catalogue_print_test
