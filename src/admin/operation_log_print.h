#pragma once
// The print of the operation log: the rows that match the log query are
// copied into the connection's private print copy of DLOGO and printed with
// the template dy_log.rpt, in one transaction, so two workstations printing
// at once never see each other's rows.

#include "base/session.h"
#include "common/operation_log.h"
#include "db/databases.h"
#include "platform/report/report_output.h"

#include <vector>

class QWidget;

namespace vurn::admin {

// The company name: MC of the set's first GSZL row by ID, trimmed; empty
// when the table holds no row. Throws db::DbError.
QString CompanyName(const db::Connection& accountSet);

// The request: dy_log.rpt with DWMC (company), ZTMC (the set's name) and
// SJD (the two bounds as dates joined by " 至 ").
platform::report::ReportRequest OperationLogPrintRequest(const Session& s, const QString& company,
                                                         const OperationLogFilter& filter);

// Empties the connection's print copy and copies the rows into it.
void FillOperationLogPrint(const db::Connection& common, const std::vector<OperationLogRow>& rows);

// Reads the matching rows, fills the print copy and delivers the report; a
// failure ends in a message. True when delivered.
bool PrintOperationLog(QWidget* parent, const Session& s, db::Databases& d, const OperationLogFilter& filter,
                       platform::report::Destination destination, const QString& pdfPath = QString());

}  // namespace vurn::admin
