/*
 * Collects search conditions and has the list show what they match. search copies the number, the
 * two hidden codes and the chosen period into an InstalmentConditions, instalmentQuery makes a
 * bound query of it, and the list runs that through showRows. The period controls come from a
 * PeriodFrame that shares the Option1, CB1 and DTP1 arrays with this dialog. The constructor ends
 * with reset, so opening and Reset lead to the same state.
 */
#include "accounts/instalment_query.h"

#include "accounts/account_queries.h"
#include "accounts/instalment_list.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"
#include "platform/text_fit.h"

namespace vurn::accounts {

using platform::placeTwips;

InstalmentQueryDialog::InstalmentQueryDialog(PartnerSide side, Session& session, db::Databases& databases,
                                             InstalmentList& list)
    : platform::WorkingWindow(&list), side_(accountSide(side)), session_(session), dbs_(databases), list_(list) {
    setWindowTitle(side_.instalmentQueryCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(6735, 3540);

    Frame1 = new QGroupBox(QStringLiteral("查询条件"), this);
    placeTwips(Frame1, 120, 60, 5220, 3360);
    const QString labels[] = {QStringLiteral("凭单编号(&A)："), side_.instalmentNameLabel, QStringLiteral("付款形式(&D)：")};
    for (int i = 0; i < 3; ++i)
        placeTwips(Label1.add(i, new QLabel(labels[i], Frame1)), 150, 360 + i * 420, 1500, 255);
    for (int i = 0; i <= 4; ++i) TB1.add(i, new QLineEdit(Frame1));
    const int boxLeft = 1680;
    const int boxWidth = 3360;
    placeTwips(TB1(0), boxLeft, 330, boxWidth, 285);
    placeTwips(TB1(2), boxLeft, 750, boxWidth - 300, 285);
    placeTwips(TB1(4), boxLeft, 1170, boxWidth - 300, 285);
    IB2 = new QPushButton(QStringLiteral("…"), Frame1);
    placeTwips(IB2, boxLeft + boxWidth - 285, 750, 285, 285);
    IB1 = new QPushButton(QStringLiteral("…"), Frame1);
    placeTwips(IB1, boxLeft + boxWidth - 285, 1170, 285, 285);
    for (QPushButton* dots : {IB1, IB2}) {
        dots->setAutoDefault(false);
        platform::settleDotsButton(dots);
    }
    // search reads these two codes. The names beside them are only for display, and read-only so
    // that name and code stay together.
    TB1(1)->hide();
    TB1(3)->hide();
    TB1(2)->setReadOnly(true);
    TB1(4)->setReadOnly(true);
    platform::limitToColumn(TB1(0), db::DatabaseKind::AccountSet, side_.instalmentTable(), QStringLiteral("RBH"));
    Label1(0)->setBuddy(TB1(0));
    Label1(1)->setBuddy(TB1(2));
    Label1(2)->setBuddy(TB1(4));

    prints::PeriodFrameLayout l;
    l.frame = {150, 1590, 4920, 1620};
    // The options stand at 300, 720 and 1140. Year and month share the height of option 1, 300 +
    // 420 = 720, and the two dates that of option 2, 300 + 2 * 420 = 1140.
    for (int i = 0; i < 3; ++i) l.options[size_t(i)] = {150, 300 + i * 420, 1380, 285};
    l.year = {1560, 720, 1200, 285};
    l.yearUnit = {2790, 750, 300, 255};
    l.month = {3120, 720, 1100, 285};
    l.monthUnit = {4250, 750, 300, 255};
    l.from = {1560, 1140, 1440, 285};
    l.between = {3000, 1170, 300, 255};
    l.to = {3300, 1140, 1440, 285};
    l.betweenAlignment = Qt::AlignCenter;
    // Has to come before reset and before Label1 takes its indexes 3 to 5, as both need the
    // frame's controls.
    period_ = std::make_unique<prints::PeriodFrame>(Frame1, l, prints::PeriodFrameIndexes{}, Option1, CB1, DTP1);
    Frame2 = period_->frame();
    Label1.add(3, period_->yearUnit());
    Label1.add(4, period_->monthUnit());
    Label1.add(5, period_->between());

    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&F 查 询"};
    const int order[] = {Search, Reset, Quit};
    for (int n = 0; n < 3; ++n) {
        const int i = order[n];
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        b->setAutoDefault(false);
        placeTwips(b, 5460, 150 + n * 600, 1155, 465);
    }
    ImageButton1.onClicked([this](int i) {
        if (i == Search) search();
        else if (i == Reset) reset();
        else if (i == Quit) reject();
    });
    connect(IB2, &QPushButton::clicked, this, [this] { pickPartner(); });
    connect(IB1, &QPushButton::clicked, this, [this] { pickKind(); });
    keys().bindFocus(u'A', TB1(0));
    keys().bindFocus(u'B', TB1(2));
    keys().bindFocus(u'D', TB1(4));

    reset();
}

void InstalmentQueryDialog::reset() {
    applySkin(session_.SkinFile);
    try {
        period_->load(dbs_.AccountSetDatabase, session_.CurMonth, QDate::currentDate());
    } catch (const db::DbError& e) {
        // The text boxes are cleared even after a failed load.
        showError(e.userText());
    }
    for (int i : TB1.indexes()) TB1(i)->clear();
}

void InstalmentQueryDialog::search() {
    InstalmentConditions c;
    c.number = platform::boxText(TB1(0));
    c.partnerCode = platform::boxText(TB1(1));
    c.kindCode = platform::boxText(TB1(3));
    // Year and month are parsed only under this option, so leftovers in the combo boxes cannot
    // stop a search by dates. A bad value returns before the list is touched, which keeps its
    // rows. With neither option 1 nor 2 checked, the period fields of c keep their defaults.
    if (Option1(1)->isChecked()) {
        const std::optional<int> year = wholeYear(platform::boxText(CB1(1)));
        if (!year) return platform::information(this, QStringLiteral("对不起，账套年份必须是整数，请重新输入！"));
        const std::optional<int> month = wholeMonth(platform::boxText(CB1(2)));
        if (!month) return platform::information(this, QStringLiteral("对不起，账套月份必须是1至12的整数，请重新输入！"));
        c.rule = prints::DateMode::AccountPeriod;
        c.year = *year;
        c.month = *month;
    } else if (Option1(2)->isChecked()) {
        c.rule = prints::DateMode::BusinessDates;
        c.from = DTP1(0)->date();
        c.to = DTP1(1)->date();
    }
    // The list shows a failure itself, so the result is not looked at here. The rows stand until
    // the next reload, which brings back the current month.
    list_.showRows(instalmentQuery(side_.side, dbs_.AccountSetDatabase.engine(), c));
}

void InstalmentQueryDialog::pickPartner() {
    const std::optional<masterdata::PickedPartner> p =
        side_.pickQueryPartner(this, session_, dbs_);
    // No choice leaves the former partner in force; the boxes cannot be typed in, so reset is what
    // clears it. Unlike the entry window, this one does not ask for a balance.
    if (!p) return;
    TB1(1)->setText(p->code);
    TB1(2)->setText(p->name);
}

void InstalmentQueryDialog::pickKind() {
    const std::optional<masterdata::PickedPlace> k = masterdata::pickPaymentKind(this, session_, dbs_, side_.kindQuery);
    if (!k) return;
    TB1(3)->setText(k->code);
    TB1(4)->setText(k->name);
}

}  // namespace vurn::accounts
