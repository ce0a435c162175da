/*
 * Configures the shared management list for stock-out vouchers. The constructor passes the
 * stock-out kind together with the filled texts and layout to the base class, which runs the list.
 * The overrides give that base the windows it opens and the print head of a line. Both new windows
 * share this list's session and databases.
 */
#include "vouchers/stockout/FrmLLGL.h"

#include "vouchers/stockout/FrmLLCXDY.h"
#include "vouchers/stockout/FrmLLD.h"

namespace vurn::vouchers {

namespace stock_out_list {

QString u(const char* s) { return QString::fromUtf8(s); }

ManagementListTexts texts() {
    ManagementListTexts t;
    t.caption = u("出库单据管理");
    t.buttons[VoucherManagementList::Post] = u("领料下账");
    t.setButtonTops({5910, 5430, 3810, 3330, 2850, 2250, 1680, 4380, 4860});
    t.setLegend({u("[成功下账]"), u("[尚未下账]"), u("[下账标记]"), u("[冲账标志]"), u("[其它形式]")});
    t.postQuestion = u("您确认要将选中的出库凭单下账减少库存吗？");
    t.unpostQuestion = u("您确认要将选中的出库凭单取消下账增加库存吗？");
    t.popupBrowse = u("浏览出库单据详细资料");
    t.popupAdd = u("新增物资出库凭单");
    t.popupDelete = u("删除物资出库凭单");
    t.popupPost = u("物资出库凭单下账");
    t.popupUnpost = u("取消物资出库凭单下账");
    t.popupQuery = u("物资出库凭单信息查询");
    t.modeName = QStringLiteral("StockOutListMode");
    t.modeValue = u("出库双击");
    t.lineWidths = ManagementListTexts::oneSidedLineWidths();

    // A reference into t, so the figures set below travel with the returned texts.
    ManagementListGeometry& g = t.geometry;
    g.width = 11370;
    g.height = 6420;
    g.frameLeft = 150;  // the outer frame's 30 and the frame's 120
    g.frameTop = 90;    // the outer frame's -60 and the frame's 150
    g.frameHeight = 6195;
    g.listHeight = 5925;
    // The frame ends at 150 + 9855 = 10005, so the legend (10050) and the buttons (10065) stand
    // just right of it.
    g.buttonLeft = 10065;
    g.legendLeft = 10050;
    const int legendTops[5] = {180, 450, 720, 990, 1290};
    for (int i = 0; i < 5; ++i) g.legendTops[i] = legendTops[i];
    g.splitter = {.design = {7515, 7545, 7635, 2145},
                  .frameWidth = 9855,
                  .barWidth = 105,
                  .maxBarLeft = 9300,
                  .leftExtra = 50,
                  .rightMargin = 130};
    return t;
}

}  // namespace stock_out_list

FrmLLGL::FrmLLGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::StockOut), stock_out_list::texts(), parent) {
    setObjectName(QStringLiteral("FrmLLGL"));
}

// The window has both an owning pointer and this list as Qt parent. Deleting it through the
// pointer first detaches it from the parent, so it is not deleted twice.
std::unique_ptr<VoucherEntryWindow> FrmLLGL::newEntryWindow() { return std::make_unique<FrmLLD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmLLGL::newQueryDialog() { return std::make_unique<FrmLLCXDY>(session_, dbs_, this); }

prints::VoucherPrintHead FrmLLGL::printHead(int line) const { return partnerListPrintHead(line); }

}  // namespace vurn::vouchers
