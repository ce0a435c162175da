#pragma once
// The account-set windows and commands that the menus, the navigator and the
// login window open by name.

#include "platform/commands.h"

namespace vurn::accountsets {

void RegisterAccountSetCommands(CommandRegistry& r);

}  // namespace vurn::accountsets
