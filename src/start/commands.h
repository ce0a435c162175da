#pragma once
// The start-up windows that others open by name.

#include "platform/commands.h"

namespace vurn::start {

void RegisterStartCommands(CommandRegistry& r);

}  // namespace vurn::start
