#pragma once
// A tree of nodes with unique keys (the windows' tree views) over
// QTreeWidget: add a node under a parent by the parent's key, find by key,
// read the selected node's key and text. Its one column is as wide as its
// widest shown node, so deep levels scroll sideways instead of being cut.

#include "platform/image_list.h"

#include <QHash>
#include <QTreeWidget>

namespace vurn::platform {

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 2;

    explicit TreeView(QWidget* parent = nullptr);

    // Pictures numbered from 1.
    void setImages(const ImageList& images) { images_ = images; }

    // Adds a node as the last child of the node `parentKey` (empty: a top
    // node). Returns nullptr, adding nothing, when the key is already in the
    // tree or the parent is not.
    QTreeWidgetItem* addNode(const QString& parentKey, const QString& key, const QString& text, int image = 0,
                             int selectedImage = 0);
    QTreeWidgetItem* node(const QString& key) const { return byKey_.value(key, nullptr); }
    static QString keyOf(const QTreeWidgetItem* item);
    int nodeCount() const { return int(byKey_.size()); }

    // Removes every node.
    void clearNodes();
    // Removes a node with its descendants.
    void removeNode(const QString& key);

    QString selectedKey() const;
    QString selectedText() const;
    // Selects the node (false when there is none with that key).
    bool selectNode(const QString& key);
    void expandNode(const QString& key);

    // The key of the node under a point of the viewport, empty when none.
    QString keyAt(const QPoint& viewportPoint) const { return keyOf(itemAt(viewportPoint)); }

signals:
    void nodeClicked(const QString& key);
    // The arrow keys, Home, End or Page keys made another node current.
    void nodeMovedByKey(const QString& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updatePictures(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void forget(QTreeWidgetItem* item);

    ImageList images_;
    QHash<QString, QTreeWidgetItem*> byKey_;
};

}  // namespace vurn::platform
