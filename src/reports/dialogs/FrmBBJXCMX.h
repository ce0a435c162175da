#pragma once
// The inventory summary dialog "物资进销存报表 [物资单位以记账单位进行换算]":
// a warehouse and a category picked, the period by account year and month or
// by business dates, and one of three layouts (standard, with year-cumulative
// receipts and issues, split by kind of voucher). Its opener says whether it
// is the summary report (categories only) or the detail report, and gives
// the report's title.

#include "reports/inventory_summary.h"
#include "reports/report_dialog.h"

#include <QRadioButton>

namespace vurn::reports {

enum class InventoryReportMode { Summary = 1, Detail = 2 };

class FrmBBJXCMX : public ReportDialog {
    Q_OBJECT
public:
    FrmBBJXCMX(Session& session, db::Databases& databases, InventoryReportMode mode, const QString& title,
               QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

    // 0 "标准格式", 1 "不分入库出库形式 [包含累计出入库统计]", 2 "区分入库出库形式".
    platform::ControlArray<QRadioButton> Option2;

    // The titles the two menu items give.
    static QString summaryTitle();  // "物  资  进  销  存  汇  总  表"
    static QString detailTitle();   // "物  资  进  销  存  明  细  表"

    // The run of a preview for the snapshot (also what the tests inspect).
    prints::ReportRun runFor(const prints::ReportConditions& c);

private:
    void pickWarehouse();
    void pickCategory();

    InventoryReportMode mode_;
    QString title_;
};

}  // namespace vurn::reports
