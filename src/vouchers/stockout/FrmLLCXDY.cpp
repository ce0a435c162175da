#include "vouchers/stockout/FrmLLCXDY.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmLLCXDY::description() {
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q = selectionQuery(common::VoucherKind::StockOut, 3825);
        q.fields = {
            containsField("凭单编号(&A)：", QStringLiteral("LLDT.BH")),
            containsField("手工编号(&B)：", QStringLiteral("LLDT.SBH")),
            containsField("预算编号(&J)：", QStringLiteral("LLDT.YBH")),
            containsField("楼号(&D)：", QStringLiteral("LLDT.LH")),
            containsField("栋号(&E)：", QStringLiteral("LLDT.DH")),
            kindField("出库形式(&G)：", QStringLiteral("LLDT.ZL")),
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
