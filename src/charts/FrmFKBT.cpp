/*
 * Runs the payment pie dialog and turns its controls into one query. The constructor creates the
 * controls, wires the clicks and ends in load(), which sets the defaults. The chosen style decides
 * which picker is enabled, and a picker fills a hidden code box together with the name box beside
 * it. generate() takes the controls' state through conditions(), checks it and hands the
 * computation to showPies. Style and date limit buttons share the array Option1, so the index
 * tells what a click means.
 */
#include "charts/FrmFKBT.h"

#include "charts/pie_dialog.h"
#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "queries/payment_queries.h"
#include "platform/text_boxes.h"

namespace vurn::charts {

using platform::placeTwips;

FrmFKBT::FrmFKBT(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), today_(today) {
    SpecialFrame1 = setUpPieDialog(*this, QStringLiteral("FrmFKBT"), QStringLiteral("付款饼图分析 [多样式]"),
                                   {5460, 3990}, QStringLiteral("用户可以根据自身需要选择饼图内容"),
                                   {120, 90, 3915, 3810});
    auto* bySupplier = Option1.add(3, new QRadioButton(QStringLiteral("同一供方不同付款形式"), SpecialFrame1));
    placeTwips(bySupplier, 150, 270, 3000, 255);
    auto* byKind = Option1.add(4, new QRadioButton(QStringLiteral("同一付款形式不同供方"), SpecialFrame1));
    placeTwips(byKind, 150, 570, 3000, 255);
    const char* const labels[] = {"供方名称(&A)：", "付款形式(&B)："};
    // Each pass builds one row: i = 0 gives boxes 0 and 1 at top 930, i = 1 gives boxes 2 and 3 at
    // top 1350.
    for (int i = 0; i < 2; ++i) {
        const int top = 930 + i * 420;
        auto* label = Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), SpecialFrame1));
        placeTwips(label, 60, top + 30, 1230, 255);
        auto* code = TB1.add(2 * i, new QLineEdit(SpecialFrame1));
        // PaymentPies filters by the code, while the name serves only the title, so the code box
        // stays out of sight.
        code->setVisible(false);
        auto* name = TB1.add(2 * i + 1, new QLineEdit(SpecialFrame1));
        name->setReadOnly(true);
        placeTwips(name, 1290, top, 2040, 300);
        label->setBuddy(name);
        auto* pick = IB1.add(i, new QPushButton(QStringLiteral("…"), SpecialFrame1));
        placeTwips(pick, 3390, top, 375, 300);
        pick->setAutoDefault(false);
    }
    period_ = std::make_unique<prints::PeriodFrame>(SpecialFrame1, prints::queryPeriodLayout(60, 1800),
                                                      prints::PeriodFrameIndexes{}, Option1, CB1, DTP1);
    Frame2 = period_->frame();

    addPieButtons(this, ImageButton1, 4170, 2430);
    ImageButton1.onClicked([this](int i) {
        if (i == 0) reject();
        else if (i == 1) load();
        else if (i == 2) generate();
    });
    // Date limit clicks arrive here too; passing them to chooseStyle would empty the picked
    // supplier or payment kind.
    Option1.onClicked([this](int i) {
        if (i == 3 || i == 4) chooseStyle(i);
    });
    IB1.onClicked([this](int i) {
        if (i == 0) pickSupplier();
        else pickPaymentKind();
    });
    keys().bindFocus(u'A', TB1(1));
    keys().bindFocus(u'B', TB1(3));
    load();
}

void FrmFKBT::load() {
    applySkin(session_.SkinFile);
    loadPiePeriod(this, *period_, session_, dbs_, today_);
    Option1(3)->setChecked(true);
    // Checking a radio button from code emits no clicked signal in Qt, so the style is applied by
    // this direct call.
    chooseStyle(3);
}

// Enables the picker of the chosen style alone and empties both pairs, so no choice made under the
// other style reaches conditions().
void FrmFKBT::chooseStyle(int option) {
    IB1(0)->setEnabled(option == 3);
    IB1(1)->setEnabled(option == 4);
    for (int i = 0; i < 4; ++i) TB1(i)->clear();
}

void FrmFKBT::pickSupplier() {
    // An empty result leaves the earlier pick in place.
    if (auto p = masterdata::pickSupplier(this, session_, dbs_, masterdata::SupplierRequest::PaymentPie)) {
        TB1(0)->setText(p->code);
        TB1(1)->setText(p->name);
    }
}

void FrmFKBT::pickPaymentKind() {
    if (auto p = masterdata::pickPaymentKind(this, session_, dbs_, masterdata::PaymentKindRequest::PaymentPie)) {
        TB1(2)->setText(p->code);
        TB1(3)->setText(p->name);
    }
}

PaymentPieConditions FrmFKBT::conditions() const {
    PaymentPieConditions c;
    c.style = Option1(4)->isChecked() ? PaymentPieStyle::SuppliersOfKind : PaymentPieStyle::KindsOfSupplier;
    c.supplierCode = platform::boxText(TB1(0));
    c.supplierName = platform::boxText(TB1(1));
    c.kindCode = platform::boxText(TB1(2));
    c.kindName = platform::boxText(TB1(3));
    c.period = period_->period();
    return c;
}

// Checks the choice before the period and stops at the first refusal, so one message shows at a
// time.
bool FrmFKBT::generate() {
    const PaymentPieConditions c = conditions();
    if (c.style == PaymentPieStyle::KindsOfSupplier && c.supplierCode.trimmed().isEmpty()) {
        platform::information(this, QStringLiteral("对不起，请选择供方名称！"));
        return false;
    }
    if (c.style == PaymentPieStyle::SuppliersOfKind && c.kindCode.trimmed().isEmpty()) {
        platform::information(this, QStringLiteral("对不起，请选择付款形式！"));
        return false;
    }
    if (const auto refusal = queries::refuseYearMonth(c.period)) {
        platform::information(this, *refusal);
        return false;
    }
    // The lambda holds c by reference, so it has to run before generate() returns.
    return showPies(this, session_, PieWindow::FrmFKBTJG, [&] { return PaymentPies(dbs_.AccountSetDatabase, c); });
}

}  // namespace vurn::charts
