#pragma once
// The stock status query, opened by name from the menu and the navigator.

#include "platform/commands.h"

namespace vurn::queries {

void RegisterStockCommands(CommandRegistry& r);

}  // namespace vurn::queries
