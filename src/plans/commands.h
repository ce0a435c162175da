#pragma once
// The plan lists under the names the menu items "&A 整个工程计划" (GCJH) and
// "&B 各个工程月计划" (MONJH) open.

#include "platform/commands.h"

namespace vurn::plans {

void RegisterPlanCommands(CommandRegistry& r);

}  // namespace vurn::plans
