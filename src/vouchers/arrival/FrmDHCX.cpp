#include "vouchers/arrival/FrmDHCX.h"

namespace vurn::vouchers {

namespace arrival_query {

QString s(const char* text) { return QString::fromUtf8(text); }

// A box whose text the column contains, in the frame's left (0) or right (1) column.
QueryField box(const char* label, QString column, int side) {
    return {s(label), {std::move(column), QueryMatch::Contains}, false, side};
}

}  // namespace arrival_query

const QueryDialogDescription& FrmDHCX::description() {
    static const QueryDialogDescription d = [] {
        using arrival_query::box;
        using arrival_query::s;
        QueryDialogDescription q;
        q.kind = common::VoucherKind::Arrival;
        q.caption = s("到货单据查询");
        q.frameCaption = s("查询条件");
        q.widthTwips = 7500;
        q.heightTwips = 2500;
        q.fields = {
            box("凭单编号(&A)：", db::documentKind(common::VoucherKind::Arrival).head(QStringLiteral("BH")), 0),          box("手工编号(&B)：", db::documentKind(common::VoucherKind::Arrival).head(QStringLiteral("SBH")), 1),
            box("供货单位(&H)：", common::partnerNameColumn(), 0), box("仓库名称(&D)：", common::warehouseNameColumn(), 1),
            box("合同编号(&E)：", db::documentKind(common::VoucherKind::Arrival).head(QStringLiteral("HTH")), 0),         box("发票编号(&G)：", db::documentKind(common::VoucherKind::Arrival).head(QStringLiteral("FPH")), 1),
        };
        q.rangeLabel = s("时间段(&R)：");
        q.rangeTo = s("至");
        q.queryButton = 2;
        q.printButton = false;
        return q;
    }();
    return d;
}

FrmDHCX::FrmDHCX(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {}

}  // namespace vurn::vouchers
