// Stand-ins until the selection dialogs arrive: every picker closes at once.
#include "masterdata/pickers/pickers.h"

namespace vurn::masterdata {

std::vector<common::CatalogueMaterial> pickMaterials(QWidget*, Session&, db::Databases&, MaterialRequest) {
    return {};
}

bool pickIntoGrid(QWidget*, Session&, db::Databases&, MaterialRequest, common::EntryGrid&, const QString&) {
    return false;
}

std::optional<PickedPartner> pickSupplier(QWidget*, Session&, db::Databases&, SupplierRequest) { return {}; }
std::optional<PickedPartner> pickUnit(QWidget*, Session&, db::Databases&, UnitRequest) { return {}; }
std::optional<PickedCategory> pickCategory(QWidget*, Session&, db::Databases&, CategoryRequest) { return {}; }

}  // namespace vurn::masterdata
