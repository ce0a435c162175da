/*
 * Fills a picker's category tree under the wait cursor and reports a database failure afterwards.
 */
#include "masterdata/pickers/picker_tree.h"

#include "masterdata/category_tree.h"
#include "platform/dialogs.h"

#include <QApplication>

namespace vurn::masterdata {

void loadPickerTree(QWidget* window, platform::TreeView& tree, db::Databases& dbs) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept until the cursor is restored, so the message box does not open under the hourglass.
    QString failure;
    try {
        fillCategoryTree(tree, dbs);
    } catch (const db::DbError& e) {
        failure = e.userText();
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) platform::plain(window, failure);
}

}  // namespace vurn::masterdata
