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
    // Both sides of a line: code, name, size 1440, unit, brand, origin 1000,
    // quantity, price, amount 1440; then the remark.
    t.lineWidths = {1440, 1440, 1440, 1000, 1000, 1000, 1440, 1440, 1440, 1440,
                    1440, 1440, 1000, 1000, 1000, 1440, 1440, 1440, 1440};
    ManagementListGeometry& g = t.geometry;
    g.setFrameWidth(8595);
    g.splitter.design = {6255, 6270, 6360, 2145};
    g.splitter.maxBarLeft = 8000;
    g.splitter.leftExtra = 80;
    g.splitter.rightMargin = 80;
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
