/*
 * Reads the matching log rows from the account set, copies them into DLOGO and hands a report
 * request to the report runner. The reading comes first, outside the runner; the copying happens
 * in a callback, on the connection the runner passes in.
 */
#include "admin/operation_log_print.h"

#include "db/column_width.h"
#include "platform/busy_cursor.h"
#include "platform/dialogs.h"

namespace vurn::admin {

namespace pr = platform::report;

// With several rows this takes the lowest ID while FrmXTCS shows the highest; a save there writes
// all rows alike, after which both agree.
QString CompanyName(const db::Connection& accountSet) {
    db::Statement st(accountSet, QStringLiteral("SELECT MC FROM GSZL ORDER BY ID"));
    st.exec();
    return st.next() ? st.text(0).trimmed() : QString();
}

// Only the dates are printed: bounds of 2024-03-01 08:00 and 2024-03-31 17:00 give "2024-03-01 至
// 2024-03-31", though the filter itself carries the times.
pr::ReportRequest OperationLogPrintRequest(const Session& s, const QString& company, const OperationLogFilter& filter) {
    pr::ReportRequest r;
    r.templateName = QStringLiteral("dy_log.rpt");
    const QString format = QStringLiteral("yyyy-MM-dd");
    r.formulas = {{QStringLiteral("DWMC"), company},
                  {QStringLiteral("ZTMC"), s.CurSetName},
                  {QStringLiteral("SJD"), filter.from.date().toString(format) + QStringLiteral(" 至 ") +
                                              filter.to.date().toString(format)}};
    return r;
}

void FillOperationLogPrint(const db::Connection& common, const std::vector<OperationLogRow>& rows) {
    common.exec(QStringLiteral("DELETE FROM DLOGO"));
    // Prepared once and run again for each row.
    db::Statement insert(common, QStringLiteral("INSERT INTO DLOGO(RQ, CZY, MC) VALUES(?, ?, ?)"));
    for (const OperationLogRow& row : rows)
        insert.exec({row.time,
                     db::fitTextColumn(db::DatabaseKind::Common, QStringLiteral("DLOGO"), QStringLiteral("CZY"), row.operatorName),
                     db::fitTextColumn(db::DatabaseKind::Common, QStringLiteral("DLOGO"), QStringLiteral("MC"), row.action)});
}

bool PrintOperationLog(QWidget* parent, const Session& s, db::Databases& d, const OperationLogFilter& filter,
                       pr::Destination destination, const QString& pdfPath) {
    std::vector<OperationLogRow> rows;
    pr::ReportRequest r;
    {
        platform::BusyCursor busy;
        try {
            rows = ReadOperationLog(d.AccountSetDatabase, filter);
            r = OperationLogPrintRequest(s, CompanyName(d.AccountSetDatabase), filter);
        } catch (const db::DbError& e) {
            platform::warning(parent, e.userText());
            return false;
        }
    }
    r.destination = destination;
    r.pdfPath = pdfPath;
    // The callback borrows the local rows by reference, so it must run before runReport returns.
    // An empty result is not refused here: DLOGO is then emptied and nothing inserted.
    return pr::runReport(parent, d.CommonDatabase, r, [&](db::Connection& common) { FillOperationLogPrint(common, rows); });
}

}  // namespace vurn::admin
