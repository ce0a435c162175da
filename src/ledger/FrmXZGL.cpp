/*
 * Sets up the shared list window for posting: the texts of each kind, the statement of the
 * unposted heads and the posting run. The constructor hands the texts to the base and starts the
 * lists; the base then calls headQuery for its reads and runAction when a kind is acted on.
 */
#include "ledger/FrmXZGL.h"

namespace vurn::ledger {

namespace {

KindListsTexts postingTexts() {
    return {
        .objectName = QStringLiteral("FrmXZGL"),
        .title = QStringLiteral("单据下账管理"),
        .frameCaption = QStringLiteral("各种凭单下账管理 [只显示未下账凭单]"),
        .actionWord = QStringLiteral("下账"),
        .kinds = postingKinds({
            {VoucherKind::OpeningBalance, "您确认要将选中的凭单进行下账处理增加库存吗？", "期初余额凭单下账完毕！"},
            {VoucherKind::StockIn, "您确认要将选中的入库凭单下账增加库存吗？", "入库凭单下账完毕！"},
            {VoucherKind::PurchaseReturn, "您确认要将选中的退货凭单下账减少库存吗？", "退货凭单下账完毕！"},
            {VoucherKind::Stocktake, "您确认要将选中的盘点信息下账改变库存吗？", "盘点凭单下账完毕！"},
            {VoucherKind::Transfer, "您确认要将选中的调库凭单下账改变库存吗？", "调库凭单下账完毕！"},
            {VoucherKind::SpecAdjust, "您确认要将选中的规调凭单下账改变库存吗？", "规调凭单下账完毕！"},
            {VoucherKind::StockOut, "您确认要将选中的出库凭单下账减少库存吗？", "领料凭单下账完毕！"},
            {VoucherKind::ReturnToStock, "您确认要将选中的退库凭单下账增加库存吗？", "退库凭单下账完毕！"},
            {VoucherKind::Scrap, "您确认要将选中的报废凭单下账减少库存吗？", "报废凭单下账完毕！"},
        }),
        .places = postingPlaces(),
    };
}

}  // namespace

FrmXZGL::FrmXZGL(Session& session, db::Databases& databases, QWidget* parent)
    : KindListsWindow(session, databases, postingTexts(), parent) {
    // Needs the finished base, since filling goes through the virtual headQuery.
    loadLists();
}

common::BoundQuery FrmXZGL::headQuery(const KindFrame& f, const common::HeadPage& page) {
    common::HeadSelection unposted;
    // With the current period alone, vouchers left unposted in other months would not be offered.
    unposted.currentPeriod = false;
    unposted.posted = false;
    unposted.page = page;
    return common::voucherListQuery(f.kind, session_, unposted);
}

RunResult FrmXZGL::runAction(VoucherKind kind, const std::vector<qint64>& ids, const ResultHandler& onResult) {
    // The order of ids matters: it settles which vouchers are already posted when a refusal ends
    // the run.
    return postVouchers(session_, dbs_, kind, ids, RunPolicy::StopAtRefusal, onResult);
}

}  // namespace vurn::ledger
