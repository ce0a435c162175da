#pragma once
// The posting, cancel-posting and reversal windows that the menu opens by name.

#include "platform/commands.h"

namespace vurn::ledger {

void RegisterLedgerCommands(CommandRegistry& r);

}  // namespace vurn::ledger
