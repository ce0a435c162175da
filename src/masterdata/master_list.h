#pragma once
// What the master windows' lists share: a list laid out for its kind with
// its row pictures, sorted by a click on a heading (a window may turn that
// off), its lines selected or checked; and showing lines read
// from the databases, where a failure shows its text and leaves the list as
// it was.

#include "common/list_fill.h"
#include "db/databases.h"
#include "platform/image_list.h"
#include "platform/list_line.h"
#include "platform/list_view.h"

#include <QAbstractItemView>

#include <functional>
#include <vector>

class QWidget;

namespace vurn::masterdata {

platform::ListView* addMasterList(QWidget* parent, common::ListKind kind, const platform::ImageList& pictures,
                                  QAbstractItemView::SelectionMode selection = QAbstractItemView::ExtendedSelection);
// A list whose lines are picked by their check boxes alone: a box on every
// line and no selection.
platform::ListView* addMasterCheckList(QWidget* parent, common::ListKind kind, const platform::ImageList& pictures);

// How a window shows a failure while its list is read.
enum class ListFailure {
    Warning,  // the exclamation icon
    Plain,    // no icon
    Error,    // the error icon
};

// Reads the lines (read throws db::DbError); then the list shows exactly
// them. On failure the window shows the text and the list stays as it was.
bool showMasterLines(QWidget* window, platform::ListView& list,
                     const std::function<std::vector<platform::ListLine>()>& read,
                     ListFailure failure = ListFailure::Warning);
// The same for the lines of a statement in the kind's layout.
bool showMasterList(QWidget* window, platform::ListView& list, common::ListKind kind, const db::Databases& dbs,
                    const common::BoundQuery& query, ListFailure failure = ListFailure::Warning);

}  // namespace vurn::masterdata
