#pragma once
// The purchase-return entry window: material received from a supplier goes
// back to it out of one warehouse, with the contract and invoice numbers.

#include "vouchers/purchasereturn/return_entry.h"

namespace vurn::vouchers {

class FrmTHD : public ReturnEntryWindow {
    Q_OBJECT
public:
    FrmTHD(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    static const ReturnEntryDescription& description();

protected:
    std::optional<masterdata::PickedPartner> pickPartner() override;
};

}  // namespace vurn::vouchers
