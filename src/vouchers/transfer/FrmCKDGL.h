/*
 * Fits the shared management list to transfers by overriding how it gets its entry window, its
 * query dialog and a row's print head.
 */
#pragma once
// The warehouse transfer management list.

#include "vouchers/management_list.h"

namespace vurn::vouchers {

class FrmCKDGL : public VoucherManagementList {
    Q_OBJECT
public:
    FrmCKDGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

protected:
    std::unique_ptr<VoucherEntryWindow> newEntryWindow() override;
    prints::VoucherPrintHead printHead(int line) const override;
    std::unique_ptr<QueryDialog> newQueryDialog() override;
};

}  // namespace vurn::vouchers
