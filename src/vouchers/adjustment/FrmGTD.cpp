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

bool blank(const QLineEdit* e) { return common::trimBlanks(e->text()).isEmpty(); }

}  // namespace

FrmGTD::FrmGTD(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherEntryWindow(session, databases, voucherKind(VoucherKind::SpecAdjust), parent) {
    setObjectName(QStringLiteral("FrmGTD"));
    setWindowTitle(QStringLiteral("规格调整凭单"));
    setFixedTwipsSize(10500, 6900);

    addHeading(QStringLiteral(" 物 资 规 调 登 记 单 "), 3600);

    auto label = [this](int i, const char* caption, int left, int top, int width = 1400) {
        return addLabel(i, caption, left, top, width);
    };
    auto box = [this](int i, int left, int top, int width) { return addBox(i, left, top, width); };

    // Row 1: number, manual number, date.
    label(0, "凭单编号(&N)：", 270, 660)->setBuddy(box(0, 1600, 660, 1900));
    label(1, "手工编号(&R)：", 3700, 660)->setBuddy(box(1, 5000, 660, 1500));
    addDatePicker(8000, 660);
    label(2, "入库日期(&T)：", 6700, 660)->setBuddy(DTP1);

    // Row 2: the warehouse, chosen through its picker only (the code hidden).
    box(2, 0, 0, 0)->hide();
    label(3, "仓库名称(&G)：", 270, 1020)->setBuddy(box(6, 1600, 1020, 2700));
    TB1(6)->setReadOnly(true);
    auto* dots = ImageButton1.add(kWarehouseButton, new QPushButton(QStringLiteral("…"), this));
    dots->setAutoDefault(false);
    placeTwips(dots, 4300, 1020, 285, 285);
    connect(dots, &QPushButton::clicked, this, &FrmGTD::pickWarehouse);
    placeTwips(Check1.add(0, new QCheckBox(QStringLiteral("下账标志"), this)), 8000, 1020, 1100, 285);

    placeTwips(MFG1, 270, 1440, 9960, 3000);
    label(4, "[凭单最多支持6行,请一一对应]", 270, 4500, 3000);

    label(6, "人民币（大写）：", 270, 4860)->setBuddy(box(5, 1600, 4860, 8500));
    QPalette grey = TB1(5)->palette();
    grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    TB1(5)->setPalette(grey);
    label(7, "制单人(&Z)：", 270, 5220)->setBuddy(box(3, 1600, 5220, 1500));
    label(8, "审核人(&H)：", 3500, 5220)->setBuddy(box(4, 4800, 5220, 1500));
    Label3 = new QLabel(QStringLiteral("记账本位币"), this);
    placeTwips(Label3, 7200, 5250, 1000, 255);
    Label4 = new QLabel(this);
    placeTwips(Label4, 8200, 5250, 1500, 255);
    label(5, "", 8800, 120, 1400);

    // No print: the button stays hidden and Ctrl+P does nothing.
    ImageButton1(Print)->hide();
    keys().block(QLatin1Char('P'));
    const int buttonOrder[] = {Add, Edit, Save, Delete, Quit};
    for (int k = 0; k < 5; ++k) placeTwips(ImageButton1(buttonOrder[k]), 3700 + k * 1300, 5760, 1155, 465);
    placeTwips(ImageButton1(DeleteLine), 270, 5760, 1155, 465);

    const std::pair<char16_t, QWidget*> focusKeys[] = {
        {u'N', TB1(0)}, {u'R', TB1(1)}, {u'G', TB1(6)}, {u'Z', TB1(3)}, {u'H', TB1(4)}, {u'T', DTP1},
    };
    for (const auto& [letter, target] : focusKeys) keys().bindFocus(QChar(letter), target);

    Roles r;
    r.number = TB1(0);
    r.total = TB1(5);
    r.maker = TB1(3);
    r.posted = Check1(0);
    r.state = Label2(5);
    for (int i = 1; i <= 6; ++i) {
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
}

masterdata::MaterialRequest FrmGTD::materialRequest() const { return masterdata::MaterialRequest::AdjustmentOut; }

masterdata::MaterialRequest FrmGTD::materialRequestAt(int col) const {
    // The "…" of the incoming side's name column picks the material brought in.
    const std::vector<common::LineSide>& sides = MFG1->layout().sides;
    if (sides.size() > 1 && col == sides[1].name) return masterdata::MaterialRequest::AdjustmentIn;
    return masterdata::MaterialRequest::AdjustmentOut;
}

void FrmGTD::pickWarehouse() {
    if (const auto p = masterdata::pickWarehouse(this, session_, dbs_, masterdata::WarehouseRequest::SpecAdjust)) {
        TB1(2)->setText(p->code);
        TB1(6)->setText(p->name);
    }
}

Fields FrmGTD::headFields() const {
    return {
        {QStringLiteral("SBH"), TB1(1)->text()}, {QStringLiteral("RQ"), DTP1->date()},
        {QStringLiteral("CBH"), TB1(2)->text()}, {QStringLiteral("ZD"), TB1(3)->text()},
        {QStringLiteral("SH"), TB1(4)->text()},
    };
}

void FrmGTD::showHead(const Fields& head) {
    TB1(1)->setText(common::trimBlanks(textOf(head, QStringLiteral("SBH"))));
    if (const auto it = head.find(QStringLiteral("RQ")); it != head.end() && std::holds_alternative<QDate>(it->second))
        DTP1->setDate(std::get<QDate>(it->second));
    const QString warehouse = textOf(head, QStringLiteral("CBH"));
    TB1(2)->setText(warehouse);
    // A warehouse row that is gone leaves the name empty; the voucher still opens.
    QString name;
    if (!warehouse.isEmpty()) {
        try {
            name = common::trimBlanks(dbs_.AccountSetDatabase
                                          .scalar(QStringLiteral("SELECT MAX(MC) FROM CK WHERE BH=?"), {warehouse})
                                          .toString());
        } catch (const db::DbError&) {
        }
    }
    TB1(6)->setText(name);
    TB1(3)->setText(common::trimBlanks(textOf(head, QStringLiteral("ZD"))));
    TB1(4)->setText(common::trimBlanks(textOf(head, QStringLiteral("SH"))));
}

bool FrmGTD::checkBeforeSave() {
    // An edit is checked as an add is.
    if (refuse(blank(TB1(0)), kind().messages.numberEmpty)) return false;
    return !refuse(blank(TB1(2)), kWarehouseEmpty);
}

}  // namespace vurn::vouchers
