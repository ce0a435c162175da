#pragma once
// The date frame "日期限定" the query and chart dialogs share: the options
// "全部凭单", "按账套年月" (with the year box, "年", the month box, "月") and
// "按业务日期" (two dates with "至" between), each option enabling only its
// own boxes. A dialog names the indexes of its controls in its arrays.

#include "db/connection.h"
#include "platform/control_array.h"
#include "prints/report_run.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace vurn::queries {

struct PeriodFrameIndexes {
    int all = 0, byPeriod = 1, byDates = 2;  // Option1
    int year = 1, month = 2;                 // CB1
    int from = 0, to = 1;                    // DTP1
};

class PeriodFrame {
public:
    // Builds the frame at (left, top) in twips inside `parent`, 3795 twips wide.
    PeriodFrame(QWidget* parent, int left, int top, const PeriodFrameIndexes& indexes,
                platform::ControlArray<QRadioButton>& options, platform::ControlArray<QComboBox>& combos,
                platform::ControlArray<QDateEdit>& dates);

    QGroupBox* frame() const { return frame_; }
    static constexpr int kHeightTwips = 1530;

    // The load defaults: the account set's years (YY) and today's calendar
    // year shown, "1" to "12" and the session's month, "全部凭单", the boxes
    // disabled, dates from today minus 30 days to today. Throws db::DbError
    // when YY cannot be read (the year box then still shows the year).
    void load(const db::Connection& accountSet, const QString& curMonth, const QDate& today);
    // Chooses an option and enables its boxes.
    void choose(reports::DateMode mode);
    reports::DateMode chosen() const;
    // The period as the boxes hold it.
    reports::ReportPeriod period() const;

private:
    void enableBoxes();

    PeriodFrameIndexes ix_;
    platform::ControlArray<QRadioButton>& options_;
    platform::ControlArray<QComboBox>& combos_;
    platform::ControlArray<QDateEdit>& dates_;
    QGroupBox* frame_;
};

}  // namespace vurn::queries
