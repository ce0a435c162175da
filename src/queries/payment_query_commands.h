#pragma once
// The payment and receipt status queries the menus and the navigator open by name.

#include "platform/commands.h"

namespace vurn::queries {

void RegisterPaymentQueryCommands(CommandRegistry& r);

}  // namespace vurn::queries
