// The items of the statistical-reports menu open these dialogs:
// each is registered, and opening it as the menu does gives the dialog the
// caption, mode and title of its item.

#include "reports/dialogs/FrmBBCLHY.h"
#include "reports/dialogs/FrmBBCRKLJ.h"
#include "reports/dialogs/FrmBBJXCLL.h"
#include "reports/dialogs/FrmBBJXCMX.h"
#include "reports/dialogs/commands.h"
#include "reports/dialogs/statistics_dialog.h"
#include "start/FrmAADH.h"
#include "start/menu_commands.h"
#include "stock_report_fixture.h"

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;

namespace report_commands_test {

using vurn::test::u;

class ReportCommandsTest : public test::StockReportFixture {
protected:
    test::ScriptedDialogs dialogs_;
};

// Each row is driven the way the menu does it: the entry is looked up by item, its mode values are
// stored, and the registry opens its window. The checks sit in the modal handler, which runs while
// the dialog is up and then rejects it, so open can return.
TEST_P(ReportCommandsTest, EveryStatisticalReportItemOpensItsDialogWithItsModeAndTitle) {
    CommandRegistry registry;
    RegisterReportCommands(registry);
    Program program;
    program.session = session_;
    program.dbs.CommonDatabase = secondCommonConnection();
    program.dbs.AccountSetDatabase = setDb_->connect();
    struct Case {
        const char* item;
        const char* windowClass;
        const char* caption;  // the window's caption when it shows
        const char* title;    // the formula MC of its report; empty: none
    } const cases[] = {
        {"JXCHZBZ", "FrmBBJXCMX", "物资进销存报表 [物资单位以记账单位进行换算]", "物  资  进  销  存  汇  总  表"},
        {"JCXMX", "FrmBBJXCMX", "物资进销存报表 [物资单位以记账单位进行换算]", "物  资  进  销  存  明  细  表"},
        {"JXCLLDW", "FrmBBJXCLL", "进销存明细报表（明细4个领料单位）", ""},
        {"RKGYSHZ", "FrmBBRKGYS", "入库物资汇总统计", "入库物资汇总统计"},
        {"RKGYSMX", "FrmBBRKGYS", "入库物资明细统计", "入库物资明细统计"},
        {"RKLJ", "FrmBBCRKLJ", "入库物资累计汇总表", "入库物资累计汇总表"},
        {"CKLLDWHZ", "FrmBBLLLLDW", "出库物资汇总统计", "出库物资汇总统计"},
        {"CKLLDWMX", "FrmBBLLLLDW", "出库物资明细统计", "出库物资明细统计"},
        {"CKLJ", "FrmBBCRKLJ", "出库物资累计汇总表", "出库物资累计汇总表"},
        {"RKWZHZ", "FrmBBRKWZ", "入库物资汇总统计", "入库物资汇总统计"},
        {"RKWZMX", "FrmBBRKWZ", "入库物资明细统计", "入库物资明细统计"},
        {"CKWZHZ", "FrmBBLLLLDWWZ", "出库物资汇总统计", "出库物资汇总统计"},
        {"CKWZMX", "FrmBBLLLLDWWZ", "出库物资明细统计", "出库物资明细统计"},
        {"CLHZB", "FrmBBCLHY", "物资汇总汇总表", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        const start::MenuEntry* e = start::findMenuEntry(u(k.item));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->topMenu, u("TJBB"));
        ASSERT_EQ(e->window, u(k.windowClass));
        ASSERT_TRUE(registry.has(e->window));
        // The values are stored before the window opens, because items share a window class:
        // RKGYSHZ and RKGYSMX both open FrmBBRKGYS, yet expect different titles.
        for (const auto& [name, text] : e->modeValues) StoreModeValue(name, text);
        // Set by the handler and checked after open. Without it, a window that never appeared
        // would skip the handler's checks and the case would pass.
        bool shown = false;
        dialogs_.onModal([&](QDialog* d) {
            shown = true;
            auto* r = qobject_cast<ReportDialog*>(d);
            EXPECT_NE(r, nullptr);
            if (!r) return int(QDialog::Rejected);
            EXPECT_EQ(r->windowTitle(), u(k.caption));
            // Several window classes of the table are one C++ type here, so the object name is
            // what tells them apart.
            if (auto* s = qobject_cast<StatisticsReportDialog*>(d)) {
                EXPECT_EQ(s->objectName(), u(k.windowClass));
            }
            // Each dialog type has its own runFor, so the casts are tried in turn and the one that
            // fits fills run. The test looks at the run's formulas and does not pass it to
            // FillReport.
            std::optional<ReportRun> run;
            if (auto* w = qobject_cast<FrmBBJXCMX*>(d)) run = w->runFor(w->snapshot());
            if (auto* w = qobject_cast<StatisticsReportDialog*>(d)) run = w->runFor(w->snapshot());
            if (auto* w = qobject_cast<FrmBBCRKLJ*>(d)) run = w->runFor(w->snapshot());
            if (auto* w = qobject_cast<FrmBBCLHY*>(d)) {
                // The wizard opens on its first step; its report has no title formula.
                EXPECT_EQ(w->step(), 0);
                run = w->runFor(w->snapshot());
                EXPECT_TRUE(run.has_value());
                if (run) {
                    EXPECT_EQ(run->templateName, QStringLiteral("clhy.rpt"));
                    EXPECT_FALSE(run->formulas.contains(QStringLiteral("MC")));
                }
                return int(QDialog::Rejected);
            }
            // This dialog is not asked for a run, so its row in the table must keep an empty
            // title; a title given there would go unchecked without this line.
            if (qobject_cast<FrmBBJXCLL*>(d)) {
                EXPECT_EQ(*k.title, '\0');
                return int(QDialog::Rejected);
            }
            // A dialog type that none of the casts above covers leaves run empty and fails here,
            // so a new kind of report needs a cast of its own.
            EXPECT_TRUE(run.has_value());
            if (run) {
                EXPECT_EQ(run->formulas.value(QStringLiteral("MC")), u(k.title));
            }
            return int(QDialog::Rejected);
        });
        // True is expected although the handler ended the dialog with Rejected: the result tells
        // that the window was opened, not how it was closed.
        EXPECT_TRUE(registry.open(e->window, program, Opening{nullptr, WindowSetup{e->windowCaption, {}, {}}, {}}));
        EXPECT_TRUE(shown);
    }
}

// The navigator's consumption picture names the menu item, so it opens the
// same registered wizard.
TEST_P(ReportCommandsTest, TheConsumptionPictureOpensTheItemsWizard) {
    // No window is opened here. The chain from picture to item to registered window is followed by
    // lookup, and the opening itself is covered by the CLHZB row of the test above.
    CommandRegistry registry;
    RegisterReportCommands(registry);
    const start::FrmAADH::Shortcut* picture = start::FrmAADH::shortcut(34);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(QString::fromLatin1(picture->item), QStringLiteral("CLHZB"));
    const start::MenuEntry* e = start::findMenuEntry(QString::fromLatin1(picture->item));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(registry.has(e->window));
    EXPECT_EQ(e->logText, u("材料耗用汇总表"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportCommandsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace report_commands_test
