#pragma once
// The main window: menus, toolbar, status bar with the session's panels, the
// clock and the navigator panel. Every working window opens from here.

#include "start/menu_rights.h"
#include "start/program.h"

#include <QMainWindow>

class QAction;
class QMenu;

namespace vurn::platform {
class StatusBar;
}

namespace vurn::start {

class FrmAADH;

class MDIFrmMAIN : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIFrmMAIN(Program& program, QWidget* parent = nullptr);
    ~MDIFrmMAIN() override;

    Program& program() { return program_; }
    platform::StatusBar* SBar1 = nullptr;

    // Shows the session's values in the status bar.
    void refreshStatusBar();
    // The Enabled flags that the login and the start of a set write.
    void applyMenuStates(const MenuStates& states);
    MenuStates menuStates() const;
    // A menu item or top menu by the menu table's name; nullptr when unknown.
    QAction* menuItem(const QString& name) const;
    QMenu* topMenu(const QString& name) const;
    // Runs an item's command as if it were chosen (the navigator, tests).
    void runCommand(const QString& itemName);

    FrmAADH* navigator() const;
    void openNavigator();
    void closeNavigator();

    // Disables the window and shows the login window; nothing else changes.
    void logout();

private:
    Program& program_;
};

}  // namespace vurn::start
