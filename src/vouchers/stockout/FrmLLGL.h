#pragma once
// The stock-out management list: the shared list with the stock-out texts,
// its own layout, and the named operations its pop-up and posting use.

#include "vouchers/management_list.h"

namespace vurn::vouchers {

class FrmLLGL : public VoucherManagementList {
    Q_OBJECT
public:
    FrmLLGL(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // The pop-up for a posted head (LLXZ) or an unposted one (LLNOXZ).
    QMenu* LLXZ() { return popupMenu(true); }
    QMenu* LLNOXZ() { return popupMenu(false); }
    // Posts (LLDJXZ) or cancels the posting of (LLDJQXXZ) the voucher of one
    // list line through the stock engine; a refusal ends only that voucher.
    void LLDJXZ(int line) { postLine(line, false); }
    void LLDJQXXZ(int line) { postLine(line, true); }

protected:
    std::unique_ptr<VoucherEntryWindow> newEntryWindow() override;
    prints::VoucherPrintHead printHead(int line) const override;
    std::unique_ptr<QueryDialog> newQueryDialog() override;
};

}  // namespace vurn::vouchers
