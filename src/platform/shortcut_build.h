#pragma once
// The standard build of a window's shortcut bar: one band "shortcuts"
// captioned "快捷按钮" holding one child band "standardshortcuts" with the
// window's caption, whose tools are the window's tools in the window's
// order. Each window lists only its tools:
//
//     buildShortcutBar(*ActiveBar, QStringLiteral("系统导航"),
//                      {{0, "基本信息", "BM.GIF"}, {1, "业务流程", "BWB.GIF"}});

#include "platform/shortcut_bar.h"

#include <QList>
#include <QString>

namespace vurn::platform {

struct ShortcutToolSpec {
    int id;
    QString caption;  // also the tool's name
    QString picture;  // file name under PICS/
};

// The band, child band, tag and category texts of the standard build.
QString shortcutBandName();       // "shortcuts"
QString shortcutBandCaption();    // "快捷按钮"
QString shortcutChildBandName();  // "standardshortcuts" (also the tools' tag)
QString shortcutCategory();       // "快捷按钮"

// The window's AddTools: adds each tool to the bar's tool collection with
// its caption, category, picture and the child band's tag.
void addShortcutTools(ShortcutBar& bar, const QList<ShortcutToolSpec>& tools);

// The window's AddShortcutBand: adds the band, sets its flag word, adds the
// child band with the caption, makes it current and places on it every tool
// of the bar whose tag is exactly the child band's name, in creation order.
ShortcutBand& addShortcutBand(ShortcutBar& bar, const QString& childCaption);

// The settings the load handler changes after the two: the tools' area
// turns white.
void finishShortcutBand(ShortcutBar& bar);

// All three, in the load handler's order.
ShortcutBand& buildShortcutBar(ShortcutBar& bar, const QString& childCaption, const QList<ShortcutToolSpec>& tools);

}  // namespace vurn::platform
