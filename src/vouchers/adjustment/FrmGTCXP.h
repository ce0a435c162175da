#pragma once
// The size-and-model adjustment query dialog: adjustments of any account
// period by number, manual number, warehouse name and a date range. The
// adjustment list opens it and fills itself from each query.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmGTCXP : public QueryDialog {
    Q_OBJECT
public:
    FrmGTCXP(Session& session, const db::Databases& databases, QWidget* parent = nullptr,
             const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();
};

}  // namespace vurn::vouchers
