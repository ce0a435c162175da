#pragma once
// The posting and cancel-posting windows that the menu opens by name.

#include "platform/commands.h"

namespace vurn::ledger {

void RegisterLedgerCommands(CommandRegistry& r);

}  // namespace vurn::ledger
