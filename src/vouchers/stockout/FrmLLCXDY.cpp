#include "vouchers/stockout/FrmLLCXDY.h"

namespace vurn::vouchers {

namespace stock_out_query {

QString s(const char* text) { return QString::fromUtf8(text); }

QueryField box(const char* label, QString column) { return {s(label), {std::move(column), QueryMatch::Contains}, false, 0}; }

}  // namespace stock_out_query

const QueryDialogDescription& FrmLLCXDY::description() {
    using namespace stock_out_query;
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::StockOut;
        q.caption = s("选择条件进行查询");
        q.frameCaption = s("选择条件");
        q.widthTwips = 5025;
        q.heightTwips = 3825;
        q.fields = {
            box("凭单编号(&A)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("BH"))),
            box("手工编号(&B)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("SBH"))),
            box("预算编号(&J)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("YBH"))),
            box("楼号(&D)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("LH"))),
            box("栋号(&E)：", db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("DH"))),
            {s("出库形式(&G)："), {db::documentKind(common::VoucherKind::StockOut).head(QStringLiteral("ZL")), QueryMatch::Equals}, true, 0},
            box("领料单位(&H)：", common::partnerNameColumn()),
            box("仓库名称(&I)：", common::warehouseNameColumn()),
        };
        q.rangeLabel = s("时间段：");
        q.rangeTo = s("至");
        q.queryButton = 3;
        q.printButton = true;
        return q;
    }();
    return d;
}

FrmLLCXDY::FrmLLCXDY(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {}

}  // namespace vurn::vouchers
