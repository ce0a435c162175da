/*
 * Turns an operator's rights into Enabled flags for the top menus and the system items. Rights,
 * columns and menus are tied together by position alone, so the lists and the flag array in
 * allowsTopMenu must keep one order. MenuStatesAfterLogin starts from a copy of the earlier states
 * and overwrites only the entries its case decides.
 */
#include "start/menu_rights.h"

namespace vurn::start {

const QStringList& rightColumns() {
    static const QStringList columns = {QStringLiteral("JBXX"), QStringLiteral("FGFGL"), QStringLiteral("JHGL"),
                                        QStringLiteral("WZRK"), QStringLiteral("WOUT"),  QStringLiteral("XXCX"),
                                        QStringLiteral("TJBB"), QStringLiteral("XTGL")};
    return columns;
}

const QStringList& rightMenus() {
    // Index for index the partner of rightColumns; they differ only at index 1, where the column
    // FGFGL governs the menu ZWCL.
    static const QStringList menus = {QStringLiteral("JBXX"), QStringLiteral("ZWCL"), QStringLiteral("JHGL"),
                                      QStringLiteral("WZRK"), QStringLiteral("WOUT"), QStringLiteral("XXCX"),
                                      QStringLiteral("TJBB"), QStringLiteral("XTGL")};
    return menus;
}

const QStringList& governedSystemItems() {
    static const QStringList items = {QStringLiteral("BZT"),  QStringLiteral("MONJ"),   QStringLiteral("GHZT"),
                                      QStringLiteral("GGZTMM"), QStringLiteral("SJDY"), QStringLiteral("CZLOGO"),
                                      QStringLiteral("CZYSZ")};
    return items;
}

bool allowsTopMenu(const Rights& r, const QString& topMenu) {
    // Must follow the order of rightMenus, whose index picks the flag: "ZWCL" is found at 1 and
    // reads r.FGFGL.
    const bool flags[] = {r.JBXX, r.FGFGL, r.JHGL, r.WZRK, r.WOUT, r.XXCX, r.TJBB, r.XTGL};
    const qsizetype i = rightMenus().indexOf(topMenu);
    return i < 0 ? true : flags[i];
}

MenuStates MenuStates::allEnabled() {
    MenuStates m;
    for (const QString& n : names()) m.states_[n] = true;
    return m;
}

bool MenuStates::enabled(const QString& name) const {
    auto it = states_.find(name);
    return it == states_.end() ? true : it->second;
}

void MenuStates::set(const QString& name, bool on) { states_[name] = on; }

QStringList MenuStates::names() { return rightMenus() + governedSystemItems(); }

MenuStates MenuStatesAfterLogin(const Rights& rights, bool started, const MenuStates& before) {
    MenuStates m = before;
    const QString system = QStringLiteral("XTGL");
    const QString startItem = QStringLiteral("BZT");
    if (!started) {
        for (const QString& menu : rightMenus())
            if (menu != system) m.set(menu, false);
        for (const QString& item : governedSystemItems()) m.set(item, item == startItem);
        return m;
    }
    // Set before the rights are looked at, so a started set closes BZT even for an operator
    // without the XTGL right.
    m.set(startItem, false);
    for (const QString& menu : rightMenus())
        if (menu != system) m.set(menu, allowsTopMenu(rights, menu));
    if (rights.XTGL) {
        m.set(system, true);
        for (const QString& item : governedSystemItems()) m.set(item, item != startItem);
    } else {
        m.set(system, false);
    }
    return m;
}

}  // namespace vurn::start
