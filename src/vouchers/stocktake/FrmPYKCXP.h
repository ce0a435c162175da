#pragma once
// The stocktake query and print dialog: rows of any period by material,
// warehouse, kind, remark and a date range. A query refills the stocktake
// list; the print copies the same rows into DY_PD and shows dy_pd.rpt.

#include "platform/report/report_output.h"
#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmPYKCXP : public QueryDialog {
    Q_OBJECT
public:
    FrmPYKCXP(Session& session, db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();

    // Prints the rows the boxes select; true when delivered.
    bool print(platform::report::Destination destination = platform::report::Destination::Preview,
               const QString& pdfPath = QString());

private:
    Session& session_;
    db::Databases& dbs_;
};

}  // namespace vurn::vouchers
