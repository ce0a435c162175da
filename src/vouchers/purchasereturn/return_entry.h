#pragma once
// The entry window of the two return kinds: a purchase return sends material
// back to its supplier out of one warehouse, a return to stock takes material
// a requisitioning unit drew back into one. Both have one head shape (number,
// date, manual number, four kinds that keep the number's letter, partner and
// warehouse with their pickers, two further numbers, maker and auditor); a
// kind's window gives its description and its partner picker.

#include "vouchers/entry_window.h"

#include "masterdata/places/place_pickers.h"

#include <QComboBox>

#include <array>

namespace vurn::vouchers {

struct ReturnEntryDescription {
    VoucherKind kind = VoucherKind::PurchaseReturn;
    QString caption;      // "物资退货登记"
    QString heading;      // " 物 资 退 货 登 记 单 "
    QString dateLabel;    // "退货日期(&R)："
    QString manualLabel;  // "手工编号(&U)："
    QString kindLabel;    // "退货形式："
    std::array<QString, 4> kindCaptions;  // "采购退货(&C)" ...
    // The partner: its label, the head column of its code, the master table
    // of its name, and the save's refusal when none is picked.
    QString partnerLabel;   // "供货单位(&G)："
    QString partnerColumn;  // "GBH"
    QString partnerTable;   // "GYS"
    QString partnerEmpty;   // "对不起，供货单位不得为空，请选择供货单位！"
    QString warehouseLabel;  // "仓库名称(&W)："
    // The two further numbers of row four and their head columns: text boxes
    // TB1(9) and TB1(10), or editable combo boxes CB1(0) and CB1(1) that offer
    // the values stored before.
    std::array<QString, 2> extraLabels;   // "合同编号(&T)：", "发票编号(&Y)："
    std::array<QString, 2> extraColumns;  // "HTH", "FPH"
    bool extraCombos = false;
    bool provisionalBox = false;  // Check1(1) "暂估到货", never ticked here
    masterdata::MaterialRequest material = masterdata::MaterialRequest::PurchaseReturn;
    masterdata::WarehouseRequest warehouse = masterdata::WarehouseRequest::PurchaseReturn;
};

class ReturnEntryWindow : public VoucherEntryWindow {
    Q_OBJECT
public:
    // The kind text of the voucher on screen; the kind options set it.
    const QString& currentKind() const { return kindText_; }

    // The building and block numbers of a return to stock (none otherwise).
    platform::ControlArray<QComboBox> CB1;

protected:
    ReturnEntryWindow(Session& session, db::Databases& databases, const ReturnEntryDescription& description,
                      QWidget* parent);

    // The partner picker of the kind; nothing when the user chose none.
    virtual std::optional<masterdata::PickedPartner> pickPartner() = 0;

    QString kindText() const override { return kindText_; }
    void resetKind() override;
    void enableKinds(bool on) override;
    Fields headFields() const override;
    void showHead(const Fields& head) override;
    bool checkBeforeSave() override;
    masterdata::MaterialRequest materialRequest() const override { return desc_.material; }
    prints::VoucherPrintHead printHead() const override;

private:
    void pickerClicked(int index);
    void fillExtraLists();
    QString extraText(int i) const;

    ReturnEntryDescription desc_;
    QString kindText_;
};

}  // namespace vurn::vouchers
