/*
 * Keeps a hash from key to item beside a one-column QTreeWidget, while each item carries its own
 * key and two picture numbers in data roles. addNode fills both sides, and removeNode and
 * clearNodes empty the hash entries before the items go, so a lookup does not return a deleted
 * item. A change of the current item swaps pictures through updatePictures. Clicks and key moves
 * leave as signals that carry the key.
 */
#include "platform/tree_view.h"

#include <QHeaderView>

namespace vurn::platform {
namespace {
constexpr int ImageRole = Qt::UserRole + 3;
constexpr int SelectedImageRole = Qt::UserRole + 4;
}  // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A stretched last section overrides the resize mode of the only column, so it is switched off
    // for ResizeToContents to work.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) { emit nodeClicked(keyOf(it)); });
    connect(this, &QTreeWidget::currentItemChanged, this, &TreeView::updatePictures);
}

QTreeWidgetItem* TreeView::addNode(const QString& parentKey, const QString& key, const QString& text, int image,
                                   int selectedImage) {
    // An empty key is refused too, because elsewhere it means a top node as parent or no node at
    // all.
    if (key.isEmpty() || byKey_.contains(key)) return nullptr;
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = node(parentKey);
        if (!parent) return nullptr;
    }
    auto* it = new QTreeWidgetItem;
    it->setText(0, text);
    it->setData(0, KeyRole, key);
    it->setData(0, ImageRole, image);
    // Without a picture of its own for the current state the node keeps its normal one: image 3
    // with selectedImage 0 stores 3 in both roles.
    it->setData(0, SelectedImageRole, selectedImage > 0 ? selectedImage : image);
    if (image > 0) it->setIcon(0, images_.at(image));
    if (parent)
        parent->addChild(it);
    else
        addTopLevelItem(it);
    byKey_.insert(key, it);
    return it;
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    // Comparing the current item before and after limits the signal to keys that moved it; Down on
    // the last node emits nothing.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() && currentItem() != before) emit nodeMovedByKey(keyOf(currentItem()));
}

QString TreeView::keyOf(const QTreeWidgetItem* item) { return item ? item->data(0, KeyRole).toString() : QString(); }

void TreeView::clearNodes() {
    byKey_.clear();
    clear();
}

// Reads keys and children from the items themselves, so it must run before they are deleted. It
// covers the whole subtree because deleting an item deletes its children as well.
void TreeView::forget(QTreeWidgetItem* item) {
    byKey_.remove(keyOf(item));
    for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
}

void TreeView::removeNode(const QString& key) {
    QTreeWidgetItem* it = node(key);
    if (!it) return;
    forget(it);
    delete it;
}

QString TreeView::selectedKey() const {
    const auto items = selectedItems();
    return items.isEmpty() ? QString() : keyOf(items.first());
}

QString TreeView::selectedText() const {
    const auto items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text(0);
}

bool TreeView::selectNode(const QString& key) {
    QTreeWidgetItem* it = node(key);
    if (!it) return false;
    setCurrentItem(it);
    it->setSelected(true);
    return true;
}

void TreeView::expandNode(const QString& key) {
    if (QTreeWidgetItem* it = node(key)) it->setExpanded(true);
}

// Either item may be null, as on the first choice or when the tree is cleared. An empty icon
// replaces a missing picture: with image 0 and selectedImage 5 the node shows 5 while current and
// nothing afterwards.
void TreeView::updatePictures(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (previous) {
        const int image = previous->data(0, ImageRole).toInt();
        previous->setIcon(0, image > 0 ? images_.at(image) : QIcon());
    }
    if (current) {
        const int image = current->data(0, SelectedImageRole).toInt();
        current->setIcon(0, image > 0 ? images_.at(image) : QIcon());
    }
}

}  // namespace vurn::platform
