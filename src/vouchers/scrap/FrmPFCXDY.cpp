/*
 * Describes the scrap voucher query and passes it to the shared QueryDialog. The description is
 * built once, on the first call, and lists the search fields in order; the constructor then takes
 * the F key away from the dialog's key bindings.
 */
#include "vouchers/scrap/FrmPFCXDY.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmPFCXDY::description() {
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::Scrap;
        q.caption = QStringLiteral("选择条件进行查询");
        q.frameCaption = QStringLiteral("选择条件");
        q.widthTwips = 4830;
        q.heightTwips = 2745;
        // Four fields search columns of the scrap head itself. The warehouse is searched by name,
        // and that column comes from common::warehouseNameColumn(), since the head holds a
        // warehouse code.
        q.fields = {
            containsField("凭单编号(&A)：", db::documentKind(common::VoucherKind::Scrap).head(QStringLiteral("BH"))),
            containsField("手工编号(&B)：", db::documentKind(common::VoucherKind::Scrap).head(QStringLiteral("SBH"))),
            containsField("报废依据(&D)：", db::documentKind(common::VoucherKind::Scrap).head(QStringLiteral("WBH"))),
            containsField("备注说明(&E)：", db::documentKind(common::VoucherKind::Scrap).head(QStringLiteral("BEI"))),
            containsField("仓库名称(&H)：", common::warehouseNameColumn()),
        };
        q.rangeLabel = QStringLiteral("时间段：");
        q.rangeTo = QStringLiteral("至");
        q.queryButton = 3;
        // The print button of this dialog never printed anything: it is left out.
        q.printButton = false;
        return q;
    }();
    return d;
}

FrmPFCXDY::FrmPFCXDY(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {
    // The query runs by its button only.
    keys().block(QChar(u'F'));
}

}  // namespace vurn::vouchers
