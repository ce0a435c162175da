#include "vouchers/purchasereturn/FrmTHCXDY.h"

namespace vurn::vouchers {

QueryDialogDescription returnQueryDescription(const ReturnQueryWords& w) {
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    const db::DocumentKindDef& k = db::documentKind(w.kind);
    const auto column = [&k](const char* name) { return k.head(QLatin1String(name)); };
    // A box whose text the column contains; the kind box equals its text.
    const auto box = [&](const char* label, QString c) { return QueryField{s(label), {std::move(c), QueryMatch::Contains}, false, 0}; };
    QueryDialogDescription q;
    q.kind = w.kind;
    q.caption = s("选择条件进行查询");
    q.frameCaption = s("选择条件");
    q.widthTwips = 5025;
    q.heightTwips = 3495;
    q.fields = {
        box("凭单编号(&A)：", column("BH")),
        box("手工编号(&B)：", column("SBH")),
        box(w.numberLabels[0], column(w.numberColumns[0])),
        box(w.numberLabels[1], column(w.numberColumns[1])),
        {s(w.kindLabel), {k.head(k.kindColumn), QueryMatch::Equals}, true, 0},
        box(w.partnerLabel, common::partnerNameColumn()),
        box("仓库名称(&I)：", common::warehouseNameColumn()),
    };
    q.rangeLabel = s("时间段：");
    q.rangeTo = s("至");
    q.queryButton = 3;
    q.printButton = true;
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
