/*
 * Describes the arrival query dialog as data for the shared QueryDialog. Number, manual number,
 * contract and invoice use columns of the arrival head, while supplier and warehouse use the
 * shared name columns.
 */
#include "vouchers/arrival/FrmDHCX.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmDHCX::description() {
    // The lambda fills the description once, on the first call; later dialogs share the same
    // object, so it must not depend on a session or an account.
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::Arrival;
        q.caption = QStringLiteral("到货单据查询");
        q.frameCaption = QStringLiteral("查询条件");
        q.widthTwips = 7500;
        q.heightTwips = 2500;
        q.fields = {
            containsField("凭单编号(&A)：", db::documentKind(common::VoucherKind::Arrival).head(QStringLiteral("BH")), 0),
            containsField("手工编号(&B)：", db::documentKind(common::VoucherKind::Arrival).head(QStringLiteral("SBH")), 1),
            containsField("供货单位(&H)：", common::partnerNameColumn(), 0),
            containsField("仓库名称(&D)：", common::warehouseNameColumn(), 1),
            containsField("合同编号(&E)：", db::documentKind(common::VoucherKind::Arrival).head(QStringLiteral("HTH")), 0),
            containsField("发票编号(&G)：", db::documentKind(common::VoucherKind::Arrival).head(QStringLiteral("FPH")), 1),
        };
        q.rangeLabel = QStringLiteral("时间段(&R)：");
        q.rangeTo = QStringLiteral("至");
        q.queryButton = 2;
        q.printButton = false;
        return q;
    }();
    return d;
}

// Runs before the base class is constructed, which works because description() is static and needs
// no object.
FrmDHCX::FrmDHCX(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {}

}  // namespace vurn::vouchers
