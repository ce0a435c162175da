#pragma once
// The stock-in voucher entry window: the shared entry window with the
// stock-in head (supplier, warehouse, arrival, contract, invoice, payment)
// and its four kinds, each with its own number letter.

#include "vouchers/entry_window.h"
#include "vouchers/hand_over.h"

namespace vurn::vouchers {

class FrmRKD : public VoucherEntryWindow, public ArrivalReceiver {
    Q_OBJECT
public:
    FrmRKD(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // The kind text of the voucher on screen ("采购入库" ...).
    QString StockInKind;

    // Takes over an audited arrival: its head, the kinds it allows (only
    // 暂估入库 after a provisional arrival, any other after an ordinary one),
    // its lines and the total. False, and the window unchanged, when the
    // lines cannot be read.
    bool takeOverArrival(const ArrivalForStockIn& arrival) override;


protected:
    QString kindText() const override { return StockInKind; }
    void resetKind() override;
    void enableKinds(bool on) override;
    Fields headFields() const override;
    void showHead(const Fields& head) override;
    bool checkBeforeSave() override;
    masterdata::MaterialRequest materialRequest() const override { return masterdata::MaterialRequest::StockIn; }
    prints::VoucherPrintHead printHead() const override;
    void pickerClicked(int index) override;
    void kindChosen(int index) override;
};

}  // namespace vurn::vouchers
