#include "start/command_registry.h"

namespace vurn::start {

void RegisterAccountSetCommands(CommandRegistry&) {}

}  // namespace vurn::start
