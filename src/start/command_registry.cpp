/*
 * Maps window class names to opener functions in one process-wide registry, where a later
 * registration under the same name replaces the earlier one.
 */
#include "start/command_registry.h"

namespace vurn::start {

void CommandRegistry::add(const QString& windowClass, WindowOpener opener) { openers_[windowClass] = std::move(opener); }

bool CommandRegistry::has(const QString& windowClass) const { return openers_.count(windowClass) > 0; }

bool CommandRegistry::open(const QString& windowClass, Program& program, QWidget* parent) const {
    auto it = openers_.find(windowClass);
    // An empty opener counts as registered for has(), but calling it would throw.
    if (it == openers_.end() || !it->second) return false;
    it->second(program, parent);
    return true;
}

CommandRegistry& Commands() {
    static CommandRegistry r;
    return r;
}

void RegisterAllCommands() {
    CommandRegistry& r = Commands();
    r.clear();
    RegisterStartCommands(r);
    RegisterAccountSetCommands(r);
}

}  // namespace vurn::start
