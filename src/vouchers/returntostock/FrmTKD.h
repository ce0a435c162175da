#pragma once
// The return-to-stock entry window: material a requisitioning unit drew comes
// back into one warehouse, with the building and block numbers offered from
// those stored before.

#include "vouchers/purchasereturn/return_entry.h"

namespace vurn::vouchers {

class FrmTKD : public ReturnEntryWindow {
    Q_OBJECT
public:
    FrmTKD(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    static const ReturnEntryDescription& description();

protected:
    std::optional<masterdata::PickedPartner> pickPartner() override;
};

}  // namespace vurn::vouchers
