/*
 * Runs the entry dialog for one voucher of any kind, taking tables, grid, messages and print form
 * from a kind description and finding its head boxes through a set of roles. A concrete window
 * builds its boxes, calls setRoles and then finishLoading, which starts an empty voucher in the
 * Add state. Saving collects headFields and gridLines into one VoucherData; opening goes the other
 * way through showHead and showLines. The state decides what is enabled and whether lines are
 * completed, and the hidden Text1 holds the number of the stored voucher.
 */
#include "vouchers/entry_window.h"

#include "common/line_arithmetic.h"
#include "db/column_width.h"
#include "common/text.h"
#include "common/period_notice.h"
#include "db/connection.h"
#include "db/row_reader.h"
#include "masterdata/pickers/pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QHash>
#include <QSet>
#include <QPalette>
#include <QSignalBlocker>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>

namespace vurn::vouchers {
namespace {

const QString kDeleteLineOutsideEdit = QStringLiteral("在 [浏览状态] 下不得删除明细。\r如果需要删除明细物资，请单击 [修改] 按钮！");
// Used by deleteLine when the kind brings no question of its own; %1 takes the material name of
// the line.
const QString kConfirmDeleteLine = QStringLiteral("您确认要将名称为 [%1] 的明细物资删除吗？");

// The role of a grid column in a line: a figure of some side, or text.
enum class Figure { None, Quantity, Price, Amount };

// The sides are searched before the free columns, so a column listed in both takes its role from
// the side. None matters beyond display: such a column is limited in width and saved as text,
// while the others are saved as Money.
Figure figureOf(const common::GridLayout& layout, int col) {
    for (const common::LineSide& s : layout.sides) {
        if (col == s.quantity) return Figure::Quantity;
        if (col == s.price) return Figure::Price;
        if (col == s.amount) return Figure::Amount;
    }
    const auto in = [col](const std::vector<int>& cols) { return std::find(cols.begin(), cols.end(), col) != cols.end(); };
    if (in(layout.freeQuantityColumns)) return Figure::Quantity;
    if (in(layout.freeAmountColumns)) return Figure::Amount;
    return Figure::None;
}

QString formatFigure(Figure f, Money m) {
    switch (f) {
    case Figure::Quantity: return formatQuantity(m);
    case Figure::Price: return formatPrice(m);
    default: break;
    }
    // An amount with more than two decimals (a whole stock's amount) shows
    // them all, so the grid holds what the save stores.
    if (m.raw() % 100 == 0) return formatAmount(m);
    // The raw value counts ten-thousandths: 123450 divides by 10 and shows as 12.345, while 123456
    // needs all four decimals and shows as 12.3456.
    return m.toString(m.raw() % 10 == 0 ? 3 : 4);
}

}  // namespace

QString stateCaption(EntryState s) {
    switch (s) {
    case EntryState::Add: return QStringLiteral("[增加状态]");
    case EntryState::Edit: return QStringLiteral("[修改状态]");
    case EntryState::Browse: break;
    }
    return QStringLiteral("[浏览状态]");
}

// Builds only what all kinds share: the grid, the command buttons and Text1. The head boxes come
// later through addBox and its neighbours, so nothing here may rely on roles_.
VoucherEntryWindow::VoucherEntryWindow(Session& session, db::Databases& databases, const VoucherKindDescription& kind,
                                       QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), kind_(kind) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    MFG1 = new common::EntryGrid(kind_.grid, this);
    MFG1->setObjectName(QStringLiteral("MFG1"));
    MFG1->editor()->setObjectName(QStringLiteral("TB2"));
    MFG1->pickerButton()->setObjectName(QStringLiteral("IB1"));
    // Typed codes are looked up in the common database, whereas showLines reads the materials of
    // stored lines through the account set connection.
    MFG1->setCodeLookup([this](const QString& code) { return common::lookUpMaterial(dbs_.CommonDatabase, code); });
    connect(MFG1, &common::EntryGrid::pickerRequested, this, [this](int col) { pickMaterials(col); });
    // Completion runs before the total, so that the total counts the figures completeLines filled
    // in.
    connect(MFG1, &common::EntryGrid::linesChanged, this, [this] {
        // A stored voucher shows its lines as stored.
        if (!showingStored_ && state_ != EntryState::Browse) completeShownLines();
        recomputeTotal();
    });
    // A text cell takes no more than its line column holds.
    const common::GridLayout& layout = MFG1->layout();
    for (int c = 0; c < layout.cols(); ++c) {
        const QString& column = layout.columns[size_t(c)].lineColumn;
        // Figure columns get no limit here because gridLines turns them into Money before they are
        // saved.
        if (!column.isEmpty() && figureOf(layout, c) == Figure::None)
            MFG1->setCellLimit(c, db::textColumnWidth(db::DatabaseKind::AccountSet, kind_.lineTable, column));
    }

    // These ids index ImageButton1 and are what buttonClicked switches on. Picker buttons join the
    // same array through addDots, so their indexes must differ from these.
    const std::pair<int, const char*> buttons[] = {
        {Quit, "&Q 退 出"}, {Print, "&P 打 印"}, {Delete, "&D 删 除"}, {Edit, "&E 修 改"},
        {Save, "&S 保 存"}, {Add, "&A 增 加"},  {DeleteLine, "删除明细"},
    };
    for (const auto& [i, caption] : buttons) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(caption), this));
        // Push buttons in a dialog are auto-default; without this, Enter in a head box would press
        // one of them.
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    // Never shown: openStored and save write the stored number here and addNew empties it, so it
    // stays apart from the number box the user can type in.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
}

// Call this once, after the boxes exist, since a second call would connect the signals twice. A
// window that relies on the base headFields must call setHeadBoxes first, because limitHeadBoxes
// reads the fields to find each box's column.
void VoucherEntryWindow::setRoles(Roles r) {
    roles_ = std::move(r);
    if (roles_.number) {
        // textEdited fires for the user's typing but not for setText, so a proposed number does
        // not count as typed.
        connect(roles_.number, &QLineEdit::textEdited, this, [this] { numberTyped_ = true; });
    }
    if (roles_.total) {
        roles_.total->setReadOnly(true);
    }
    if (roles_.paid) {
        // The payment is capped on entering and leaving the box through eventFilter, and on Enter
        // through the signal.
        roles_.paid->installEventFilter(this);
        connect(roles_.paid, &QLineEdit::returnPressed, this, &VoucherEntryWindow::capPayment);
    }
    if (roles_.unpaid) roles_.unpaid->setReadOnly(true);
    limitHeadBoxes();
    // The posted mark is the window's to set, never the user's.
    if (roles_.posted) {
        // Unlike disabling the box, this keeps the mark drawn normally while neither mouse nor
        // keyboard can change it.
        roles_.posted->setAttribute(Qt::WA_TransparentForMouseEvents);
        roles_.posted->setFocusPolicy(Qt::NoFocus);
    }
}

void VoucherEntryWindow::limitHeadBoxes() {
    const auto limit = [this](QLineEdit* box, const QString& column) {
        platform::limitToColumn(box, db::DatabaseKind::AccountSet, kind_.headTable, column);
    };
    if (roles_.number) limit(roles_.number, kind_.numberColumn);
    // Each box takes the width of the head column its text is saved into.
    // Which column that is, the kind's own headFields says: a probe text is
    // put into the box and looked for among the fields, so the limits cannot
    // drift from what the save writes.
    const QString probe = QStringLiteral("\uE000\uE001");
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        // Text1 is no head field, the number box has its limit already, and the grid's editor has
        // limits by column. The line edit inside a date picker must not be overwritten with the
        // probe, as the picker would try to read it as a date.
        if (box == Text1 || box == roles_.number || MFG1->isAncestorOf(box) ||
            qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue;
        // Keeps the probe and the restored text from reaching handlers connected to the box's
        // signals.
        const QSignalBlocker quiet(box);
        const QString was = box->text();
        box->setText(probe);
        const Fields head = headFields();
        box->setText(was);
        for (const auto& [column, value] : head)
            if (std::holds_alternative<QString>(value) && std::get<QString>(value) == probe) limit(box, column);
    }
}

// One table serves both directions: headFields saves each box into its column and showHead fills
// it from there. A box with a nameTable holds a code whose name is shown in nameBox.
void VoucherEntryWindow::setHeadBoxes(std::vector<HeadBox> boxes, HeadText shown, NamesFrom names) {
    headBoxes_ = std::move(boxes);
    headText_ = shown;
    namesFrom_ = names;
}

Fields VoucherEntryWindow::headFields() const {
    Fields f;
    if (DTP1) f[QStringLiteral("RQ")] = DTP1->date();
    for (const HeadBox& b : headBoxes_) f[b.column] = platform::boxText(TB1(b.box));
    return f;
}

// With TrimmedButCodes, a plain text loses its outer blanks while a code keeps them as stored. The
// name is looked up after the code is in its box, from the text the box then holds.
void VoucherEntryWindow::showHead(const Fields& head) {
    showDate(head);
    for (const HeadBox& b : headBoxes_) {
        const bool code = !b.nameTable.isEmpty();
        const bool trim = headText_ == HeadText::Trimmed || (headText_ == HeadText::TrimmedButCodes && !code);
        const QString text = textOf(head, b.column);
        TB1(b.box)->setText(trim ? common::trimBlanks(text) : text);
        if (!code) continue;
        const db::Connection& c = namesFrom_ == NamesFrom::Common ? dbs_.CommonDatabase : dbs_.AccountSetDatabase;
        TB1(b.nameBox)->setText(masterName(c, b.nameTable, platform::boxText(TB1(b.box))));
    }
}

// Fixes the box numbers of the full head: boxes 0 to 15, Check1(0) and Label2(5) must have been
// added before this runs. Box 0 is in neither list because setState and proposeNumber handle the
// number separately.
VoucherEntryWindow::Roles VoucherEntryWindow::standardRoles() {
    Roles r;
    r.number = TB1(0);
    r.total = TB1(5);
    r.paid = TB1(14);
    r.unpaid = TB1(15);
    r.maker = TB1(3);
    r.posted = Check1(0);
    r.state = Label2(5);
    for (int i = 1; i <= 15; ++i) {
        r.headControls.push_back(TB1(i));
        r.clearedOnAdd.push_back(TB1(i));
    }
    return r;
}

QLabel* VoucherEntryWindow::addHeading(const QString& text, int left, int width) {
    Label1 = new QLabel(text, this);
    platform::placeTwips(Label1, left, 120, width, 420);
    return Label1;
}

// Set 30 twips lower and 255 high, a label ends on the same bottom edge as the 285 twip box that
// addBox places at the same top.
QLabel* VoucherEntryWindow::addLabel(int index, const QString& caption, int left, int top, int width) {
    auto* l = Label2.add(index, new QLabel(caption, this));
    platform::placeTwips(l, left, top + 30, width, 255);
    return l;
}

QLineEdit* VoucherEntryWindow::addBox(int index, int left, int top, int width) {
    auto* e = TB1.add(index, new QLineEdit(this));
    platform::placeTwips(e, left, top, width, 285);
    return e;
}

QPushButton* VoucherEntryWindow::addPickerButton(int index, QLineEdit* beside) {
    return addDots(index, beside, [this, index] { pickerClicked(index); });
}

QDateEdit* VoucherEntryWindow::addDatePicker(int left, int top, int width) {
    DTP1 = new QDateEdit(this);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP1->setCalendarPopup(true);
    platform::placeTwips(DTP1, left, top, width, 285);
    return DTP1;
}

// Lays the options in one row: with left 500 and width 1000 they start at 500, 1500 and 2500. A
// change of choice toggles two buttons, one off and one on, and only the one going on reports its
// index to kindChosen.
void VoucherEntryWindow::addKindOptions(const std::vector<const char*>& captions, int left, int top, int width) {
    for (int i = 0; i < int(captions.size()); ++i) {
        auto* o = Option1.add(i, new QRadioButton(QString::fromUtf8(captions[size_t(i)]), this));
        platform::placeTwips(o, left + i * width, top, width, 285);
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) kindChosen(i);
        });
    }
}

// A box the window does not have gives an empty text, so windows with fewer boxes can share this.
// The voucher number is left out here and set by print.
prints::VoucherPrintHead VoucherEntryWindow::shownPrintHead() const {
    const auto box = [this](int i) { return TB1.contains(i) ? platform::boxText(TB1(i)) : QString(); };
    prints::VoucherPrintHead h;
    h.manualNumber = box(1);
    if (DTP1) h.date = DTP1->date();
    h.maker = box(3);
    h.auditor = box(4);
    h.totalText = box(5);
    h.kindText = kindText();
    h.partyName = box(6);
    h.warehouseName = box(8);
    return h;
}

// The shorter head: boxes 0 to lastBox with no payment pair, so capPayment does nothing. Call it
// after addDatePicker, since setState enables every head control and would dereference a null
// DTP1.
VoucherEntryWindow::Roles VoucherEntryWindow::headRoles(int lastBox, const std::vector<QWidget*>& more) {
    Roles r;
    r.number = TB1(0);
    r.total = TB1(5);
    r.maker = TB1(3);
    r.posted = Check1(0);
    r.state = Label2(5);
    for (int i = 1; i <= lastBox; ++i) {
        r.headControls.push_back(TB1(i));
        r.clearedOnAdd.push_back(TB1(i));
    }
    r.headControls.insert(r.headControls.end(), more.begin(), more.end());
    r.headControls.push_back(DTP1);
    return r;
}

// Makes a square button as high as the box, touching its right edge; QRect::right() is the last
// pixel inside, hence the + 1. The geometry is read once, so the box must already be in its place.
QPushButton* VoucherEntryWindow::addDots(int index, QLineEdit* beside, std::function<void()> onClick) {
    auto* b = ImageButton1.add(index, new QPushButton(QStringLiteral("…"), this));
    b->setAutoDefault(false);
    const QRect g = beside->geometry();
    b->setGeometry(g.right() + 1, g.top(), g.height(), g.height());
    connect(b, &QPushButton::clicked, this, std::move(onClick));
    return b;
}

// Label4 stays empty until finishLoading writes the base currency into it.
void VoucherEntryWindow::addCurrency(int left, int top) {
    Label3 = new QLabel(QStringLiteral("记账本位币"), this);
    platform::placeTwips(Label3, left, top, 1000, 255);
    Label4 = new QLabel(this);
    platform::placeTwips(Label4, left + 1000, top, 1500, 255);
}

// Each id in order must be a button that exists. With left 1000 and step 1300 the third button
// starts at 3600.
void VoucherEntryWindow::placeButtons(int left, int top, const std::vector<int>& order, int step) {
    for (size_t k = 0; k < order.size(); ++k)
        platform::placeTwips(ImageButton1(order[k]), left + int(k) * step, top, 1155, 465);
    // A delete-line button missing from order still gets a place, at the left of the same row.
    if (std::find(order.begin(), order.end(), int(DeleteLine)) == order.end())
        platform::placeTwips(ImageButton1(DeleteLine), 270, top, 1155, 465);
}

// The last step of building a window: addNew uses the roles, the kind options and the date picker,
// so all of them must be ready.
void VoucherEntryWindow::finishLoading() {
    applySkin(session_.SkinFile);
    if (Label4) Label4->setText(QLatin1Char('[') + session_.BaseCurrency + QLatin1Char(']'));
    addNew();
}

bool VoucherEntryWindow::isBlank(const QLineEdit* box) { return common::trimBlanks(platform::boxText(box)).isEmpty(); }


// A head without RQ, or with something other than a date in it, leaves the picker at the date it
// had.
void VoucherEntryWindow::showDate(const Fields& head) {
    const auto it = head.find(QStringLiteral("RQ"));
    if (DTP1 && it != head.end() && std::holds_alternative<QDate>(it->second)) DTP1->setDate(std::get<QDate>(it->second));
}


// An unknown text gives 0, the same as the first sub-kind, and so does an empty list; the result
// alone does not prove a match.
int VoucherEntryWindow::subKindIndex(const QString& text) const {
    const std::vector<SubKind>& subs = kind_.subKinds;
    for (size_t i = 0; i < subs.size(); ++i)
        if (subs[i].text == text) return int(i);
    return 0;
}

// Both a blank box and a text leadingNumber gives no value for count as zero, so a caller that
// must refuse the latter has to test for it separately.
Money VoucherEntryWindow::typedAmount(const QLineEdit* box) {
    const QString text = platform::boxText(box);
    return common::trimBlanks(text).isEmpty() ? Money() : common::leadingNumber(text).value_or(Money());
}

// The unpaid amount is worked out again on entry because the lines may have changed the total
// since the last visit. The event still goes on to the base class, so the box handles its focus as
// usual.
bool VoucherEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (roles_.paid && watched == roles_.paid && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        capPayment();
    return platform::WorkingWindow::eventFilter(watched, event);
}

// The letter of the number depends on the chosen kind, so the kind must be set before this is
// called. On a database error the box and numberTyped_ keep what they had.
void VoucherEntryWindow::proposeNumber() {
    if (!roles_.number || !kind_.isNumbered()) return;
    try {
        roles_.number->setText(
            NextVoucherNumber(dbs_.AccountSetDatabase, session_, kind_.letterOf(kindText()), kind_.kind));
        numberTyped_ = false;
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
}

QString VoucherEntryWindow::masterName(const db::Connection& c, const QString& table, const QString& code) {
    if (common::trimBlanks(code).isEmpty()) return QString();
    try {
        // One round trip on a server.
        db::RowReader r(c, QStringLiteral("SELECT MAX(MC) FROM %1 WHERE BH=?").arg(table));
        r.exec({code});
        return r.next() ? common::trimBlanks(r.text(0)) : QString();
    } catch (const db::DbError&) {
        // A failed query looks the same as an unknown code: the name box simply stays empty.
        return QString();
    }
}

// Hands the condition back so that a caller can report and leave in one line. The message argument
// is built even when nothing is refused.
bool VoucherEntryWindow::refuse(bool failed, const QString& message) {
    if (failed) platform::information(this, message);
    return failed;
}

QString VoucherEntryWindow::masterName(const QString& table, const QString& code) const {
    return masterName(dbs_.AccountSetDatabase, table, code);
}

void VoucherEntryWindow::buttonClicked(int index) {
    switch (index) {
    case Quit: quit(); break;
    case Print: print(); break;
    case Delete: deleteVoucher(); break;
    case Edit: editVoucher(); break;
    case Save: save(); break;
    case Add:
        if (addAllowed()) addNew();
        break;
    case DeleteLine: deleteLine(); break;
    // Picker indexes have no command here; addDots connects each of those buttons to its own
    // handler.
    default: break;
    }
}

void VoucherEntryWindow::quit() { reject(); }

void VoucherEntryWindow::setState(EntryState s) {
    state_ = s;
    if (roles_.state) roles_.state->setText(stateCaption(s));
    const bool open = s != EntryState::Browse;
    // Edit leaves the number box as it was. Edit follows Browse, which disabled the box, so the
    // number of a stored voucher stays locked while its other fields open.
    if (roles_.number && s != EntryState::Edit) roles_.number->setEnabled(open);
    for (QWidget* w : roles_.headControls) w->setEnabled(open);
    MFG1->setSelectionBehavior(open ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    enableKinds(open);
}

// The order matters. The boxes are cleared before the maker is filled in, since the maker's box
// may be among them, and the kind is reset before the number is proposed, since the number takes
// its letter from the kind.
void VoucherEntryWindow::addNew() {
    for (QLineEdit* e : roles_.clearedOnAdd) e->clear();
    if (roles_.maker) roles_.maker->setText(session_.OperatorName);
    if (roles_.posted) roles_.posted->setChecked(false);
    if (DTP1) DTP1->setDate(QDate::currentDate());
    resetKind();
    proposeNumber();
    // Must be false when recomputeTotal runs below, or the new voucher would show a total of zero
    // instead of an empty box.
    totalShown_ = false;
    // Two rows are the heading and one empty line to type into.
    MFG1->layOut(2);
    MFG1->hideEditor();
    Text1->clear();
    setState(EntryState::Add);
    recomputeTotal();
}

void VoucherEntryWindow::recomputeTotal() {
    // Once a total has been shown, totalShown_ keeps it showing, so emptying the last amount gives
    // zero rather than a blank box.
    if (!totalShown_ && !MFG1->hasAmount()) {
        // A new voucher shows an empty total box until a line has an amount.
        total_ = VoucherTotal{};
        if (roles_.total) roles_.total->clear();
        return;
    }
    totalShown_ = true;
    const std::optional<VoucherTotal> t = MFG1->total(session_.ExchangeFactor);
    // capPayment reads this flag, because total_ is then zero and any payment would look too
    // large.
    totalBeyondRange_ = !t;
    if (!t) {
        // Beyond the money range: no figure is shown rather than an old one.
        total_ = VoucherTotal{};
        if (roles_.total) roles_.total->clear();
        if (roles_.unpaid) roles_.unpaid->clear();
        return;
    }
    total_ = *t;
    if (roles_.total) {
        roles_.total->setText(total_.text);
        platform::setTotalColour(roles_.total, total_.negative);
    }
}

// Reads the payment afresh from its box, limits it to total_ and shows the rest as unpaid;
// recomputeTotal must have run for the current lines. Windows without both boxes are left alone.
void VoucherEntryWindow::capPayment() {
    if (!roles_.paid || !roles_.unpaid) return;
    if (totalBeyondRange_) {
        roles_.unpaid->clear();
        return;
    }
    const std::optional<Money> paid = common::leadingNumber(platform::boxText(roles_.paid));
    std::optional<Money> unpaid;
    try {
        // With a total of 100.00, a payment of 30 leaves 70.00 unpaid. A payment of 120 leaves
        // zero and is itself rewritten to 100.00 below. The subtraction can overflow, for instance
        // with a huge negative payment, and unpaid then stays unset.
        if (paid) unpaid = *paid > total_.amount ? Money() : total_.amount - *paid;
    } catch (const MoneyOverflow&) {
    }
    if (!unpaid) {
        // A payment the unpaid amount cannot be computed from is refused.
        roles_.paid->clear();
        roles_.unpaid->clear();
        platform::information(this, common::outOfRangeText());
        return;
    }
    if (*paid > total_.amount) roles_.paid->setText(formatAmount(total_.amount));
    roles_.unpaid->setText(formatAmount(*unpaid));
}

// All lines beyond range are marked in the grid but only the first is named in the message. The
// payment is looked at once the lines are in order.
bool VoucherEntryWindow::refuseFiguresBeyondRange() {
    const std::vector<int> beyond = MFG1->markLinesOutOfRange();
    if (!beyond.empty()) {
        platform::information(this, common::outOfRangeLineText(beyond.front()));
        return true;
    }
    if (roles_.paid && !common::leadingNumber(platform::boxText(roles_.paid))) {
        platform::information(this, common::outOfRangeText());
        return true;
    }
    return false;
}

// The column decides, through materialRequestAt, what the picker is asked for; the picker then
// writes into the grid itself.
void VoucherEntryWindow::pickMaterials(int col) {
    masterdata::pickIntoGrid(this, session_, dbs_, materialRequestAt(col), *MFG1, pickerWarehouse());
    recomputeTotal();
}

// Row 0 is the heading, so entry 0 of the result is grid row 1. Blank rows are returned too, which
// keeps that relation for completeShownLines. A column without a lineColumn is display only and is
// skipped.
std::vector<Fields> VoucherEntryWindow::gridLines() const {
    const common::GridLayout& layout = MFG1->layout();
    std::vector<Fields> lines;
    for (int r = 1; r < MFG1->rows(); ++r) {
        Fields f;
        for (int c = 0; c < layout.cols() && c < MFG1->cols(); ++c) {
            const QString& column = layout.columns[size_t(c)].lineColumn;
            if (column.isEmpty()) continue;
            const QString text = platform::cellText(MFG1, r, c);
            if (figureOf(layout, c) == Figure::None) f[column] = text;
            else f[column] = common::leadingNumber(text).value_or(Money());
        }
        lines.push_back(std::move(f));
    }
    return lines;
}

// Lets completeLines work on a copy and writes back only the figures that differ, so other cells
// keep the text as typed. Texts changed by completeLines are not shown. Results are matched to
// rows by position, so completeLines must not reorder or remove lines.
void VoucherEntryWindow::completeShownLines() {
    const std::vector<Fields> shown = gridLines();
    std::vector<Fields> completed = shown;
    completeLines(completed);
    const common::GridLayout& layout = MFG1->layout();
    for (size_t i = 0; i < shown.size() && i < completed.size(); ++i) {
        for (int c = 0; c < layout.cols(); ++c) {
            const QString& column = layout.columns[size_t(c)].lineColumn;
            const Figure fig = figureOf(layout, c);
            if (column.isEmpty() || fig == Figure::None) continue;
            const auto was = shown[i].find(column);
            const auto now = completed[i].find(column);
            if (now == completed[i].end() || !std::holds_alternative<Money>(now->second)) continue;
            if (was != shown[i].end() && was->second == now->second) continue;
            MFG1->setText(int(i) + 1, c, formatFigure(fig, std::get<Money>(now->second)));
        }
    }
}

void VoucherEntryWindow::showLines(const StoredVoucher& v) {
    const std::vector<Fields>& lines = v.lines;
    // Stops the linesChanged handler from completing stored figures. The guard puts the flag back
    // even when a lookup below throws, which the callers catch.
    const QScopedValueRollback<bool> storedLines(showingStored_, true);
    const common::GridLayout& layout = MFG1->layout();
    // Leaves the heading row only; the lines are then built in memory and appended in one call.
    MFG1->layOut(1);
    std::vector<QStringList> rows;
    rows.reserve(lines.size());
    for (const Fields& line : lines) {
        QStringList cells;
        for (int c = 0; c < layout.cols(); ++c) {
            const QString& column = layout.columns[size_t(c)].lineColumn;
            QString cell;
            if (!column.isEmpty()) {
                const Figure fig = figureOf(layout, c);
                const auto it = line.find(column);
                if (fig == Figure::None) cell = textOf(line, column);
                else if (it != line.end() && std::holds_alternative<Money>(it->second))
                    cell = formatFigure(fig, std::get<Money>(it->second));
            }
            cells << cell;
        }
        rows.push_back(std::move(cells));
    }
    // The catalogue's fields beside each code, all codes read together; a
    // code the catalogue no longer holds keeps its line with empty fields.
    QStringList codeColumns;
    for (const common::LineSide& side : layout.sides)
        if (side.code >= 0 && side.code < layout.cols() && !layout.columns[size_t(side.code)].lineColumn.isEmpty())
            codeColumns << layout.columns[size_t(side.code)].lineColumn;
    QHash<QString, common::CatalogueMaterial> materials =
        rows.empty() ? QHash<QString, common::CatalogueMaterial>()
                     : common::lookUpVoucherMaterials(dbs_.AccountSetDatabase, kind_.lineTable, kind_.numberColumn,
                                                      codeColumns, v.number);
    // A line another workstation changed since the lines were read is looked
    // up by its code, so every line shown has its fields.
    QSet<QString> missing;
    for (const QStringList& cells : rows)
        for (const common::LineSide& side : layout.sides)
            if (side.code >= 0 && side.code < cells.size() && !cells[side.code].isEmpty() &&
                !materials.contains(cells[side.code]))
                missing.insert(cells[side.code]);
    if (!missing.isEmpty())
        materials.insert(common::lookUpMaterials(dbs_.AccountSetDatabase, QStringList(missing.begin(), missing.end())));
    for (QStringList& cells : rows) {
        for (const common::LineSide& side : layout.sides) {
            if (side.code < 0 || side.code >= cells.size()) continue;
            const auto m = materials.constFind(cells[side.code]);
            if (m == materials.cend()) continue;
            const QString fields[] = {m->name, m->spec, m->unit, m->brand, m->origin};
            // The five fields go into neighbouring columns: with name at column 3 they fill 3 to
            // 7. A layout must keep this order, and fields past the last column are dropped.
            for (int k = 0; k < 5 && side.name + k < cells.size(); ++k) cells[side.name + k] = fields[k];
        }
    }
    if (!rows.empty()) MFG1->appendLines(rows);
    MFG1->hideEditor();
}

// Returns false without a message when the number is not found, and after a warning when the
// database fails. The state, Text1 and the posted mark change only once head and lines have been
// shown.
bool VoucherEntryWindow::openStored(const QString& number) {
    std::optional<StoredVoucher> v;
    try {
        v = LoadVoucher(dbs_.AccountSetDatabase, kind_, number);
        if (!v) return false;
        showHead(v->head);
        showLines(*v);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return false;
    }
    if (roles_.number) roles_.number->setText(v->number);
    numberTyped_ = true;
    Text1->setText(v->number);
    if (roles_.posted) roles_.posted->setChecked(v->posted);
    setState(EntryState::Browse);
    totalShown_ = true;  // a stored voucher shows its total, zero included
    recomputeTotal();
    return true;
}

void VoucherEntryWindow::editVoucher() {
    const QString number = roles_.number ? platform::boxText(roles_.number) : storedNumber();
    if (refuse(roles_.posted && roles_.posted->isChecked(), withNumber(kind_.messages.postedNoEdit, number))) return;
    // Adds an empty line for new material while there is room: with a rowLimit of 20, 18 rows
    // become 19 and 19 stay as they are.
    if (MFG1->rows() < MFG1->layout().rowLimit - 1) MFG1->setRows(MFG1->rows() + 1);
    setState(EntryState::Edit);
}

void VoucherEntryWindow::deleteLine() {
    const QString number = roles_.number ? platform::boxText(roles_.number) : storedNumber();
    if (refuse(roles_.posted && roles_.posted->isChecked(), withNumber(kind_.messages.postedNoDelete, number))) return;
    if (refuse(state_ != EntryState::Edit, kDeleteLineOutsideEdit)) return;
    const int r = MFG1->row();
    if (r < 1) return;
    // The question names the material of the first side, so every layout used here needs at least
    // one side.
    const common::LineSide& side = MFG1->layout().sides.front();
    const QString question =
        kind_.messages.confirmDeleteLine.isEmpty() ? kConfirmDeleteLine : kind_.messages.confirmDeleteLine;
    if (!platform::askYesNo(this, withNumber(question, MFG1->text(r, side.name)))) return;
    // The row itself stays, and its first two columns keep their content; only the cells from
    // column 2 on are emptied.
    for (int c = 2; c < MFG1->cols(); ++c) MFG1->setText(r, c, QString());
    // The open editor shows the emptied cell with no undo of the deleted text.
    MFG1->echoCurrentCell();
    // The emptied line no longer counts in the total.
    recomputeTotal();
}

// A posted voucher is refused first, then one that was never saved, and only then is the user
// asked. Any failure leaves the window open.
void VoucherEntryWindow::deleteVoucher() {
    const QString shown = roles_.number ? platform::boxText(roles_.number) : storedNumber();
    if (refuse(roles_.posted && roles_.posted->isChecked(), withNumber(kind_.messages.postedNoDelete, shown))) return;
    if (refuse(storedNumber().isEmpty(), kind_.messages.deleteNotSaved)) return;
    if (!platform::askYesNo(this, withNumber(kind_.messages.confirmDelete, storedNumber()))) return;
    const DeleteResult r = DeleteVoucher(dbs_.AccountSetDatabase, session_, kind_, storedNumber());
    // A moved period has its own notice in place of r.message, so it is tested before the general
    // result.
    if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
    platform::information(this, r.message);
    if (!r) return;
    // The list is told to reload before the window closes.
    emit listReloadRequested();
    accept();
}

// Goes through range check, the kind's own check, duplicate check and question before anything is
// written. The state turns to Browse only after SaveVoucher succeeds, so a refusal on the way
// keeps the entries in Add or Edit. In Browse there is nothing to store and only the list is
// refreshed.
void VoucherEntryWindow::save() {
    MFG1->hideEditor();
    if (state_ == EntryState::Browse) {
        enableKinds(false);
        emit listReloadRequested();
        return;
    }
    if (refuseFiguresBeyondRange()) return;
    if (!checkBeforeSave()) return;
    const QString number = roles_.number ? platform::boxText(roles_.number) : QString();
    // A typed number another voucher holds is refused before the question.
    if (state_ == EntryState::Add && numberTyped_ && number != storedNumber()) {
        try {
            if (LoadVoucher(dbs_.AccountSetDatabase, kind_, number)) {
                platform::information(this, kind_.messages.duplicateNumber);
                enableKinds(false);
                emit listReloadRequested();
                return;
            }
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
            return;
        }
    }
    const QString& question = state_ == EntryState::Edit && !kind_.messages.confirmSaveEdit.isEmpty()
                                  ? kind_.messages.confirmSaveEdit
                                  : kind_.messages.confirmSave;
    if (!platform::askYesNo(this, withNumber(question, number))) {
        enableKinds(false);
        emit listReloadRequested();
        return;
    }
    // What the save stores is what the grid and the total box show.
    completeShownLines();
    recomputeTotal();
    VoucherData v;
    v.number = number;
    v.numberTyped = numberTyped_;
    v.head = headFields();
    v.lines = gridLines();
    // Filled only for an edit, with the number the voucher is stored under; a new voucher passes
    // an empty text.
    const QString stored = state_ == EntryState::Edit ? storedNumber() : QString();
    const SaveResult r = SaveVoucher(dbs_.AccountSetDatabase, session_, kind_, v, stored);
    if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
    if (!r) {
        platform::information(this, r.message);
        return;
    }
    // Both boxes take the number the save returned rather than the one sent to it, so later edits,
    // deletes and prints refer to the stored voucher.
    Text1->setText(r.number);
    if (roles_.number) roles_.number->setText(r.number);
    numberTyped_ = true;
    setState(EntryState::Browse);
    platform::information(this, r.message);
    // Reads the lines back so the grid shows what was stored. An error here is only warned about:
    // the save has already succeeded and the window is in Browse.
    try {
        if (const auto v2 = LoadVoucher(dbs_.AccountSetDatabase, kind_, r.number)) showLines(*v2);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
    recomputeTotal();
    emit listReloadRequested();
}

// Adds boxes 9 and 10 to the shared head; a window without them prints both as empty.
prints::VoucherPrintHead VoucherEntryWindow::printHead() const {
    prints::VoucherPrintHead h = shownPrintHead();
    h.contractNumber = TB1.contains(9) ? platform::boxText(TB1(9)) : QString();
    h.invoiceNumber = TB1.contains(10) ? platform::boxText(TB1(10)) : QString();
    return h;
}

void VoucherEntryWindow::print() {
    if (!kind_.print) return;
    prints::VoucherPrintRequest request;
    request.kind = *kind_.print;
    request.head = printHead();
    // The stored number is printed, not the one in the box, so a number merely proposed or typed
    // does not reach the paper. The request carries no grid lines, only the kind and the head.
    request.head.number = storedNumber();
    prints::PrintVoucher(this, session_, dbs_, request);
}

}  // namespace vurn::vouchers
