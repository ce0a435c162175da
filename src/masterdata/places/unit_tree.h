#pragma once
// The requisitioning-unit tree and the units a node holds: top units are the
// nodes, under the root "领料单位-<company>"; a node holds the extended units
// of its own subtree, found through the parent keys (SJL), so node "1" never
// holds the units of top unit "12".

#include "db/databases.h"
#include "platform/list_line.h"
#include "platform/tree_view.h"

#include <QString>

#include <optional>
#include <vector>

namespace vurn::masterdata {

inline const QString UnitRootKey = QStringLiteral("root");

// The unit's code of a node key (empty for the root and for no node).
QString unitCodeOfKey(const QString& key);

// Rebuilds the tree from the common database (disabled top units too), by
// level and code, each under the node its SJL names; expands the root.
// Throws db::DbError.
void fillUnitTree(platform::TreeView& tree, db::Databases& dbs);

// The extended units under a node (all of them for the root or no node), in
// code order, as lines of the unit list. Throws db::DbError.
std::vector<platform::ListLine> unitLines(db::Databases& dbs, const QString& nodeKey);

// Where a new unit goes: the parent's key, the new level and the parent's code.
struct UnitParent {
    QString key;
    int level = 1;
    QString code;
};
// The parent for the selected node; nothing when the node is at level 8.
// Throws db::DbError.
std::optional<UnitParent> unitParentOf(const db::Connection& common, const QString& nodeKey);

}  // namespace vurn::masterdata
