// The plan summary dialog: the plan year, the catalogue boxes, the picker
// and the run of a preview.

#include "reports/dialogs/FrmBBJHHZ.h"

#include "masterdata/pickers/pickers.h"
#include "reports/dialogs/comparison_parts.h"
#include "reports/plan_reports.h"

namespace vurn::reports {

namespace cdp = comparison_parts;


FrmBBJHHZ::FrmBBJHHZ(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : ReportDialog(session, databases, cdp::setupOf("物资计划汇总表", "报表生成条件", 4875, 1785), parent, today) {
    // The combo starts without entries and gets its years in the load step. It is CB1(0), numbered
    // apart from the text box TB1(0) below.
    cdp::digitsOnly(addCombo(0, QStringLiteral("计划年度(&A)："), {}), 4);
    addBox(0, QStringLiteral("包含编码(&B)："));
    addBox(1, QStringLiteral("包含名称(&D)："));
    addPicker(TB1(1), [this] { pickCategory(); });
    setLoadSteps([this] { fillYears(CB1(0)); });
    setRun([this](const prints::ReportConditions& c) -> std::optional<prints::ReportRun> {
        const QString yearText = c.combo(0);
        // Only the year matters here, so January stands in to make a full period to check: 2004 is
        // checked as year 2004, month 1. If the check gives no period, there is no run.
        const auto period = cdp::checkedPeriod(this, yearText, QStringLiteral("1"));
        if (!period) return std::nullopt;
        const CatalogueChoice choice{c.text(0), c.text(1)};
        const int year = period->year();
        prints::ReportRun r;
        r.table = planSummaryTable();
        r.templateName = QStringLiteral("jhhz.rpt");
        // The heading prints the year as typed, while the calculation gets the checked number.
        r.formulas.insert(QStringLiteral("ZN"), yearText);
        r.compute = [this, choice, year](prints::ReportRows& rows) {
            FillPlanSummary(this->databases().AccountSetDatabase, choice, year, rows);
        };
        return r;
    });
    load();
}

// Fills both catalogue boxes from one choice, or neither when the picker is closed without one.
void FrmBBJHHZ::pickCategory() {
    const auto k = masterdata::pickCategory(this, session(), databases(), masterdata::CategoryRequest::PlanSummary);
    if (!k) return;
    TB1(0)->setText(k->code);
    TB1(1)->setText(k->name);
}

}  // namespace vurn::reports
