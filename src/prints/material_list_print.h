#pragma once
// The printed material list: categories and items of the catalogue in code
// order, each name indented by its level, limited to a code prefix or to a
// name fragment, copied into the print table DY_WZLB and shown with the
// template dy_wzlb.rpt (A4). The print window FrmLBDY only gathers the two
// boxes and calls PreviewMaterialList.

#include "db/connection.h"
#include "db/databases.h"
#include "platform/report/report_output.h"

#include <QString>

class QWidget;

namespace vurn::prints {

// The two boxes as typed. A box that is empty after trimming counts as empty;
// a code decides alone when both are filled.
struct MaterialListCondition {
    QString code;  // rows whose code begins with it
    QString name;  // rows whose name contains it
};

// The name as the list prints it: level 1 unchanged, level 2 after one blank,
// level 3 after two, any other level (4 to 8, or none) after three.
QString IndentedMaterialName(const QString& name, int level);

// Appends the chosen rows of the account set's catalogue to DY_WZLB of the
// common connection, in code order, texts cut to the print columns. Does not
// empty the table. Returns the number of rows written.
int FillMaterialListPrint(const db::Connection& common, const db::Connection& accountSet,
                          const MaterialListCondition& condition);

// The request of the list: dy_wzlb.rpt with the company name as DWMC.
platform::report::ReportRequest MaterialListReportRequest(const db::Connection& accountSet);

// The preview button: empties DY_WZLB, fills and reads it in one transaction
// on the common connection, then shows the preview (or prints, or writes the
// PDF). Failures end in a message; true when delivered.
bool PreviewMaterialList(QWidget* parent, db::Databases& databases, const MaterialListCondition& condition,
                         platform::report::Destination destination = platform::report::Destination::Preview,
                         const QString& pdfPath = QString());

}  // namespace vurn::prints
