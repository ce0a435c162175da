/*
 * Creates the master windows' lists and fills them from the databases. addMasterCheckList builds
 * on addMasterList, and showMasterList passes a query's reader to showMasterLines, which does the
 * reading, the failure message and the replacing of lines.
 */
#include "masterdata/master_list.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

namespace vurn::masterdata {

platform::ListView* addMasterList(QWidget* parent, common::ListKind kind, const platform::ImageList& pictures,
                                  QAbstractItemView::SelectionMode selection) {
    auto* list = new platform::ListView(parent);
    common::layOutList(*list, kind);
    list->setSmallIcons(pictures);
    list->setSortOnColumnClick(true);
    list->setSelectionMode(selection);
    return list;
}

platform::ListView* addMasterCheckList(QWidget* parent, common::ListKind kind, const platform::ImageList& pictures) {
    platform::ListView* list = addMasterList(parent, kind, pictures, QAbstractItemView::NoSelection);
    list->setCheckBoxes(true);
    return list;
}

bool showMasterLines(QWidget* window, platform::ListView& list,
                     const std::function<std::vector<platform::ListLine>()>& read, ListFailure failure) {
    // Lines are read into a local vector before the list is touched, so a failed read leaves the
    // old lines on show. Only db::DbError is handled here; another exception passes to the caller.
    std::vector<platform::ListLine> lines;
    try {
        lines = read();
    } catch (const db::DbError& e) {
        switch (failure) {
        case ListFailure::Warning: platform::warning(window, e.userText()); break;
        case ListFailure::Plain: platform::plain(window, e.userText()); break;
        case ListFailure::Error: platform::showError(window, e.userText()); break;
        }
        return false;
    }
    // Clearing comes first because appendLines adds to what is there; an empty result therefore
    // leaves an empty list and still returns true.
    list.clearLines();
    list.appendLines(std::move(lines));
    return true;
}

bool showMasterList(QWidget* window, platform::ListView& list, common::ListKind kind, const db::Databases& dbs,
                    const common::BoundQuery& query, ListFailure failure) {
    // Capturing by reference holds because showMasterLines calls the reader before it returns.
    return showMasterLines(window, list, [&] { return common::readListLines(kind, dbs, query); }, failure);
}

}  // namespace vurn::masterdata
