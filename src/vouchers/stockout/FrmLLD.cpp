/*
 * Builds the stock-out entry window and carries its data to and from the voucher head. Hidden
 * boxes 2, 7 and 12 hold codes whose names appear in 6, 8 and 13, and the pickers write each pair
 * together. The building and block combos take their suggestions from stored vouchers, reread by
 * resetKind(). StockOutKind keeps the text of the chosen kind, and headFields() adds it, the
 * combos and the received amount to what the base collects. completeLines() adjusts the lines
 * through issueWholeStock(), using the warehouse code in box 7.
 */
#include "vouchers/stockout/FrmLLD.h"

#include "common/text.h"
#include "common/line_arithmetic.h"
#include "db/connection.h"
#include "db/document_kinds.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "vouchers/stockout/whole_stock.h"
#include "platform/text_boxes.h"

namespace vurn::vouchers {
namespace stock_out_entry {

const QString kUnitEmpty = QStringLiteral("对不起，领料单位不得为空，请选择领料单位！");
const QString kWarehouseEmpty = QStringLiteral("对不起，仓库名称不得为空，请选择仓库名称！");
const QString kPaymentKindMissing = QStringLiteral("对不起，请选择收款形式，如果没有收款，付款可以为空或为零！");

}  // namespace stock_out_entry

FrmLLD::FrmLLD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::StockOut), parent) {
    setWindowTitle(QStringLiteral("物资出库登记"));
    setFixedTwipsSize(10500, 7200);

    addHeading(QStringLiteral(" 物 资 出 库 登 记 单 "), 3600);

    auto combo = [this](int i, int left, int top, int width) {
        auto* c = CB1.add(i, new QComboBox(this));
        c->setEditable(true);
        // NoInsert keeps text typed by the user out of the list, which holds stored values only.
        c->setInsertPolicy(QComboBox::NoInsert);
        platform::placeTwips(c, left, top, width, 285);
        return c;
    };

    // Row 1: number, manual number, date.
    addLabel(2, "凭单编号(&N)：", 270, 660)->setBuddy(addBox(0, 1600, 660, 1900));
    addLabel(0, "手工编号(&R)：", 3700, 660)->setBuddy(addBox(1, 5000, 660, 1500));
    addDatePicker(8000, 660);
    addLabel(1, "出库日期(&K)：", 6700, 660)->setBuddy(DTP1);

    // Row 2: budget number and the kinds.
    addLabel(12, "预算编号(&I)：", 270, 1020)->setBuddy(addBox(11, 1600, 1020, 1900));
    addLabel(13, "出库形式：", 3700, 1020, 1000);
    addKindOptions({"领料出库(&C)", "调拨出库(&B)", "销售出库(&X)", "其它出库(&O)"}, 4700, 1020, 1400);
    auto* posted = Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this));
    posted->hide();

    // Row 3: unit and warehouse (codes hidden beside their names).
    addBox(2, 0, 0, 0)->hide();
    addLabel(3, "领料单位(&G)：", 270, 1380)->setBuddy(addBox(6, 1600, 1380, 2700));
    addBox(7, 0, 0, 0)->hide();
    addLabel(9, "仓库名称(&W)：", 4700, 1380)->setBuddy(addBox(8, 6000, 1380, 2200));
    addPickerButton(9, TB1(6));
    addPickerButton(10, TB1(8));
    // Row 4: building and block, typed or chosen from those stored.
    addLabel(10, "楼号(&T)：", 270, 1740)->setBuddy(combo(0, 1600, 1740, 2700));
    addLabel(11, "栋号(&U)：", 4700, 1740)->setBuddy(combo(1, 6000, 1740, 2200));
    // Boxes the window never shows.
    for (int i : {9, 10}) addBox(i, 0, 0, 0)->hide();

    platform::placeTwips(MFG1, 270, 2190, 9900, 2205);

    addLabel(8, "[凭单最多支持6行]", 270, 4450, 2200);
    addLabel(6, "人民币（大写）：", 270, 4800)->setBuddy(addBox(5, 1600, 4800, 8500));
    addBox(12, 0, 0, 0)->hide();
    addLabel(14, "收款形式(&F)：", 270, 5160)->setBuddy(addBox(13, 1600, 5160, 1500));
    addPickerButton(8, TB1(13));
    addLabel(15, "本次收款的金额(&J)：", 3500, 5160, 1800)->setBuddy(addBox(14, 5300, 5160, 1300));
    addLabel(16, "未收金额：", 6800, 5160, 1000)->setBuddy(addBox(15, 7800, 5160, 1300));
    addLabel(4, "制单人(&Z)：", 270, 5520)->setBuddy(addBox(3, 1600, 5520, 1500));
    addLabel(7, "审核人(&H)：", 3500, 5520)->setBuddy(addBox(4, 5300, 5520, 1300));
    // These names belong to the codes in 2, 7 and 12, so typing is blocked; a typed name would no
    // longer match its code.
    for (int i : {6, 8, 13}) TB1(i)->setReadOnly(true);
    addCurrency(7200, 5520);
    addLabel(5, "", 8800, 120, 1400);

    placeButtons(1100, 6480, {Add, Save, Edit, Delete, DeleteLine, Print, Quit});

    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'R', TB1(1)},  {u'I', TB1(11)}, {u'K', DTP1},    {u'G', TB1(6)}, {u'W', TB1(8)},
        {u'T', CB1(0)}, {u'U', CB1(1)},  {u'Z', TB1(3)},  {u'H', TB1(4)},  {u'F', TB1(13)}, {u'J', TB1(14)},
    };
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);
    const char16_t kindKeys[] = {u'C', u'B', u'X', u'O'};
    for (int i = 0; i < 4; ++i) keys().bind(QChar(kindKeys[i]), Option1(i));

    Roles r = standardRoles();
    for (int i = 8; i <= 10; ++i) r.headControls.push_back(ImageButton1(i));
    r.headControls.push_back(CB1(0));
    r.headControls.push_back(CB1(1));
    r.headControls.push_back(DTP1);
    // Building, block, kind and amount are not in this table; headFields() and showHead() handle
    // them. HeadText::Trimmed goes with the trimming showHead() does for its own text columns.
    setHeadBoxes({{1, QStringLiteral("SBH")},
                  {11, QStringLiteral("YBH")},
                  {2, QStringLiteral("LBH"), QStringLiteral("LLDW"), 6},
                  {7, QStringLiteral("CBH"), QStringLiteral("CK"), 8},
                  {3, QStringLiteral("ZD")},
                  {4, QStringLiteral("SH")},
                  {12, QStringLiteral("FKBH"), QStringLiteral("FKLB"), 13}},
                 HeadText::Trimmed);
    setRoles(std::move(r));

    finishLoading();
}

void FrmLLD::kindChosen(int index) {
    const std::vector<SubKind>& subs = kind().subKinds;
    // Guards the subscript below: an index of -1 or one past the sub-kinds leaves kind and number
    // as they were.
    if (index < 0 || index >= int(subs.size())) return;
    StockOutKind = subs[size_t(index)].text;
    proposeNumber();
}

void FrmLLD::resetKind() {
    StockOutKind = kind().defaultKindText();
    Option1(0)->setChecked(true);
    // Rereads the stored values and also empties both combos, so no building or block is carried
    // over.
    fillNumberLists();
}

void FrmLLD::enableKinds(bool on) {
    for (int i = 0; i < 4; ++i) Option1(i)->setEnabled(on);
}

void FrmLLD::fillNumberLists() {
    // The building and block numbers already stored, an empty one included.
    const QString& head = db::headTableOf(db::DocumentKind::StockOut);
    const std::pair<int, QString> lists[] = {{0, QStringLiteral("LH")}, {1, QStringLiteral("DH")}};
    for (const auto& [i, column] : lists) {
        QComboBox* c = CB1(i);
        c->clear();
        // The try stands inside the loop, so a failure with the buildings still lets the blocks
        // load.
        try {
            QStringList items;
            for (const QString& stored : StoredTexts(dbs_.AccountSetDatabase, head, column)) {
                const QString text = stored.isNull() ? QString() : stored;
                // Keeps the first of equal values in the order read; Qt compares a null and an
                // empty string as equal, so at most one blank entry appears.
                if (!items.contains(text)) items << text;
            }
            // Added in one go after reading, so a failure halfway leaves the list empty instead of
            // partly filled.
            c->addItems(items);
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
        }
        // Adding items to an empty combo selects the first one; without these two lines the window
        // would show a stored building or block that nobody chose.
        c->setCurrentIndex(-1);
        c->clearEditText();
    }
}

// Returns the warehouse code from the hidden box, not the name on screen.
QString FrmLLD::pickerWarehouse() const { return platform::boxText(TB1(7)); }

void FrmLLD::completeLines(std::vector<Fields>& lines) const {
    try {
        issueWholeStock(dbs_.AccountSetDatabase, platform::boxText(TB1(7)), lines);
    } catch (const db::DbError&) {
        // The lines keep their figures; the save reports a failing database itself.
    }
}

Fields FrmLLD::headFields() const {
    Fields f = VoucherEntryWindow::headFields();
    f[QStringLiteral("ZL")] = StockOutKind;
    f[QStringLiteral("LH")] = platform::boxText(CB1(0));
    f[QStringLiteral("DH")] = platform::boxText(CB1(1));
    f[QStringLiteral("FK")] = typedAmount(TB1(14));
    return f;
}

void FrmLLD::showHead(const Fields& head) {
    // Trimmed so that a kind text padded with blanks still finds its sub-kind.
    const int kindIndex = subKindIndex(common::trimBlanks(textOf(head, QStringLiteral("ZL"))));
    Option1(kindIndex)->setChecked(true);
    // Takes the sub-kind's own text rather than the stored one, so headFields() later writes the
    // kind without the padding.
    StockOutKind = kind().subKinds[size_t(kindIndex)].text;
    const auto text = [&](const char* column) { return common::trimBlanks(textOf(head, QString::fromLatin1(column))); };
    VoucherEntryWindow::showHead(head);
    // An editable combo accepts text that is not in its list, so a value missing from the
    // suggestions still shows.
    CB1(0)->setCurrentText(text("LH"));
    CB1(1)->setCurrentText(text("DH"));
    TB1(14)->setText(formatAmount(moneyOf(head, QStringLiteral("FK"))));
    // The outstanding amount is not loaded from the head, so the figure of the previous voucher is
    // wiped.
    TB1(15)->clear();
}

bool FrmLLD::checkBeforeSave() {
    if (refuse(isBlank(TB1(0)), kind().messages.numberEmpty)) return false;
    if (refuse(isBlank(TB1(2)), stock_out_entry::kUnitEmpty)) return false;
    if (refuse(isBlank(TB1(7)), stock_out_entry::kWarehouseEmpty)) return false;
    // Edited vouchers stop here; the payment check is for new ones.
    if (state() != EntryState::Add) return true;
    // With 200 typed in box 14 and box 13 empty the save is refused; an empty amount passes with
    // or without a form.
    return !refuse(isBlank(TB1(13)) && !isBlank(TB1(14)), stock_out_entry::kPaymentKindMissing);
}

prints::VoucherPrintHead FrmLLD::printHead() const {
    prints::VoucherPrintHead h = shownPrintHead();
    // The shared print head carries the building in its contract field and the block in its
    // invoice field.
    h.contractNumber = platform::boxText(CB1(0));
    h.invoiceNumber = platform::boxText(CB1(1));
    return h;
}

void FrmLLD::pickerClicked(int index) {
    switch (index) {
    case 9:
        writePicked(masterdata::pickUnit(this, session_, dbs_, masterdata::UnitRequest::StockOut), 2, 6);
        break;
    case 10:
        writePicked(masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::StockOut), 7, 8);
        break;
    case 8:
        writePicked(masterdata::pickPaymentKind(this, session_, dbs_, masterdata::PaymentKindRequest::StockOut), 12, 13);
        break;
    default: break;
    }
}

}  // namespace vurn::vouchers
