/*
 * Runs the form for one opening amount as a small state machine whose state is the text of Label1:
 * save() branches on it, remove() demands the browse state, and change() takes a stored row into
 * the change state. Two hidden boxes carry the identity of what is shown, the partner code in
 * TB1(3) and the row ID in Text1, so they must be set and cleared together with the visible boxes.
 * The audit tick is only a copy of the stored mark: the store's answer decides, and its refusal of
 * an audited row ticks the box.
 */
#include "accounts/opening_entry.h"

#include "accounts/opening_list.h"
#include "accounts/opening_store.h"
#include "common/line_arithmetic.h"
#include "common/text.h"
#include "db/schema.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"
#include "platform/text_fit.h"

#include <QRegularExpression>

#include <QKeyEvent>

namespace vurn::accounts {

using platform::placeTwips;

namespace {

const QString kOpeningNotSaved = QStringLiteral("对不起，当前资料没有进行保存，不得进行修改！");
const QString kOpeningGone = QStringLiteral("对不起，当前资料已经被删除！");
const QString kOpeningDeleteQuestion =
    QStringLiteral("对不起，资料一旦删除将不复存在，有可能影响日后报表的正确。您确认要删除吗？");

// Text made only of blanks comes back empty, so the code and ID checks treat it like an untouched
// box.
QString blankIsEmpty(const QString& text) { return common::trimBlanks(text); }

}  // namespace

// Creates the controls first, then the handlers that use them, then the starting values.
// startAdd() relies on those values: it enables the boxes and sets the state but fills nothing in.
OpeningEntryWindow::OpeningEntryWindow(PartnerSide side, Session& session, db::Databases& databases, OpeningList* list)
    : platform::WorkingWindow(list), side_(accountSide(side)), session_(session), dbs_(databases), list_(list) {
    setWindowTitle(side_.openingEntryCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(6015, 3600);

    SpecialFrame1 = new QGroupBox(side_.openingEntryFrame, this);
    SpecialFrame1->setObjectName(QStringLiteral("SpecialFrame1"));
    placeTwips(SpecialFrame1, 120, 60, 4500, 3000);

    const QString labels[] = {side_.openingNameLabel, QStringLiteral("填写日期(&R)："), side_.openingAmountLabel,
                              QStringLiteral("制单(&Z)：")};
    // Labels sit 30 twips lower than their boxes: 360, 780, 1200 and 1620 against 330, 750, 1170
    // and 1590.
    for (int i = 0; i < 4; ++i)
        placeTwips(Label2.add(i, new QLabel(labels[i], SpecialFrame1)), 150, 360 + i * 420, 1500, 255);

    const int boxLeft = 1680;
    const int boxWidth = 2640;
    // Read-only because the name belongs to the hidden code in TB1(3); pickPartner() sets the two
    // together, and a typed name would leave the old code behind it.
    TB1.add(0, new QLineEdit(SpecialFrame1))->setReadOnly(true);
    placeTwips(TB1(0), boxLeft, 330, boxWidth - 300, 285);
    IB2 = new QPushButton(QStringLiteral("…"), SpecialFrame1);
    IB2->setAutoDefault(false);
    // The name box is 300 twips narrower to make room: it ends at 1680 + 2340 = 4020, and this
    // button starts at 1680 + 2640 - 285 = 4035.
    placeTwips(IB2, boxLeft + boxWidth - 285, 330, 285, 285);
    platform::settleDotsButton(IB2);
    DTP1 = new QDateEdit(SpecialFrame1);
    DTP1->setCalendarPopup(true);
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    placeTwips(DTP1, boxLeft, 750, boxWidth, 285);
    TB1.add(1, new QLineEdit(SpecialFrame1))->setAlignment(Qt::AlignRight);
    placeTwips(TB1(1), boxLeft, 1170, boxWidth, 285);
    TB1.add(2, new QLineEdit(SpecialFrame1));
    placeTwips(TB1(2), boxLeft, 1590, boxWidth, 285);
    platform::limitToColumn(TB1(2), db::DatabaseKind::AccountSet, side_.openingTable(), QStringLiteral("ZD"));
    TB1.add(3, new QLineEdit(SpecialFrame1))->hide();
    Text1 = new QLineEdit(SpecialFrame1);
    Text1->hide();
    Label2(0)->setBuddy(TB1(0));
    Label2(1)->setBuddy(DTP1);
    Label2(2)->setBuddy(TB1(1));
    Label2(3)->setBuddy(TB1(2));

    Check1 = new QCheckBox(QStringLiteral("是否审核"), SpecialFrame1);
    // Never enabled here: the tick reports the stored mark and is changed only by code.
    Check1->setEnabled(false);
    placeTwips(Check1, boxLeft, 2010, 1500, 285);
    SkinLabel1 = new QLabel(side_.openingZeroHint, SpecialFrame1);
    placeTwips(SkinLabel1, 150, 2500, 4200, 255);

    Label1 = new QLabel(kAddState, this);
    placeTwips(Label1, 240, 3150, 2000, 255);

    const char* const captions[] = {"&D 删 除", "&E 修 改", "&S 保 存", "&A 新 增", "&Q 退 出"};
    // Captions and control indexes follow the Button enum, while this array gives the order from
    // top to bottom. For n = 0 the button is New, index 3, placed at 150; Quit comes last at 150 +
    // 4 * 600 = 2550.
    const int order[] = {New, Save, Change, Delete, Quit};
    for (int n = 0; n < 5; ++n) {
        const int i = order[n];
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        b->setAutoDefault(false);
        // The filter sees the focus or mouse press before the click is raised, so save() reads an
        // amount that is already reformatted.
        b->installEventFilter(this);
        placeTwips(b, 4740, 150 + n * 600, 1155, 465);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case Delete: remove(); break;
        case Change: change(); break;
        case Save: save(); break;
        case New: startNew(); break;
        case Quit: reject(); break;
        default: break;
        }
    });
    connect(IB2, &QPushButton::clicked, this, [this] { pickPartner(); });
    keys().bindFocus(u'M', TB1(0));
    keys().bindFocus(u'R', DTP1);
    keys().bindFocus(u'W', TB1(1));
    keys().bindFocus(u'Z', TB1(2));
    // The hidden code box, index 3, takes no keyboard input and needs no filter.
    for (int i : {0, 1, 2}) TB1(i)->installEventFilter(this);
    TB1.onGotFocus([this](int i) { TB1(i)->selectAll(); });

    // The load step.
    applySkin(session_.SkinFile);
    for (int i : TB1.indexes()) TB1(i)->clear();
    TB1(1)->setText(QStringLiteral("0.00"));
    TB1(2)->setText(session_.OperatorName);
    DTP1->setDate(QDate::currentDate());
}

// Serves two groups of controls: buttons trigger the amount rewrite and let the event go on, while
// the filtered boxes swallow key presses they do not accept.
bool OpeningEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    // A button taking the focus or the mouse rewrites the amount first.
    if (ImageButton1.indexOf(watched) >= 0 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        reformatAmount();
    if (TB1.indexOf(watched) >= 0 && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        // Keys that produce no text, such as the arrows, and Ctrl combinations pass on. Text can
        // therefore still be pasted unfiltered, which is one reason the amount is classified again
        // before a new entry is saved.
        if (!t.isEmpty() && !(k->modifiers() & Qt::ControlModifier)) {
            const QChar ch = t.front();
            const bool taken = t.size() == 1 && ((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'\b');
            if (!taken) return true;
        }
    }
    return platform::WorkingWindow::eventFilter(watched, event);
}

// Parsing comes first, so the pattern only sorts the failures. "-5." and ".5" fit it, while "."
// alone and "1,000" do not, because it wants at least one digit and knows no separators.
OpeningEntryWindow::AmountText OpeningEntryWindow::amountTextOf(const QString& text) {
    if (Money::parse(text)) return AmountText::Number;
    // Blanks, a sign, digits and one point that still do not parse: a number
    // the money range cannot hold.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)\\s*$"));
    return number.match(text).hasMatch() ? AmountText::BeyondRange : AmountText::NoNumber;
}

// Blank or unreadable text becomes "0.00". The blank test stands beside the parse result so that
// an empty box gives zero whatever the parser makes of it.
void OpeningEntryWindow::reformatAmount() {
    const QString text = platform::boxText(TB1(1));
    // A number beyond the money range stays as typed, for the save to refuse.
    if (amountTextOf(text) == AmountText::BeyondRange) return;
    const std::optional<Money> m = Money::parse(text);
    TB1(1)->setText(m && !common::trimBlanks(text).isEmpty() ? formatAmount(*m) : QStringLiteral("0.00"));
}

void OpeningEntryWindow::enableBoxes(bool on) {
    for (int i : {0, 1, 2, 3}) TB1(i)->setEnabled(on);
    IB2->setEnabled(on);
}

void OpeningEntryWindow::startAdd() {
    enableBoxes(true);
    Label1->setText(kAddState);
}

// Fills the form from the list's texts, so the date has to arrive as yyyy-MM-dd. The ID and code
// go into the hidden boxes for later changes and deletes to use.
void OpeningEntryWindow::showRow(qint64 id, const QString& code, const QString& name, const QString& date,
                                 const QString& amount, const QString& maker, bool audited) {
    Label1->setText(kBrowseState);
    Text1->setText(QString::number(id));
    TB1(3)->setText(code);
    TB1(0)->setText(name);
    DTP1->setDate(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")));
    TB1(1)->setText(amount);
    TB1(2)->setText(maker);
    Check1->setChecked(audited);
    enableBoxes(false);
}

// Zero means that no stored row is shown, since toLongLong() gives 0 for empty text; saveChange()
// and change() test for it.
qint64 OpeningEntryWindow::shownId() const { return blankIsEmpty(platform::boxText(Text1)).toLongLong(); }

// The list pointer may be null, and then there is nothing to refill. A reload also ends the list's
// selection, which its browse() loop allows for.
void OpeningEntryWindow::refillList() {
    if (list_) list_->reload();
}

// A cancelled pick returns nothing and leaves the previous name and code in place.
void OpeningEntryWindow::pickPartner() {
    std::optional<masterdata::PickedPartner> p =
        side_.pickOpeningPartner(this, session_, dbs_);
    if (!p) return;
    TB1(3)->setText(p->code);
    TB1(0)->setText(p->name);
}

// In the browse state neither branch applies and the command does nothing.
void OpeningEntryWindow::save() {
    if (state() == kAddState) saveNew();
    else if (state() == kChangeState) saveChange();
}

// The question comes before the checks, so a user who declines sees no complaint about missing
// data. A refusal or a database error leaves the boxes as typed for another try.
void OpeningEntryWindow::saveNew() {
    if (!platform::askYesNo(this, side_.saveQuestionStart + platform::boxText(TB1(0)) + side_.saveQuestionEnd)) return;
    if (blankIsEmpty(platform::boxText(TB1(3))).isEmpty()) return platform::information(this, side_.noPartner);
    switch (amountTextOf(platform::boxText(TB1(1)))) {
    case AmountText::Number: break;
    case AmountText::BeyondRange: return platform::information(this, common::outOfRangeText());
    case AmountText::NoNumber: return platform::information(this, side_.noAmount);
    }
    // Number above means this same text has just parsed, so the dereference below has a value.
    const std::optional<Money> amount = Money::parse(platform::boxText(TB1(1)));
    const OpeningEntry entry{platform::boxText(TB1(3)), DTP1->date(), *amount, platform::boxText(TB1(2))};
    try {
        // A second entry for the same partner is allowed, but only after a Yes; any other answer
        // leaves without writing.
        if (openingCount(dbs_.AccountSetDatabase, side_.side, entry.partnerCode) != 0 &&
            platform::dialogs().message(this, QStringLiteral("对不起，名称为 [") + platform::boxText(TB1(0)) + side_.secondEntryEnd,
                                        platform::Icon::Information, platform::Buttons::YesNo,
                                        QString()) != platform::Answer::Yes)
            return;
        if (addOpening(dbs_.AccountSetDatabase, side_.side, entry).outcome == OpeningOutcome::OutOfRange)
            return platform::information(this, common::outOfRangeText());
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    // Only a successful save gets here. The form is emptied and stays in the add state, ready for
    // the next entry.
    startNew();
    refillList();
}

// Replaces the row whose ID is in Text1. After success the state label is left alone, so another
// save comes back here with the ID taken from the result.
void OpeningEntryWindow::saveChange() {
    if (!platform::askYesNo(this, side_.saveQuestionStart + platform::boxText(TB1(0)) + side_.changeQuestionEnd)) return;
    if (shownId() == 0) return platform::information(this, kOpeningNotSaved);
    const std::optional<Money> amount = common::leadingNumber(platform::boxText(TB1(1)));
    // An empty result is reported as out of range here; this path has no separate message for a
    // missing amount.
    if (!amount) return platform::information(this, common::outOfRangeText());
    OpeningWrite w;
    try {
        w = changeOpening(dbs_.AccountSetDatabase, side_.side, shownId(),
                          {platform::boxText(TB1(3)), DTP1->date(), *amount, platform::boxText(TB1(2))});
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    // The row was audited after the form read it. With the tick set, change() and remove() refuse
    // from now on without asking the store.
    if (w.outcome == OpeningOutcome::Audited) {
        Check1->setChecked(true);
        return platform::information(this, side_.changeAudited);
    }
    if (w.outcome == OpeningOutcome::OutOfRange) return platform::information(this, common::outOfRangeText());
    // Clearing the ID makes further saves stop at the shownId() check instead of addressing a
    // deleted row.
    if (w.outcome == OpeningOutcome::Gone) {
        Text1->clear();
        refillList();
        return platform::information(this, kOpeningGone);
    }
    // The form now shows the stored row; a further save replaces it again.
    Text1->setText(w.id ? QString::number(w.id) : QString());
    refillList();
    enableBoxes(false);
}

// Checks the state and the shown tick before asking the question, then lets the store decide, as
// the tick may be out of date.
void OpeningEntryWindow::remove() {
    if (state() != kBrowseState) return platform::information(this, side_.deleteOnlyBrowsing);
    if (Check1->isChecked()) return platform::information(this, side_.deleteAudited);
    if (!platform::askYesNo(this, kOpeningDeleteQuestion)) return;
    OpeningOutcome o;
    try {
        o = deleteOpening(dbs_.AccountSetDatabase, side_.side, shownId());
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    if (o == OpeningOutcome::Audited) {
        Check1->setChecked(true);
        return platform::information(this, side_.deleteAudited);
    }
    if (o == OpeningOutcome::OutOfRange) return platform::information(this, common::outOfRangeText());
    // There is no return here: a row already deleted elsewhere ends like a successful delete, with
    // the list refilled and the form closed.
    if (o == OpeningOutcome::Gone) platform::information(this, kOpeningGone);
    refillList();
    accept();
}

// Asks the store for the current mark before unlocking the boxes, so the user does not type
// changes that the save would refuse. This takes no hold on the row, and saveChange() still
// handles Audited and Gone.
void OpeningEntryWindow::change() {
    if (Check1->isChecked()) return platform::information(this, side_.changeAudited);
    if (shownId() == 0) return platform::information(this, kOpeningNotSaved);
    std::optional<bool> audited;
    try {
        audited = openingAudited(dbs_.AccountSetDatabase, side_.side, shownId());
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    // An empty optional means the row no longer exists, as distinct from false, which means it is
    // there and not audited.
    if (!audited) return platform::information(this, kOpeningGone);
    if (*audited) {
        Check1->setChecked(true);
        return platform::information(this, side_.changeAudited);
    }
    Label1->setText(kChangeState);
    enableBoxes(true);
}

// Clears both hidden boxes too; a leftover ID or partner code would tie the new entry to the
// previous row. The amount is left empty until a button takes the focus and reformatAmount() turns
// it into "0.00".
void OpeningEntryWindow::startNew() {
    for (int i : {0, 1, 2, 3}) TB1(i)->clear();
    enableBoxes(true);
    Text1->clear();
    Check1->setChecked(false);
    TB1(2)->setText(session_.OperatorName);
    DTP1->setDate(QDate::currentDate());
    Label1->setText(kAddState);
}

}  // namespace vurn::accounts
