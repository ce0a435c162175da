/*
 * Describes the stock-out query for the shared QueryDialog. Number, manual number, budget,
 * building, block and kind are columns of the stock-out head; unit and warehouse are searched by
 * name through the shared name columns.
 */
#include "vouchers/stockout/FrmLLCXDY.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmLLCXDY::description() {
    // Evaluated on the first call only; later dialogs reuse the result.
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q = selectionQuery(common::VoucherKind::StockOut, 3825);
        // Each & letter may appear once in this list, or its shortcut becomes ambiguous.
        q.fields = {
            containsField("凭单编号(&A)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("BH"))),
            containsField("手工编号(&B)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("SBH"))),
            containsField("预算编号(&J)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("YBH"))),
            containsField("楼号(&D)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("LH"))),
            containsField("栋号(&E)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("DH"))),
            kindField("出库形式(&G)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("ZL"))),
            containsField("领料单位(&H)：", common::partnerNameColumn()),
            containsField("仓库名称(&I)：", common::warehouseNameColumn()),
        };
        return q;
    }();
    return d;
}

FrmLLCXDY::FrmLLCXDY(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {}

}  // namespace vurn::vouchers
