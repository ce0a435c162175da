#pragma once
// The date frame "日期限定" every report, query and chart dialog shares: the
// options "全部凭单" (a dialog may name it otherwise, or leave it out),
// "按账套年月" (with the year box, "年", the month box, "月") and "按业务日期"
// (two dates with "至" between), each option enabling only its own boxes.
// A dialog gives where the controls stand and the indexes of its arrays.

#include "db/connection.h"
#include "platform/control_array.h"
#include "prints/report_run.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRect>

#include <array>

namespace vurn::prints {

struct PeriodFrameIndexes {
    int all = 0, byPeriod = 1, byDates = 2;  // Option1
    int year = 1, month = 2;                 // CB1
    int from = 0, to = 1;                    // DTP1
};

// Where the controls stand, in twips: the frame inside its parent, the rest
// inside the frame.
struct PeriodFrameLayout {
    QRect frame;
    std::array<QRect, 3> options;  // by DateMode
    QRect year, yearUnit, month, monthUnit;
    QRect from, between, to;
    Qt::Alignment unitAlignment;     // of "年" and "月"
    Qt::Alignment betweenAlignment;  // of "至"
};

// The frame of the query and chart dialogs, 3795 by 1530 twips at (left, top).
PeriodFrameLayout queryPeriodLayout(int left, int top);

// The load defaults of a year box, a month box and the two dates (any of
// them may be absent): the account set's years (YY) with today's calendar
// year shown, "1" to "12" with the session's month shown, and the dates from
// today minus 30 days to today. Throws db::DbError when YY cannot be read;
// every box is set by then, the year box showing the year.
void loadPeriodBoxes(QComboBox* year, QComboBox* month, QDateEdit* from, QDateEdit* to, const db::Connection& accountSet,
                     const QString& curMonth, const QDate& today);

class PeriodFrame {
public:
    // `firstOption` is the text of the option that sets no period; empty:
    // the frame has no such option.
    PeriodFrame(QWidget* parent, const PeriodFrameLayout& layout, const PeriodFrameIndexes& indexes,
                platform::ControlArray<QRadioButton>& options, platform::ControlArray<QComboBox>& combos,
                platform::ControlArray<QDateEdit>& dates, const QString& firstOption = QStringLiteral("全部凭单"));

    QGroupBox* frame() const { return frame_; }
    QLabel* yearUnit() const { return yearUnit_; }
    QLabel* monthUnit() const { return monthUnit_; }
    QLabel* between() const { return between_; }

    // The load defaults (loadPeriodBoxes) with `initial` chosen. Throws
    // db::DbError as loadPeriodBoxes does.
    void load(const db::Connection& accountSet, const QString& curMonth, const QDate& today,
              DateMode initial = DateMode::All);
    // Chooses an option and enables its boxes; without the first option,
    // DateMode::All chooses the account period.
    void choose(DateMode mode);
    DateMode chosen() const;
    // The period as the boxes hold it.
    ReportPeriod period() const;

private:
    int optionIndex(DateMode mode) const;
    void enableBoxes(DateMode mode);

    PeriodFrameIndexes ix_;
    platform::ControlArray<QRadioButton>& options_;
    platform::ControlArray<QComboBox>& combos_;
    platform::ControlArray<QDateEdit>& dates_;
    bool hasFirst_;
    QGroupBox* frame_;
    QLabel* yearUnit_ = nullptr;
    QLabel* monthUnit_ = nullptr;
    QLabel* between_ = nullptr;
};

}  // namespace vurn::prints
