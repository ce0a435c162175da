/*
 * Supplies the shared return-entry window with the captions, columns and pickers for material
 * returned to stock. The constructor passes the description to ReturnEntryWindow, and
 * pickPartner() answers with a requisitioning unit.
 */
#include "vouchers/returntostock/FrmTKD.h"

namespace vurn::vouchers {

const ReturnEntryDescription& FrmTKD::description() {
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // stays valid. The method is static because the base constructor needs the result before this
    // object exists.
    static const ReturnEntryDescription d = [] {
        ReturnEntryDescription r;
        r.kind = VoucherKind::ReturnToStock;
        r.caption = QStringLiteral("物资退库登记");
        r.heading = QStringLiteral(" 物 资 退 库 登 记 单 ");
        r.dateLabel = QStringLiteral("退库日期(&R)：");
        r.manualLabel = QStringLiteral("手工编号(&W)：");
        r.kindLabel = QStringLiteral("退库形式：");
        r.kindCaptions = {QStringLiteral("领料退库(&C)"), QStringLiteral("调拨退库(&B)"),
                          QStringLiteral("销售退库(&X)"), QStringLiteral("其它退库(&O)")};
        r.partnerLabel = QStringLiteral("领料单位(&G)：");
        // Column and table belong together: LBH of the voucher holds a code of LLDW.
        r.partnerColumn = QStringLiteral("LBH");
        r.partnerTable = QStringLiteral("LLDW");
        r.partnerEmpty = QStringLiteral("对不起，领料单位不得为空，请选择领料单位！");
        r.warehouseLabel = QStringLiteral("仓库名称(&Y)：");
        r.extraLabels = {QStringLiteral("楼号(&T)："), QStringLiteral("栋号(&F)：")};
        r.extraColumns = {QStringLiteral("LH"), QStringLiteral("DH")};
        r.extraCombos = true;
        r.material = masterdata::MaterialRequest::ReturnToStock;
        r.warehouse = masterdata::WarehouseRequest::ReturnToStock;
        return r;
    }();
    return d;
}

FrmTKD::FrmTKD(Session& session, db::Databases& databases, QWidget* parent)
    : ReturnEntryWindow(session, databases, description(), parent) {
    setObjectName(QStringLiteral("FrmTKD"));
}

std::optional<masterdata::PickedPartner> FrmTKD::pickPartner() {
    return masterdata::pickUnit(this, session_, dbs_, masterdata::UnitRequest::ReturnToStock);
}

}  // namespace vurn::vouchers
