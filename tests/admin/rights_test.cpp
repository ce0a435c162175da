// The administration windows check the session however they are reached.
#include "admin/commands.h"
#include "start/main_window_fixture.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vurn;
using start::FrmAADH;

namespace {

class AdminRightsTest : public test::MainWindowFixture {
protected:
    void registerAdmin() {
        const QStringList admin{"FrmQX", "FrmCZYMM", "FrmSYSINI", "FrmXTCS", "FrmCZYLOG", "frmAbout", "FrmSMS"};
        registerWindows(admin);
        admin::RegisterAdminCommands(Commands());
    }
    void click(int index) {
        FrmAADH* nav = window->navigator();
        ASSERT_NE(nav, nullptr);
        QToolButton* picture = nav->P3(index);
        if (!picture->isVisible()) nav->toolClicked(FrmAADH::pageCaptions()[FrmAADH::shortcut(index)->page]);
        QTest::mouseClick(picture, Qt::LeftButton);
    }
};

const char* const kSystemWindows[] = {"FrmQX", "FrmSYSINI", "FrmXTCS", "FrmCZYLOG"};

TEST_F(AdminRightsTest, WithoutTheRightNothingOpens) {
    registerAdmin();
    Rights rights = Rights::all();
    rights.XTGL = false;
    login(rights, true);
    window->openNavigator();
    for (int picture : {0, 1, 56, 57}) {
        SCOPED_TRACE(picture);
        dialogs.clear();
        click(picture);
        EXPECT_EQ(dialogs.texts(), QStringList{start::kNoRightText});
    }
    // Run directly, past every menu.
    for (const char* cls : kSystemWindows) {
        SCOPED_TRACE(cls);
        dialogs.clear();
        EXPECT_TRUE(Commands().open(QString::fromLatin1(cls), program, window.get()));
        EXPECT_EQ(dialogs.texts(), QStringList{start::kNoRightText});
    }
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

TEST_F(AdminRightsTest, ASetNeverStartedOpensNoneOfThem) {
    registerAdmin();
    login(Rights::all(), false);
    for (const char* cls : kSystemWindows) {
        SCOPED_TRACE(cls);
        dialogs.clear();
        Commands().open(QString::fromLatin1(cls), program, window.get());
        EXPECT_EQ(dialogs.texts(), QStringList{start::kNoRightText});
    }
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

// Run directly after the set's connection is lost: each window says so,
// never that the operator holding the right lacks it.
TEST_F(AdminRightsTest, ALostConnectionIsNoMissingRight) {
    registerAdmin();
    login(Rights::all(), true);
    program.dbs.AccountSetDatabase.close();
    for (const char* cls : kSystemWindows) {
        SCOPED_TRACE(cls);
        dialogs.clear();
        EXPECT_TRUE(Commands().open(QString::fromLatin1(cls), program, window.get()));
        EXPECT_EQ(dialogs.texts(), QStringList{db::connectionLostText()});
    }
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

// The navigator reaches the system pictures of a set never started, as long
// as the operator holds the right: each opens its window after its one log
// row; without the right each is refused before any row is written.
TEST_F(AdminRightsTest, ASetNeverStartedOpensThemFromTheNavigator) {
    registerAdmin();
    login(Rights::all(), false);
    window->openNavigator();
    for (int picture : {0, 1, 56, 57}) click(picture);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.modalShown(), (QStringList{"vurn::admin::FrmXTCS", "vurn::admin::FrmSYSINI",
                                                 "vurn::admin::FrmCZYLOG", "vurn::admin::FrmQX"}));
    EXPECT_EQ(logActions(), (QStringList{"公司基本信息", "系统参数设置", "操作日志", "操作员权限设置"}));

    // The menu keeps them closed until the set is started: refused, no row.
    dialogs.clear();
    for (const char* item : {"GSXX", "SYSTEMINI", "CZLOGO", "CZYSZ"}) window->runCommand(QString::fromLatin1(item));
    EXPECT_EQ(dialogs.texts(), QStringList(4, start::kNoRightText));
    EXPECT_EQ(logActions().size(), 4);
}

TEST_F(AdminRightsTest, WithoutTheRightASetNeverStartedWritesNoRow) {
    registerAdmin();
    Rights rights = Rights::all();
    rights.XTGL = false;
    login(rights, false);
    window->openNavigator();
    for (int picture : {0, 1, 56, 57}) click(picture);
    EXPECT_EQ(dialogs.texts(), QStringList(4, start::kNoRightText));
    EXPECT_TRUE(logActions().isEmpty());
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

TEST_F(AdminRightsTest, WithTheRightThePicturesOpenTheirWindows) {
    registerAdmin();
    login(Rights::all(), true);
    window->openNavigator();
    const std::pair<int, const char*> pictures[] = {
        {0, "公司基本信息"}, {1, "系统参数设置"}, {56, "操作日志"}, {57, "操作员权限设置"}};
    for (const auto& [picture, action] : pictures) click(picture);
    EXPECT_EQ(dialogs.modalShown(), (QStringList{"vurn::admin::FrmXTCS", "vurn::admin::FrmSYSINI",
                                                 "vurn::admin::FrmCZYLOG", "vurn::admin::FrmQX"}));
    QStringList actions;
    for (const auto& p : pictures) actions << QString::fromUtf8(p.second);
    EXPECT_EQ(logActions(), actions);
    EXPECT_TRUE(dialogs.messages().empty());
    // The help menu's windows need no right.
    for (const char* item : {"GZCZMM", "AXT", "MOLX"}) window->runCommand(QString::fromLatin1(item));
    EXPECT_EQ(dialogs.modalShown().mid(4), (QStringList{"vurn::admin::FrmCZYMM", "vurn::admin::frmAbout",
                                                        "vurn::admin::FrmSMS"}));
}

}  // namespace
