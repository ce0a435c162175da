#pragma once
// The two pickers with the category tree build it the same way at load.

#include "db/databases.h"
#include "platform/tree_view.h"

class QWidget;

namespace vurn::masterdata {

// Builds the category tree under the hourglass; a failure shows its
// description in a plain box over `window` and leaves what was built.
void loadPickerTree(QWidget* window, platform::TreeView& tree, db::Databases& dbs);

}  // namespace vurn::masterdata
