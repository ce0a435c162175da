#pragma once
// The warehouse transfer entry window: the shared entry window with a
// from-warehouse and a to-warehouse, each chosen through the warehouse list.
// The two may be the same warehouse.

#include "vouchers/entry_window.h"

namespace vurn::vouchers {

class FrmCKD : public VoucherEntryWindow {
    Q_OBJECT
public:
    // The warehouse "…" buttons of ImageButton1.
    enum PickerButton { FromWarehouse = 7, ToWarehouse = 8 };

    FrmCKD(Session& session, db::Databases& databases, QWidget* parent = nullptr);


protected:
    bool checkBeforeSave() override;
    masterdata::MaterialRequest materialRequest() const override { return masterdata::MaterialRequest::Transfer; }
    prints::VoucherPrintHead printHead() const override;

private:
    void pickerClicked(int index) override;
};

}  // namespace vurn::vouchers
