/*
 * Builds the scrap voucher entry form on top of VoucherEntryWindow and adds what is particular to
 * scrapping: grounds, one warehouse and a remark. The constructor creates the numbered boxes, then
 * maps them to head columns and sets the roles, and ends with finishLoading(). Picking a warehouse
 * fills a hidden code box and a visible name box; checkBeforeSave() later tests the code and
 * printHead() takes the name.
 */
#include "vouchers/scrap/FrmPFD.h"

#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::vouchers {

namespace scrap_entry {

// A new voucher's blank number is refused in shorter words than an edited one's.
const QString kAddNumberEmpty = QStringLiteral("对不起，请输入凭单编号");
const QString kWarehouseEmpty = QStringLiteral("对不起，仓库名称不得为空，请选择仓库名称！");

}  // namespace scrap_entry

using platform::placeTwips;

FrmPFD::FrmPFD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::Scrap), parent) {
    setWindowTitle(QStringLiteral("物资报废登记"));
    setFixedTwipsSize(10800, 6840);

    addHeading(QStringLiteral(" 物 资 报 废 登 记 单 "), 3700);

    // Row 1: number, manual number, date.
    addLabel(0, "凭单编号(&N)：", 270, 660)->setBuddy(addBox(0, 1600, 660, 1900));
    addLabel(1, "手工编号(&W)：", 3700, 660)->setBuddy(addBox(1, 5000, 660, 1500));
    addLabel(2, "报废日期(&R)：", 6700, 660)->setBuddy(addDatePicker(8000, 660));

    // Row 2: the grounds and the warehouse (its code hidden beside the name).
    addLabel(3, "报废依据(&G)：", 270, 1020)->setBuddy(addBox(2, 1600, 1020, 3300));
    addBox(7, 0, 0, 0)->hide();
    addLabel(4, "仓库名称(&K)：", 5200, 1020)->setBuddy(addBox(8, 6500, 1020, 2200));
    // The name may change only together with the code in box 7, so it cannot be typed; it comes
    // from the picker or from a loaded voucher.
    TB1(8)->setReadOnly(true);
    addDots(kWarehouseButton, TB1(8), [this] { pickWarehouse(); });
    Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this));
    placeTwips(Check1(0), 9400, 1020, 1100, 285);

    // Row 3: the remark.
    addLabel(6, "备注说明(&T)：", 270, 1380)->setBuddy(addBox(6, 1600, 1380, 8500));

    placeTwips(MFG1, 270, 1830, 10155, 2205);

    addLabel(8, "[凭单最多支持6行]", 270, 4100, 2200);
    addLabel(7, "人民币（大写）：", 270, 4450)->setBuddy(addBox(5, 1600, 4450, 8500));
    addLabel(9, "制单人(&Z)：", 270, 4810)->setBuddy(addBox(3, 1600, 4810, 1500));
    addLabel(10, "审核人(&H)：", 3500, 4810)->setBuddy(addBox(4, 4800, 4810, 1500));
    addCurrency(7200, 4840);
    addLabel(5, "", 9000, 120, 1400);
    placeButtons(2600, 6120);

    // The letters repeat the & mnemonics of the labels above; change both together and keep each
    // letter unique.
    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'W', TB1(1)}, {u'G', TB1(2)}, {u'Z', TB1(3)},
        {u'H', TB1(4)}, {u'K', TB1(8)}, {u'T', TB1(6)}, {u'R', DTP1},
    };
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    // Each entry ties a box to its head column. The longer one keeps the code of box 7 in CBH and
    // shows the matching name from CK in box 8.
    setHeadBoxes({{1, QStringLiteral("SBH")},
                  {2, QStringLiteral("WBH")},
                  {6, QStringLiteral("BEI")},
                  {7, QStringLiteral("CBH"), QStringLiteral("CK"), 8},
                  {3, QStringLiteral("ZD")},
                  {4, QStringLiteral("SH")}});
    setRoles(headRoles(8, {ImageButton1(kWarehouseButton)}));
    finishLoading();
}

bool FrmPFD::checkBeforeSave() {
    if (isBlank(TB1(0))) {
        if (state() == EntryState::Add) {
            // The add state's refusal shows the current period again, as its other refusals do.
            platform::information(this, scrap_entry::kAddNumberEmpty);
            emit listReloadRequested();
        } else {
            platform::information(this, kind().messages.numberEmpty);
        }
        return false;
    }
    // Tests the hidden code, not the name, because the code is what goes into CBH. refuse()
    // returns true when it has turned the save down, hence the negation.
    return !refuse(isBlank(TB1(7)), scrap_entry::kWarehouseEmpty);
}

prints::VoucherPrintHead FrmPFD::printHead() const {
    prints::VoucherPrintHead h = shownPrintHead();
    h.partyName = platform::boxText(TB1(6));  // the remark
    h.warehouseName = platform::boxText(TB1(8));
    return h;
}

void FrmPFD::pickWarehouse() {
    writePicked(masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::Scrap), 7, 8);
}

}  // namespace vurn::vouchers
