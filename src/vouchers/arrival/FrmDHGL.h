#pragma once
// The arrival management list: the shared list whose commands 7 and 8 audit
// and cancel the audit of the selected arrivals. Opened from the menu it
// shows each chosen arrival in its entry window; opened by a stock-in entry
// window it hands one audited arrival over to that window and closes.

#include "vouchers/hand_over.h"
#include "vouchers/management_list.h"

namespace vurn::vouchers {

class FrmDHGL : public VoucherManagementList {
    Q_OBJECT
public:
    // stockIn: the window the list chooses an arrival for, if any.
    FrmDHGL(Session& session, db::Databases& databases, QWidget* parent = nullptr, ArrivalReceiver* stockIn = nullptr);

    // The pop-up for an audited (DHSH) or an unaudited (DHNOSH) arrival.
    QMenu* DHSH();
    QMenu* DHNOSH();

protected:
    std::unique_ptr<VoucherEntryWindow> newEntryWindow() override;
    prints::VoucherPrintHead printHead(int line) const override;
    std::unique_ptr<QueryDialog> newQueryDialog() override;
    void browse() override;

private:
    void openEach();
    void takeOver();

    ArrivalReceiver* stockIn_;
};

}  // namespace vurn::vouchers
