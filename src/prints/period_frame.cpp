#include "queries/period_frame.h"

#include "common/account_period.h"
#include "platform/geometry.h"

namespace vurn::queries {

using platform::placeTwips;
using reports::DateMode;

PeriodFrame::PeriodFrame(QWidget* parent, int left, int top, const PeriodFrameIndexes& ix,
                         platform::ControlArray<QRadioButton>& options, platform::ControlArray<QComboBox>& combos,
                         platform::ControlArray<QDateEdit>& dates)
    : ix_(ix), options_(options), combos_(combos), dates_(dates), frame_(new QGroupBox(QStringLiteral("日期限定"), parent)) {
    placeTwips(frame_, left, top, 3795, kHeightTwips);
    auto* all = options_.add(ix.all, new QRadioButton(QStringLiteral("全部凭单"), frame_));
    placeTwips(all, 150, 240, 1200, 255);
    auto* byPeriod = options_.add(ix.byPeriod, new QRadioButton(QStringLiteral("按账套年月"), frame_));
    placeTwips(byPeriod, 150, 540, 1300, 255);
    auto* year = combos_.add(ix.year, new QComboBox(frame_));
    // A typed year or month is used as it stands and never joins the list.
    year->setEditable(true);
    year->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(year, 1500, 510, 900, 300);
    auto* yearLabel = new QLabel(QStringLiteral("年"), frame_);
    placeTwips(yearLabel, 2430, 540, 240, 255);
    auto* month = combos_.add(ix.month, new QComboBox(frame_));
    month->setEditable(true);
    month->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(month, 2700, 510, 700, 300);
    auto* monthLabel = new QLabel(QStringLiteral("月"), frame_);
    placeTwips(monthLabel, 3430, 540, 240, 255);
    auto* byDates = options_.add(ix.byDates, new QRadioButton(QStringLiteral("按业务日期"), frame_));
    placeTwips(byDates, 150, 840, 1300, 255);
    auto* from = dates_.add(ix.from, new QDateEdit(frame_));
    auto* to = dates_.add(ix.to, new QDateEdit(frame_));
    for (QDateEdit* d : {from, to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    placeTwips(from, 150, 1110, 1500, 300);
    auto* between = new QLabel(QStringLiteral("至"), frame_);
    placeTwips(between, 1740, 1140, 240, 255);
    placeTwips(to, 2070, 1110, 1500, 300);
    for (QRadioButton* o : {all, byPeriod, byDates})
        QObject::connect(o, &QRadioButton::toggled, frame_, [this](bool on) {
            if (on) enableBoxes();
        });
}

void PeriodFrame::load(const db::Connection& c, const QString& curMonth, const QDate& today) {
    QComboBox* month = combos_(ix_.month);
    month->clear();
    for (int m = 1; m <= 12; ++m) month->addItem(QString::number(m));
    month->setEditText(curMonth);
    dates_(ix_.to)->setDate(today);
    dates_(ix_.from)->setDate(today.addDays(-30));
    choose(DateMode::All);
    QComboBox* year = combos_(ix_.year);
    year->clear();
    year->setEditText(QString::number(today.year()));
    year->addItems(common::accountYears(c));
    year->setEditText(QString::number(today.year()));
}

void PeriodFrame::choose(DateMode mode) {
    const int index = mode == DateMode::All ? ix_.all : mode == DateMode::AccountPeriod ? ix_.byPeriod : ix_.byDates;
    options_(index)->setChecked(true);
    enableBoxes();
}

DateMode PeriodFrame::chosen() const {
    if (options_(ix_.byPeriod)->isChecked()) return DateMode::AccountPeriod;
    if (options_(ix_.byDates)->isChecked()) return DateMode::BusinessDates;
    return DateMode::All;
}

void PeriodFrame::enableBoxes() {
    const DateMode m = chosen();
    combos_(ix_.year)->setEnabled(m == DateMode::AccountPeriod);
    combos_(ix_.month)->setEnabled(m == DateMode::AccountPeriod);
    dates_(ix_.from)->setEnabled(m == DateMode::BusinessDates);
    dates_(ix_.to)->setEnabled(m == DateMode::BusinessDates);
}

reports::ReportPeriod PeriodFrame::period() const {
    reports::ReportPeriod p;
    p.mode = chosen();
    p.yearText = combos_(ix_.year)->currentText();
    p.monthText = combos_(ix_.month)->currentText();
    p.from = dates_(ix_.from)->date();
    p.to = dates_(ix_.to)->date();
    return p;
}

}  // namespace vurn::queries
