#pragma once
// The scrap voucher entry window: the shared entry window with the grounds
// of scrapping, one warehouse and a remark.

#include "vouchers/entry_window.h"

namespace vurn::vouchers {

class FrmPFD : public VoucherEntryWindow {
    Q_OBJECT
public:
    // The warehouse "…" button of ImageButton1.
    static constexpr int kWarehouseButton = 9;

    FrmPFD(Session& session, db::Databases& databases, QWidget* parent = nullptr);


protected:
    bool checkBeforeSave() override;
    masterdata::MaterialRequest materialRequest() const override { return masterdata::MaterialRequest::Scrap; }
    prints::VoucherPrintHead printHead() const override;

private:
    void pickWarehouse();
};

}  // namespace vurn::vouchers
