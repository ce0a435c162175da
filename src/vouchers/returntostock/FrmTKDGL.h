/*
 * Binds the shared voucher management list to returns to stock by overriding the two factories for
 * its entry window and query dialog.
 */
#pragma once
// The return-to-stock management list.

#include "vouchers/management_list.h"

namespace vurn::vouchers {

class FrmTKDGL : public VoucherManagementList {
    Q_OBJECT
public:
    FrmTKDGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

protected:
    std::unique_ptr<VoucherEntryWindow> newEntryWindow() override;
    std::unique_ptr<QueryDialog> newQueryDialog() override;
};

}  // namespace vurn::vouchers
