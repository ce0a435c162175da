#pragma once
// The size-and-model adjustment management list. It prints nothing: its print
// button opens the query dialog, as its query button does.

#include "vouchers/management_list.h"

namespace vurn::vouchers {

class FrmGTGL : public VoucherManagementList {
    Q_OBJECT
public:
    FrmGTGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

protected:
    std::unique_ptr<VoucherEntryWindow> newEntryWindow() override;
    prints::VoucherPrintHead printHead(int) const override { return {}; }
    std::unique_ptr<QueryDialog> newQueryDialog() override;
};

}  // namespace vurn::vouchers
