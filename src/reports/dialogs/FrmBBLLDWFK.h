#pragma once
// The unit receipt report dialog "领料单位收款情况报表分析".

#include "reports/dialogs/payment_dialog.h"

namespace vurn::reports {

class FrmBBLLDWFK : public PaymentReportDialog {
public:
    FrmBBLLDWFK(Session& session, db::Databases& databases, QWidget* parent, const QDate& today = QDate::currentDate())
        : PaymentReportDialog(session, databases, db::PartnerSide::Unit, parent, today) {}
};

}  // namespace vurn::reports
