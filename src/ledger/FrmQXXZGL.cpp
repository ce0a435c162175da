/*
 * Sets up the shared list window for taking postings back: the texts of each kind, the statement
 * of the posted heads and the un-post run. The constructor gives the texts to the base and then
 * starts the lists; from there the base calls headQuery for its reads and runAction when a kind is
 * acted on.
 */
#include "ledger/FrmQXXZGL.h"

#include "ledger/cancel_lists.h"

namespace vurn::ledger {

namespace {

// postingKinds matches these texts by kind, so their order here does not set the order of the
// frames.
KindListsTexts cancelTexts() {
    return {
        .objectName = QStringLiteral("FrmQXXZGL"),
        .title = QStringLiteral("单据取消下账管理"),
        .frameCaption = QStringLiteral("各种凭单取消下账管理 [只显示当前月已经下账凭单]"),
        .actionWord = QStringLiteral("取消下账"),
        .kinds = postingKinds({
            {VoucherKind::OpeningBalance, "您确认要将选中的凭单进行取消下账处理减少库存吗？", "期初余额凭单取消下账完毕！"},
            {VoucherKind::StockIn, "您确认要将选中的入库凭单取消下账减少库存吗？", "入库凭单取消下账完毕！"},
            {VoucherKind::PurchaseReturn, "您确认要将选中的退货凭单取消下账增加库存吗？", "退货凭单取消下账完毕！"},
            {VoucherKind::Stocktake, "您确认要将选中的盘点信息取消下账改变库存吗？", "盘点凭单取消下账完毕！"},
            {VoucherKind::Transfer, "您确认要将选中的调库凭单取消下账改变库存吗？", "调库凭单取消下账完毕！"},
            {VoucherKind::SpecAdjust, "您确认要将选中的规调凭单取消下账改变库存吗？", "规调凭单取消下账完毕！"},
            {VoucherKind::StockOut, "您确认要将选中的出库凭单取消下账增加库存吗？", "领料凭单取消下账完毕！"},
            {VoucherKind::ReturnToStock, "您确认要将选中的退库凭单取消下账减少库存吗？", "退库凭单取消下账完毕！"},
            {VoucherKind::Scrap, "您确认要将选中的报废凭单取消下账增加库存吗？", "报废凭单取消下账完毕！"},
        }),
        .places = postingPlaces(),
    };
}

}  // namespace

FrmQXXZGL::FrmQXXZGL(Session& session, db::Databases& databases, QWidget* parent)
    : KindListsWindow(session, databases, cancelTexts(), parent) {
    // Waits until the base is built, as a virtual call from the base constructor would not reach
    // headQuery below.
    loadLists();
}

common::BoundQuery FrmQXXZGL::headQuery(const KindFrame& f, const common::HeadPage& page) {
    return cancelListQuery(f.kind, session_, page);
}

RunResult FrmQXXZGL::runAction(VoucherKind kind, const std::vector<qint64>& ids, const ResultHandler& onResult) {
    return unpostVouchers(session_, dbs_, kind, ids, RunPolicy::StopAtRefusal, onResult);
}

}  // namespace vurn::ledger
