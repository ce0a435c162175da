#pragma once
// The scrap voucher query dialog: scrap vouchers of any account period by
// number, manual number, grounds, remark, warehouse name and a date range.
// No Ctrl key runs the query.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmPFCXDY : public QueryDialog {
    Q_OBJECT
public:
    FrmPFCXDY(Session& session, const db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();
};

}  // namespace vurn::vouchers
