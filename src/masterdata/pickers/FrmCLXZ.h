#pragma once
// The material picker "选择物资信息": the category tree on the left, the
// enabled items of the clicked category (or of a keyword search) with check
// boxes on the right. Choosing asks the request's question and hands the
// marked materials, in list order, back to the opener.

#include "common/material_target.h"
#include "masterdata/pickers/keyword_picker.h"
#include "masterdata/pickers/pickers.h"
#include "platform/tree_view.h"

#include <vector>

namespace vurn::masterdata {

class FrmCLXZ : public KeywordPicker {
    Q_OBJECT
public:
    // Loading happens here: the tree is built and the list starts empty.
    FrmCLXZ(Session& session, db::Databases& databases, MaterialRequest request, QWidget* parent = nullptr);

    platform::TreeView* TV1 = nullptr;

    // The materials marked when the user confirmed; empty until then.
    const std::vector<common::CatalogueMaterial>& picked() const { return picked_; }

    // Lists the enabled items under a tree node (every item for the root).
    void listCategory(const QString& key);

protected:
    common::BoundQuery searchQuery(const std::optional<SearchKeys>& keys) const override;
    std::vector<platform::ListLine> readLines(const common::BoundQuery& query) const override;
    void choose() override;

private:
    MaterialRequest request_;
    std::vector<common::CatalogueMaterial> picked_;
};

}  // namespace vurn::masterdata
