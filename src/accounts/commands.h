#pragma once
// The payables and receivables windows that the menu opens by name.

#include "platform/commands.h"

namespace vurn::accounts {

void RegisterAccountsCommands(CommandRegistry& r);

}  // namespace vurn::accounts
