#pragma once
// The stock-out query dialog: stock-out vouchers of any account period by
// number, manual number, budget number, building, block, kind, unit,
// warehouse and a date range. The stock-out list opens it and fills itself
// from each query.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmLLCXDY : public QueryDialog {
    Q_OBJECT
public:
    FrmLLCXDY(Session& session, const db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();
};

}  // namespace vurn::vouchers
