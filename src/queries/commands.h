#pragma once
// The query windows the menus and the navigator open by name.

#include "platform/commands.h"

namespace vurn::queries {

void RegisterQueryCommands(CommandRegistry& r);

}  // namespace vurn::queries
