#pragma once
// The chart windows the menus and the navigator open by name.

#include "platform/commands.h"

namespace vurn::charts {

void RegisterChartCommands(CommandRegistry& r);

}  // namespace vurn::charts
