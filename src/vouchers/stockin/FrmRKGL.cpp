/*
 * Sets up the stock-in list: stockInTexts() fills the captions, questions and menu texts, the
 * constructor passes them to VoucherManagementList with the stock-in kind, and the factories
 * supply the matching entry window and query dialog.
 */
#include "vouchers/stockin/FrmRKGL.h"

#include "vouchers/stockin/FrmRKCXDY.h"
#include "vouchers/stockin/FrmRKD.h"

namespace vurn::vouchers {

namespace {

// The narrow literals are read as UTF-8 bytes, so the file must stay in UTF-8 or the Chinese texts
// are garbled.
QString u(const char* s) { return QString::fromUtf8(s); }

ManagementListTexts stockInTexts() {
    ManagementListTexts t;
    t.caption = u("入库单据管理");
    t.buttons[VoucherManagementList::Post] = u("入库下账");
    t.setLegend({u("[成功下账]"), u("[尚未下账]"), u("[下账标记]"), u("[冲账标志]"), u("[暂估入库]")});
    t.postQuestion = u("您确认要将选中的入库凭单下账增加库存吗？");
    t.unpostQuestion = u("您确认要将选中的入库凭单取消下账减少库存吗？");
    t.popupBrowse = u("浏览入库单据详细资料");
    t.popupAdd = u("新增物资入库凭单");
    t.popupDelete = u("删除物资入库凭单");
    t.popupPost = u("物资入库凭单下账");
    t.popupUnpost = u("取消物资入库凭单下账");
    t.popupQuery = u("物资入库凭单信息查询");
    t.modeName = QStringLiteral("StockInListMode");
    t.modeValue = u("入库双击");
    t.lineWidths = ManagementListTexts::oneSidedLineWidths();
    return t;
}

}  // namespace

FrmRKGL::FrmRKGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::StockIn), stockInTexts(), parent) {
    setObjectName(QStringLiteral("FrmRKGL"));
}

// The caller owns the window although the list is its parent, so it must go before the list does.
std::unique_ptr<VoucherEntryWindow> FrmRKGL::newEntryWindow() { return std::make_unique<FrmRKD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmRKGL::newQueryDialog() { return std::make_unique<FrmRKCXDY>(session_, dbs_, this); }

}  // namespace vurn::vouchers
