#pragma once
// The supplier payment report dialog "供方付款情况报表分析".

#include "reports/dialogs/payment_dialog.h"

namespace vurn::reports {

class FrmBBGYSFK : public PaymentReportDialog {
public:
    FrmBBGYSFK(Session& session, db::Databases& databases, QWidget* parent, const QDate& today = QDate::currentDate())
        : PaymentReportDialog(session, databases, db::PartnerSide::Supplier, parent, today) {}
};

}  // namespace vurn::reports
