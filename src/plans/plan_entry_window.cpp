/*
 * Builds the plan form and moves it between the add, modify and browse states. A new window starts
 * in add with a proposed number; opening or saving a plan leads to browse, and the modify button
 * leads from there to modify. storedNumber_ ties the screen to a stored plan: while it is empty,
 * modify and delete refuse. numberTyped_ decides whether a save looks for a duplicate, and
 * totalShown_ whether edits refresh the total. A successful save or delete signals the list to
 * reload.
 */
#include "plans/plan_entry_window.h"

#include "common/account_period.h"
#include "common/line_arithmetic.h"
#include "common/period_notice.h"
#include "common/text.h"
#include "common/voucher_number.h"
#include "db/column_width.h"
#include "masterdata/pickers/pickers.h"
#include "plans/plan_print.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <QToolButton>

namespace vurn::plans {

using platform::placeTwips;

namespace {

// Grid columns of a plan line.
constexpr int kIdColumn = 1;
// These must match the order in which showLines fills a row: 0 blank, 1 id, 2 code, 3 name, 4 to 7
// spec, unit, brand and origin, 8 quantity, 9 amount.
constexpr int kCodeColumn = 2;
constexpr int kNameColumn = 3;
constexpr int kQuantityColumn = 8;
constexpr int kAmountColumn = 9;

}  // namespace

QString planStateCaption(PlanState s) {
    switch (s) {
    case PlanState::Add: return QStringLiteral("[增加状态]");
    case PlanState::Modify: return QStringLiteral("[修改状态]");
    case PlanState::Browse: break;
    }
    return QStringLiteral("[浏览状态]");
}

// " 2024 " gives 2024 and "0024" gives 24, while "0000", "24a" and "20245" give nothing. The
// length check comes before the conversion, so toInt cannot overflow; a sign or a full-width digit
// fails the digit test.
std::optional<int> planYear(const QString& text) {
    const QString t = common::trimBlanks(text);
    if (t.isEmpty() || t.size() > 4) return std::nullopt;
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    const int year = t.toInt();
    if (year < 1) return std::nullopt;
    return year;
}

// Loads last, because addNew writes to the boxes, the grid and Label2(5), which must exist by
// then. kind_ refers to the static record that planKind returns, so it outlives the window.
PlanEntryWindow::PlanEntryWindow(Session& session, db::Databases& databases, PlanKind kind, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), kind_(planKind(kind)) {
    setWindowTitle(kind_.entryCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(9165, 6700);

    // Sits 30 twips below the given top, so a label at 660 lands at 690 beside its box at 660. The
    // label is returned for the caller to set its buddy.
    const auto label = [this](int index, const char* caption, int left, int top, int width = 1300) {
        auto* l = Label2.add(index, new QLabel(QString::fromUtf8(caption), this));
        placeTwips(l, left, top + 30, width, 255);
        return l;
    };
    const auto box = [this](int index, int left, int top, int width) {
        auto* e = TB1.add(index, new QLineEdit(this));
        placeTwips(e, left, top, width, 285);
        return e;
    };

    // The heading line: the monthly plan's year and month stand before it.
    Label1 = new QLabel(kind_.heading, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setPointSizeF(14);
    heading.setBold(true);
    Label1->setFont(heading);
    if (kind_.monthly) {
        CB1 = new QComboBox(this);
        CB1->setObjectName(QStringLiteral("CB1"));
        CB1->setEditable(true);
        CB1->setInsertPolicy(QComboBox::NoInsert);
        placeTwips(CB1, 2100, 180, 1000, 300);
        placeTwips(Label5.add(0, new QLabel(QStringLiteral("年"), this)), 3150, 210, 300, 255);
        CY1 = new QComboBox(this);
        CY1->setObjectName(QStringLiteral("CY1"));
        for (int m = 1; m <= 12; ++m) CY1->addItem(QString::number(m));
        placeTwips(CY1, 3480, 180, 800, 300);
        placeTwips(Label5.add(1, new QLabel(QStringLiteral("月"), this)), 4330, 210, 300, 255);
        placeTwips(Label1, 4700, 120, 2600, 420);
        if (QLineEdit* year = CB1->lineEdit()) year->setMaxLength(4);
    } else {
        placeTwips(Label1, 2500, 120, 4000, 420);
    }
    placeTwips(Label2.add(5, new QLabel(this)), 7500, 210, 1400, 255);

    label(0, "计划编号(&N)：", 270, 660)->setBuddy(box(0, 1600, 660, 2000));
    DTP1 = new QDateEdit(this);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP1->setCalendarPopup(true);
    placeTwips(DTP1, 5200, 660, 1500, 285);
    label(7, "填报日期(&T)：", 3900, 660)->setBuddy(DTP1);
    Check1 = new QCheckBox(QStringLiteral("审核标志"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setEnabled(false);  // the lists set the mark, never the form
    placeTwips(Check1, 7300, 660, 1400, 285);

    label(4, "工程名称(&M)：", 270, 1020)->setBuddy(box(4, 1600, 1020, 5100));
    Label3 = new QLabel(QStringLiteral("记账本位币"), this);
    placeTwips(Label3, 6900, 1050, 1000, 255);
    Label4 = new QLabel(this);
    placeTwips(Label4, 7900, 1050, 1000, 255);

    MFG1 = new common::EntryGrid(kind_.grid, this);
    MFG1->setObjectName(QStringLiteral("MFG1"));
    MFG1->editor()->setObjectName(QStringLiteral("TB2"));
    MFG1->pickerButton()->setObjectName(QStringLiteral("IB1"));
    placeTwips(MFG1, 270, 1470, 8625, 3585);
    MFG1->setCodeLookup([this](const QString& code) { return common::lookUpMaterial(dbs_.CommonDatabase, code); });
    MFG1->setCellLimit(kCodeColumn, db::textColumnWidth(db::DatabaseKind::AccountSet, kind_.lineTable, QStringLiteral("WZBM")));
    // The picker writes into the grid from outside, so the total is worked out again when it
    // returns.
    connect(MFG1, &common::EntryGrid::pickerRequested, this, [this](int) {
        masterdata::pickIntoGrid(this, session_, dbs_, kind_.picker, *MFG1);
        recomputeTotal();
    });
    connect(MFG1, &common::EntryGrid::linesChanged, this, [this] { recomputeTotal(); });

    QLineEdit* total = box(3, 1700, 5160, 7195);
    placeTwips(total, 1700, 5160, 7195, 330);
    label(3, "人民币（大写）：", 270, 5180, 1400)->setBuddy(total);
    total->setReadOnly(true);
    QFont totalFont = total->font();
    totalFont.setFamilies(QStringList{QStringLiteral("SimSun")} + totalFont.families());
    totalFont.setPointSizeF(10.5);
    totalFont.setBold(true);
    total->setFont(totalFont);

    label(1, "填报人(&B)：", 270, 5580)->setBuddy(box(1, 1600, 5580, 2000));
    label(2, "审核人(&H)：", 3900, 5580)->setBuddy(box(2, 5200, 5580, 2000));

    const auto limit = [this](int index, const char* column) {
        platform::limitToColumn(TB1(index), db::DatabaseKind::AccountSet, kind_.headTable, QString::fromLatin1(column));
    };
    limit(0, "BH");
    limit(1, "ZDR");
    limit(2, "SHR");
    limit(4, "MC");
    // textEdited fires for typing but not for setText, so a number from proposeNumber does not
    // count as typed.
    connect(TB1(0), &QLineEdit::textEdited, this, [this] { numberTyped_ = true; });

    const std::pair<int, const char*> buttons[] = {
        {DeleteLine, "删除明细"}, {Add, "&A 增 加"},   {Modify, "&E 修 改"}, {Save, "&S 保 存"},
        {Delete, "&D 删 除"},     {Print, "&P 打 印"}, {Quit, "&Q 退 出"},
    };
    // Buttons are 1155 wide in steps of 1230, with a wider step after the delete-line button: the
    // lefts run 270, 1530, 2760 and so on to 7680, and the last one ends at 8835 of 9165.
    int left = 270;
    for (const auto& [i, caption] : buttons) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(caption), this));
        // Otherwise Enter in a box could press a button, as a dialog gives that key to its
        // auto-default buttons.
        b->setAutoDefault(false);
        placeTwips(b, left, 6060, 1155, 465);
        left += i == DeleteLine ? 1260 : 1230;
    }
    ImageButton1.onClicked([this](int i) { buttonClicked(i); });

    keys().bindFocus(u'N', TB1(0));
    keys().bindFocus(u'B', TB1(1));
    keys().bindFocus(u'H', TB1(2));
    keys().bindFocus(u'M', TB1(4));
    keys().bindFocus(u'T', DTP1);

    applySkin(session_.SkinFile);
    // The load: the monthly plan's year list and the current period, then a
    // new plan with the account set's name as its project.
    if (kind_.monthly) {
        // A failed read of the years costs the drop-down entries alone: the current year is still
        // put into the editable box.
        try {
            CB1->addItems(common::accountYears(dbs_.AccountSetDatabase));
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
        }
        CB1->setEditText(session_.CurYear);
        // The index is the month less one, so "7" selects index 6. Text that is no number converts
        // to 0 and is clamped to 1, which shows January.
        CY1->setCurrentIndex(std::clamp(session_.CurMonth.toInt(), 1, 12) - 1);
    }
    // Must come before the project name is set, because for the whole-project plan it clears box
    // 4.
    addNew();
    TB1(4)->setText(session_.CurSetName);
}

void PlanEntryWindow::buttonClicked(int index) {
    switch (index) {
    case Quit: reject(); break;
    case Print: print(); break;
    case Delete: deletePlan(); break;
    case Modify: modify(); break;
    case Save: save(); break;
    case Add: addNew(); break;
    case DeleteLine: deleteLine(); break;
    default: break;
    }
}

// Hands the check's result back, so a caller can test, tell the user and leave in one statement.
bool PlanEntryWindow::refuse(bool failed, const QString& text) {
    if (failed) platform::information(this, text);
    return failed;
}

// Modify leaves the number box alone. It is reached from browse, which disabled the box, so a
// stored plan's number stays locked until addNew.
void PlanEntryWindow::setState(PlanState s) {
    state_ = s;
    Label2(5)->setText(planStateCaption(s));
    if (s == PlanState::Add) TB1(0)->setEnabled(true);
    if (s == PlanState::Browse) TB1(0)->setEnabled(false);
    MFG1->setSelectionBehavior(s == PlanState::Browse ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// On a database error the box stays empty, and save refuses until a number is typed. Clearing
// numberTyped_ makes save skip its duplicate check for a proposed number.
void PlanEntryWindow::proposeNumber() {
    try {
        TB1(0)->setText(NextVoucherNumber(dbs_.AccountSetDatabase, session_, kind_.letter, kind_.document));
    } catch (const db::DbError& e) {
        TB1(0)->clear();
        platform::warning(this, e.userText());
    }
    numberTyped_ = false;
}

// Emptying storedNumber_ cuts the tie to the plan shown before, so modify and delete refuse and
// the next save makes a new plan. The number is proposed after the boxes are cleared, or it would
// be wiped.
void PlanEntryWindow::addNew() {
    // The monthly form keeps its project name, year and month for the next plan.
    for (int i = 0; i <= (kind_.monthly ? 3 : 4); ++i) TB1(i)->clear();
    DTP1->setDate(QDate::currentDate());
    TB1(1)->setText(session_.OperatorName);
    Label4->setText(QLatin1Char('[') + session_.BaseCurrency + QLatin1Char(']'));
    // The plan shown before may have been audited; the new one is not.
    Check1->setChecked(false);
    storedNumber_.clear();
    totalShown_ = false;
    MFG1->layOut(2);
    MFG1->hideEditor();
    proposeNumber();
    setState(PlanState::Add);
}

void PlanEntryWindow::showTotal(const QString& text, bool negative) {
    TB1(3)->setText(text);
    platform::setTotalColour(TB1(3), negative);
}

// totalShown_ is a latch: once an amount was seen, or a plan loaded or saved, later calls keep
// updating, so removing the last amount does not leave the old total standing. addNew releases it.
void PlanEntryWindow::recomputeTotal() {
    if (!totalShown_ && !MFG1->hasAmount()) return;  // a new plan shows no total until an amount is typed
    totalShown_ = true;
    const std::optional<VoucherTotal> t = MFG1->total(session_.ExchangeFactor);
    if (!t) {
        // Beyond the money range: no figure rather than an old one.
        TB1(3)->clear();
        return;
    }
    showTotal(t->text, t->negative);
}

// Fills each row in grid column order, column 0 empty. A line with id 0 gets a blank id cell.
void PlanEntryWindow::showLines(const std::vector<PlanLine>& lines) {
    MFG1->layOut(1);
    std::vector<QStringList> rows;
    for (const PlanLine& l : lines)
        rows.push_back({QString(), l.id ? QString::number(l.id) : QString(), l.code, l.name, l.spec, l.unit, l.brand,
                        l.origin, formatQuantity(l.quantity), formatAmount(l.amount)});
    if (!rows.empty()) MFG1->appendLines(rows);
    MFG1->hideEditor();
}

// Plan lines start at row 1. Emptied rows are not dropped here: they go to the store with empty
// code and name and zero figures. The other columns, the id among them, are not read.
std::vector<PlanLine> PlanEntryWindow::gridLines() const {
    std::vector<PlanLine> lines;
    for (int r = 1; r < MFG1->rows(); ++r) {
        PlanLine l;
        l.code = platform::cellText(MFG1, r, kCodeColumn);
        l.name = platform::cellText(MFG1, r, kNameColumn);
        // A cell counts by the number it begins with, 0 when it has none.
        l.quantity = common::leadingNumber(platform::cellText(MFG1, r, kQuantityColumn)).value_or(Money());
        l.amount = common::leadingNumber(platform::cellText(MFG1, r, kAmountColumn)).value_or(Money());
        lines.push_back(l);
    }
    return lines;
}

// Loads first and touches the widgets after, so a failed load leaves the window as it was. A
// database error is reported here, then answered with false like a missing plan.
bool PlanEntryWindow::openStored(const QString& number) {
    std::optional<StoredPlan> p;
    try {
        p = LoadPlan(dbs_.AccountSetDatabase, kind_.kind, number);
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
        return false;
    }
    if (!p) return false;
    const PlanHead& h = p->head;
    TB1(0)->setText(h.number);
    TB1(1)->setText(h.maker);
    TB1(2)->setText(h.auditor);
    // This is the stored text, not a sum over the lines; a leading 负 (minus) selects the negative
    // colouring.
    showTotal(h.totalText, h.totalText.startsWith(u'负'));
    TB1(4)->setText(h.projectName);
    // The stored date shows, so a modify-save keeps it.
    if (h.date.isValid()) DTP1->setDate(h.date);
    Check1->setChecked(h.audited);
    if (kind_.monthly) {
        CB1->setEditText(QString::number(h.year));
        if (h.month >= 1 && h.month <= 12) CY1->setCurrentIndex(h.month - 1);
    }
    showLines(p->lines);
    storedNumber_ = h.number;
    numberTyped_ = true;
    totalShown_ = true;
    setState(PlanState::Browse);
    return true;
}

void PlanEntryWindow::print() {
    PlanPrintRequest r;
    r.kind = kind_.kind;
    r.number = platform::boxText(TB1(0));
    r.date = DTP1->date();
    r.maker = platform::boxText(TB1(1));
    r.auditor = platform::boxText(TB1(2));
    r.totalText = platform::boxText(TB1(3));
    if (kind_.monthly) r.periodText = planPeriodText(platform::boxText(CB1), platform::boxText(CY1));
    PrintPlan(this, session_, dbs_, r);
}

// Works on the stored number, not on the box. The mark on screen may be out of date, so the store
// can still answer Audited. A moved period or a failure leaves the form open without a reload;
// another refusal reloads the list and stays open; success reloads and closes.
void PlanEntryWindow::deletePlan() {
    const QString shown = platform::boxText(TB1(0));
    if (refuse(Check1->isChecked(), withNumber(texts::kDeleteAudited, shown))) return;
    if (refuse(storedNumber_.isEmpty(), texts::kDeleteNotSaved)) return;
    if (!platform::askYesNo(this, withNumber(texts::kConfirmDelete, storedNumber_))) return;
    const PlanResult r = DeletePlan(dbs_.AccountSetDatabase, session_, kind_.kind, storedNumber_);
    if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
    if (r.outcome == PlanOutcome::Failed) {
        platform::warning(this, r.message);
        return;
    }
    platform::information(this, r.message);
    if (!r) {
        // Audited or deleted elsewhere meanwhile: the form shows it no more as it was.
        if (r.outcome == PlanOutcome::Audited) Check1->setChecked(true);
        emit listReloadRequested();
        return;
    }
    emit listReloadRequested();
    accept();
}

void PlanEntryWindow::modify() {
    const QString shown = platform::boxText(TB1(0));
    if (refuse(Check1->isChecked(), withNumber(texts::kModifyAudited, shown))) return;
    // Only the plan the form opened or saved is modified: a number typed
    // while adding never replaces another plan.
    if (refuse(storedNumber_.isEmpty(), texts::kModifyNotSaved)) return;
    if (!platform::askYesNo(this, withNumber(texts::kConfirmModify, storedNumber_))) return;
    setState(PlanState::Modify);
    // Adds a row below the present ones, where a new line can be entered.
    MFG1->setRows(MFG1->rows() + 1);
}

// The checks come before the question and the question before the write, so a No stores nothing.
// Adding saves under the number in the box, modifying under storedNumber_. In browse the call ends
// silently.
void PlanEntryWindow::save() {
    MFG1->hideEditor();
    if (state_ == PlanState::Browse) return;
    const bool adding = state_ == PlanState::Add;
    const QString number = adding ? platform::boxText(TB1(0)) : storedNumber_;
    if (adding && refuse(common::trimBlanks(number).isEmpty(), texts::kNumberEmpty)) return;
    if (adding && numberTyped_) {
        try {
            if (refuse(PlanIsSaved(dbs_.AccountSetDatabase, kind_.kind, number), texts::kDuplicateNumber)) return;
        } catch (const db::DbError& e) {
            platform::warning(this, e.userText());
            return;
        }
    }
    // A figure beyond the money range is refused, naming its line.
    if (const std::vector<int> beyond = MFG1->markLinesOutOfRange(); !beyond.empty()) {
        platform::information(this, common::outOfRangeLineText(beyond.front()));
        return;
    }
    PlanData p;
    if (kind_.monthly) {
        const std::optional<int> year = planYear(platform::boxText(CB1));
        if (refuse(!year, texts::kBadYear)) return;
        p.year = *year;
        p.month = CY1->currentIndex() + 1;
    }
    if (!platform::askYesNo(this, withNumber(adding ? texts::kConfirmSave : texts::kConfirmModifySave, number))) return;
    // The total is the lines' own at the moment of saving, whatever started the save.
    totalShown_ = true;
    recomputeTotal();
    p.number = number;
    p.numberTyped = numberTyped_;
    p.projectName = platform::boxText(TB1(4));
    p.date = DTP1->date();
    p.maker = platform::boxText(TB1(1));
    p.auditor = platform::boxText(TB1(2));
    p.lines = gridLines();
    const PlanResult r = SavePlan(dbs_.AccountSetDatabase, session_, kind_.kind, p, adding ? QString() : storedNumber_);
    if (r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
    // The form keeps its state and entries, so the user can correct them and save again. An audit
    // reported by the store is copied to the mark, so the next modify or delete is refused at
    // once.
    if (!r) {
        if (r.outcome == PlanOutcome::Failed) platform::warning(this, r.message);
        else platform::information(this, r.message);
        if (r.outcome == PlanOutcome::Audited) Check1->setChecked(true);
        return;
    }
    // Takes the number and total from the store's result rather than from the screen. From here on
    // modify and delete accept the plan.
    storedNumber_ = r.number;
    TB1(0)->setText(r.number);
    numberTyped_ = true;
    showTotal(r.total.text, r.total.negative);
    // Reads the lines back so that the grid shows them as stored, ids included. If that fails the
    // plan is saved all the same, so the form warns and still goes on to browse.
    try {
        showLines(LoadPlanLines(dbs_.AccountSetDatabase, kind_.kind, {r.number}));
    } catch (const db::DbError& e) {
        platform::warning(this, e.userText());
    }
    platform::information(this, r.message);
    emit listReloadRequested();
    setState(PlanState::Browse);
}

// Empties the row instead of removing it, so the rows below keep their places. The database sees
// the change with the next save.
void PlanEntryWindow::deleteLine() {
    if (refuse(Check1->isChecked(), withNumber(texts::kDeleteAudited, platform::boxText(TB1(0))))) return;
    if (refuse(state_ != PlanState::Modify, texts::kDeleteLineOutsideModify)) return;
    const int r = MFG1->row();
    if (r < 1) return;
    if (!platform::askYesNo(this, withNumber(texts::kConfirmDeleteLine, MFG1->text(r, kNameColumn)))) return;
    for (int c = kCodeColumn; c < MFG1->cols(); ++c) MFG1->setText(r, c, QString());
    MFG1->setText(r, kIdColumn, QString());
    // The open editor shows the emptied cell with no undo of the deleted text.
    MFG1->echoCurrentCell();
    recomputeTotal();
}

}  // namespace vurn::plans
