#pragma once
// The main window with the voucher commands registered, for the menu items
// that open the management lists.

#include "platform/commands.h"
#include "start/main_window_fixture.h"
#include "vouchers/commands.h"

#include <gtest/gtest.h>

namespace vurn::vouchers::test_rows {

class VoucherListCommandTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        RegisterVoucherCommands(Commands());
        login(Rights::all(), true);
    }
};

}  // namespace vurn::vouchers::test_rows
