#pragma once
// The printed supplier lists: the suppliers themselves (dy_gys.rpt), or the
// materials they supply or produce (dy_gyswz.rpt), narrowed by a code prefix
// or a name fragment and by the qualified mark. The rows are read from the
// account set and copied into the print table DY_GYS.

#include "db/databases.h"
#include "platform/report/report_output.h"

#include <QString>

class QWidget;

namespace vurn::masterdata {

enum class SupplierPrintList { Suppliers, Supplied, Produced };
enum class QualifiedFilter { All, Qualified, NotQualified };

// The print window's boxes as typed: a code that is not blank decides alone;
// otherwise a name that is not blank; otherwise every supplier.
struct SupplierPrintCondition {
    QString code;  // suppliers whose code begins with it
    QString name;  // suppliers whose name contains it
    QualifiedFilter qualified = QualifiedFilter::All;
};

// Appends the chosen rows to DY_GYS of the common connection, by supplier
// code, texts cut to the print columns. Returns the number of rows written.
int fillSupplierPrint(const db::Connection& common, const db::Connection& accountSet, SupplierPrintList list,
                      const SupplierPrintCondition& condition);

// The template and the formulas DWMC (company), SJD (which suppliers) and
// MC (the title of the material lists).
platform::report::ReportRequest supplierPrintRequest(const db::Connection& accountSet, SupplierPrintList list,
                                                     QualifiedFilter qualified);

// Empties DY_GYS, fills and reads it in one transaction, then shows the
// preview (or prints, or writes the PDF). True when delivered.
bool previewSupplierPrint(QWidget* parent, db::Databases& dbs, SupplierPrintList list,
                          const SupplierPrintCondition& condition,
                          platform::report::Destination destination = platform::report::Destination::Preview,
                          const QString& pdfPath = QString());

}  // namespace vurn::masterdata
