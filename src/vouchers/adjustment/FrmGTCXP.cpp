/*
 * Describes the adjustment query dialog as data and hands it to the shared QueryDialog, which gets
 * everything specific to this voucher kind from that description.
 */
#include "vouchers/adjustment/FrmGTCXP.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmGTCXP::description() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every dialog opened later.
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::SpecAdjust;
        q.caption = QStringLiteral("规调凭单查询");
        q.frameCaption = QStringLiteral("查询条件");
        q.widthTwips = 4830;
        q.heightTwips = 2100;
        q.fields = {
            containsField("凭单编号(&A)：", db::documentKind(common::VoucherKind::SpecAdjust).head(QStringLiteral("BH"))),
            containsField("手工编号(&B)：", db::documentKind(common::VoucherKind::SpecAdjust).head(QStringLiteral("SBH"))),
            containsField("仓库名称(&E)：", common::warehouseNameColumn()),
        };
        q.rangeLabel = QStringLiteral("时间段(&D)：");
        q.rangeTo = QStringLiteral("至");
        // No print button: the query button is 2.
        q.queryButton = 2;
        q.printButton = false;
        return q;
    }();
    return d;
}

// description() is static, so it can be called here before the base class part of the object
// exists.
FrmGTCXP::FrmGTCXP(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {
    setObjectName(QStringLiteral("FrmGTCXP"));
}

}  // namespace vurn::vouchers
