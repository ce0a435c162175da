#include "vouchers/adjustment/FrmGTCXP.h"

namespace vurn::vouchers {

namespace adjustment_query {

QString s(const char* text) { return QString::fromUtf8(text); }

QueryField box(const char* label, QString column) {
    return {s(label), {std::move(column), QueryMatch::Contains}, false, 0};
}

}  // namespace adjustment_query

const QueryDialogDescription& FrmGTCXP::description() {
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::SpecAdjust;
        q.caption = adjustment_query::s("规调凭单查询");
        q.frameCaption = adjustment_query::s("查询条件");
        q.widthTwips = 4830;
        q.heightTwips = 2100;
        q.fields = {
            adjustment_query::box("凭单编号(&A)：", db::documentKind(common::VoucherKind::SpecAdjust).head(QStringLiteral("BH"))),
            adjustment_query::box("手工编号(&B)：", db::documentKind(common::VoucherKind::SpecAdjust).head(QStringLiteral("SBH"))),
            adjustment_query::box("仓库名称(&E)：", common::warehouseNameColumn()),
        };
        q.rangeLabel = adjustment_query::s("时间段(&D)：");
        q.rangeTo = adjustment_query::s("至");
        // No print button: the query button is 2.
        q.queryButton = 2;
        q.printButton = false;
        return q;
    }();
    return d;
}

FrmGTCXP::FrmGTCXP(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {
    setObjectName(QStringLiteral("FrmGTCXP"));
}

}  // namespace vurn::vouchers
