#pragma once
// The report dialogs that the menu and the navigator open by name.

#include "platform/commands.h"
#include "reports/dialogs/FrmBBLIUS.h"

namespace vurn::reports {

void RegisterReportCommands(CommandRegistry& r);

// The material ledger's pickers: the material picker (mode "流水账") and the
// warehouse list (mode "流水账").
LedgerPickers ledgerPickers(Session& session, db::Databases& databases);

}  // namespace vurn::reports
