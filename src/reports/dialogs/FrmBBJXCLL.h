#pragma once
// The inventory detail report with the issues of up to four requisitioning
// units in columns of their own, "进销存明细报表（明细4个领料单位）": a
// two-page wizard on the report frame. Page 1 (LLDW) ticks the units in a
// list of the active end-level units; page 2 (CK, the condition frame)
// takes the warehouse, the code and name parts of the materials and the
// period. The step panel at the left marks the page shown and the page
// passed. The first four ticked units in list order are reported.

#include "platform/list_view.h"
#include "reports/dialogs/step_panel.h"
#include "reports/report_dialog.h"

#include <QGroupBox>

namespace vurn::reports {

class FrmBBJXCLL : public ReportDialog {
    Q_OBJECT
public:
    FrmBBJXCLL(Session& session, db::Databases& databases, QWidget* parent = nullptr,
               const QDate& today = QDate::currentDate());

    QGroupBox* LLDW = nullptr;  // page 1; page 2 is the condition frame, named CK
    platform::ListView* LV1 = nullptr;
    // The steps "选择领料单位" and "仓库和类别" with their markers.
    StepPanel* Frame1 = nullptr;

    // "对不起，请选择领料单位，如果超出4个领料单位，系统读取前4个领料单位的信息！"
    static QString noUnitText();

    bool onFirstPage() const;
    void nextPage();
    void previousPage();
    // The ticked units in list order, at most six: codes and names.
    QStringList tickedCodes() const;
    QStringList tickedNames() const;

    std::optional<prints::ReportRun> runFor(const prints::ReportConditions& c);

protected:
    void placeControls() override;

private:
    void loadUnits();
    void showPage(bool first);
    void pickWarehouse();
    void pickCategory();
};

}  // namespace vurn::reports
