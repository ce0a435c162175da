#pragma once
// What the navigator needs of the window that holds it: to run a menu item's
// command as chosen from one of its pictures, and to know whether an item's
// command can run now. The main window answers both; the navigator knows
// nothing else of it.

#include <QString>

namespace vurn::start {

// Where a command was chosen: the menu bar, a toolbar button or a picture
// of the navigator. Each source checks its own Enabled flags.
enum class CommandSource { Menu, Toolbar, Navigator };

enum class CommandOutcome {
    Done,         // ran (its log row written, its window shown and closed)
    Refused,      // no right: kNoRightText shown, nothing logged
    Declined,     // the month-end or quit question was answered No: nothing logged
    Unavailable,  // no command, or its window is not registered
    Failed,       // the rights check or the log row failed: reported, nothing opened
};

class CommandRunner {
public:
    // Runs an item's command as chosen from the source.
    virtual CommandOutcome runCommand(const QString& itemName, CommandSource source) = 0;
    // True when the item has a command that can run now.
    virtual bool commandReady(const QString& itemName) const = 0;

protected:
    ~CommandRunner() = default;
};

}  // namespace vurn::start
