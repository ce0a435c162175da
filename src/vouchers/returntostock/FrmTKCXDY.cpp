/*
 * Describes the return-to-stock query through the shared return-query builder and hands that one
 * description to the QueryDialog base; the two inner lists pair each caption with its column by
 * position.
 */
#include "vouchers/returntostock/FrmTKCXDY.h"

#include "vouchers/purchasereturn/FrmTHCXDY.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmTKCXDY::description() {
    static const QueryDialogDescription d = returnQueryDescription(
        {common::VoucherKind::ReturnToStock, {"楼号(&D)：", "栋号(&E)："}, {"LH", "DH"}, "退库形式(&G)：", "领料单位(&H)："});
    return d;
}

FrmTKCXDY::FrmTKCXDY(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {
    setObjectName(QStringLiteral("FrmTKCXDY"));
}

}  // namespace vurn::vouchers
