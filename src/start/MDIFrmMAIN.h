#pragma once
// The main window: menus, toolbar, status bar with the session's panels, the
// clock and the navigator panel. Every working window opens from here.

#include "platform/commands.h"
#include "platform/program.h"
#include "start/command_runner.h"
#include "start/index_builds.h"
#include "start/login_receiver.h"
#include "start/menu_commands.h"
#include "start/menu_rights.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTimer;
class QToolBar;

namespace vurn::platform {
class StatusBar;
}

namespace vurn::start {

class FrmAADH;

class MDIFrmMAIN : public MainFrame, public CommandRunner, public LoginReceiver {
    Q_OBJECT
public:
    explicit MDIFrmMAIN(Program& program, QWidget* parent = nullptr);
    ~MDIFrmMAIN() override;

    Program& program() { return program_; }
    platform::StatusBar* SBar1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // Shows the session's values in the status bar.
    void refreshStatusBar() override;
    // The menus as after a login to a started set, and the status bar.
    void showStartedSet() override;
    // The Enabled flags that the login and the start of a set write. An item
    // whose window is not registered in Commands() stays disabled whatever
    // these say. They show the rights; the commands check the session's
    // rights themselves (mayUseItem, mayUseTopMenu).
    void applyMenuStates(const MenuStates& states);
    // After a login: enabled, the menus the operator's rights and the set's
    // state give, and the status bar; then the indexes the set lacks are
    // built in the background.
    void loggedIn(const Rights& rights, bool started) override;
    // The flags last applied (not narrowed by the registration of windows).
    MenuStates menuStates() const;
    // A menu item or top menu by the menu table's name; nullptr when unknown.
    QAction* menuItem(const QString& name) const;
    QMenu* topMenu(const QString& name) const;
    // A top menu's or sub-menu's Enabled flag.
    bool menuEnabled(const QString& name) const;
    // Runs an item's command as if it were chosen (the navigator, tests).
    void runCommand(const QString& itemName);
    CommandOutcome runCommand(const QString& itemName, CommandSource source) override;

    // True when the item has a command that can run now: its window (if it
    // shows one) is registered in Commands().
    static bool commandAvailable(const QString& itemName);
    bool commandReady(const QString& itemName) const override { return commandAvailable(itemName); }
    // Re-reads the registry: items of windows not registered are disabled.
    void refreshCommandStates();

    // What the session's operator may use, read from the rights in the
    // session and the account set's state, not from the menus: a set never
    // started opens only "&A 启用当前账套" among the governed items. A
    // failure to read the set's state throws db::DbError.
    bool accountSetStarted() const;
    bool mayUseTopMenu(const QString& topMenu) const;
    bool mayUseItem(const QString& itemName) const;

    // Toolbar buttons by index 1..25 (the even ones are spacers); a click
    // runs the toolbar dispatch.
    QAction* toolbarButton(int index) const;
    void clickToolbarButton(int index);

    FrmAADH* navigator() const;
    // Shows the navigator panel at the client area's top-left corner (loading
    // it afresh when it is closed); writes no log row.
    void openNavigator();
    void closeNavigator();

    // Disables the window and shows the login window; nothing else changes.
    void logout();
    // The quit question; on Yes the log row and the end of the program.
    CommandOutcome quit();
    // Rewrites the clock panel (Timer1, twice a second).
    void tick();

    // The address of the mail link.
    static QString contactMailAddress();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void updateEnabledStates();
    // byTopMenu: the guard was the top menu's right alone (toolbar, navigator).
    CommandOutcome execute(const MenuEntry& e, bool byTopMenu);
    CommandOutcome showWindow(const MenuEntry& e, bool byTopMenu);
    void runRegistered(const QString& name, const Opening& opening);
    void toolbarClicked(int index);
    void navigatorButtonClicked(bool pressed);
    // Nothing when the check admits a command; otherwise what stops it,
    // shown once: the rights text (Refused), or the failure of the check in
    // its own sentence (Failed).
    std::optional<CommandOutcome> refusal(const std::function<bool()>& mayUse);
    // Writes the operation-log row; a failure is reported and gives false.
    bool writeLog(const QString& action);

    Program& program_;
    QWidget* clientArea_ = nullptr;
    QPointer<FrmAADH> navigator_;
    MenuStates states_ = MenuStates::allEnabled();
    QHash<QString, QMenu*> menus_;     // top menus and sub-menus
    QHash<QString, QAction*> items_;
    QHash<int, QAction*> buttons_;     // toolbar, by index
    bool quitting_ = false;
    AccountSetIndexBuilds indexBuilds_;
};

}  // namespace vurn::start
