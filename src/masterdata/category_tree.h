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

// Rebuilds the tree: the root "物资分类-<company>" and every category of the
// common catalogue (disabled ones too) by level, then full code, each under
// the node its SJL names; pictures 1 and 2. A category whose parent is not
// in the tree is left out. Expands the root. Returns the company name.
// Throws db::DbError.
QString fillCategoryTree(platform::TreeView& tree, db::Databases& dbs);

}  // namespace vurn::masterdata
