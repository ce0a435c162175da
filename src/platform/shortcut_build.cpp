/*
 * Fills a shortcut bar in a fixed order: the tools, then the band that collects them by their tag,
 * then the final background colour. The tools have to be in the bar before addShortcutBand() runs,
 * because it goes through the collection just once.
 */
#include "platform/shortcut_build.h"

#include "platform/pictures.h"

#include <QApplication>
#include <QPalette>

namespace vurn::platform {

QString shortcutBandName() { return QStringLiteral("shortcuts"); }
QString shortcutBandCaption() { return QStringLiteral("快捷按钮"); }
QString shortcutChildBandName() { return QStringLiteral("standardshortcuts"); }
QString shortcutCategory() { return QStringLiteral("快捷按钮"); }

void addShortcutTools(ShortcutBar& bar, const QList<ShortcutToolSpec>& tools) {
    for (const ShortcutToolSpec& spec : tools) {
        ShortcutTool& tool = bar.addTool(spec.id, spec.caption);
        tool.caption = spec.caption;
        tool.category = shortcutCategory();
        tool.pictureFile = spec.picture;
        tool.picture = loadPictureIcon(spec.picture);  // a missing file leaves no picture
        tool.tag = shortcutChildBandName();
    }
}

ShortcutBand& addShortcutBand(ShortcutBar& bar, const QString& childCaption) {
    // Each setter below would redraw the bar. Freezes nest: called from buildShortcutBar() the
    // count goes 1, 2, 1, 0, and only the last step draws.
    ShortcutBar::Freeze freeze(bar);
    ShortcutBand& band = bar.addBand(shortcutBandName());
    band.setCaption(shortcutBandCaption());
    const QPalette pal = QApplication::palette();
    band.setChildBandColors(pal.color(QPalette::Base), pal.color(QPalette::WindowText));
    // A new band starts with flags 0, so these five calls leave 2048 + 512 = 2560.
    SetBandFlags(2048, band);
    SetBandFlags(512, band);
    ClearBandFlags(32, band);
    ClearBandFlags(2, band);
    ClearBandFlags(1, band);
    ShortcutChildBand& child = band.addChildBand(shortcutChildBandName());
    // The child band is looked up by name, so it must have been added already.
    band.setCurrentChildBand(shortcutChildBandName());
    child.setCaption(childCaption);
    for (int i = 0; i < bar.toolCount(); ++i) {
        ShortcutTool& tool = bar.tool(i);
        if (tool.tag == shortcutChildBandName()) child.insertTool(-1, &tool);
    }
    return band;
}

void finishShortcutBand(ShortcutBar& bar) {
    // The text colour is passed back unchanged; only the background turns white.
    if (ShortcutBand* band = bar.band(shortcutBandName())) band->setChildBandColors(Qt::white, band->childText());
}

ShortcutBand& buildShortcutBar(ShortcutBar& bar, const QString& childCaption, const QList<ShortcutToolSpec>& tools) {
    ShortcutBar::Freeze freeze(bar);
    addShortcutTools(bar, tools);
    ShortcutBand& band = addShortcutBand(bar, childCaption);
    finishShortcutBand(bar);
    return band;
}

}  // namespace vurn::platform
