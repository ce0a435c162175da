#pragma once
// The payment and receipt report dialogs, the plan and arrival comparison
// dialogs and the stock count sheet that the menu and the navigator open by
// name.

#include "platform/commands.h"

namespace vurn::reports {

void RegisterPaymentAndComparisonReportCommands(CommandRegistry& r);

}  // namespace vurn::reports
