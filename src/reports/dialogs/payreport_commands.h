#pragma once
// The payment and receipt report dialogs and the plan and arrival
// comparison dialogs that the menu and the navigator open by name.

#include "platform/commands.h"

namespace vurn::reports {

void RegisterPaymentAndComparisonReportCommands(CommandRegistry& r);

}  // namespace vurn::reports
