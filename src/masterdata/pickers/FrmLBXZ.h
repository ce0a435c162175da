#pragma once
// The category picker "选择物资类别": the catalogue's category tree; a
// double-click or the confirm button returns the selected category's full
// code and name. The root returns nothing.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/pickers/pickers.h"
#include "platform/control_array.h"
#include "platform/tree_view.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QPushButton>

#include <optional>

namespace vurn::masterdata {

class FrmLBXZ : public platform::WorkingWindow {
    Q_OBJECT
public:
    // Loading happens here: the tree is built.
    FrmLBXZ(Session& session, db::Databases& databases, CategoryRequest request, QWidget* parent = nullptr);

    QGroupBox* SpecialFrame1 = nullptr;
    platform::TreeView* TV1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 确认

    // The chosen category; nothing until a choice other than the root.
    const std::optional<PickedCategory>& picked() const { return picked_; }

    // Choose: the selected node, then the window closes, the root included.
    void choose();

private:
    std::optional<PickedCategory> picked_;
};

}  // namespace vurn::masterdata
