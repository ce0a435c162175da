#include "vouchers/transfer/FrmCKDCXP.h"

#include "masterdata/places/place_pickers.h"

namespace vurn::vouchers {

namespace transfer_query {

QString s(const char* text) { return QString::fromUtf8(text); }

QueryField box(const char* label, const char* column) {
    return {s(label), {s(column), QueryMatch::Contains}, false, 0, false};
}

// A warehouse picked from the list, matched by its code.
QueryField warehouse(const char* label, const char* column) {
    return {s(label), {s(column), QueryMatch::Equals}, false, 0, true};
}

}  // namespace transfer_query

const QueryDialogDescription& FrmCKDCXP::description() {
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::Transfer;
        q.caption = transfer_query::s("选择条件进行查询");
        q.frameCaption = transfer_query::s("输入/选择查询的条件");
        q.widthTwips = 4935;
        q.heightTwips = 2430;
        q.fields = {
            transfer_query::box("凭单编号(&A)：", "CKDT.BH"),
            transfer_query::box("手工编号(&B)：", "CKDT.SBH"),
            transfer_query::warehouse("调出仓库(&G)：", "CKDT.CCBH"),
            transfer_query::warehouse("调入仓库(&D)：", "CKDT.RCBH"),
        };
        q.rangeLabel = transfer_query::s("时间段(&E)：");
        q.rangeTo = transfer_query::s("至");
        q.queryButton = 3;
        q.printButton = false;
        return q;
    }();
    return d;
}

FrmCKDCXP::FrmCKDCXP(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today), pickSession_(session), pickDbs_(databases) {}

void FrmCKDCXP::pick(int n, QLineEdit* code, QLineEdit* name) {
    const auto p = masterdata::pickWarehouse(this, pickSession_, pickDbs_,
                                             n == 0 ? masterdata::WarehouseRequest::TransferQueryOut
                                                    : masterdata::WarehouseRequest::TransferQueryIn);
    if (!p) return;
    code->setText(p->code);
    name->setText(p->name);
}

}  // namespace vurn::vouchers
