#pragma once
// The stock status query and the material ledger, opened by name from the
// menu and the navigator. The ledger dialog lives with the reports; it is
// registered here, where the catalogue's pickers are known.

#include "platform/commands.h"
#include "reports/FrmBBLIUS.h"

namespace vurn::queries {

void RegisterStockCommands(CommandRegistry& r);

// The material picker (mode "流水账") and the warehouse list (mode "流水账").
reports::LedgerPickers ledgerPickers(Session& session, db::Databases& databases);

}  // namespace vurn::queries
