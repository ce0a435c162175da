#include "start/FrmZT.h"
#include "start/command_registry.h"

namespace vurn::start {

// Subsystem 2's own windows. The main window's other commands (help, the
// mail link, quit, the navigator, backup) need no window of a class.
void RegisterStartCommands(CommandRegistry& r) {
    // The login window is never modal: logout shows it over the disabled main window.
    r.add(QStringLiteral("FrmZT"), [](Program& program, QWidget*) { ShowLoginWindow(program); });
}

}  // namespace vurn::start
