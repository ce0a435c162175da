// The report items of the payment and comparison reports and the stock
// count sheet open their dialogs through the registry, with the log action
// and caption the menu gives them, from the menu and from their navigator
// picture.

#include "print_fixture.h"
#include "reports/dialogs/FrmBBDHRK.h"
#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBJHHZ.h"
#include "reports/dialogs/FrmBBJHSJ.h"
#include "reports/dialogs/FrmBBKCBB.h"
#include "reports/dialogs/FrmBBLLDWFK.h"
#include "reports/dialogs/payreport_commands.h"
#include "start/FrmAADH.h"
#include "start/menu_commands.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vurn;
using namespace vurn::reports;

namespace payreport_commands_test {

// Every case here runs once per engine from test::engines(). The base fixture supplies the session
// and the database connections, and the scripted dialogs answer in place of a user when a dialog
// is run modally.
class PayReportCommandsTest : public test::PrintFixture {
protected:
    test::ScriptedDialogs dialogs_;
};

// The menu entry is the link: the item name finds it, and its window name is then the key into the
// registry. Each case follows that path to a real dialog, so an item renamed in one place only
// fails here.
TEST_P(PayReportCommandsTest, EachItemOpensItsDialog) {
    CommandRegistry registry;
    RegisterPaymentAndComparisonReportCommands(registry);
    Program program;
    program.session = session_;
    program.dbs.CommonDatabase = secondCommonConnection();
    program.dbs.AccountSetDatabase = setDb_->connect();
    struct Case {
        const char* item;
        const char* windowClass;
        const char* log;
        const char* caption;
        // The window name in the table is only text compared with the menu entry; this cast ties
        // it to the C++ type that really opens.
        std::function<bool(QDialog*)> isIt;
    } const cases[] = {
        {"GYSFK", "FrmBBGYSFK", "供应单位付款情况表", "供方付款情况报表分析",
         [](QDialog* d) { return dynamic_cast<FrmBBGYSFK*>(d) != nullptr; }},
        {"LLDWHZ", "FrmBBLLDWFK", "领料单位收款情况表", "领料单位收款情况报表分析",
         [](QDialog* d) { return dynamic_cast<FrmBBLLDWFK*>(d) != nullptr; }},
        {"DHRKBJ", "FrmBBDHRK", "物资到货与实际对比表", "物资到货入库对比分析",
         [](QDialog* d) { return dynamic_cast<FrmBBDHRK*>(d) != nullptr; }},
        {"JHSJDBBB", "FrmBBJHSJ", "工程计划与实际入库对比表", "计划与实际入库对比表",
         [](QDialog* d) { return dynamic_cast<FrmBBJHSJ*>(d) != nullptr; }},
        {"WZJHHZ", "FrmBBJHHZ", "物资计划汇总表", "物资计划汇总表",
         [](QDialog* d) { return dynamic_cast<FrmBBJHHZ*>(d) != nullptr; }},
        {"KCQD", "FrmBBKCBB", "定额资产清点表", "定额资产清点表",
         [](QDialog* d) { return dynamic_cast<FrmBBKCBB*>(d) != nullptr; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        const start::MenuEntry* e = start::findMenuEntry(QString::fromLatin1(k.item));
        // A fatal check, because the entry is dereferenced next; a failure also ends the loop,
        // leaving later items untested.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->topMenu, QStringLiteral("TJBB"));
        EXPECT_EQ(e->window, QString::fromLatin1(k.windowClass));
        EXPECT_EQ(e->logText, QString::fromUtf8(k.log));
        ASSERT_TRUE(registry.has(e->window));
        // The navigator's picture runs the same item.
        const auto& pictures = start::FrmAADH::shortcuts();
        // Pictures with a null item are passed over before the names are compared.
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [&](const start::FrmAADH::Shortcut& p) {
            return p.item && QString::fromLatin1(p.item) == e->name;
        }));
        // Without this flag, the checks inside the handler would go unnoticed if no dialog ever
        // ran.
        bool shown = false;
        // Must be set before the open call, which runs the dialog. Rejected closes it without
        // accepting anything.
        dialogs_.onModal([&](QDialog* d) {
            shown = true;
            EXPECT_TRUE(k.isIt(d));
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(k.caption));
            return int(QDialog::Rejected);
        });
        // The caption comes from the menu entry, so the title check covers what the menu hands
        // over. Success is expected although the dialog is rejected.
        EXPECT_TRUE(registry.open(e->window, program, Opening{nullptr, WindowSetup{e->windowCaption, {}, {}}, {}}));
        EXPECT_TRUE(shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PayReportCommandsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace payreport_commands_test
