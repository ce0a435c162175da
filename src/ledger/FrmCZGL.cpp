/*
 * Sets up the reversal window from a table of eight kinds and supplies what the shared list window
 * asks for: each list's statement, the run over the selected vouchers and the second button's
 * dialog. A frame is identified by its kind text, not its VoucherKind, because two frames share
 * StockIn. Ordinary lists are read in pages through headQuery, while a narrowed list is filled in
 * one go through fill; both take their statement from reversalListQuery.
 */
#include "ledger/FrmCZGL.h"

#include "common/period_notice.h"
#include "ledger/FrmCZCX.h"
#include "ledger/cancel_lists.h"
#include "platform/dialogs.h"

namespace vurn::ledger {

namespace frm_czgl {

QString u(const char* s) { return QString::fromUtf8(s); }

// The eight kinds in the band's order.
struct ReversalLook {
    VoucherKind kind;
    const char* kindText;
    const char* tool;
    const char* picture;
    const char* frame;
    const char* caption;
    // Indexes into the window's one button array. 0 and 2 belong to the quit and query buttons, so
    // a row must avoid them and the numbers of the other rows.
    int reverseButton;
    int refreshButton;
    const char* legendMark;  // the fourth label of the legend
    bool provisional = false;  // the settlement of provisional-price stock-in
};

const ReversalLook kLooks[] = {
    {VoucherKind::StockIn, "入库", "入库凭单", "BM.GIF", "RK", "【入库凭单】", 1, 3, "[暂估入库]"},
    {VoucherKind::StockIn, "暂估", "暂估入库", "BEIF.GIF", "ZG", "【暂估入库凭单】", 18, 19, "[暂估入库]", true},
    {VoucherKind::PurchaseReturn, "退货", "入库退货", "BWB.GIF", "TH", "【退货凭单】", 4, 5, "[暂估退货]"},
    {VoucherKind::Transfer, "调库", "调库凭单", "133.GIF", "CK", "【调库凭单】", 8, 9, "[冲账标志]"},
    {VoucherKind::SpecAdjust, "规调", "规格调整", "MC.GIF", "GT", "【规调凭单】", 10, 11, "[冲账标志]"},
    {VoucherKind::StockOut, "领料", "领料凭单", "LL.GIF", "LL", "【领料凭单】", 12, 13, "[其它形式]"},
    {VoucherKind::ReturnToStock, "退库", "领料退库", "TL.GIF", "TK", "【退库凭单】", 14, 15, "[其它退库]"},
    {VoucherKind::Scrap, "报废", "物资报废", "BF.GIF", "PF", "【报废凭单】", 16, 17, "[冲账标志]"},
};

// The order in which the window fills its lists when it opens.
const char* const kLoadOrder[] = {"暂估", "入库", "退货", "调库", "规调", "领料", "退库", "报废"};

KindListsTexts reversalTexts() {
    KindListsTexts t;
    t.objectName = QStringLiteral("FrmCZGL");
    t.title = u("单据冲账管理");
    t.frameCaption = u("各种凭单冲账管理 [只显示非当前月已下账凭单]");
    t.actionWord = u("冲账");
    for (const ReversalLook& l : kLooks) {
        KindSpec k;
        k.kind = l.kind;
        k.kindText = u(l.kindText);
        k.toolName = u(l.tool);
        k.picture = u(l.picture);
        k.frameName = QString::fromLatin1(l.frame);
        k.caption = u(l.caption);
        k.actionButton = l.reverseButton;
        k.refreshButton = l.refreshButton;
        // For 退货 this gives 您确认要将选中的退货凭单进行冲账处理吗？
        k.question = u("您确认要将选中的") + k.kindText + u("凭单进行冲账处理吗？");
        k.completion = k.kindText + u("凭单冲账完毕！");
        k.legendMark = u(l.legendMark);
        // The reversed mark's picture, or the sub-kind mark's.
        k.legendPicture = k.legendMark == u("[冲账标志]") ? platform::Mark::Disabled : platform::Mark::Star;
        // The adjustment frame's bar and line list were placed a little apart.
        k.opening = l.kind == VoucherKind::SpecAdjust ? platform::SplitterLayout{5205, 5265, 5355, 2355}
                                                      : platform::SplitterLayout{5205, 5280, 5370, 2325};
        t.kinds.push_back(k);
    }
    // All places are in twips: left, top, width and height, or just width and height for the
    // window and the legend label.
    KindListsPlaces& p = t.places;
    p.window = {9855, 6135};
    p.specialFrame = {60, 60, 9735, 6015};
    p.activeBar = {90, 210, 1635, 5145};
    p.refreshButton = {5385, 4590, 1155, 465};
    p.actionButton = {6555, 4590, 1155, 465};
    p.secondButtonCaption = u("冲账查询");
    p.secondButton = {7290, 5430, 1155, 465};
    p.quitButton = {8460, 5430, 1155, 465};
    // The query and quit buttons become children of the frame, so their places count from its
    // corner, not the window's.
    p.buttonsOnSpecialFrame = true;
    // The base appends the kind's own legendMark as the fourth entry, which takes the fourth left
    // position below.
    p.legend = {{u("[成功下账]"), platform::Mark::Done},
                {u("[尚未下账]"), platform::Mark::Pending},
                {u("[下账标志]"), platform::Mark::Done}};
    p.legendPictureLeft = {240, 1500, 2745, 4005};
    // Each label clear of its 16-pixel picture.
    p.legendLabelLeft = {495, 1755, 3000, 4260};
    p.legendPictureTop = 4695;
    p.legendLabelTop = 4710;
    p.legendLabel = {915, 225};
    p.lineWidths = LineListWidths::Reversal;
    p.wideHeadColumns = false;
    return t;
}

// The reversal of a frame's kind.
const ReversalKind* reversalOf(const QString& kindText) {
    for (const ReversalLook& l : kLooks)
        if (u(l.kindText) == kindText) return reversalKindOf(l.kind, l.provisional);
    return nullptr;
}

}  // namespace frm_czgl

FrmCZGL::FrmCZGL(Session& session, db::Databases& databases, QWidget* parent)
    : KindListsWindow(session, databases, frm_czgl::reversalTexts(), parent) {
    QStringList order;
    for (const char* kindText : frm_czgl::kLoadOrder) order << frm_czgl::u(kindText);
    // Called here and not by the base constructor: filling calls the virtual headQuery, which
    // reaches this class's override only once the base is built.
    loadLists(order);
}

common::FillResult FrmCZGL::fill(KindFrame& f, const std::optional<ReversalNarrowing>& narrowing) {
    const ReversalKind* k = frm_czgl::reversalOf(f.kindText);
    if (!k) return {};
    // The statement has no page, so all matching rows come at once. Every kind in kLooks has a
    // filler, and both StockIn frames use the same one.
    return cancelListFiller(f.kind)(*f.left, dbs_,
                                    reversalListQuery(*k, session_, dbs_.AccountSetDatabase.engine(), narrowing));
}

common::BoundQuery FrmCZGL::headQuery(const KindFrame& f, const common::HeadPage& page) {
    const ReversalKind* k = frm_czgl::reversalOf(f.kindText);
    // Paged reads carry no narrowing, so any reload of the kind drops the query dialog's
    // conditions.
    return reversalListQuery(*k, session_, dbs_.AccountSetDatabase.engine(), std::nullopt, page);
}

void FrmCZGL::narrowShownKind(const ReversalNarrowing& narrowing) {
    const KindFrame* shown = visibleFrame();
    if (!shown) return;
    // visibleFrame gives a const frame, so it is looked up again by its text to get one that can
    // be changed.
    refill(*frameOf(shown->kindText), [&](KindFrame& f) { return fill(f, narrowing); });
}

ReversalRun FrmCZGL::ReverseVouchersOfKind(const QString& kindText) {
    KindFrame* f = frameOf(kindText);
    const ReversalKind* k = frm_czgl::reversalOf(kindText);
    if (!f || !k) return {};
    const auto show = [this](const ReversalResult& r) {
        // The period notice takes the place of the ordinary message, so one result is not told
        // twice.
        if (r.periodMoved() && r.storedPeriod) return common::showPeriodMoved(this, session_, *r.storedPeriod);
        const QString text = messageOf(r);
        if (text.isEmpty()) return;
        if (r.failed())
            platform::warning(this, text);
        else
            platform::information(this, text);
    };
    // The IDs are copied out before the run, which then no longer depends on the list's selection.
    const std::vector<qint64> ids = selectedIds(*f);
    // Provisional stock-in has an engine call of its own that needs no kind. The ledger:: prefix
    // is required because this member's name hides the free function.
    return k->provisional ? ReverseProvisionalStockIn(session_, dbs_, ids, show)
                          : ledger::ReverseVouchersOfKind(session_, dbs_, k->kind, ids, show);
}

// The base's act reads periodMoved and completed from the returned value to decide what to reload
// and whether to show the completion text.
KindListsWindow::RunEnd FrmCZGL::runSelected(KindFrame& f) { return runEndOf(ReverseVouchersOfKind(f.kindText)); }

void FrmCZGL::secondButtonClicked() {
    // A new dialog for each click, so its fields start from their defaults every time.
    FrmCZCX dialog(session_, *this);
    platform::showModal(&dialog);
}

}  // namespace vurn::ledger
