/*
 * Carries one instalment between its boxes and the store. The text of Label4 is the state: the
 * window starts in the add state, Edit turns it to change, and a successful save turns it to
 * browse. Pickers put a code into a hidden box and its name into a read-only one. save sends the
 * codes, and with them the number in the box, the number stored before and the number proposed.
 * From these three the store tells a new instalment, a changed one and an untouched proposal
 * apart.
 */
#include "accounts/instalment_entry.h"

#include "accounts/instalment_list.h"
#include "accounts/instalment_store.h"
#include "common/line_arithmetic.h"
#include "common/period_notice.h"
#include "common/text.h"
#include "common/voucher_number.h"
#include "db/column_width.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"
#include "platform/text_fit.h"

#include <QKeyEvent>

namespace vurn::accounts {

using platform::placeTwips;

namespace {

const QString kInstalmentNumberTaken = QStringLiteral("对不起，凭单编号已经存在，请重新输入！");
const QString kInstalmentGone = QStringLiteral("对不起，当前凭单已经被删除！");
const QString kInstalmentNumberEmpty = QStringLiteral("对不起，凭单编号不得为空，请输入凭单编号！");

bool blankBox(const QString& text) { return common::trimBlanks(text).isEmpty(); }

}  // namespace

InstalmentEntryWindow::InstalmentEntryWindow(PartnerSide side, Session& session, db::Databases& databases,
                                             InstalmentList* list)
    : platform::WorkingWindow(list), side_(accountSide(side)), session_(session), dbs_(databases), list_(list) {
    setWindowTitle(side_.instalmentEntryCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(6135, 4680);

    SpecialFrame1 = new QGroupBox(side_.instalmentEntryFrame, this);
    SpecialFrame1->setObjectName(QStringLiteral("SpecialFrame1"));
    placeTwips(SpecialFrame1, 120, 60, 4620, 4500);

    const QString labels[] = {side_.instalmentNameLabel, QStringLiteral("日期(&F)："), side_.totalLabel,
                              side_.paidLabel,           side_.thisAmountLabel,     QStringLiteral("凭单编号(&U)："),
                              QStringLiteral("付款形式(&K)："), side_.outstandingLabel};
    // Rows top to bottom: number, name, date, total, paid, outstanding, kind, amount.
    const int rowOfLabel[] = {1, 2, 3, 4, 7, 0, 6, 5};
    // The label index is not the row. Label 5, the number, has row 0 and stands at 360; label 7,
    // the outstanding balance, has row 5 and stands at 360 + 5 * 420 = 2460. The boxes take the
    // same step from 330, so a label starts 30 twips below its box.
    for (int i = 0; i < 8; ++i)
        placeTwips(Label1.add(i, new QLabel(labels[i], SpecialFrame1)), 150, 360 + rowOfLabel[i] * 420, 1560, 255);
    for (int i = 0; i <= 8; ++i) TB1.add(i, new QLineEdit(SpecialFrame1));
    const int boxLeft = 1740;
    const int boxWidth = 2700;
    auto row = [](int r) { return 330 + r * 420; };
    placeTwips(TB1(0), boxLeft, row(0), boxWidth, 285);
    placeTwips(TB1(2), boxLeft, row(1), boxWidth - 300, 285);
    IB2 = new QPushButton(QStringLiteral("…"), SpecialFrame1);
    placeTwips(IB2, boxLeft + boxWidth - 285, row(1), 285, 285);
    DTP1 = new QDateEdit(SpecialFrame1);
    DTP1->setCalendarPopup(true);
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    placeTwips(DTP1, boxLeft, row(2), boxWidth, 285);
    placeTwips(TB1(3), boxLeft, row(3), boxWidth, 285);
    placeTwips(TB1(4), boxLeft, row(4), boxWidth, 285);
    placeTwips(TB1(8), boxLeft, row(5), boxWidth, 285);
    placeTwips(TB1(6), boxLeft, row(6), boxWidth - 300, 285);
    IB1 = new QPushButton(QStringLiteral("…"), SpecialFrame1);
    placeTwips(IB1, boxLeft + boxWidth - 285, row(6), 285, 285);
    placeTwips(TB1(7), boxLeft, row(7), boxWidth, 285);
    for (QPushButton* dots : {IB1, IB2}) {
        dots->setAutoDefault(false);
        platform::settleDotsButton(dots);
    }
    TB1(1)->hide();
    TB1(5)->hide();
    // Typing a name would part it from its hidden code, and typing over the outstanding balance
    // would change the bound that save tests against.
    for (int i : {2, 3, 4, 6, 8}) TB1(i)->setReadOnly(true);
    for (int i : {3, 4, 7, 8}) TB1(i)->setAlignment(Qt::AlignRight);
    const QString table = side_.instalmentTable();
    platform::limitToColumn(TB1(0), db::DatabaseKind::AccountSet, table, QStringLiteral("RBH"));
    QWidget* const buddies[] = {TB1(2), DTP1, TB1(3), TB1(4), TB1(7), TB1(0), TB1(6), TB1(8)};
    for (int i = 0; i < 8; ++i) Label1(i)->setBuddy(buddies[i]);

    Label3 = new QLabel(side_.instalmentZeroHint, SpecialFrame1);
    placeTwips(Label3, 150, row(8) + 90, 4300, 255);
    Label2 = new QLabel(QStringLiteral("[单位：元]"), SpecialFrame1);
    placeTwips(Label2, 150, row(9) + 30, 4300, 255);

    Label4 = new QLabel(kAddState, this);
    placeTwips(Label4, 4860, 150, 1155, 255);
    // Indexed by the Button values, while order gives the places from top to bottom: New has index
    // 5 but stands first.
    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&E 修 改", "&S 保 存", "&D 删 除", "&A 新 增"};
    const int order[] = {New, Save, Edit, Delete, Cancel, Quit};
    for (int n = 0; n < 6; ++n) {
        const int i = order[n];
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        b->setAutoDefault(false);
        placeTwips(b, 4860, 540 + n * 600, 1155, 465);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case Quit: reject(); break;
        case Cancel: cancel(); break;
        case Edit: edit(); break;
        case Save: save(); break;
        case Delete: remove(); break;
        case New: startNew(); break;
        default: break;
        }
    });
    connect(IB2, &QPushButton::clicked, this, [this] { pickPartner(); });
    connect(IB1, &QPushButton::clicked, this, [this] { pickKind(); });
    keys().bindFocus(u'U', TB1(0));
    keys().bindFocus(u'B', TB1(2));
    keys().bindFocus(u'F', DTP1);
    keys().bindFocus(u'G', TB1(3));
    keys().bindFocus(u'H', TB1(4));
    keys().bindFocus(u'R', TB1(8));
    keys().bindFocus(u'K', TB1(6));
    keys().bindFocus(u'J', TB1(7));
    TB1(7)->installEventFilter(this);

    // The load step.
    applySkin(session_.SkinFile);
    DTP1->setDate(QDate::currentDate());
    propose();
}

// Returning true keeps a key from the amount box. Digits, point, minus and backspace go on, a
// letter does not. The place of a character is not judged, so 1-2 can be typed, and Ctrl+V passes
// by the modifier test; save parses whatever the box then holds.
bool InstalmentEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TB1(7) && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        if (!t.isEmpty() && !(k->modifiers() & Qt::ControlModifier)) {
            const QChar ch = t.front();
            const bool taken =
                t.size() == 1 && ((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'-' || ch == u'\b');
            if (!taken) return true;
        }
    }
    return platform::WorkingWindow::eventFilter(watched, event);
}

// The number is only a proposal and may be used elsewhere before this window saves. proposed_ is
// kept so that the store can see whether the box still holds it; if so, the store takes a fresh
// number under its lock.
void InstalmentEntryWindow::propose() {
    try {
        proposed_ = NextVoucherNumber(dbs_.AccountSetDatabase, session_, QStringLiteral("H"), side_.instalmentKind);
    } catch (const db::DbError&) {
        // The number stays empty; Save then asks for one.
        proposed_.clear();
    }
    TB1(0)->setText(proposed_);
}

// The command buttons are left out, so Edit and New can still lead out of the browse state.
void InstalmentEntryWindow::enableAll(bool on) {
    for (int i : TB1.indexes()) TB1(i)->setEnabled(on);
    IB1->setEnabled(on);
    IB2->setEnabled(on);
    DTP1->setEnabled(on);
}

void InstalmentEntryWindow::refillList() {
    if (list_) list_->reload();
}

void InstalmentEntryWindow::startAdd() { Label4->setText(kAddState); }

// The balance passed in counts this instalment as paid, so its amount is taken out again. With
// 1000 owed, 300 paid, 700 outstanding and an amount of 100, the boxes show 200 paid and 800
// outstanding. A change is then bounded by 800, in step with the store, which deletes the old row
// before reading the balance.
void InstalmentEntryWindow::showStored(const QString& number, const QString& code, const QString& name,
                                       const QString& date, const QString& kindCode, const QString& kindName,
                                       const QString& amount, const masterdata::PartnerBalance& b) {
    TB1(0)->setText(number);
    TB1(1)->setText(code);
    TB1(2)->setText(name);
    DTP1->setDate(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")));
    TB1(5)->setText(kindCode);
    TB1(6)->setText(kindName);
    TB1(7)->setText(amount);
    const Money j = common::leadingNumber(amount).value_or(Money());
    TB1(3)->setText(formatAmount(b.owed));
    TB1(4)->setText(formatAmount(b.paid - j));
    TB1(8)->setText(formatAmount(j + b.outstanding));
    stored_ = number;
}

void InstalmentEntryWindow::browseState() {
    enableAll(false);
    Label4->setText(kBrowseState);
}

void InstalmentEntryWindow::pickPartner() {
    const std::optional<masterdata::PickedPartner> p =
        side_.pickInstalmentPartner(this, session_, dbs_);
    // The picker has said why when the balance cannot be worked out.
    if (!p || !p->balance) return;
    TB1(1)->setText(p->code);
    TB1(2)->setText(p->name);
    TB1(3)->setText(formatAmount(p->balance->owed));
    TB1(4)->setText(formatAmount(p->balance->paid));
    TB1(8)->setText(formatAmount(p->balance->outstanding));
    TB1(7)->clear();
    TB1(7)->setReadOnly(p->balance->paymentLocked());
}

void InstalmentEntryWindow::pickKind() {
    const std::optional<masterdata::PickedPlace> k =
        masterdata::pickPaymentKind(this, session_, dbs_, side_.kindInstalment);
    if (!k) return;
    TB1(5)->setText(k->code);
    TB1(6)->setText(k->name);
}

// The bound is tested twice: here against the figure on screen, and in the store against the
// balance read under its locks, since other workstations may have changed it meanwhile. The
// partner and kind are tested for blanks only here.
void InstalmentEntryWindow::save() {
    if (state() == kBrowseState) return refillList();
    // The number as the store will hold it: a box of NUL characters only is
    // as empty as a blank one.
    const QString number = platform::boxText(TB1(0));
    // Has to come before the store call: after a failed proposal the box and proposed_ can both be
    // empty, and the store would take two equal texts for an untouched proposal.
    if (blankInstalmentNumber(side_.side, number)) return platform::information(this, kInstalmentNumberEmpty);
    if (blankBox(platform::boxText(TB1(1)))) return platform::information(this, side_.choosePartner);
    if (blankBox(platform::boxText(TB1(5)))) return platform::information(this, side_.chooseKind);
    const std::optional<Money> bound = common::leadingNumber(platform::boxText(TB1(8)));
    const std::optional<Money> amount = common::leadingNumber(platform::boxText(TB1(7)));
    if (!bound || !amount) return platform::information(this, common::outOfRangeText());
    // Both sides are rounded to cents, halves away from zero. Against 100.00 an amount of 100.004
    // passes, while 100.005 becomes 100.01 and is refused. A negative amount passes against a
    // positive balance.
    if (!withinBound(*amount, *bound)) return platform::information(this, side_.overBound);
    if (!platform::askYesNo(this, QStringLiteral("您确认要将编号为 [") + number + QStringLiteral("] 的凭单进行保存吗？")))
        return refillList();

    InstalmentResult r;
    try {
        // An empty stored number means a new instalment. In the change state the store deletes the
        // rows under stored_ and inserts the new one in the same transaction, even when the number
        // has been changed.
        r = saveInstalment(dbs_.AccountSetDatabase, session_, side_.side,
                           {number, platform::boxText(TB1(1)), DTP1->date(), platform::boxText(TB1(5)), *amount},
                           state() == kChangeState ? stored_ : QString(), proposed_);
    } catch (const db::DbError& e) {
        showError(e.userText(kInstalmentNumberTaken));
        return;
    }
    switch (r.outcome) {
    case InstalmentOutcome::Saved: break;
    case InstalmentOutcome::NumberEmpty: return platform::information(this, kInstalmentNumberEmpty);
    case InstalmentOutcome::NumberTaken: return platform::information(this, kInstalmentNumberTaken);
    case InstalmentOutcome::OverBound: return platform::information(this, side_.overBound);
    case InstalmentOutcome::PeriodMoved: return common::showPeriodMoved(this, session_, r.storedPeriod);
    case InstalmentOutcome::Gone: return platform::information(this, kInstalmentGone);
    case InstalmentOutcome::NoBalance:
        return showError(noBalanceText(platform::boxText(TB1(2))));
    case InstalmentOutcome::OutOfRange: return platform::information(this, common::outOfRangeText());
    }
    // The store may have taken a later number than the one proposed, or fitted a typed one to its
    // column.
    TB1(0)->setText(r.number);
    // The store inserts no row for a zero amount, and in a change the old row is deleted by then.
    // With stored_ empty, a further edit and save counts as a new instalment instead of ending as
    // Gone.
    stored_ = amount->isZero() ? QString() : r.number;
    browseState();
    refillList();
}

// Goes by the number in the box. A refusal or an error leaves the window open; otherwise it closes
// once the list is refilled.
void InstalmentEntryWindow::remove() {
    const QString number = platform::boxText(TB1(0));
    if (!platform::askYesNo(this, QStringLiteral("您确认要将编号为 [") + number + QStringLiteral("] 的凭单删除吗？"))) return;
    try {
        const InstalmentDeletion d = deleteInstalment(dbs_.AccountSetDatabase, session_, side_.side, number);
        if (d.periodMoved) return common::showPeriodMoved(this, session_, *d.periodMoved);
        if (d.outOfRange) return platform::information(this, common::outOfRangeText());
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    refillList();
    accept();
}

// stored_ stays as it is, so save knows which rows to replace. The date moves to today and is
// saved so unless another is picked.
void InstalmentEntryWindow::edit() {
    Label4->setText(kChangeState);
    enableAll(true);
    DTP1->setDate(QDate::currentDate());
}

void InstalmentEntryWindow::cancel() {
    if (state() == kBrowseState) return;
    // The number, date and balance figures stay. With both codes gone, the next save stops until a
    // partner is picked again.
    for (int i : {1, 2, 5, 6, 7}) TB1(i)->clear();
}

// The boxes are cleared before propose, which writes box 0; the other way round the new number
// would be lost.
void InstalmentEntryWindow::startNew() {
    for (int i : TB1.indexes()) TB1(i)->clear();
    enableAll(true);
    DTP1->setDate(QDate::currentDate());
    stored_.clear();
    propose();
    Label4->setText(kAddState);
}

}  // namespace vurn::accounts
