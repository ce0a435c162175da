#pragma once
// The administration and help windows, registered under the class names the
// menu table gives.

#include "platform/commands.h"

namespace vurn::admin {

void RegisterAdminCommands(CommandRegistry& r);

}  // namespace vurn::admin
