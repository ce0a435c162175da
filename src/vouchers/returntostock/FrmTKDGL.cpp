/*
 * Runs the return-to-stock list on the shared VoucherManagementList: the constructor gives it the
 * voucher kind and the texts, and the two factory methods supply the entry window and query dialog
 * that go with this kind, with the list as their parent.
 */
#include "vouchers/returntostock/FrmTKDGL.h"

#include "vouchers/purchasereturn/return_list.h"
#include "vouchers/returntostock/FrmTKCXDY.h"
#include "vouchers/returntostock/FrmTKD.h"

namespace vurn::vouchers {

FrmTKDGL::FrmTKDGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::ReturnToStock),
                            returnListTexts({"退库", "其它退库", true, "ReturnToStockListMode", "退库双击", 8300}),
                            parent) {
    setObjectName(QStringLiteral("FrmTKDGL"));
}

std::unique_ptr<VoucherEntryWindow> FrmTKDGL::newEntryWindow() { return std::make_unique<FrmTKD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmTKDGL::newQueryDialog() { return std::make_unique<FrmTKCXDY>(session_, dbs_, this); }

}  // namespace vurn::vouchers
