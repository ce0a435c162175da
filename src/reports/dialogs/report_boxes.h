#pragma once
// What the report dialogs of the inventory and statistics reports share
// beyond the frame.

#include "reports/report_dialog.h"

#include <QString>

namespace vurn::reports {

// The year and month boxes take digits only (four and two); what is still
// wrong, an empty box or month 13, the preview refuses before it runs.
void takeDigitsOnly(ReportDialog& dialog);

// The formula CKMC: "全部仓库" while no warehouse code is chosen, else the name.
QString warehouseCaption(const QString& code, const QString& name);

}  // namespace vurn::reports
