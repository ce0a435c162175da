#include "vouchers/adjustment/FrmGTGL.h"

#include "vouchers/adjustment/FrmGTCXP.h"
#include "vouchers/adjustment/FrmGTD.h"

namespace vurn::vouchers {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

ManagementListTexts adjustmentTexts() {
    ManagementListTexts t;
    t.caption = u("规调单据管理");
    t.buttons[VoucherManagementList::Post] = u("规调下账");
    t.setLegend({u("[成功下账]"), u("[尚未下账]"), u("[下账标志]"), u("[冲账标志]")});
    t.postQuestion = u("您确认要将选中的规调凭单下账改变库存吗？");
    t.unpostQuestion = u("您确认要将选中的规调凭单取消下账改变库存吗？");
    t.popupBrowse = u("浏览规调单据详细资料");
    t.popupAdd = u("新增物资规调凭单");
    t.popupDelete = u("删除物资规调凭单");
    t.popupPost = u("物资规调凭单下账");
    t.popupUnpost = u("取消物资规调凭单下账");
    t.popupQuery = u("物资规调凭单信息查询");
    // The browse reads no mode value.
    t.printOpensQuery = true;
    t.oneDeletionPerCommand = true;
    return t;
}

}  // namespace

FrmGTGL::FrmGTGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::SpecAdjust), adjustmentTexts(), parent) {
    setObjectName(QStringLiteral("FrmGTGL"));
    // "&P 打 印" opens the query by a click only.
    keys().block(QLatin1Char('P'));
}

std::unique_ptr<VoucherEntryWindow> FrmGTGL::newEntryWindow() { return std::make_unique<FrmGTD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmGTGL::newQueryDialog() { return std::make_unique<FrmGTCXP>(session_, dbs_, this); }

}  // namespace vurn::vouchers
