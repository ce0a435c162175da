// The navigator's side bar shows all its tools, with their pictures, at the
// navigator's size without a scroll bar, and marks the page that shows.
#include "main_window_fixture.h"

#include "base/program_folder.h"
#include "platform/shortcut_bar.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace vurn;
using namespace vurn::start;

namespace {

using NavigatorBarTest = vurn::test::MainWindowFixture;

TEST_F(NavigatorBarTest, AllToolsShowWithoutScrollingAndTheShownPageIsMarked) {
    // The tools' pictures as shipped: they decide the tools' height.
    const QDir shipped(QStringLiteral(VURN_SOURCE_DIR "/PICS"));
    const QDir pictures(programPath(QStringLiteral("PICS")));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    for (const QString& f : shipped.entryList(QDir::Files)) QFile::copy(shipped.filePath(f), pictures.filePath(f));

    registerWindows();
    login(Rights::all(), true);
    window->openNavigator();
    FrmAADH* nav = window->navigator();
    ASSERT_NE(nav, nullptr);
    QApplication::processEvents();

    auto* area = nav->ActiveBar->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    const QRect view = area->viewport()->rect();
    ASSERT_EQ(nav->ActiveBar->toolButtons().size(), 5);
    for (QToolButton* b : nav->ActiveBar->toolButtons()) {
        EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
        EXPECT_TRUE(view.contains(QRect(b->mapTo(area->viewport(), QPoint()), b->size()))) << b->text().toStdString();
    }

    EXPECT_EQ(nav->ActiveBar->markedTool(), QStringLiteral("基本信息"));
    nav->ActiveBar->toolButton(QStringLiteral("统计报表"))->click();
    EXPECT_EQ(nav->visiblePageCaption(), QStringLiteral("统计报表"));
    for (QToolButton* b : nav->ActiveBar->toolButtons())
        EXPECT_EQ(b->isChecked(), b->text() == QStringLiteral("统计报表")) << b->text().toStdString();
}

}  // namespace
