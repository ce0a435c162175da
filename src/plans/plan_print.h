#pragma once
// Printing one saved plan of either kind: the head as the caller passes it
// (an entry form's boxes, a list row's stored values) and the stored lines
// are copied into the print tables DY_JHT and DY_JHM of the common
// connection, each quantity converted by its material's factor and each
// amount by the account set's exchange factor, and dy_jh.rpt is shown with
// the company, the account set and the plan period.

#include "base/session.h"
#include "db/databases.h"
#include "plans/plan_kind.h"
#include "platform/report/report_output.h"
#include "prints/voucher_print.h"

#include <QDate>
#include <QString>

class QWidget;

namespace vurn::plans {

struct PlanPrintRequest {
    PlanKind kind = PlanKind::Project;
    QString number;
    QDate date;
    QString maker;
    QString auditor;
    QString totalText;
    // Empty for a whole-project plan; "2026 年 3 月" for a monthly one.
    QString periodText;
};

// "2026 年 3 月": the plan period as the print shows it, from the texts of
// the year and the month as they stand.
QString planPeriodText(const QString& year, const QString& month);

// Whether a plan of the kind is stored under the number.
bool PlanIsSaved(const db::Connection& accountSet, PlanKind kind, const QString& number);

// Empties DY_JHM and DY_JHT of the common connection and writes the head and
// the stored lines, by material code. Runs inside the caller's transaction.
void FillPlanPrintTables(const db::Connection& common, const db::Connection& accountSet, const Session& session,
                         const PlanPrintRequest& request);

// The report of a plan: dy_jh.rpt, the formulas DWMC, ZTMC and SJD, the
// number as parameter BH.
platform::report::ReportRequest PlanReportRequest(const Session& session, const db::Connection& accountSet,
                                                  const PlanPrintRequest& request);

// The print command of an entry form or a list: refuses a plan that is not
// stored ("对不起，当前计划没有保存，不得进行打印！"), fills the print tables and reads
// them back in one transaction, and delivers the report. A list printing
// several plans goes on after a refusal and stops after a failure.
prints::PrintOutcome PrintPlan(QWidget* parent, const Session& session, db::Databases& databases,
                                const PlanPrintRequest& request,
                                platform::report::Destination destination = platform::report::Destination::Preview,
                                const QString& pdfPath = QString());

}  // namespace vurn::plans
