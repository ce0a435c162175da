#include "vouchers/scrap/FrmPFD.h"

#include "common/list_fill.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"

namespace vurn::vouchers {

namespace scrap_entry {

// A new voucher's blank number is refused in shorter words than an edited one's.
const QString kAddNumberEmpty = QStringLiteral("对不起，请输入凭单编号");
const QString kWarehouseEmpty = QStringLiteral("对不起，仓库名称不得为空，请选择仓库名称！");

bool blank(const QLineEdit* e) { return common::trimBlanks(e->text()).isEmpty(); }

}  // namespace scrap_entry

using platform::placeTwips;

FrmPFD::FrmPFD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::Scrap), parent) {
    setWindowTitle(QStringLiteral("物资报废登记"));
    setFixedTwipsSize(10800, 6840);

    Label1 = new QLabel(QStringLiteral(" 物 资 报 废 登 记 单 "), this);
    placeTwips(Label1, 3700, 120, 3300, 420);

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

    // Row 1: number, manual number, date.
    label(0, "凭单编号(&N)：", 270, 660)->setBuddy(box(0, 1600, 660, 1900));
    label(1, "手工编号(&W)：", 3700, 660)->setBuddy(box(1, 5000, 660, 1500));
    DTP1 = new QDateEdit(this);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP1->setCalendarPopup(true);
    placeTwips(DTP1, 8000, 660, 1500, 285);
    label(2, "报废日期(&R)：", 6700, 660)->setBuddy(DTP1);

    // Row 2: the grounds and the warehouse (its code hidden beside the name).
    label(3, "报废依据(&G)：", 270, 1020)->setBuddy(box(2, 1600, 1020, 3300));
    box(7, 0, 0, 0)->hide();
    label(4, "仓库名称(&K)：", 5200, 1020)->setBuddy(box(8, 6500, 1020, 2200));
    TB1(8)->setReadOnly(true);
    auto* dots = ImageButton1.add(kWarehouseButton, new QPushButton(QStringLiteral("…"), this));
    dots->setAutoDefault(false);
    dots->setGeometry(TB1(8)->geometry().right() + 1, TB1(8)->y(), TB1(8)->height(), TB1(8)->height());
    connect(dots, &QPushButton::clicked, this, &FrmPFD::pickWarehouse);
    Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this));
    placeTwips(Check1(0), 9400, 1020, 1100, 285);

    // Row 3: the remark.
    label(6, "备注说明(&T)：", 270, 1380)->setBuddy(box(6, 1600, 1380, 8500));

    placeTwips(MFG1, 270, 1830, 10155, 2205);

    label(8, "[凭单最多支持6行]", 270, 4100, 2200);
    label(7, "人民币（大写）：", 270, 4450)->setBuddy(box(5, 1600, 4450, 8500));
    label(9, "制单人(&Z)：", 270, 4810)->setBuddy(box(3, 1600, 4810, 1500));
    label(10, "审核人(&H)：", 3500, 4810)->setBuddy(box(4, 4800, 4810, 1500));
    Label3 = new QLabel(QStringLiteral("记账本位币"), this);
    placeTwips(Label3, 7200, 4840, 1000, 255);
    Label4 = new QLabel(this);
    placeTwips(Label4, 8200, 4840, 1500, 255);
    label(5, "", 9000, 120, 1400);

    const int buttonOrder[] = {Add, Edit, Save, Delete, Print, Quit};
    for (int k = 0; k < 6; ++k) placeTwips(ImageButton1(buttonOrder[k]), 2600 + k * 1300, 6120, 1155, 465);
    placeTwips(ImageButton1(DeleteLine), 270, 6120, 1155, 465);

    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'W', TB1(1)}, {u'G', TB1(2)}, {u'Z', TB1(3)},
        {u'H', TB1(4)}, {u'K', TB1(8)}, {u'T', TB1(6)}, {u'R', DTP1},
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
    r.headControls.push_back(ImageButton1(kWarehouseButton));
    r.headControls.push_back(DTP1);
    setRoles(std::move(r));

    // Loading.
    applySkin(session_.SkinFile);
    Label4->setText(QLatin1Char('[') + session_.BaseCurrency + QLatin1Char(']'));
    addNew();
    TB1(3)->setText(session_.OperatorName);
}

Fields FrmPFD::headFields() const {
    return {
        {QStringLiteral("SBH"), TB1(1)->text()}, {QStringLiteral("RQ"), DTP1->date()},
        {QStringLiteral("WBH"), TB1(2)->text()}, {QStringLiteral("CBH"), TB1(7)->text()},
        {QStringLiteral("ZD"), TB1(3)->text()},  {QStringLiteral("SH"), TB1(4)->text()},
        {QStringLiteral("BEI"), TB1(6)->text()},
    };
}

void FrmPFD::showHead(const Fields& head) {
    TB1(1)->setText(textOf(head, QStringLiteral("SBH")));
    showDate(head);
    TB1(2)->setText(textOf(head, QStringLiteral("WBH")));
    TB1(6)->setText(textOf(head, QStringLiteral("BEI")));
    TB1(7)->setText(textOf(head, QStringLiteral("CBH")));
    TB1(8)->setText(warehouseName(TB1(7)->text()));
    TB1(3)->setText(textOf(head, QStringLiteral("ZD")));
    TB1(4)->setText(textOf(head, QStringLiteral("SH")));
}

bool FrmPFD::checkBeforeSave() {
    if (scrap_entry::blank(TB1(0))) {
        if (state() == EntryState::Add) {
            // The add state's refusal shows the current period again, as its other refusals do.
            platform::information(this, scrap_entry::kAddNumberEmpty);
            emit listReloadRequested();
        } else {
            platform::information(this, kind().messages.numberEmpty);
        }
        return false;
    }
    return !refuse(scrap_entry::blank(TB1(7)), scrap_entry::kWarehouseEmpty);
}

reports::VoucherPrintHead FrmPFD::printHead() const {
    reports::VoucherPrintHead h;
    h.manualNumber = TB1(1)->text();
    h.date = DTP1->date();
    h.maker = TB1(3)->text();
    h.auditor = TB1(4)->text();
    h.totalText = TB1(5)->text();
    h.partyName = TB1(6)->text();  // the remark
    h.warehouseName = TB1(8)->text();
    return h;
}

void FrmPFD::pickWarehouse() {
    if (const auto p = masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::Scrap)) {
        TB1(7)->setText(p->code);
        TB1(8)->setText(p->name);
    }
}

}  // namespace vurn::vouchers
