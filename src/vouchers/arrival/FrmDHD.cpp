/*
 * Builds the arrival entry window on VoucherEntryWindow and adds what the shared window lacks: a
 * supplier beside the warehouse, contract and invoice boxes, and a provisional mark. Supplier and
 * warehouse each take a hidden code box and a read-only name box, 2 with 6 and 7 with 8, which
 * pickerClicked fills in pairs. The mark is a check box outside the head box map, so resetKind,
 * headFields and showHead carry it by hand between the screen and the ZG field.
 */
#include "vouchers/arrival/FrmDHD.h"

#include "db/connection.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"

namespace vurn::vouchers {
namespace {

using platform::placeTwips;

const QString kArrivalWarehouseEmpty = QStringLiteral("对不起，仓库名称不得为空，请选择仓库名称！");
const QString kArrivalSupplierEmpty = QStringLiteral("对不起，供货单位名称不得为空，请选择供货单位！");
const QString kArrivalSupplierCode = QStringLiteral("GBH");
const QString kArrivalWarehouseCode = QStringLiteral("CBH");
const QString kArrivalProvisional = QStringLiteral("ZG");

}  // namespace

FrmDHD::FrmDHD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::Arrival), parent) {
    setWindowTitle(QStringLiteral("物资到货登记"));
    setFixedTwipsSize(10700, 5880);

    addHeading(QStringLiteral(" 物 资 到 货 登 记 单 "), 3600);


    // Row 1: number, manual number, date.
    addLabel(0, "凭单编号(&N)：", 270, 660)->setBuddy(addBox(0, 1600, 660, 1900));
    addLabel(1, "手工编号(&R)：", 3700, 660)->setBuddy(addBox(1, 5000, 660, 1700));
    addDatePicker(8400, 660);
    addLabel(2, "到货日期(&R)：", 7000, 660)->setBuddy(DTP1);

    // Row 2: supplier and warehouse (codes hidden beside their names).
    addBox(2, 0, 0, 0)->hide();
    addLabel(3, "供货单位(&G)：", 270, 1020)->setBuddy(addBox(6, 1600, 1020, 3500));
    addBox(7, 0, 0, 0)->hide();
    addLabel(4, "仓库名称(&K)：", 5700, 1020)->setBuddy(addBox(8, 7000, 1020, 2600));
    addPickerButton(7, TB1(6));
    addPickerButton(8, TB1(8));

    // Row 3: contract, invoice, the two marks.
    addLabel(6, "合同编号(&T)：", 270, 1380)->setBuddy(addBox(9, 1600, 1380, 1900));
    addLabel(7, "发票编号(&F)：", 3700, 1380)->setBuddy(addBox(10, 5000, 1380, 1700));
    placeTwips(Check1.add(1, new QCheckBox(QStringLiteral("暂估到货"), this)), 7000, 1380, 1300, 285);
    placeTwips(Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this)), 8400, 1380, 1300, 285);

    placeTwips(MFG1, 270, 1860, 10155, 2205);

    addLabel(8, "[凭单最多支持6行]", 270, 4110, 2200);
    addLabel(9, "人民币（大写）：", 270, 4440)->setBuddy(addBox(5, 1600, 4440, 8800));
    addLabel(10, "制单人(&Z)：", 270, 4800)->setBuddy(addBox(3, 1600, 4800, 1900));
    addLabel(11, "审核人(&H)：", 3700, 4800)->setBuddy(addBox(4, 5000, 4800, 1700));
    // The names must match the codes in boxes 2 and 7, so they change through the pickers and not
    // by typing.
    for (int i : {6, 8}) TB1(i)->setReadOnly(true);
    addCurrency(7000, 4830);
    addLabel(5, "[增加状态]", 8800, 120, 1400);

    placeButtons(2600, 5250);

    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'R', TB1(1)}, {u'G', TB1(6)}, {u'Z', TB1(3)},
        {u'H', TB1(4)}, {u'K', TB1(8)}, {u'T', TB1(9)}, {u'F', TB1(10)},
    };
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    // The arrival reads its supplier's and warehouse's names from the master tables themselves.
    setHeadBoxes({{1, QStringLiteral("SBH")},
                  {2, kArrivalSupplierCode, QStringLiteral("GYS"), 6},
                  {7, kArrivalWarehouseCode, QStringLiteral("CK"), 8},
                  {3, QStringLiteral("ZD")},
                  {4, QStringLiteral("SH")},
                  {9, QStringLiteral("HTH")},
                  {10, QStringLiteral("FPH")}},
                 HeadText::AsStored, NamesFrom::Common);
    // Box 10 is the highest index in this head; the two picker buttons and the provisional mark
    // are passed along because they are not text boxes.
    setRoles(headRoles(10, {ImageButton1(7), ImageButton1(8), Check1(1)}));

    finishLoading();
}

// Clears the mark so that one voucher's provisional state does not carry over into the next.
void FrmDHD::resetKind() {
    Check1(1)->setChecked(false);
}

Fields FrmDHD::headFields() const {
    // Starts from the shared fields and adds ZG as a 64-bit integer, the type showHead tests for;
    // storing another type here would make the mark read back as unset.
    Fields f = VoucherEntryWindow::headFields();
    f[kArrivalProvisional] = qint64(Check1(1)->isChecked() ? 1 : 0);
    return f;
}

void FrmDHD::showHead(const Fields& head) {
    VoucherEntryWindow::showHead(head);
    const auto zg = head.find(kArrivalProvisional);
    // A missing ZG or one of another type, such as a null, shows as unchecked. The type test has
    // to come before std::get, which throws when the variant holds something else. A ticked box
    // saved as 1 comes back ticked.
    Check1(1)->setChecked(zg != head.end() && std::holds_alternative<qint64>(zg->second) && std::get<qint64>(zg->second) != 0);
}

bool FrmDHD::checkBeforeSave() {
    if (refuse(isBlank(TB1(0)), kind().messages.numberEmpty)) return false;
    // Box 7 is the hidden warehouse code and box 2 the hidden supplier code. The first blank one
    // stops the save, so the user sees a single message at a time.
    if (refuse(isBlank(TB1(7)), kArrivalWarehouseEmpty)) return false;
    return !refuse(isBlank(TB1(2)), kArrivalSupplierEmpty);
}

void FrmDHD::pickerClicked(int index) {
    // Button numbers are not box numbers: button 7 picks the supplier into boxes 2 and 6, while
    // button 8 picks the warehouse into boxes 7 and 8.
    if (index == 7) {
        writePicked(masterdata::pickSupplier(this, session_, dbs_, masterdata::SupplierRequest::Arrival), 2, 6);
    } else if (index == 8) {
        writePicked(masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::Arrival), 7, 8);
    }
}

}  // namespace vurn::vouchers
