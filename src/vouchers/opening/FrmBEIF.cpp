/*
 * Builds the opening-balance entry window on VoucherEntryWindow: the constructor lays out the
 * head, connects the warehouse picker and tells the base which box belongs to which head column.
 * The overrides then supply the rules of this voucher: adding is refused outside the start period,
 * and saving needs a number and a warehouse. Printing joins the head on screen with the lines in
 * the database.
 */
#include "vouchers/opening/FrmBEIF.h"

#include "common/text.h"
#include "common/line_arithmetic.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "vouchers/opening/opening_print.h"
#include "platform/text_boxes.h"

namespace vurn::vouchers {
namespace opening_entry {

const QString kWarehouseEmpty = QStringLiteral("对不起，仓库名称不得为空，请选择仓库名称！");
constexpr int kPickWarehouse = 7;

}  // namespace opening_entry

// Compares year and month as numbers, so "05" and "5" are the same month. Text that is not a
// number counts as 0, which makes two blank periods equal.
bool InStartPeriod(const Session& s) {
    return s.StartYear.trimmed().toInt() == s.CurYear.trimmed().toInt() &&
           s.StartMonth.trimmed().toInt() == s.CurMonth.trimmed().toInt();
}

QString StartPeriodOnlyText() {
    return QStringLiteral("对不起，期初余额只可以在账套启用的年月里进行处理，现在已经不能登记期初余额项目了！");
}

FrmBEIF::FrmBEIF(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::OpeningBalance), parent) {
    setObjectName(QStringLiteral("FrmBEIF"));
    setWindowTitle(QStringLiteral("期初余额信息"));
    setFixedTwipsSize(10500, 6600);

    addHeading(QStringLiteral(" 登 记 期 初 余 额 "), 3600);


    addLabel(0, "凭单编号(&N)：", 270, 660)->setBuddy(addBox(0, 1600, 660, 1900));
    addDatePicker(5000, 660);
    addLabel(1, "日期(&R)：", 3700, 660)->setBuddy(DTP1);
    platform::placeTwips(Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this)), 7000, 660, 1100, 285);

    addLabel(2, "仓库编号(&K)：", 270, 1020)->setBuddy(addBox(1, 1600, 1020, 1600));
    addLabel(3, "仓库名称(&L)：", 3700, 1020)->setBuddy(addBox(2, 5000, 1020, 2700));
    // Code and name are read-only so that they change together, through pickWarehouse, and cannot
    // be typed out of step.
    TB1(1)->setReadOnly(true);
    TB1(2)->setReadOnly(true);
    auto* dots = ImageButton1.add(opening_entry::kPickWarehouse, new QPushButton(QStringLiteral("…"), this));
    dots->setAutoDefault(false);
    platform::placeTwips(dots, 7700, 1020, 285, 285);
    connect(dots, &QPushButton::clicked, this, &FrmBEIF::pickWarehouse);

    platform::placeTwips(MFG1, 270, 1530, 9900, 2600);

    addLabel(8, "[凭单最多支持6行]", 270, 4200, 2200);
    addLabel(6, "人民币（大写）：", 270, 4560)->setBuddy(addBox(5, 1600, 4560, 8500));
    addLabel(4, "制单人(&Z)：", 270, 4920)->setBuddy(addBox(3, 1600, 4920, 1500));
    addLabel(7, "审核人(&H)：", 3500, 4920)->setBuddy(addBox(4, 4800, 4920, 1500));
    addCurrency(6600, 4950);
    addLabel(5, "", 8800, 120, 1400);

    placeButtons(2400, 5880);

    const std::pair<char16_t, QWidget*> focusKeys[] = {{u'N', TB1(0)}, {u'K', TB1(1)}, {u'L', TB1(2)},
                                                       {u'Z', TB1(3)}, {u'H', TB1(4)}, {u'R', DTP1}};
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    // The box indexes must follow the layout above: 1 and 2 hold the warehouse code and name, 3
    // the maker, 4 the auditor.
    setHeadBoxes({{1, QStringLiteral("CKBH"), QStringLiteral("CK"), 2},
                  {3, QStringLiteral("ZDR")},
                  {4, QStringLiteral("SHR")}},
                 HeadText::Trimmed);
    setRoles(headRoles(5, {ImageButton1(opening_entry::kPickWarehouse)}));

    finishLoading();
}

// refuse returns true when its condition holds, hence the outer negation: adding is allowed when
// nothing was refused.
bool FrmBEIF::addAllowed() { return !refuse(!InStartPeriod(session_), StartPeriodOnlyText()); }

// Takes the base's fields and overwrites CKBH with the trimmed code from box 1.
Fields FrmBEIF::headFields() const {
    Fields f = VoucherEntryWindow::headFields();
    f[QStringLiteral("CKBH")] = common::trimBlanks(platform::boxText(TB1(1)));
    return f;
}

bool FrmBEIF::checkBeforeSave() {
    // Returning here keeps a missing number and a missing warehouse from raising two messages in a
    // row.
    if (refuse(isBlank(TB1(0)), kind().messages.numberEmpty)) return false;
    return !refuse(isBlank(TB1(1)), opening_entry::kWarehouseEmpty);
}

void FrmBEIF::pickWarehouse() {
    writePicked(masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::OpeningBalance), 1, 2);
}

// The number is the stored one, not the text of box 0, because the lines are read from the
// database under it. The other head values are taken as shown, so head edits not yet saved do
// print.
void FrmBEIF::print() {
    OpeningPrintHead h;
    h.number = storedNumber();
    h.date = DTP1->date();
    h.maker = platform::boxText(TB1(3));
    h.auditor = platform::boxText(TB1(4));
    h.totalText = platform::boxText(TB1(5));
    h.warehouseName = platform::boxText(TB1(2));
    PrintOpeningVoucher(this, session_, dbs_, h);
}

}  // namespace vurn::vouchers
