/*
 * Builds the date frame and keeps its options and boxes in step. The controls are entered in the
 * dialog's own control arrays, which the object holds by reference, so the arrays must outlive it.
 * A DateMode drives the rest: choose checks an option and enables its boxes, chosen reads the
 * option back, and period gathers mode and boxes into a ReportPeriod. load chooses the option
 * first and then fills the boxes.
 */
#include "prints/period_frame.h"

#include "common/account_period.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::prints {

namespace {

void place(QWidget* w, const QRect& twips) { platform::placeTwips(w, twips.x(), twips.y(), twips.width(), twips.height()); }

QLabel* unitLabel(const char* text, QWidget* frame, const QRect& at, Qt::Alignment alignment) {
    auto* l = new QLabel(QString::fromUtf8(text), frame);
    // An empty alignment leaves the label's default in place.
    if (alignment) l->setAlignment(alignment);
    place(l, at);
    return l;
}

}  // namespace

// Only the frame moves with left and top; the other rectangles are relative to it. Each unit label
// starts 30 twips after its box: the year box ends at 1500 + 900 = 2400 and its label begins at
// 2430.
PeriodFrameLayout queryPeriodLayout(int left, int top) {
    PeriodFrameLayout l;
    l.frame = {left, top, 3795, 1530};
    l.options = {QRect{150, 240, 1200, 255}, QRect{150, 540, 1300, 255}, QRect{150, 840, 1300, 255}};
    l.year = {1500, 510, 900, 300};
    l.yearUnit = {2430, 540, 240, 255};
    l.month = {2700, 510, 700, 300};
    l.monthUnit = {3430, 540, 240, 255};
    l.from = {150, 1110, 1500, 300};
    l.between = {1740, 1140, 240, 255};
    l.to = {2070, 1110, 1500, 300};
    return l;
}

void loadPeriodBoxes(QComboBox* year, QComboBox* month, QDateEdit* from, QDateEdit* to, const db::Connection& c,
                     const QString& curMonth, const QDate& today) {
    if (month) {
        month->clear();
        for (int m = 1; m <= 12; ++m) month->addItem(QString::number(m));
        // Set after the items, because adding the first item to an empty box makes it current and
        // replaces the shown text.
        month->setEditText(curMonth);
    }
    if (to) to->setDate(today);
    // With today at 2024-03-31 the first date becomes 2024-03-01.
    if (from) from->setDate(today.addDays(-30));
    if (!year) return;
    // The calendar year, listed or not; it still shows when YY cannot be read.
    const QString shown = QString::number(today.year());
    year->clear();
    year->setEditText(shown);
    year->addItems(common::accountYears(c));
    // Set a second time because filling the empty list makes its first year current and overwrites
    // the text set before.
    year->setEditText(shown);
}

// The widgets are children of the frame and are deleted with it. The option handlers capture this
// object's address, so it must stay in place for as long as the frame can send signals.
PeriodFrame::PeriodFrame(QWidget* parent, const PeriodFrameLayout& layout, const PeriodFrameIndexes& ix,
                         platform::ControlArray<QRadioButton>& options, platform::ControlArray<QComboBox>& combos,
                         platform::ControlArray<QDateEdit>& dates, const QString& firstOption)
    : ix_(ix),
      options_(options),
      combos_(combos),
      dates_(dates),
      hasFirst_(!firstOption.isEmpty()),
      frame_(new QGroupBox(QStringLiteral("日期限定"), parent)) {
    place(frame_, layout.frame);
    // Both texts and layout.options are indexed by the value of DateMode, so the modes must keep
    // the values 0 to 2 in this order.
    const QString texts[3] = {firstOption, QStringLiteral("按账套年月"), QStringLiteral("按业务日期")};
    for (const DateMode mode : {DateMode::All, DateMode::AccountPeriod, DateMode::BusinessDates}) {
        // Without the first option nothing is stored under its index, so later code must not ask
        // the array for it.
        if (mode == DateMode::All && !hasFirst_) continue;
        const auto m = size_t(mode);
        auto* o = options_.add(optionIndex(mode), new QRadioButton(texts[m], frame_));
        place(o, layout.options[m]);
        // The button being switched off sends the signal too; only the one switched on decides
        // which boxes are enabled. With the frame as context the connection ends when the frame is
        // destroyed.
        QObject::connect(o, &QRadioButton::toggled, frame_, [this, mode](bool on) {
            if (on) enableBoxes(mode);
        });
    }
    // A typed year or month is used as it stands and never joins the list.
    for (int i : {ix.year, ix.month}) {
        auto* c = combos_.add(i, new QComboBox(frame_));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    place(combos_(ix.year), layout.year);
    yearUnit_ = unitLabel("年", frame_, layout.yearUnit, layout.unitAlignment);
    place(combos_(ix.month), layout.month);
    monthUnit_ = unitLabel("月", frame_, layout.monthUnit, layout.unitAlignment);
    for (int i : {ix.from, ix.to}) {
        auto* d = dates_.add(i, new QDateEdit(frame_));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    }
    place(dates_(ix.from), layout.from);
    between_ = unitLabel("至", frame_, layout.between, layout.betweenAlignment);
    place(dates_(ix.to), layout.to);
}

// Choosing comes before loading, so the option and its enabled boxes are right even if reading the
// years throws.
void PeriodFrame::load(const db::Connection& c, const QString& curMonth, const QDate& today, DateMode initial) {
    choose(initial);
    loadPeriodBoxes(combos_(ix_.year), combos_(ix_.month), dates_(ix_.from), dates_(ix_.to), c, curMonth, today);
}

// Makes the same substitution as choose, so the index of an absent first option is not returned.
int PeriodFrame::optionIndex(DateMode mode) const {
    if (mode == DateMode::All && !hasFirst_) mode = DateMode::AccountPeriod;
    return mode == DateMode::All ? ix_.all : mode == DateMode::AccountPeriod ? ix_.byPeriod : ix_.byDates;
}

void PeriodFrame::choose(DateMode mode) {
    if (mode == DateMode::All && !hasFirst_) mode = DateMode::AccountPeriod;
    options_(optionIndex(mode))->setChecked(true);
    // Called directly because setChecked sends no signal when the option was already checked, and
    // the boxes would then keep their old state.
    enableBoxes(mode);
}

// The first option is not tested itself: with neither of the other two checked the answer is All,
// or the account period where the frame has no first option.
DateMode PeriodFrame::chosen() const {
    if (options_(ix_.byPeriod)->isChecked()) return DateMode::AccountPeriod;
    if (options_(ix_.byDates)->isChecked()) return DateMode::BusinessDates;
    return hasFirst_ ? DateMode::All : DateMode::AccountPeriod;
}

// For DateMode::All both comparisons fail, so all four boxes are disabled.
void PeriodFrame::enableBoxes(DateMode m) {
    combos_(ix_.year)->setEnabled(m == DateMode::AccountPeriod);
    combos_(ix_.month)->setEnabled(m == DateMode::AccountPeriod);
    dates_(ix_.from)->setEnabled(m == DateMode::BusinessDates);
    dates_(ix_.to)->setEnabled(m == DateMode::BusinessDates);
}

// Reads every box, disabled ones included, so the mode tells which values count. Year and month
// stay as text, which lets refusePeriod judge what was typed.
ReportPeriod PeriodFrame::period() const {
    ReportPeriod p;
    p.mode = chosen();
    p.yearText = platform::boxText(combos_(ix_.year));
    p.monthText = platform::boxText(combos_(ix_.month));
    p.from = dates_(ix_.from)->date();
    p.to = dates_(ix_.to)->date();
    return p;
}

}  // namespace vurn::prints
