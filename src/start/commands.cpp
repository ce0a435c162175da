#include "start/commands.h"

#include "start/FrmZT.h"

namespace vurn::start {

// The main window's other commands (help, the mail link, quit, the
// navigator) need no window of a class.
void RegisterStartCommands(CommandRegistry& r) {
    // The login window is never modal: logout shows it over the disabled main window.
    r.add(QStringLiteral("FrmZT"), [](Program& program, const Opening&) { ShowLoginWindow(program); });
}

}  // namespace vurn::start
