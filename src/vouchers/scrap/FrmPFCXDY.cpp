#include "vouchers/scrap/FrmPFCXDY.h"

namespace vurn::vouchers {

namespace scrap_query {

QString s(const char* text) { return QString::fromUtf8(text); }

QueryField box(const char* label, QString column) { return {s(label), {std::move(column), QueryMatch::Contains}, false, 0, false}; }

}  // namespace scrap_query

const QueryDialogDescription& FrmPFCXDY::description() {
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::Scrap;
        q.caption = scrap_query::s("选择条件进行查询");
        q.frameCaption = scrap_query::s("选择条件");
        q.widthTwips = 4830;
        q.heightTwips = 2745;
        q.fields = {
            scrap_query::box("凭单编号(&A)：", scrap_query::s("PFDT.BH")),
            scrap_query::box("手工编号(&B)：", scrap_query::s("PFDT.SBH")),
            scrap_query::box("报废依据(&D)：", scrap_query::s("PFDT.WBH")),
            scrap_query::box("备注说明(&E)：", scrap_query::s("PFDT.BEI")),
            scrap_query::box("仓库名称(&H)：", common::warehouseNameColumn()),
        };
        q.rangeLabel = scrap_query::s("时间段：");
        q.rangeTo = scrap_query::s("至");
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
