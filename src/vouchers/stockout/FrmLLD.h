#pragma once
// The stock-out voucher entry window: the shared entry window with the
// stock-out head (requisitioning unit, warehouse, budget, building and block
// numbers, receipt) and its four kinds of issue, each with its own number
// letter. Lines picked from the catalogue come with the warehouse's average
// stock price.

#include "vouchers/entry_window.h"

#include <QComboBox>

namespace vurn::vouchers {

class FrmLLD : public VoucherEntryWindow {
    Q_OBJECT
public:
    FrmLLD(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // The kind text of the voucher on screen ("领料出库" ...).
    QString StockOutKind;

    platform::ControlArray<QComboBox> CB1;  // 0 building, 1 block

protected:
    QString kindText() const override { return StockOutKind; }
    void resetKind() override;
    void enableKinds(bool on) override;
    Fields headFields() const override;
    void showHead(const Fields& head) override;
    bool checkBeforeSave() override;
    masterdata::MaterialRequest materialRequest() const override { return masterdata::MaterialRequest::StockOut; }
    QString pickerWarehouse() const override;
    void completeLines(std::vector<Fields>& lines) const override;
    prints::VoucherPrintHead printHead() const override;
    void pickerClicked(int index) override;
    void kindChosen(int index) override;

private:
    void fillNumberLists();
};

}  // namespace vurn::vouchers
