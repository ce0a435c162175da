/*
 * Describes the transfer query dialog as data and answers its two warehouse fields from the
 * warehouse list. The constructor passes the description to the base dialog and keeps its own
 * references to the session and databases. Those references serve pick(), so both objects must
 * outlive the dialog.
 */
#include "vouchers/transfer/FrmCKDCXP.h"

#include "masterdata/places/place_pickers.h"

namespace vurn::vouchers {

const QueryDialogDescription& FrmCKDCXP::description() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // after the call.
    static const QueryDialogDescription d = [] {
        QueryDialogDescription q;
        q.kind = common::VoucherKind::Transfer;
        q.caption = QStringLiteral("调库单据查询");
        q.frameCaption = QStringLiteral("输入/选择查询的条件");
        q.widthTwips = 4935;
        q.heightTwips = 2430;
        // The warehouses are picked from the list and matched by their code.
        q.fields = {
            containsField("凭单编号(&A)：", db::documentKind(common::VoucherKind::Transfer).head(QStringLiteral("BH"))),
            containsField("手工编号(&B)：", db::documentKind(common::VoucherKind::Transfer).head(QStringLiteral("SBH"))),
            pickedField("调出仓库(&G)：", db::documentKind(common::VoucherKind::Transfer).head(QStringLiteral("CCBH"))),
            pickedField("调入仓库(&D)：", db::documentKind(common::VoucherKind::Transfer).head(QStringLiteral("RCBH"))),
        };
        q.rangeLabel = QStringLiteral("时间段(&E)：");
        q.rangeTo = QStringLiteral("至");
        q.queryButton = 3;
        q.printButton = false;
        return q;
    }();
    return d;
}

FrmCKDCXP::FrmCKDCXP(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : QueryDialog(description(), session, databases, parent, today), pickSession_(session), pickDbs_(databases) {}

void FrmCKDCXP::pick(int n, QLineEdit* code, QLineEdit* name) {
    // n = 0 asks for the from-warehouse and any other n for the to-warehouse, the order in which
    // description() lists its two picked fields.
    const auto p = masterdata::pickWarehouse(this, pickSession_, pickDbs_,
                                             n == 0 ? masterdata::WarehouseRequest::TransferQueryOut
                                                    : masterdata::WarehouseRequest::TransferQueryIn);
    // Without a choice both boxes keep their contents, so code and name change only together.
    if (!p) return;
    code->setText(p->code);
    name->setText(p->name);
}

}  // namespace vurn::vouchers
