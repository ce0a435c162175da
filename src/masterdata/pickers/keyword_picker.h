#pragma once
// What the material, supplier and unit pickers share: the keyword box with
// its label and hint, the buttons choose, search and quit, and the list that
// a search refills and a column click sorts.

#include "base/session.h"
#include "common/list_fill.h"
#include "db/databases.h"
#include "masterdata/pickers/keyword_search.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <vector>

namespace vurn::masterdata {

class KeywordPicker : public platform::WorkingWindow {
    Q_OBJECT
public:
    platform::ControlArray<QLabel> Label1;  // 0 the box's label, 1 the hint
    QLineEdit* TB1 = nullptr;               // keyword box
    platform::ControlArray<QPushButton> ImageButton1;  // 0 选择, 1 查询, 2 退出
    platform::ListView* LV1 = nullptr;

    // Search: the box's keys (every row when it holds only blanks) refill the
    // list; the box is emptied afterwards.
    void search();

protected:
    // A window of `width` x `height` twips with the hint text above the box.
    KeywordPicker(Session& session, db::Databases& databases, QWidget* parent, int width, int height,
                  const QString& hint);

    virtual common::BoundQuery searchQuery(const std::optional<SearchKeys>& keys) const = 0;
    virtual std::vector<platform::ListLine> readLines(const common::BoundQuery& query) const = 0;
    virtual void choose() = 0;

    // Reads the query's lines and puts them in place of the list's; a failure
    // shows its description and leaves the list as it was.
    bool refill(const common::BoundQuery& query);

    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::masterdata
