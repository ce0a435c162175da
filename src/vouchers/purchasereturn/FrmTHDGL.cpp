/*
 * Sets up the management list for purchase returns: the shared return texts are filled with this
 * kind's words, and two factories tie the list to its own entry window and query dialog.
 */
#include "vouchers/purchasereturn/FrmTHDGL.h"

#include "vouchers/purchasereturn/FrmTHCXDY.h"
#include "vouchers/purchasereturn/FrmTHD.h"
#include "vouchers/purchasereturn/return_list.h"

namespace vurn::vouchers {

FrmTHDGL::FrmTHDGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::PurchaseReturn),
                            returnListTexts({"退货", "暂估退货", false, "PurchaseReturnListMode", "退货双击", 8700}),
                            parent) {
    setObjectName(QStringLiteral("FrmTHDGL"));
}

// Ownership passes to the caller, with this list as Qt parent.
std::unique_ptr<VoucherEntryWindow> FrmTHDGL::newEntryWindow() { return std::make_unique<FrmTHD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmTHDGL::newQueryDialog() { return std::make_unique<FrmTHCXDY>(session_, dbs_, this); }

}  // namespace vurn::vouchers
