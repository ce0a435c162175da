#pragma once
// The stock count sheet dialog "定额资产清点表": a warehouse (picked only), a
// catalogue code prefix or name part, the basis of the figures ("当前库存",
// the end of an account month, or the last of two business dates) and the
// layout: the standard A4 sheet or the customer's two-column A3 sheet.

#include "reports/report_dialog.h"

#include <QLabel>
#include <QRadioButton>

namespace vurn::reports {

class FrmBBKCBB : public ReportDialog {
    Q_OBJECT
public:
    FrmBBKCBB(Session& session, db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    // 0 "标准 [A4]", 1 "Tarvik专用 [A3]".
    platform::ControlArray<QRadioButton> Option2;
    // The hints beside "当前库存" and "按业务日期".
    QLabel* hintCurrentStock = nullptr;
    QLabel* hintDates = nullptr;

    // The run of a preview for the snapshot (also what the tests inspect).
    prints::ReportRun runFor(const prints::ReportConditions& c);

protected:
    void placeControls() override;

private:
    void pickWarehouse();
    void pickCategory();
    void placeHints();
};

}  // namespace vurn::reports
