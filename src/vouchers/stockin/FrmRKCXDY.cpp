#include "vouchers/stockin/FrmRKCXDY.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmRKCXDY::description() {
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q = selectionQuery(common::VoucherKind::StockIn, 3825);
        q.fields = {
            containsField("凭单编号(&A)：", QStringLiteral("RKDT.BH")),
            containsField("手工编号(&B)：", QStringLiteral("RKDT.SBH")),
            containsField("到货单号(&J)：", QStringLiteral("RKDT.DBH")),
            containsField("合同编号(&D)：", QStringLiteral("RKDT.HTH")),
            containsField("发票编号(&E)：", QStringLiteral("RKDT.FPH")),
            kindField("入库形式(&G)：", QStringLiteral("RKDT.ZL")),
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
