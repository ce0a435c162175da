#pragma once
// The cumulative stock-in or stock-out report "累计报表": per material, what
// was taken into stock (or issued) up to a cut-off date. The opener's
// caption "出库物资累计汇总表" gives the stock-out report; any other caption
// the stock-in report.

#include "reports/report_dialog.h"

namespace vurn::reports {

class FrmBBCRKLJ : public ReportDialog {
    Q_OBJECT
public:
    FrmBBCRKLJ(Session& session, db::Databases& databases, QWidget* parent = nullptr,
               const QDate& today = QDate::currentDate());

    static QString stockInTitle();   // "入库物资累计汇总表"
    static QString stockOutTitle();  // "出库物资累计汇总表"

    std::optional<prints::ReportRun> runFor(const prints::ReportConditions& c);

private:
    void pickWarehouse();
    void pickCategory();
    QDate today_;
};

}  // namespace vurn::reports
