/*
 * Builds the entry window for moving material from one warehouse to another and supplies what is
 * particular to this voucher: its layout, save check, print head and warehouse pickers. The parts
 * meet in the numbered boxes of TB1, where each warehouse has a hidden code box and a visible name
 * box. A picker fills such a pair, the save check tests the codes, and the print head takes the
 * names.
 */
#include "vouchers/transfer/FrmCKD.h"

#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::vouchers {

namespace transfer_entry {

const QString kFromEmpty = QStringLiteral("对不起，调出仓库不得为空，请选择调出仓库名称！");
const QString kToEmpty = QStringLiteral("对不起，调入仓库不得为空，请选择调入仓库名称！");

}  // namespace transfer_entry

using platform::placeTwips;

FrmCKD::FrmCKD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::Transfer), parent) {
    setWindowTitle(QStringLiteral("物资调库登记"));
    setFixedTwipsSize(10500, 6480);

    addHeading(QStringLiteral(" 物 资 调 库 登 记 单 "), 3600);

    // Row 1: number, manual number, date.
    addLabel(0, "凭单编号(&N)：", 270, 660)->setBuddy(addBox(0, 1600, 660, 1900));
    addLabel(1, "手工编号(&R)：", 3700, 660)->setBuddy(addBox(1, 5000, 660, 1500));
    addLabel(2, "入库日期(&T)：", 6700, 660)->setBuddy(addDatePicker(8000, 660));

    // Row 2: the two warehouses, codes hidden beside their names.
    addBox(2, 0, 0, 0)->hide();
    addLabel(3, "调出仓库(&G)：", 270, 1020)->setBuddy(addBox(6, 1600, 1020, 2700));
    addBox(7, 0, 0, 0)->hide();
    addLabel(4, "调入仓库(&H)：", 4900, 1020)->setBuddy(addBox(8, 6200, 1020, 2700));
    // Names can only come from code, not from typing; otherwise the visible name could differ from
    // the hidden code beside it.
    TB1(6)->setReadOnly(true);
    TB1(8)->setReadOnly(true);
    Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this));
    placeTwips(Check1(0), 9300, 1200, 1100, 270);  // clear of the grid below
    addPickerButton(FromWarehouse, TB1(6));
    addPickerButton(ToWarehouse, TB1(8));

    placeTwips(MFG1, 270, 1485, 9900, 2700);

    addLabel(8, "[凭单最多支持6行]", 270, 4250, 2200);
    addLabel(6, "人民币（大写）：", 270, 4600)->setBuddy(addBox(5, 1600, 4600, 8500));
    addLabel(7, "制单人(&Z)：", 270, 4960)->setBuddy(addBox(3, 1600, 4960, 1500));
    addLabel(9, "审核人(&H)：", 3500, 4960)->setBuddy(addBox(4, 4800, 4960, 1500));
    addCurrency(7200, 4990);
    addLabel(5, "", 8800, 120, 1400);
    placeButtons(2400, 5760);

    // Ctrl+H goes to the to-warehouse, though the auditor's label shows it too.
    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'R', TB1(1)}, {u'G', TB1(6)}, {u'Z', TB1(3)}, {u'H', TB1(8)}, {u'T', DTP1},
    };
    // The targets are copied as pointers when the table is built, so this must follow the creation
    // of the boxes and the date picker.
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    // Ties boxes to columns of the voucher head. A warehouse entry also names its master table and
    // name box: box 2 holds the CCBH code, looked up in CK, with the name in box 6.
    setHeadBoxes({{1, QStringLiteral("SBH")},
                  {2, QStringLiteral("CCBH"), QStringLiteral("CK"), 6},
                  {7, QStringLiteral("RCBH"), QStringLiteral("CK"), 8},
                  {3, QStringLiteral("ZD")},
                  {4, QStringLiteral("SH")}});
    setRoles(headRoles(8, {ImageButton1(FromWarehouse), ImageButton1(ToWarehouse)}));
    finishLoading();
}

// Tests number, from-warehouse and to-warehouse in turn and stops at the first blank, so the user
// gets one message at a time. The tests read the hidden code boxes 2 and 7, since a name alone
// does not identify a warehouse.
bool FrmCKD::checkBeforeSave() {
    if (refuse(isBlank(TB1(0)), kind().messages.numberEmpty)) return false;
    if (refuse(isBlank(TB1(2)), transfer_entry::kFromEmpty)) return false;
    return !refuse(isBlank(TB1(7)), transfer_entry::kToEmpty);
}

prints::VoucherPrintHead FrmCKD::printHead() const {
    prints::VoucherPrintHead h = shownPrintHead();
    // A transfer has no outside party, so the party field carries the from-warehouse and the
    // warehouse field the to-warehouse.
    h.partyName = platform::boxText(TB1(6));
    h.warehouseName = platform::boxText(TB1(8));
    return h;
}

// Serves both picker buttons: FromWarehouse asks for a transfer-out warehouse and fills boxes 2
// and 6, while any other index counts as the to-warehouse and fills 7 and 8. Code and name must go
// in as a pair, because saving checks one and printing uses the other.
void FrmCKD::pickerClicked(int index) {
    const bool from = index == FromWarehouse;
    writePicked(masterdata::pickWarehouse(this, session_, dbs_,
                                          from ? masterdata::WarehouseRequest::TransferOut
                                               : masterdata::WarehouseRequest::TransferIn),
                from ? 2 : 7, from ? 6 : 8);
}

}  // namespace vurn::vouchers
