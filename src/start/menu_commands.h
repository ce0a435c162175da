#pragma once
// The main window's menu tree as data: every top menu, sub-menu, separator
// and item in menu order, and for each item with a command its log text,
// what it stores or sets before showing its window, and the window's class.
// The main window builds its menus from it; the navigator and the toolbar
// look their commands up in it by item name.

#include "base/session.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vurn::start {

enum class MenuEntryKind { TopMenu, SubMenu, Separator, Item };

enum class CommandKind {
    None,         // top menus, sub-menus, separators, and the hidden items without a command
    ShowWindow,   // log, store/set, show the window modally
    LogOnly,      // SJHZ, AVURN: the log row is the whole command
    MonthEnd,     // ask MonthEndQuestion first; on Yes log and show
    Backup,       // the backup's own question first, then log and back up
    Help,         // log, open the help
    MailLink,     // log, open the mail link
    Logout,       // log, disable the main window, show the login window not modal
    Quit,         // ask kQuitQuestion; on Yes log and end
};

struct MenuEntry {
    QString name;      // empty for a separator
    MenuEntryKind kind = MenuEntryKind::Item;
    QString caption;
    QString parent;    // the top menu or sub-menu holding it; empty for a top menu
    QString topMenu;   // the top menu it sits under (its own name for a top menu): the navigator's guard
    CommandKind command = CommandKind::None;
    QString logText;   // the action text of its operation-log row
    QString window;    // class of the window it shows; empty when none
    bool visible = true;
    bool enabledAtDesign = true;
    // Module-level values stored before showing, name and text (InventoryReportMode's value is "1" or "2").
    std::vector<std::pair<QString, QString>> modeValues;
    QString windowCaption;      // caption set on the window before showing
    QStringList framesShown;    // frames made visible before showing
    QStringList framesHidden;   // frames hidden before showing
};

// The whole tree, in menu order; a sub-menu's items follow it.
const std::vector<MenuEntry>& MenuTable();
// The entry of a name (top menu, sub-menu or item), or nullptr.
const MenuEntry* findMenuEntry(const QString& name);
// The top menus, in menu-bar order.
QStringList topMenuNames();

// A toolbar button of the main window (the odd indexes; even ones are spacers).
struct ToolbarButton {
    int index;
    QString toolTip;
    QString guard;    // top menu whose Enabled flag must be set; empty when none
    QString command;  // the menu item whose command it runs; empty for the navigator toggle
};
const std::vector<ToolbarButton>& ToolbarButtons();

inline const QString kNoRightText = QStringLiteral("对不起，您没有操作权限，请与系统管理员联系！");
inline const QString kNavigatorOpenLogText = QStringLiteral("打开系统导航");
inline const QString kNavigatorCloseLogText = QStringLiteral("关闭系统导航");

// The question before month-end, with the period as the session holds it.
QString MonthEndQuestion(const Session& s);

}  // namespace vurn::start
