#pragma once
// The arrival entry window: the shared entry window with the arrival head
// (supplier, warehouse, contract, invoice, provisional mark). Arrivals are
// saved unaudited and never touch stock; an audited one is shown with its
// mark and cannot be changed or deleted.

#include "vouchers/entry_window.h"

namespace vurn::vouchers {

class FrmDHD : public VoucherEntryWindow {
    Q_OBJECT
public:
    FrmDHD(Session& session, db::Databases& databases, QWidget* parent = nullptr);


protected:
    void resetKind() override;
    Fields headFields() const override;
    void showHead(const Fields& head) override;
    bool checkBeforeSave() override;
    masterdata::MaterialRequest materialRequest() const override { return masterdata::MaterialRequest::Arrival; }

private:
    void pickerClicked(int index);
};

}  // namespace vurn::vouchers
