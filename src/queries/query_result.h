#pragma once
// The result of a material query: the 25 columns every query of voucher
// lines shows (their order is a contract: the row sources write in it and
// the print copies columns 2 to 24 in it), and its print into the private
// print table DY_TJCX with the template dy_tjcx.rpt.

#include "base/session.h"
#include "db/connection.h"
#include "db/databases.h"
#include "platform/report/report_output.h"
#include "platform/result_rows.h"

#include <QString>

#include <vector>

class QWidget;

namespace vurn::queries {

// Column positions of the query result.
enum QueryResultColumn : int {
    VoucherNumberColumn = 2,  // BH
    ManualNumberColumn,       // SBH
    DateColumn,               // RQ
    MaterialCodeColumn,       // WZBM
    MaterialNameColumn,       // WZMC
    SpecColumn,               // WZGG
    UnitColumn,               // DW
    BrandColumn,              // PP
    OriginColumn,             // CD
    QuantityColumn,           // SL
    PriceColumn,              // DJ
    AmountColumn,             // JE
    RemarkColumn,             // BEI
    WarehouseColumn,          // warehouse name
    SupplierColumn,           // supplier name
    UnitNameColumn,           // requisitioning unit name
    ContractColumn,           // HTH
    InvoiceColumn,            // FPH
    BuildingColumn,           // LH
    BlockColumn,              // DH
    YearColumn,               // ZN
    MonthColumn,              // ZY
    KindColumn,               // the kind text of the row
    QueryResultColumnCount
};

// The 25 columns: headings (blanks included), widths, alignments and formats.
// Columns 0 and 1 are hidden and always empty.
const std::vector<platform::ResultColumn>& queryResultColumns();

// Empties DY_TJCX of the common connection and writes the rows as shown,
// in the order shown: texts as they stand (cut to the print columns), the
// date back from its text, the quantity, price and amount as the figures
// their texts show (an empty one as 0). Runs inside the caller's transaction.
// Returns the rows written. Throws db::DbError.
int FillQueryResultPrint(const db::Connection& common, const platform::ResultRows& rows);

// The request of the print: dy_tjcx.rpt with DWMC (the company) and ZTMC
// (the account set's name).
platform::report::ReportRequest QueryResultReportRequest(const Session& session, const db::Connection& accountSet);

// "结果打印": fills DY_TJCX and reads it back in one transaction on the
// common connection, then shows the preview (or prints, or writes the PDF).
// Failures end in a message; true when delivered. Only a result in the
// query's 25 columns prints.
bool PrintQueryResult(QWidget* parent, const Session& session, db::Databases& databases,
                      const platform::ResultRows& rows,
                      platform::report::Destination destination = platform::report::Destination::Preview,
                      const QString& pdfPath = QString());

}  // namespace vurn::queries
