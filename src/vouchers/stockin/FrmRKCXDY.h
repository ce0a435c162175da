#pragma once
// The stock-in query dialog: stock-in vouchers of any account period by
// number, manual number, arrival, contract, invoice, kind, supplier,
// warehouse and a date range. The stock-in list opens it and fills itself
// from each query.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmRKCXDY : public QueryDialog {
    Q_OBJECT
public:
    FrmRKCXDY(Session& session, const db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();
};

}  // namespace vurn::vouchers
