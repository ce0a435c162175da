#pragma once
// The four statistics dialogs, one class over the members table: FrmBBRKGYS
// (stock-in by supplier), FrmBBRKWZ (stock-in by material), FrmBBLLLLDW
// (stock-out by requisitioning unit) and FrmBBLLLLDWWZ (stock-out by unit and
// material). The caption the opener sets is the only mode: the summary
// title gives the summary report, any other caption the detail report.
//
// Boxes: TB1(0) the supplier name (typed or picked) or the unit's name
// (shown), TB1(5) the unit's code; TB1(1)/TB1(2) the warehouse code and
// name; TB1(3)/TB1(4) the category code and name, typed parts of a code and
// a name in the by-material members; CB1(0) the kind.

#include "reports/report_dialog.h"
#include "reports/stock_statistics.h"

namespace vurn::reports {

class StatisticsReportDialog : public ReportDialog {
    Q_OBJECT
public:
    StatisticsReportDialog(Session& session, db::Databases& databases, StatisticsMember member,
                           QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

    const StatisticsMemberDef& member() const { return member_; }
    // The title of a preview: the summary title when the caption is exactly it.
    QString title(const QString& caption) const;
    // The run of a preview for the snapshot.
    prints::ReportRun runFor(const prints::ReportConditions& c);

private:
    void pickPartner();
    void pickWarehouse();
    void pickCategory();

    const StatisticsMemberDef& member_;
};

}  // namespace vurn::reports
