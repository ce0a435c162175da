/*
 * Describes the stock-in query and passes it to the shared QueryDialog. selectionQuery() provides
 * the common part, and the field list adds the stock-in columns, with the kind as a kindField
 * instead of a containsField.
 */
#include "vouchers/stockin/FrmRKCXDY.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmRKCXDY::description() {
    // The lambda runs once, on the first call, and later dialogs share its result, so nothing in
    // it may depend on the session or the date.
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q = selectionQuery(common::VoucherKind::StockIn, 3825);
        q.fields = {
            containsField("凭单编号(&A)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("BH"))),
            containsField("手工编号(&B)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("SBH"))),
            containsField("到货单号(&J)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("DBH"))),
            containsField("合同编号(&D)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("HTH"))),
            containsField("发票编号(&E)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("FPH"))),
            kindField("入库形式(&G)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("ZL"))),
            containsField("供方名称(&H)：", common::partnerNameColumn()),
            containsField("仓库名称(&I)：", common::warehouseNameColumn()),
        };
        return q;
    }();
    return d;
}

FrmRKCXDY::FrmRKCXDY(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {}

}  // namespace vurn::vouchers
