#include "vouchers/stockin/FrmRKCXDY.h"

namespace vurn::vouchers {

namespace stock_in_query {

QString s(const char* text) { return QString::fromUtf8(text); }

// A box whose text the column contains.
QueryField box(const char* label, QString column) {
    return {s(label), {std::move(column), QueryMatch::Contains}, false, 0};
}

// The kind box: the kind column equals its text.
QueryField kindBox(const char* label, QString column) {
    return {s(label), {std::move(column), QueryMatch::Equals}, true, 0};
}

}  // namespace stock_in_query


const QueryDialogDescription& FrmRKCXDY::description() {
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::StockIn;
        q.caption = stock_in_query::s("选择条件进行查询");
        q.frameCaption = stock_in_query::s("选择条件");
        q.widthTwips = 5025;
        q.heightTwips = 3825;
        q.fields = {
            stock_in_query::box("凭单编号(&A)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("BH"))),
            stock_in_query::box("手工编号(&B)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("SBH"))),
            stock_in_query::box("到货单号(&J)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("DBH"))),
            stock_in_query::box("合同编号(&D)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("HTH"))),
            stock_in_query::box("发票编号(&E)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("FPH"))),
            stock_in_query::kindBox("入库形式(&G)：", db::documentKind(common::VoucherKind::StockIn).head(QStringLiteral("ZL"))),
            stock_in_query::box("供方名称(&H)：", common::partnerNameColumn()),
            stock_in_query::box("仓库名称(&I)：", common::warehouseNameColumn()),
        };
        q.rangeLabel = stock_in_query::s("时间段：");
        q.rangeTo = stock_in_query::s("至");
        q.queryButton = 3;
        q.printButton = true;
        return q;
    }();
    return d;
}

FrmRKCXDY::FrmRKCXDY(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {}

}  // namespace vurn::vouchers
