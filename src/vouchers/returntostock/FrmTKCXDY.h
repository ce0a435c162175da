#pragma once
// The return-to-stock query dialog: returns to stock of any account period by
// number, manual number, building, block, kind, unit, warehouse and a date
// range.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmTKCXDY : public QueryDialog {
    Q_OBJECT
public:
    FrmTKCXDY(Session& session, const db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();
};

}  // namespace vurn::vouchers
