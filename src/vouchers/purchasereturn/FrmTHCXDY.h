#pragma once
// The purchase-return query dialog: purchase returns of any account period by
// number, manual number, contract, invoice, kind, supplier, warehouse and a
// date range. The return-to-stock dialog is the same with its own head
// columns and labels.

#include "vouchers/query_dialog.h"

namespace vurn::vouchers {

// The words of a return kind's query dialog: the two further numbers with
// their head columns, the kind's label and the partner's label.
struct ReturnQueryWords {
    common::VoucherKind kind;
    const char* numberLabels[2];  // "合同编号(&D)：", "发票编号(&E)："
    const char* numberColumns[2]; // "HTH", "FPH"
    const char* kindLabel;       // "退货形式(&G)："
    const char* partnerLabel;    // "供方名称(&H)："
};

QueryDialogDescription returnQueryDescription(const ReturnQueryWords& w);

class FrmTHCXDY : public QueryDialog {
    Q_OBJECT
public:
    FrmTHCXDY(Session& session, const db::Databases& databases, QWidget* parent = nullptr,
              const QDate& today = QDate::currentDate());

    static const QueryDialogDescription& description();
};

}  // namespace vurn::vouchers
