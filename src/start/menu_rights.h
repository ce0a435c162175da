#pragma once
// An operator's eight rights and the Enabled state they give the main
// window's top menus and the governed items of "系统管理(&X)".

#include <QString>
#include <QStringList>

#include <map>

namespace vurn::start {

// The right flags of an operator record (XTUSER), one per governed top menu.
struct Rights {
    bool JBXX = false;   // 基本信息
    bool FGFGL = false;  // 账务处理 (menu ZWCL)
    bool JHGL = false;   // 计划管理
    bool WZRK = false;   // 物资入库
    bool WOUT = false;   // 物资出库
    bool XXCX = false;   // 信息查询及图表
    bool TJBB = false;   // 统计报表
    bool XTGL = false;   // 系统管理

    static Rights all();
    // The right that governs a top menu; true for menus no right governs (help).
    bool allowsTopMenu(const QString& topMenu) const;
    bool operator==(const Rights&) const = default;
};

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
