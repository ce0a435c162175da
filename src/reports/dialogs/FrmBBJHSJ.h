#pragma once
// The plan against actual stock-in dialog "计划与实际入库对比表": a catalogue
// code prefix or name part, and a whole account year ("年度", CB1(0)) or one
// month of a year ("月份", CB1(1) and CB1(2)).

#include "reports/report_dialog.h"

namespace vurn::reports {

class FrmBBJHSJ : public ReportDialog {
    Q_OBJECT
public:
    FrmBBJHSJ(Session& session, db::Databases& databases, QWidget* parent, const QDate& today = QDate::currentDate());

    // The year or month option: enables its boxes.
    void chooseByMonth(bool byMonth);

private:
    void pickCategory();
};

}  // namespace vurn::reports
