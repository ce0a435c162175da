#include "vouchers/transfer/FrmCKD.h"

#include "common/list_fill.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"

namespace vurn::vouchers {

namespace transfer_entry {

const QString kFromEmpty = QStringLiteral("对不起，调出仓库不得为空，请选择调出仓库名称！");
const QString kToEmpty = QStringLiteral("对不起，调入仓库不得为空，请选择调入仓库名称！");

bool blank(const QLineEdit* e) { return common::trimBlanks(e->text()).isEmpty(); }

}  // namespace transfer_entry

using platform::placeTwips;

FrmCKD::FrmCKD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::Transfer), parent) {
    setWindowTitle(QStringLiteral("物资调库登记"));
    setFixedTwipsSize(10500, 6480);

    Label1 = new QLabel(QStringLiteral(" 物 资 调 库 登 记 单 "), this);
    placeTwips(Label1, 3600, 120, 3300, 420);

    auto label = [this](int i, const char* caption, int left, int top, int width = 1400) {
        auto* l = Label2.add(i, new QLabel(QString::fromUtf8(caption), this));
        placeTwips(l, left, top + 30, width, 255);
        return l;
    };
    auto box = [this](int i, int left, int top, int width) {
        auto* e = TB1.add(i, new QLineEdit(this));
        placeTwips(e, left, top, width, 285);
        return e;
    };
    auto dots = [this](int i, QLineEdit* beside) {
        auto* b = ImageButton1.add(i, new QPushButton(QStringLiteral("…"), this));
        b->setAutoDefault(false);
        const QRect g = beside->geometry();
        b->setGeometry(g.right() + 1, g.top(), g.height(), g.height());
        connect(b, &QPushButton::clicked, this, [this, i] { pickerClicked(i); });
        return b;
    };

    // Row 1: number, manual number, date.
    label(0, "凭单编号(&N)：", 270, 660)->setBuddy(box(0, 1600, 660, 1900));
    label(1, "手工编号(&R)：", 3700, 660)->setBuddy(box(1, 5000, 660, 1500));
    DTP1 = new QDateEdit(this);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP1->setCalendarPopup(true);
    placeTwips(DTP1, 8000, 660, 1500, 285);
    label(2, "入库日期(&T)：", 6700, 660)->setBuddy(DTP1);

    // Row 2: the two warehouses, codes hidden beside their names.
    box(2, 0, 0, 0)->hide();
    label(3, "调出仓库(&G)：", 270, 1020)->setBuddy(box(6, 1600, 1020, 2700));
    box(7, 0, 0, 0)->hide();
    label(4, "调入仓库(&H)：", 4900, 1020)->setBuddy(box(8, 6200, 1020, 2700));
    TB1(6)->setReadOnly(true);
    TB1(8)->setReadOnly(true);
    Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this));
    placeTwips(Check1(0), 9300, 1380, 1100, 285);
    dots(FromWarehouse, TB1(6));
    dots(ToWarehouse, TB1(8));

    placeTwips(MFG1, 270, 1485, 9900, 2700);

    label(8, "[凭单最多支持6行]", 270, 4250, 2200);
    label(6, "人民币（大写）：", 270, 4600)->setBuddy(box(5, 1600, 4600, 8500));
    label(7, "制单人(&Z)：", 270, 4960)->setBuddy(box(3, 1600, 4960, 1500));
    label(9, "审核人(&H)：", 3500, 4960)->setBuddy(box(4, 4800, 4960, 1500));
    Label3 = new QLabel(QStringLiteral("记账本位币"), this);
    placeTwips(Label3, 7200, 4990, 1000, 255);
    Label4 = new QLabel(this);
    placeTwips(Label4, 8200, 4990, 1500, 255);
    label(5, "", 8800, 120, 1400);

    const int buttonOrder[] = {Add, Edit, Save, Delete, Print, Quit};
    for (int k = 0; k < 6; ++k) placeTwips(ImageButton1(buttonOrder[k]), 2400 + k * 1300, 5760, 1155, 465);
    placeTwips(ImageButton1(DeleteLine), 270, 5760, 1155, 465);

    // Ctrl+H goes to the to-warehouse, though the auditor's label shows it too.
    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'R', TB1(1)}, {u'G', TB1(6)}, {u'Z', TB1(3)}, {u'H', TB1(8)}, {u'T', DTP1},
    };
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    Roles r;
    r.number = TB1(0);
    r.total = TB1(5);
    r.posted = Check1(0);
    r.state = Label2(5);
    for (int i = 1; i <= 8; ++i) {
        r.headControls.push_back(TB1(i));
        r.clearedOnAdd.push_back(TB1(i));
    }
    r.headControls.push_back(ImageButton1(FromWarehouse));
    r.headControls.push_back(ImageButton1(ToWarehouse));
    r.headControls.push_back(DTP1);
    setRoles(std::move(r));

    // Loading.
    applySkin(session_.SkinFile);
    Label4->setText(QLatin1Char('[') + session_.BaseCurrency + QLatin1Char(']'));
    addNew();
    TB1(3)->setText(session_.OperatorName);
}

Fields FrmCKD::headFields() const {
    return {
        {QStringLiteral("SBH"), TB1(1)->text()},  {QStringLiteral("RQ"), DTP1->date()},
        {QStringLiteral("CCBH"), TB1(2)->text()}, {QStringLiteral("RCBH"), TB1(7)->text()},
        {QStringLiteral("ZD"), TB1(3)->text()},   {QStringLiteral("SH"), TB1(4)->text()},
    };
}

void FrmCKD::showHead(const Fields& head) {
    TB1(1)->setText(textOf(head, QStringLiteral("SBH")));
    showDate(head);
    TB1(2)->setText(textOf(head, QStringLiteral("CCBH")));
    TB1(6)->setText(warehouseName(TB1(2)->text()));
    TB1(7)->setText(textOf(head, QStringLiteral("RCBH")));
    TB1(8)->setText(warehouseName(TB1(7)->text()));
    TB1(3)->setText(textOf(head, QStringLiteral("ZD")));
    TB1(4)->setText(textOf(head, QStringLiteral("SH")));
}

bool FrmCKD::checkBeforeSave() {
    if (refuse(transfer_entry::blank(TB1(0)), kind().messages.numberEmpty)) return false;
    if (refuse(transfer_entry::blank(TB1(2)), transfer_entry::kFromEmpty)) return false;
    return !refuse(transfer_entry::blank(TB1(7)), transfer_entry::kToEmpty);
}

reports::VoucherPrintHead FrmCKD::printHead() const {
    reports::VoucherPrintHead h;
    h.manualNumber = TB1(1)->text();
    h.date = DTP1->date();
    h.maker = TB1(3)->text();
    h.auditor = TB1(4)->text();
    h.totalText = TB1(5)->text();
    h.partyName = TB1(6)->text();
    h.warehouseName = TB1(8)->text();
    return h;
}

void FrmCKD::pickerClicked(int index) {
    const bool from = index == FromWarehouse;
    const auto p = masterdata::pickWarehouse(
        this, session_, dbs_, from ? masterdata::WarehouseRequest::TransferOut : masterdata::WarehouseRequest::TransferIn);
    if (!p) return;
    TB1(from ? 2 : 7)->setText(p->code);
    TB1(from ? 6 : 8)->setText(p->name);
}

}  // namespace vurn::vouchers
