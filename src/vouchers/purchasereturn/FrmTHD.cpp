/*
 * Describes the purchase-return entry window to the shared ReturnEntryWindow, which receives the
 * labels, columns and request kinds as data. What is left to code is the choice of partner, since
 * a purchase return goes to a supplier.
 */
#include "vouchers/purchasereturn/FrmTHD.h"

namespace vurn::vouchers {

// Built on first use and kept for the whole run, so the reference given to the base constructor
// stays valid for every window.
const ReturnEntryDescription& FrmTHD::description() {
    static const ReturnEntryDescription d = [] {
        ReturnEntryDescription r;
        r.kind = VoucherKind::PurchaseReturn;
        r.caption = QStringLiteral("物资退货登记");
        r.heading = QStringLiteral(" 物 资 退 货 登 记 单 ");
        r.dateLabel = QStringLiteral("退货日期(&R)：");
        r.manualLabel = QStringLiteral("手工编号(&U)：");
        r.kindLabel = QStringLiteral("退货形式：");
        r.kindCaptions = {QStringLiteral("采购退货(&C)"), QStringLiteral("调拨退货(&B)"),
                          QStringLiteral("甲方供货退货(&X)"), QStringLiteral("暂估退货(&O)")};
        r.partnerLabel = QStringLiteral("供货单位(&G)：");
        r.partnerColumn = QStringLiteral("GBH");
        r.partnerTable = QStringLiteral("GYS");
        r.partnerEmpty = QStringLiteral("对不起，供货单位不得为空，请选择供货单位！");
        r.warehouseLabel = QStringLiteral("仓库名称(&W)：");
        // Labels and columns pair up by position: the contract label with HTH, the invoice label
        // with FPH. Reordering one list means reordering the other.
        r.extraLabels = {QStringLiteral("合同编号(&T)："), QStringLiteral("发票编号(&Y)：")};
        r.extraColumns = {QStringLiteral("HTH"), QStringLiteral("FPH")};
        r.provisionalBox = true;
        r.material = masterdata::MaterialRequest::PurchaseReturn;
        r.warehouse = masterdata::WarehouseRequest::PurchaseReturn;
        return r;
    }();
    return d;
}

FrmTHD::FrmTHD(Session& session, db::Databases& databases, QWidget* parent)
    : ReturnEntryWindow(session, databases, description(), parent) {
    setObjectName(QStringLiteral("FrmTHD"));
}

// An empty optional can be returned, so the base has to allow for no supplier.
std::optional<masterdata::PickedPartner> FrmTHD::pickPartner() {
    return masterdata::pickSupplier(this, session_, dbs_, masterdata::SupplierRequest::PurchaseReturn);
}

}  // namespace vurn::vouchers
