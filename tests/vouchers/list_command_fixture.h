#pragma once
// The main window with the voucher commands registered: a menu item opens
// its management list.

#include "platform/commands.h"
#include "start/main_window_fixture.h"
#include "vouchers/commands.h"

#include <gtest/gtest.h>

namespace vurn::vouchers::test_rows {

class VoucherListCommandTest : public test::MainWindowFixture {
protected:
    // Runs the menu item and expects exactly one window of type W shown modally.
    template <typename W>
    void expectMenuItemOpens(const char* item) {
        RegisterVoucherCommands(Commands());
        login(Rights::all(), true);
        int shown = 0;
        dialogs.onModal([&](QDialog* d) {
            EXPECT_NE(qobject_cast<W*>(d), nullptr) << d->metaObject()->className();
            ++shown;
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(window->runCommand(item, start::CommandSource::Menu), start::CommandOutcome::Done);
        EXPECT_EQ(shown, 1);
    }
};

}  // namespace vurn::vouchers::test_rows
