#pragma once
// Runs a menu item as the main window does, on a program of its own: its own
// connections, so the test's connection is a second workstation. The
// commands come from the given registration only, and the registry is
// emptied again afterwards.

#include "platform/commands.h"
#include "start/MDIFrmMAIN.h"
#include "support/installation.h"

#include <functional>

namespace vurn::test {

struct MenuRun {
    start::CommandOutcome outcome = start::CommandOutcome::Unavailable;
    qint64 logRowsAdded = 0;  // operation-log rows with the item's log text
};

// `adjust` changes the program's session first (rights taken away, ...);
// the handlers for the windows the item shows are set by the caller.
MenuRun runMenuItem(const Installation& inst, const std::function<void(CommandRegistry&)>& registerCommands,
                    const QString& item, const std::function<void(Session&)>& adjust = {},
                    start::CommandSource source = start::CommandSource::Menu);

}  // namespace vurn::test
