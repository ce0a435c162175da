#pragma once
// The voucher windows that the menu opens by name.

#include "platform/commands.h"

namespace vurn::vouchers {

void RegisterVoucherCommands(CommandRegistry& r);

}  // namespace vurn::vouchers
