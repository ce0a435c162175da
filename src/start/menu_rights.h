#pragma once
// An operator's eight rights and the Enabled state they give the main
// window's top menus and the governed items of "系统管理(&X)".

#include "base/session.h"

#include <QString>
#include <QStringList>

#include <map>

namespace vurn::start {

using Rights = vurn::Rights;

// The right that governs a top menu; true for menus no right governs (help).
bool allowsTopMenu(const Rights& rights, const QString& topMenu);

// The right columns of XTUSER and the top menu each governs, in the same order.
const QStringList& rightColumns();
const QStringList& rightMenus();
// The items of "系统管理(&X)" whose state the login and the start of a set set.
const QStringList& governedSystemItems();  // BZT MONJ GHZT GGZTMM SJDY CZLOGO CZYSZ

// Enabled states by menu or item name. A name not governed here reads enabled.
class MenuStates {
public:
    // Every governed menu and item enabled, as at program start.
    static MenuStates allEnabled();

    bool enabled(const QString& name) const;
    void set(const QString& name, bool on);
    // The governed names: the eight top menus, then the items.
    static QStringList names();
    bool operator==(const MenuStates&) const = default;

private:
    std::map<QString, bool> states_;
};

// The states after a login (and after starting a set, with started true).
// A set never started: only "&A 启用当前账套" (BZT) opens among the governed
// menus and items, whatever the rights; "系统管理(&X)" keeps its state.
// A started set: the top menus follow the rights; with the XTGL right its
// items open and BZT closes, without it only XTGL closes and its items keep
// their state (out of reach). States not named keep those of `before`.
MenuStates MenuStatesAfterLogin(const Rights& rights, bool started, const MenuStates& before = MenuStates::allEnabled());

}  // namespace vurn::start
