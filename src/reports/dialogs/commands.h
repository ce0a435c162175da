#pragma once
// The inventory summary and statistics report dialogs that the menu and the
// navigator open by name.

#include "platform/commands.h"

namespace vurn::reports {

void RegisterReportCommands(CommandRegistry& r);

}  // namespace vurn::reports
