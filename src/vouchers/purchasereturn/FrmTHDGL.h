/*
 * Specialises the shared voucher management list by overriding two factories, one for the entry
 * window and one for the query dialog.
 */
#pragma once
// The purchase-return management list.

#include "vouchers/management_list.h"

namespace vurn::vouchers {

class FrmTHDGL : public VoucherManagementList {
    Q_OBJECT
public:
    FrmTHDGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

protected:
    std::unique_ptr<VoucherEntryWindow> newEntryWindow() override;
    std::unique_ptr<QueryDialog> newQueryDialog() override;
};

}  // namespace vurn::vouchers
