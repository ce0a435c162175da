#pragma once
// The print of a master-data list (materials, suppliers, units): the request
// is built from the account set, the connection's private print table is
// emptied and filled inside the print's transaction, then the result is
// previewed, printed or written to a PDF.

#include "db/databases.h"
#include "platform/report/report_output.h"

#include <QString>

#include <functional>

class QWidget;

namespace vurn::prints {

using ListPrintRequest = std::function<platform::report::ReportRequest(const db::Connection& accountSet)>;
using ListPrintFill = std::function<void(const db::Connection& common)>;

// printTable is one of the program's own print tables (DY_WZLB, DY_GYS). A
// failure ends in a message; true when delivered.
bool deliverListPrint(QWidget* parent, db::Databases& databases, const ListPrintRequest& request,
                      const QString& printTable, platform::report::Destination destination, const QString& pdfPath,
                      const ListPrintFill& fill);

}  // namespace vurn::prints
