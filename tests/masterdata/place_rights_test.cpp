// The place windows open from the menu, the toolbar and the navigator; the
// disabled-records window only for an operator with the system-administration
// right, whichever way it is asked for.

#include "start/main_window_fixture.h"

#include "masterdata/commands.h"
#include "masterdata/places/FrmSFWZ.h"

#include <QToolButton>
#include <QtTest/QTest>

using namespace vurn;
using namespace vurn::start;

namespace place_rights_test {

class PlaceRightsTest : public test::MainWindowFixture {
protected:
    void registerPlaces() {
        registerWindows({"FrmCKGL", "FrmFKGL", "FrmLLDWGL", "FrmSFWZ"});
        masterdata::RegisterPlaceCommands(Commands());
    }
    void clickNavigator(int index) {
        window->openNavigator();
        FrmAADH* nav = window->navigator();
        QToolButton* picture = nav->P3(index);
        if (!picture->isVisible()) nav->toolClicked(FrmAADH::pageCaptions()[FrmAADH::shortcut(index)->page]);
        QTest::mouseClick(picture, Qt::LeftButton);
    }
};

TEST_F(PlaceRightsTest, DisabledRecordsNeedTheAdministrationRight) {
    registerPlaces();
    Rights rights = Rights::all();
    rights.XTGL = false;
    login(rights, true);
    window->applyMenuStates(MenuStates::allEnabled());  // the menu's state is not what decides

    window->runCommand("DFWU");
    clickNavigator(55);
    EXPECT_EQ(dialogs.texts(), QStringList(2, kNoRightText));
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
    EXPECT_TRUE(logActions().isEmpty());

    // Nor does the window open when asked for by name without the right.
    Commands().open("FrmSFWZ", program, window.get());
    EXPECT_EQ(dialogs.texts(), QStringList(3, kNoRightText));
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

TEST_F(PlaceRightsTest, MenuAndNavigatorOpenThePlaceWindows) {
    registerPlaces();
    login(Rights::all(), true);
    window->runCommand("DFWU");
    window->runCommand("CKZL");
    window->runCommand("FKXS");
    window->runCommand("LLDW");
    clickNavigator(6);
    EXPECT_EQ(dialogs.modalShown(), QStringList({"vurn::masterdata::FrmSFWZ", "vurn::masterdata::FrmCKGL",
                                                 "vurn::masterdata::FrmFKGL", "vurn::masterdata::FrmLLDWGL",
                                                 "vurn::masterdata::FrmCKGL"}));
    EXPECT_EQ(logActions(), QStringList({"停用资料一览", "进行仓库资料设置", "进行付款形式设置", "进行领料单位设置",
                                         "进行仓库资料设置"}));
}

}  // namespace place_rights_test
