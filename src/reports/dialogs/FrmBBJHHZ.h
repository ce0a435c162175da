#pragma once
// The plan summary dialog "物资计划汇总表": the plan year and a catalogue
// code prefix or name part.

#include "reports/report_dialog.h"

namespace vurn::reports {

class FrmBBJHHZ : public ReportDialog {
    Q_OBJECT
public:
    FrmBBJHHZ(Session& session, db::Databases& databases, QWidget* parent, const QDate& today = QDate::currentDate());

private:
    void pickCategory();
};

}  // namespace vurn::reports
