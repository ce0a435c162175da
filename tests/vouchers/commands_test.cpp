// The program's registrations together, as main() makes them at start: each
// name is registered once, so none is refused, and every voucher list is there.
#include "accountsets/commands.h"
#include "ledger/commands.h"
#include "masterdata/commands.h"
#include "platform/commands.h"
#include "start/commands.h"
#include "vouchers/commands.h"

#include <gtest/gtest.h>

namespace vurn::vouchers {
namespace {

TEST(ProgramCommands, EveryFolderRegistersEachNameOnce) {
    CommandRegistry r;
    ASSERT_NO_THROW({
        start::RegisterStartCommands(r);
        accountsets::RegisterAccountSetCommands(r);
        masterdata::RegisterMasterDataCommands(r);
        ledger::RegisterLedgerCommands(r);
        RegisterVoucherCommands(r);
    });
    for (const char* list : {"FrmRKGL", "FrmLLGL", "FrmTHDGL", "FrmTKDGL", "FrmPYKGL", "FrmBEIFGL", "FrmGTGL", "FrmCKDGL",
                             "FrmPFGL", "FrmDHGL"})
        EXPECT_TRUE(r.has(QString::fromLatin1(list))) << list;
    // Run twice, the registrations are refused.
    EXPECT_THROW(RegisterVoucherCommands(r), DuplicateCommand);
}

}  // namespace
}  // namespace vurn::vouchers
