#pragma once
// The opening-balance list: every opening-balance voucher of every period.
// Add, post and cancel posting are allowed only in the account set's start
// period; a negative-stock refusal ends a run of post or cancel.

#include "vouchers/management_list.h"

namespace vurn::vouchers {

class FrmBEIFGL : public VoucherManagementList {
    Q_OBJECT
public:
    FrmBEIFGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

protected:
    std::unique_ptr<VoucherEntryWindow> newEntryWindow() override;
    prints::VoucherPrintHead printHead(int line) const override;
    std::unique_ptr<QueryDialog> newQueryDialog() override;
    QString refusalOf(Command command) const override;
    ledger::RunPolicy postingPolicy() const override { return ledger::RunPolicy::StopAtRefusal; }
    void print() override;
};

}  // namespace vurn::vouchers
