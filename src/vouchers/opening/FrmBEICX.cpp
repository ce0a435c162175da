/*
 * Gives the shared QueryDialog its wording, size and two text conditions for opening-balance
 * vouchers. The description is built on the first call and the same object serves every later
 * dialog.
 */
#include "vouchers/opening/FrmBEICX.h"

namespace vurn::vouchers {

// Static because the constructor passes the result to the base class before this object exists; it
// must not depend on instance state.
const QueryDialogDescription& FrmBEICX::description() {
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::OpeningBalance;
        q.caption = QStringLiteral("初始化凭单查询");
        q.frameCaption = QStringLiteral("查询条件");
        q.widthTwips = 5025;
        q.heightTwips = 1950;
        q.fields = {
            containsField("凭单编号(&A)：", db::documentKind(common::VoucherKind::OpeningBalance).head(QStringLiteral("BH"))),
            containsField("仓库名称(&B)：", common::warehouseNameColumn()),
        };
        q.rangeLabel = QStringLiteral("开始日期(&D)：");
        q.rangeTo = QStringLiteral("至");
        q.queryButton = 2;
        q.printButton = false;
        return q;
    }();
    return d;
}

FrmBEICX::FrmBEICX(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {
    setObjectName(QStringLiteral("FrmBEICX"));
}

}  // namespace vurn::vouchers
