// The stock status query and the material ledger (registered with the report
// dialogs) open from their menu items and navigator pictures, each after its
// log row.
#include "queries/FrmKCCX.h"
#include "queries/stock_commands.h"
#include "reports/dialogs/FrmBBLIUS.h"
#include "reports/dialogs/commands.h"
#include "start/main_window_fixture.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace vurn;

// Runs each command twice in one logged-in main window, first by item name and then by a click in
// the navigator. A scripted answer rejects each dialog as it opens, after checking its class, so
// control returns at once and the window count and log can be compared.
class StockCommandTest : public test::MainWindowFixture {};

TEST_F(StockCommandTest, MenuItemsAndNavigatorPicturesOpenTheStockQueryAndTheLedger) {
    queries::RegisterStockCommands(Commands());
    reports::RegisterReportCommands(Commands());
    login(Rights::all(), true);
    struct Case {
        const char* item;
        int picture;
        const char* window;
        const char* logged;
    } const cases[] = {
        {"KCDQ", 25, "vurn::queries::FrmKCCX", "库存情况查询"},
        {"LIUZD", 32, "vurn::reports::FrmBBLIUS", "物资明细账"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        int shown = 0;
        // Armed anew before each of the two openings. It captures shown by reference, so the count
        // reads 1 after the menu and 2 after the picture.
        const auto expectWindow = [&] {
            dialogs.onModal([&](QDialog* d) {
                EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()), QString::fromLatin1(k.window));
                ++shown;
                return int(QDialog::Rejected);
            });
        };
        // The log grows across both cases, so only the entries after this mark are compared: two
        // equal rows per case.
        const int logged = int(logActions().size());
        expectWindow();
        EXPECT_EQ(window->runCommand(QString::fromLatin1(k.item), start::CommandSource::Menu), start::CommandOutcome::Done);
        EXPECT_EQ(shown, 1);

        window->openNavigator();
        start::FrmAADH* nav = window->navigator();
        ASSERT_NE(nav, nullptr);
        QToolButton* picture = nav->P3(k.picture);
        expectWindow();
        // A picture on a closed navigator page can't be clicked, so its page is opened first by
        // caption.
        if (!picture->isVisible()) nav->toolClicked(start::FrmAADH::pageCaptions()[start::FrmAADH::shortcut(k.picture)->page]);
        QTest::mouseClick(picture, Qt::LeftButton);
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(logActions().mid(logged), (QStringList{QString::fromUtf8(k.logged), QString::fromUtf8(k.logged)}));
    }
}

}  // namespace
