#pragma once
// The arrival against stock-in dialog "物资到货入库对比分析": a warehouse
// (picked only), a catalogue code prefix or name part, and the two dates.

#include "reports/report_dialog.h"

namespace vurn::reports {

class FrmBBDHRK : public ReportDialog {
    Q_OBJECT
public:
    FrmBBDHRK(Session& session, db::Databases& databases, QWidget* parent, const QDate& today = QDate::currentDate());

private:
    void pickWarehouse();
    void pickCategory();
};

}  // namespace vurn::reports
