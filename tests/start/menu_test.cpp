/*
 * Checks the rules that hold across the whole menu table, not the wording of single items. The
 * tests walk MenuTable() in its own order and look entries up with findMenuEntry: names are
 * unique, parents precede their children, and the filled fields fit the kind of command. The lists
 * that refer to entries by name, namely menu states, governed system items and toolbar buttons,
 * are then held against the table. The last test checks the text of the month-end question. No
 * program or window is needed, and each test can run alone.
 */
#include "start/menu_commands.h"
#include "start/menu_rights.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::start;

namespace {

// Both conditions count: some entries of kind Item, such as the hidden ones, have the command
// None.
bool runsACommand(const MenuEntry& e) { return e.kind == MenuEntryKind::Item && e.command != CommandKind::None; }

TEST(MenuTableTest, NineTopMenusAndSeventyFiveCommands) {
    EXPECT_EQ(topMenuNames(), (QStringList{"JBXX", "JHGL", "WZRK", "WOUT", "ZWCL", "XXCX", "TJBB", "XTGL", "HLPXT"}));
    int commands = 0;
    QSet<QString> names;
    for (const MenuEntry& e : MenuTable()) {
        if (runsACommand(e)) ++commands;
        // Separators have no name and must leave the loop here; the second one would otherwise be
        // reported as a duplicate of the first.
        if (e.kind == MenuEntryKind::Separator) {
            EXPECT_TRUE(e.name.isEmpty());
            continue;
        }
        EXPECT_FALSE(names.contains(e.name)) << "twice: " << e.name.toStdString();
        names.insert(e.name);
        EXPECT_FALSE(e.caption.isEmpty()) << e.name.toStdString();
    }
    EXPECT_EQ(commands, 75);
}

TEST(MenuTableTest, EveryEntrySitsUnderItsParentInMenuOrder) {
    // Names are added only after an entry's own checks, so an entry can't pass as its own parent,
    // nor can a parent that comes later in the table.
    QSet<QString> seen;
    for (const MenuEntry& e : MenuTable()) {
        if (e.kind == MenuEntryKind::TopMenu) {
            EXPECT_TRUE(e.parent.isEmpty());
            EXPECT_EQ(e.topMenu, e.name);
        } else {
            // The parent came before, and lies under the same top menu.
            EXPECT_TRUE(seen.contains(e.parent)) << e.name.toStdString() << " under " << e.parent.toStdString();
            const MenuEntry* parent = findMenuEntry(e.parent);
            ASSERT_NE(parent, nullptr);
            // A parent is a top menu or a submenu; an item that can be clicked holds no children.
            EXPECT_NE(parent->kind, MenuEntryKind::Item);
            EXPECT_EQ(parent->topMenu, e.topMenu) << e.name.toStdString();
        }
        // If separators put their empty name in here, an entry whose parent was left empty would
        // pass the check above.
        if (!e.name.isEmpty()) seen.insert(e.name);
    }
    // The navigator guards a shortcut by the top menu that holds its item.
    EXPECT_EQ(findMenuEntry("GSXX")->topMenu, "XTGL");
    // A nested item: its parent is the submenu SJDY, while topMenu still names the outermost menu,
    // XTGL.
    EXPECT_EQ(findMenuEntry("GSXX")->parent, "SJDY");
    EXPECT_EQ(findMenuEntry("KCFIR")->topMenu, "WZRK");
    EXPECT_EQ(findMenuEntry("MOLX")->topMenu, "HLPXT");
    EXPECT_EQ(findMenuEntry("nothing"), nullptr);
}

TEST(MenuTableTest, CommandsCarryWhatTheirKindNeeds) {
    for (const MenuEntry& e : MenuTable()) {
        const std::string n = e.name.toStdString();
        if (!runsACommand(e)) {
            EXPECT_TRUE(e.logText.isEmpty()) << n;
            EXPECT_TRUE(e.window.isEmpty()) << n;
            continue;
        }
        EXPECT_FALSE(e.logText.isEmpty()) << n;
        const bool needsWindow = e.command == CommandKind::ShowWindow || e.command == CommandKind::MonthEnd ||
                                 e.command == CommandKind::Logout;
        // Comparing the two booleans catches both errors: a command that needs a window and names
        // none, and one that names a window it doesn't use.
        EXPECT_EQ(!e.window.isEmpty(), needsWindow) << n;
        // Mode values, caption and frames are settings for the window to be opened, so they have
        // no place on an item without one.
        if (e.window.isEmpty()) {
            EXPECT_TRUE(e.modeValues.empty() && e.windowCaption.isEmpty() && e.framesShown.isEmpty()) << n;
        }
    }
    // Hidden items never appear and do nothing; the summary is there but never enabled.
    for (const char* hidden : {"GCTZ", "LIZLB", "YUANSHI"}) {
        const MenuEntry* e = findMenuEntry(hidden);
        ASSERT_NE(e, nullptr) << hidden;
        EXPECT_FALSE(e->visible);
        EXPECT_EQ(e->command, CommandKind::None);
    }
    // Disabled in the menu but not without effect: the navigator's picture for it still writes the
    // log row.
    EXPECT_FALSE(findMenuEntry("SJHZ")->enabledAtDesign);
    EXPECT_EQ(findMenuEntry("SJHZ")->command, CommandKind::LogOnly);
}

TEST(MenuTableTest, SharedWindowsAreToldApartByCaptionOrMode) {
    // Items that open one window differ in what they set on it, or only in the log row (stocktake).
    QHash<QString, QList<const MenuEntry*>> byWindow;
    for (const MenuEntry& e : MenuTable())
        if (runsACommand(e) && !e.window.isEmpty()) byWindow[e.window] << &e;
    for (auto it = byWindow.cbegin(); it != byWindow.cend(); ++it) {
        const auto& items = it.value();
        for (qsizetype i = 0; i < items.size(); ++i)
            for (qsizetype j = i + 1; j < items.size(); ++j) {
                const MenuEntry& a = *items[i];
                const MenuEntry& b = *items[j];
                // MMFZ and MONJ offer the month-end under two top menus with the same log text, so
                // the next check would fail for this pair.
                if (a.command == CommandKind::MonthEnd && b.command == CommandKind::MonthEnd) continue;  // one command twice
                EXPECT_NE(a.logText, b.logText) << it.key().toStdString();
                // WZPY and WZPK both open this window and differ only in the log text, which was
                // compared just above.
                if (it.key() == "FrmPYKGL") continue;
                // One difference of the three is enough. With none, two items would open the
                // window in the same state.
                EXPECT_TRUE(a.windowCaption != b.windowCaption || a.modeValues != b.modeValues ||
                            a.framesShown != b.framesShown)
                    << a.name.toStdString() << " / " << b.name.toStdString();
            }
    }
    // RKGYSHZ and RKGYSMX. It also shows that the grouping found pairs, as the loops would pass on
    // an empty map.
    EXPECT_EQ(byWindow.value("FrmBBRKGYS").size(), 2);
}

TEST(MenuTableTest, GovernedMenusToolbarAndNavigatorNamesExist) {
    for (const QString& name : MenuStates::names()) EXPECT_NE(findMenuEntry(name), nullptr) << name.toStdString();
    for (const QString& item : governedSystemItems()) EXPECT_EQ(findMenuEntry(item)->topMenu, "XTGL");
    int commands = 0;
    for (const ToolbarButton& b : ToolbarButtons()) {
        EXPECT_EQ(b.index % 2, 1);
        // An empty guard means no right is asked for; otherwise it must name a top menu that has a
        // right.
        if (!b.guard.isEmpty()) {
            EXPECT_TRUE(rightMenus().contains(b.guard)) << b.index;
        }
        if (b.command.isEmpty()) continue;
        ++commands;
        const MenuEntry* e = findMenuEntry(b.command);
        ASSERT_NE(e, nullptr) << b.index;
        EXPECT_TRUE(runsACommand(*e));
    }
    EXPECT_EQ(commands, 12);
}

TEST(MenuTableTest, MonthEndQuestionNamesThePeriodAsHeld) {
    Session s;
    s.CurYear = QStringLiteral("2004");
    // The month is held as text without a leading zero, and the question must show "3", not "03".
    s.CurMonth = QStringLiteral("3");
    EXPECT_EQ(MonthEndQuestion(s),
              QStringLiteral("当前账套年月为 [ 2004 年 3 月 ] ，一旦进行月结，系统自动更新账套年月，上月单据信息只能查询，"
                             "不得进行修改删除！\r\r您确认要进行月结吗？"));
}

}  // namespace
