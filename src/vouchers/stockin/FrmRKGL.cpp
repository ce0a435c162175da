#include "vouchers/stockin/FrmRKGL.h"

#include "vouchers/stockin/FrmRKCXDY.h"
#include "vouchers/stockin/FrmRKD.h"

namespace vurn::vouchers {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

ManagementListTexts stockInTexts() {
    ManagementListTexts t;
    t.caption = u("入库单据管理");
    const char* buttons[9] = {"&Q 退 出", "&P 打 印", "凭单查询", "&D 删 除", "&B 浏 览",
                              "&A 增 加", "&R 刷 新", "入库下账", "取消下账"};
    const int tops[9] = {5880, 5400, 3780, 3300, 2820, 2220, 1650, 4350, 4830};
    for (int i = 0; i < 9; ++i) {
        t.buttons[i] = u(buttons[i]);
        t.buttonTops[i] = tops[i];
    }
    const char* legend[5] = {"[成功下账]", "[尚未下账]", "[下账标记]", "[冲账标志]", "[暂估入库]"};
    for (int i = 0; i < 5; ++i) t.legend[i] = u(legend[i]);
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
    return t;
}

}  // namespace

FrmRKGL::FrmRKGL(Session& session, db::Databases& databases, QWidget* parent)
    : VoucherManagementList(session, databases, voucherKind(VoucherKind::StockIn), stockInTexts(), parent) {
    setObjectName(QStringLiteral("FrmRKGL"));
}

std::unique_ptr<VoucherEntryWindow> FrmRKGL::newEntryWindow() { return std::make_unique<FrmRKD>(session_, dbs_, this); }

std::unique_ptr<QueryDialog> FrmRKGL::newQueryDialog() { return std::make_unique<FrmRKCXDY>(session_, dbs_, this); }

reports::VoucherPrintHead FrmRKGL::printHead(int line) const { return partnerListPrintHead(line); }

}  // namespace vurn::vouchers
