/*
 * Builds the entry window for adjustment vouchers on top of VoucherEntryWindow: the constructor
 * places the controls, maps boxes to stored head fields and calls finishLoading at the end, once
 * they are all in place. The warehouse lives in two boxes, a hidden code in box 2 and its visible
 * name in box 6, which pickWarehouse fills together. The overrides choose the material request for
 * each grid column and check the head before a save.
 */
#include "vouchers/adjustment/FrmGTD.h"

#include "common/text.h"
#include "common/line_arithmetic.h"
#include "db/connection.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"

#include <QPalette>

namespace vurn::vouchers {
namespace {

using platform::placeTwips;

const QString kWarehouseEmpty = QStringLiteral("对不起，仓库名称不得为空，请选择仓库名称！");

constexpr int kWarehouseButton = 7;

}  // namespace

FrmGTD::FrmGTD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::SpecAdjust), parent) {
    setObjectName(QStringLiteral("FrmGTD"));
    setWindowTitle(QStringLiteral("规格调整凭单"));
    setFixedTwipsSize(10500, 6900);

    addHeading(QStringLiteral(" 物 资 规 调 登 记 单 "), 3600);


    // Row 1: number, manual number, date.
    addLabel(0, "凭单编号(&N)：", 270, 660)->setBuddy(addBox(0, 1600, 660, 1900));
    addLabel(1, "手工编号(&R)：", 3700, 660)->setBuddy(addBox(1, 5000, 660, 1500));
    addDatePicker(8000, 660);
    addLabel(2, "入库日期(&T)：", 6700, 660)->setBuddy(DTP1);

    // Row 2: the warehouse, chosen through its picker only (the code hidden).
    addBox(2, 0, 0, 0)->hide();
    addLabel(3, "仓库名称(&G)：", 270, 1020)->setBuddy(addBox(6, 1600, 1020, 2700));
    // Typing here would change the name without changing the code in box 2, so the two could come
    // to mean different warehouses.
    TB1(6)->setReadOnly(true);
    auto* dots = ImageButton1.add(kWarehouseButton, new QPushButton(QStringLiteral("…"), this));
    dots->setAutoDefault(false);
    placeTwips(dots, 4300, 1020, 285, 285);
    connect(dots, &QPushButton::clicked, this, &FrmGTD::pickWarehouse);
    placeTwips(Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this)), 8000, 1020, 1100, 285);

    placeTwips(MFG1, 270, 1440, 9960, 3000);
    addLabel(4, "[凭单最多支持6行,请一一对应]", 270, 4500, 3000);

    addLabel(6, "人民币（大写）：", 270, 4860)->setBuddy(addBox(5, 1600, 4860, 8500));
    // Starts from the box's own palette so that just the background changes and its other colours
    // stay as they were.
    QPalette grey = TB1(5)->palette();
    grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    TB1(5)->setPalette(grey);
    addLabel(7, "制单人(&Z)：", 270, 5220)->setBuddy(addBox(3, 1600, 5220, 1500));
    addLabel(8, "审核人(&H)：", 3500, 5220)->setBuddy(addBox(4, 4800, 5220, 1500));
    addCurrency(7200, 5250);
    addLabel(5, "", 8800, 120, 1400);

    // No print: the button stays hidden and Ctrl+P does nothing.
    ImageButton1(Print)->hide();
    keys().block(QLatin1Char('P'));
    placeButtons(3700, 5760, {Add, Edit, Save, Delete, Quit});

    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'R', TB1(1)}, {u'G', TB1(6)}, {u'Z', TB1(3)}, {u'H', TB1(4)}, {u'T', DTP1},
    };
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    // Box 2 carries the stored code CBH and names box 6 as the place for the matching warehouse
    // name; the name has no entry of its own.
    setHeadBoxes({{1, QStringLiteral("SBH")},
                  {2, QStringLiteral("CBH"), QStringLiteral("CK"), 6},
                  {3, QStringLiteral("ZD")},
                  {4, QStringLiteral("SH")}},
                 HeadText::TrimmedButCodes);
    setRoles(headRoles(6, {ImageButton1(kWarehouseButton)}));

    finishLoading();
}

masterdata::MaterialRequest FrmGTD::materialRequest() const { return masterdata::MaterialRequest::AdjustmentOut; }

masterdata::MaterialRequest FrmGTD::materialRequestAt(int col) const {
    // The "…" of the incoming side's name column picks the material brought in.
    const std::vector<common::LineSide>& sides = MFG1->layout().sides;
    // The size test comes first because a layout with one side has no sides[1] to read. If the
    // incoming name column were 12, column 12 would ask for AdjustmentIn and column 3 for
    // AdjustmentOut.
    if (sides.size() > 1 && col == sides[1].name) return masterdata::MaterialRequest::AdjustmentIn;
    return masterdata::MaterialRequest::AdjustmentOut;
}

void FrmGTD::pickWarehouse() {
    writePicked(masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::SpecAdjust), 2, 6);
}

bool FrmGTD::checkBeforeSave() {
    // An edit is checked as an add is.
    if (refuse(isBlank(TB1(0)), kind().messages.numberEmpty)) return false;
    // Tests the hidden code rather than the visible name, as the code is what the head map ties to
    // CBH. The number is checked first, so a voucher lacking both shows one message, not two.
    return !refuse(isBlank(TB1(2)), kWarehouseEmpty);
}

}  // namespace vurn::vouchers
