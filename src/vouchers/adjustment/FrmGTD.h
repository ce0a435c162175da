#pragma once
// The size-and-model adjustment voucher entry window: the shared entry window
// with one warehouse in the head and the paired line grid, each line taking a
// quantity of one material out (columns 2 to 10) and putting a quantity of
// another in (columns 11 to 19). It prints nothing.

#include "vouchers/entry_window.h"

namespace vurn::vouchers {

class FrmGTD : public VoucherEntryWindow {
    Q_OBJECT
public:
    FrmGTD(Session& session, db::Databases& databases, QWidget* parent = nullptr);


protected:
    bool checkBeforeSave() override;
    masterdata::MaterialRequest materialRequest() const override;
    masterdata::MaterialRequest materialRequestAt(int col) const override;
    prints::VoucherPrintHead printHead() const override { return {}; }

private:
    void pickWarehouse();
};

}  // namespace vurn::vouchers
