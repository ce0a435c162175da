#include "start/command_registry.h"

namespace vurn::start {

void RegisterStartCommands(CommandRegistry&) {}

}  // namespace vurn::start
