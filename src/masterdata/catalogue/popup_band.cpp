/*
 * Wraps a single QMenu that is refilled in place: clear, addBand, appendTool for each tool, then
 * popup. Each button's action carries its tool's name as object name, which lookups compare and a
 * click passes on through toolClicked.
 */
#include "masterdata/catalogue/popup_band.h"

#include "platform/pictures.h"

#include <QAction>
#include <QMenu>

namespace vurn::masterdata {

PopupBand::PopupBand(QWidget* owner) : QObject(owner), menu_(new QMenu(owner)) {}

PopupBand::~PopupBand() = default;

void PopupBand::clear() {
    // QMenu deletes the actions it owns here, so a pointer obtained earlier from action() must not
    // be used after a refill.
    menu_->clear();
    menu_->setIcon(QIcon());
    band_.clear();
}

void PopupBand::addBand(const QString& name, const QString& picture) {
    band_ = name;
    menu_->setTitle(name);
    menu_->setIcon(platform::loadPictureIcon(picture));
}

void PopupBand::appendTool(const Tool& tool) {
    if (tool.kind == 5) {
        menu_->addSeparator();
        return;
    }
    QAction* a = menu_->addAction(platform::loadPictureIcon(tool.picture), tool.caption);
    a->setObjectName(tool.name);
    a->setData(tool.category);
    // The lambda keeps its own copy of the name, since the click comes after the tool reference
    // has ended.
    const QString name = tool.name;
    connect(a, &QAction::triggered, this, [this, name] { emit toolClicked(name); });
}

QStringList PopupBand::toolNames() const {
    QStringList out;
    for (const QAction* a : menu_->actions()) out << (a->isSeparator() ? QStringLiteral("BAR") : a->objectName());
    return out;
}

QStringList PopupBand::captions() const {
    QStringList out;
    for (const QAction* a : menu_->actions()) out << (a->isSeparator() ? QString() : a->text());
    return out;
}

QAction* PopupBand::action(const QString& name) const {
    for (QAction* a : menu_->actions())
        if (!a->isSeparator() && a->objectName() == name) return a;
    return nullptr;
}

// Returns at once; the choice arrives later through toolClicked.
void PopupBand::popup(const QPoint& globalPos) { menu_->popup(globalPos); }

}  // namespace vurn::masterdata
