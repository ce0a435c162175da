#pragma once
// Which window a menu item, toolbar button, navigator picture or button
// opens, by the window class the menu table names. Each subsystem registers
// the windows it has built; a menu item whose window is not registered stays
// disabled until its subsystem arrives.

#include "start/program.h"

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace vurn::start {

using WindowOpener = std::function<void(Program& program, QWidget* parent)>;

class CommandRegistry {
public:
    void add(const QString& windowClass, WindowOpener opener);
    bool has(const QString& windowClass) const;
    // Opens the window; false when none is registered under that class.
    bool open(const QString& windowClass, Program& program, QWidget* parent) const;
    void clear() { openers_.clear(); }

private:
    std::map<QString, WindowOpener> openers_;
};

CommandRegistry& Commands();

// Fills the registry with every window built so far; main() and tests call it once.
void RegisterAllCommands();

// Each subsystem's own registrations.
void RegisterStartCommands(CommandRegistry& r);       // subsystem 2: login, main window, navigator
void RegisterAccountSetCommands(CommandRegistry& r);  // subsystem 3: account sets, month-end, backup

}  // namespace vurn::start
