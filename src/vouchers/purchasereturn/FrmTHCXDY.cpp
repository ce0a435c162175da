/*
 * Builds the query dialog for purchase returns from a small set of words. returnQueryDescription
 * holds the field order common to return kinds, and description() caches its result for purchase
 * returns.
 */
#include "vouchers/purchasereturn/FrmTHCXDY.h"

namespace vurn::vouchers {

// Head columns are looked up in the definition of w.kind, so the names in w must exist for that
// kind. Each number label belongs to the column at the same index: here "合同编号" searches HTH and
// "发票编号" searches FPH.
QueryDialogDescription returnQueryDescription(const ReturnQueryWords& w) {
    const db::DocumentKindDef& k = db::documentKind(w.kind);
    const auto column = [&k](const char* name) { return k.head(QLatin1String(name)); };
    QueryDialogDescription q = selectionQuery(w.kind, 3495);
    q.fields = {
        containsField("凭单编号(&A)：", column("BH")),
        containsField("手工编号(&B)：", column("SBH")),
        containsField(w.numberLabels[0], column(w.numberColumns[0])),
        containsField(w.numberLabels[1], column(w.numberColumns[1])),
        kindField(w.kindLabel, k.head(k.kindColumn)),
        containsField(w.partnerLabel, common::partnerNameColumn()),
        containsField("仓库名称(&I)：", common::warehouseNameColumn()),
    };
    return q;
}

const QueryDialogDescription& FrmTHCXDY::description() {
    static const QueryDialogDescription d = returnQueryDescription(
        {common::VoucherKind::PurchaseReturn, {"合同编号(&D)：", "发票编号(&E)："}, {"HTH", "FPH"}, "退货形式(&G)：",
         "供方名称(&H)："});
    return d;
}

FrmTHCXDY::FrmTHCXDY(Session& session, const db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today) {
    setObjectName(QStringLiteral("FrmTHCXDY"));
}

}  // namespace vurn::vouchers
