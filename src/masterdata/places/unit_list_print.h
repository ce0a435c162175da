#pragma once
// The printed unit list: the account set's requisitioning units (top and
// extended, in use and disabled) in code order, limited to a code prefix or
// to a name fragment, copied into the print table DY_GYS and shown with the
// template dy_lldw.rpt.

#include "db/databases.h"
#include "platform/report/report_output.h"

#include <QString>

class QWidget;

namespace vurn::masterdata {

// The two boxes as typed; a box of blanks only counts as empty, and a code
// decides alone when both are filled.
struct UnitListCondition {
    QString code;  // units whose code begins with it
    QString name;  // units whose name contains it
};

// Appends the chosen units to DY_GYS of the common connection; returns the
// number of rows written. Throws db::DbError.
int FillUnitListPrint(const db::Connection& common, const db::Connection& accountSet, const UnitListCondition& condition);

// Empties DY_GYS, fills and reads it in one transaction on the common
// connection, then shows the preview (or prints, or writes the PDF).
// Failures end in a message; true when delivered.
bool PreviewUnitList(QWidget* parent, db::Databases& databases, const UnitListCondition& condition,
                     platform::report::Destination destination = platform::report::Destination::Preview,
                     const QString& pdfPath = QString());

}  // namespace vurn::masterdata
