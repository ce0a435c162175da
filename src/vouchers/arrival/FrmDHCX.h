#pragma once
// The arrival query dialog: arrivals of any date range by number, manual
// number, supplier, warehouse, contract and invoice. The arrival list opens
// it and fills itself from each query.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

class FrmDHCX : public QueryDialog {
    Q_OBJECT
public:
    FrmDHCX(Session& session, const db::Databases& databases, QWidget* parent = nullptr,
            const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();
};

}  // namespace vurn::vouchers
