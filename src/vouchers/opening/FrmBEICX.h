#pragma once
// The opening-balance query dialog: vouchers of any period by part of the
// number, part of the warehouse name and a date range.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmBEICX : public QueryDialog {
    Q_OBJECT
public:
    FrmBEICX(Session& session, const db::Databases& databases, QWidget* parent = nullptr,
             const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();
};

}  // namespace vurn::vouchers
