/*
 * Builds the stock-in entry window and moves data between its controls and the voucher head. Boxes
 * are known by number: codes sit in hidden boxes (2, 7, 12) beside the names shown in 6, 8 and 13,
 * and the pickers write both. StockInKind holds the text of the chosen kind and goes into the
 * head. takeOverArrival() can fill head and grid from an arrival, whose provisional mark then
 * limits the kinds. Before a save, checkBeforeSave() tests the number and the codes, and for a new
 * voucher also the arrival and payment.
 */
#include "vouchers/stockin/FrmRKD.h"

#include "common/text.h"
#include "common/grid_loaders.h"
#include "common/line_arithmetic.h"
#include "db/connection.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/commands.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QToolButton>

namespace vurn::vouchers {
namespace {

using platform::placeTwips;

const QString kSupplierEmpty = QStringLiteral("对不起，供货单位不得为空，请选择供货单位！");
const QString kWarehouseEmpty = QStringLiteral("对不起，仓库名称不得为空，请选择仓库名称！");
const QString kNoArrival = QStringLiteral("对不起，您没有选择到货单据，是否不根据到货单据进行入库？");
const QString kPaymentKindMissing = QStringLiteral("对不起，请选择付款形式，如果没有付款，付款可以为空或为零！");

}  // namespace

FrmRKD::FrmRKD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::StockIn), parent) {
    setWindowTitle(QStringLiteral("物资入库登记"));
    setFixedTwipsSize(10500, 7200);

    addHeading(QStringLiteral(" 物 资 入 库 登 记 单 "), 3600);

    // Row 1: number, manual number, date.
    addLabel(2, "凭单编号(&N)：", 270, 660)->setBuddy(addBox(0, 1600, 660, 1900));
    addLabel(0, "手工编号(&W)：", 3700, 660)->setBuddy(addBox(1, 5000, 660, 1500));
    addDatePicker(8000, 660);
    addLabel(1, "入库日期(&R)：", 6700, 660)->setBuddy(DTP1);

    // Row 2: arrival, kinds, flags.
    addLabel(12, "到货单号(&I)：", 270, 1020)->setBuddy(addBox(11, 1600, 1020, 1600));
    addLabel(13, "入库形式：", 3700, 1020, 1000);
    addKindOptions({"采购入库(&C)", "调拨入库(&B)", "甲方供货(&X)", "暂估入库(&O)"}, 4700, 1020, 1250);
    placeTwips(Check1.add(1, new QCheckBox(QStringLiteral("暂估到货"), this)), 8000, 1380, 1100, 285);
    placeTwips(Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this)), 9100, 1380, 1100, 285);

    // Row 3: supplier and warehouse (codes hidden beside their names).
    addBox(2, 0, 0, 0)->hide();
    addLabel(3, "供货单位(&G)：", 270, 1380)->setBuddy(addBox(6, 1600, 1380, 2700));
    addBox(7, 0, 0, 0)->hide();
    addLabel(9, "仓库名称(&Y)：", 4700, 1740)->setBuddy(addBox(8, 6000, 1740, 1700));
    addLabel(10, "合同编号(&T)：", 270, 1740)->setBuddy(addBox(9, 1600, 1740, 2700));
    addLabel(11, "发票编号(&U)：", 4700, 2100)->setBuddy(addBox(10, 6000, 2100, 1700));
    addPickerButton(7, TB1(11));
    addPickerButton(9, TB1(6));
    addPickerButton(10, TB1(8));

    placeTwips(MFG1, 270, 2500, 9900, 2300);

    addLabel(8, "[凭单最多支持6行]", 270, 4850, 2200);
    addLabel(6, "人民币（大写）：", 270, 5200)->setBuddy(addBox(5, 1600, 5200, 8500));
    addBox(12, 0, 0, 0)->hide();
    addLabel(14, "付款形式(&F)：", 270, 5560)->setBuddy(addBox(13, 1600, 5560, 1500));
    addPickerButton(8, TB1(13));
    addLabel(15, "本次付款的金额(&J)：", 3500, 5560, 1800)->setBuddy(addBox(14, 5300, 5560, 1300));
    addLabel(16, "未付金额：", 6800, 5560, 1000)->setBuddy(addBox(15, 7800, 5560, 1300));
    addLabel(4, "制单人(&Z)：", 270, 5920)->setBuddy(addBox(3, 1600, 5920, 1500));
    addLabel(7, "审核人(&H)：", 3500, 5920)->setBuddy(addBox(4, 5300, 5920, 1300));
    for (int i : {6, 8, 13}) TB1(i)->setReadOnly(true);
    // The provisional-arrival mark comes from the arrival alone.
    Check1(1)->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Together with the line above this shuts out mouse and keyboard, so only setChecked() calls
    // change the mark.
    Check1(1)->setFocusPolicy(Qt::NoFocus);
    addCurrency(7200, 5920);
    addLabel(5, "", 8800, 120, 1400);

    placeButtons(2400, 6480);

    // These letters repeat the & mnemonics of the labels. The four kind letters below share the
    // same key table, so no letter may serve twice.
    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)},  {u'R', DTP1},    {u'W', TB1(1)},  {u'I', TB1(11)}, {u'G', TB1(6)}, {u'Y', TB1(8)},
        {u'T', TB1(9)},  {u'U', TB1(10)}, {u'F', TB1(13)}, {u'J', TB1(14)}, {u'Z', TB1(3)}, {u'H', TB1(4)},
    };
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);
    const char16_t kindKeys[] = {u'C', u'B', u'X', u'O'};
    for (int i = 0; i < 4; ++i) keys().bind(QChar(kindKeys[i]), Option1(i));

    Roles r = standardRoles();
    // Buttons 7 to 10 are the arrival, payment, supplier and warehouse pickers handled in
    // pickerClicked().
    for (int i = 7; i <= 10; ++i) r.headControls.push_back(ImageButton1(i));
    r.headControls.push_back(DTP1);
    // A four-part entry names the code box, its head column, the table of the names and the box
    // for the name, so {2, GBH, GYS, 6} keeps the supplier code in 2 and its name in 6. The kind
    // and the paid amount have no entry here; headFields() and showHead() carry them.
    setHeadBoxes({{1, QStringLiteral("SBH")},
                  {11, QStringLiteral("DBH")},
                  {2, QStringLiteral("GBH"), QStringLiteral("GYS"), 6},
                  {7, QStringLiteral("CBH"), QStringLiteral("CK"), 8},
                  {3, QStringLiteral("ZD")},
                  {4, QStringLiteral("SH")},
                  {9, QStringLiteral("HTH")},
                  {10, QStringLiteral("FPH")},
                  {12, QStringLiteral("FKBH"), QStringLiteral("FKLB"), 13}});
    setRoles(std::move(r));

    finishLoading();
}

void FrmRKD::kindChosen(int index) {
    const std::vector<SubKind>& subs = kind().subKinds;
    // Option numbers are used directly as positions in subKinds, so an index outside it is
    // ignored.
    if (index < 0 || index >= int(subs.size())) return;
    // Stored before proposeNumber(), because kindText() returns this member and each kind has its
    // own number letter.
    StockInKind = subs[size_t(index)].text;
    proposeNumber();
}

void FrmRKD::resetKind() {
    Check1(1)->setChecked(false);
    StockInKind = kind().defaultKindText();
    Option1(0)->setChecked(true);
}

// With the provisional mark set, only option 3 (暂估入库) can be enabled; without it all four follow
// the flag. enableKinds(true) with the mark set gives off, off, off, on.
void FrmRKD::enableKinds(bool on) {
    const bool provisional = Check1(1)->isChecked();
    for (int i = 0; i < 4; ++i) Option1(i)->setEnabled(on && (!provisional || i == 3));
}

Fields FrmRKD::headFields() const {
    Fields f = VoucherEntryWindow::headFields();
    f[QStringLiteral("ZL")] = StockInKind;
    f[QStringLiteral("FK")] = typedAmount(TB1(14));
    return f;
}

void FrmRKD::showHead(const Fields& head) {
    // A mark left over from an earlier arrival would make enableKinds() lock the first three
    // options.
    Check1(1)->setChecked(false);
    const int kindIndex = subKindIndex(textOf(head, QStringLiteral("ZL")));
    Option1(kindIndex)->setChecked(true);
    // Set before the base fills the rest, so that kindText() already answers for the loaded
    // voucher.
    StockInKind = kind().subKinds[size_t(kindIndex)].text;
    VoucherEntryWindow::showHead(head);
    TB1(14)->setText(formatAmount(moneyOf(head, QStringLiteral("FK"))));
}

bool FrmRKD::checkBeforeSave() {
    if (refuse(isBlank(TB1(0)), kind().messages.numberEmpty)) return false;
    if (refuse(isBlank(TB1(2)), kSupplierEmpty)) return false;
    if (refuse(isBlank(TB1(7)), kWarehouseEmpty)) return false;
    // The remaining checks apply to new vouchers only; an edited one passes here.
    if (state() != EntryState::Add) return true;
    if (isBlank(TB1(11)) && !platform::askYesNo(this, kNoArrival)) return false;
    // An amount without a payment form is refused: 500 in box 14 with box 13 empty fails, while
    // both empty passes.
    return !refuse(isBlank(TB1(13)) && !isBlank(TB1(14)), kPaymentKindMissing);
}

prints::VoucherPrintHead FrmRKD::printHead() const {
    prints::VoucherPrintHead h = shownPrintHead();
    h.contractNumber = platform::boxText(TB1(9));
    h.invoiceNumber = platform::boxText(TB1(10));
    return h;
}

void FrmRKD::pickerClicked(int index) {
    switch (index) {
    case 7: {
        // The arrival list in its choosing mode hands the chosen arrival back.
        StoreModeValue(QStringLiteral("ArrivalListMode"), QStringLiteral("入库选择"));
        // Passes this window as the ArrivalReceiver, so the chosen arrival comes back through
        // takeOverArrival().
        ChooseArrival(session_, dbs_, this, *this);
        break;
    }
    case 9:
        writePicked(masterdata::pickSupplier(this, session_, dbs_, masterdata::SupplierRequest::StockIn), 2, 6);
        break;
    case 10:
        writePicked(masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::StockIn), 7, 8);
        break;
    case 8:
        writePicked(masterdata::pickPaymentKind(this, session_, dbs_, masterdata::PaymentKindRequest::StockIn), 12, 13);
        break;
    default: break;
    }
}

bool FrmRKD::takeOverArrival(const ArrivalForStockIn& a) {
    common::ArrivalTakeOver lines;
    // Reading comes first, since it is the step that can fail; no control has been touched when
    // false is returned.
    try {
        lines = common::loadArrivalLines(dbs_.AccountSetDatabase, a.number, session_.ExchangeFactor);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return false;
    }
    TB1(11)->setText(a.number);
    TB1(2)->setText(a.supplierCode);
    TB1(6)->setText(a.supplierName);
    TB1(7)->setText(a.warehouseCode);
    TB1(8)->setText(a.warehouseName);
    TB1(9)->setText(a.contract);
    TB1(10)->setText(a.invoice);
    Check1(1)->setChecked(a.provisional);
    // A provisional arrival allows 暂估入库 only; an ordinary one any kind but it.
    Option1(a.provisional ? 3 : 0)->setChecked(true);
    for (int i = 0; i < 4; ++i) Option1(i)->setEnabled(a.provisional ? i == 3 : i != 3);
    MFG1->layOut(1);
    common::fillStockInGrid(*MFG1, lines);
    MFG1->hideEditor();
    // Has to follow the filling, as the total is taken from the new lines.
    recomputeTotal();
    return true;
}

}  // namespace vurn::vouchers
