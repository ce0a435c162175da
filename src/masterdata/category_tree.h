#pragma once
// The category tree of the catalogue: the company's root and one node per
// category row, as the catalogue window and the two pickers show it.

#include "db/databases.h"
#include "platform/tree_view.h"

#include <QString>

namespace vurn::masterdata {

inline const QString CategoryRootKey = QStringLiteral("root");

// A category's node key is "J" followed by its full code.
QString categoryKey(const QString& fullCode);
// The full code of a category node (empty for the root).
QString categoryCodeOfKey(const QString& key);

// The company name: MC of the account set's first GSZL row, trimmed of
// blanks; empty when there is none. Throws db::DbError.
QString companyName(const db::Connection& accountSet);

// Adds the categories of the common catalogue (disabled ones too) that the
// tree does not show yet, by level, then full code, each as the last child
// of the node its SJL names; pictures 1 and 2. A category whose parent is
// not in the tree is left out. Each node carries its common row's ID
// (platform::IdRole), by which a command finds the row whatever its code
// reads as. Throws db::DbError.
void addCategoryNodes(platform::TreeView& tree, const db::Connection& common);
// The common row's ID a category node carries; 0 for the root or no node.
qint64 categoryIdOfNode(const platform::TreeView& tree, const QString& key);

// Rebuilds the tree: the root "物资分类-<company>" and every category, as
// addCategoryNodes adds them. Expands the root. Returns the company name.
// Throws db::DbError.
QString fillCategoryTree(platform::TreeView& tree, db::Databases& dbs);

}  // namespace vurn::masterdata
