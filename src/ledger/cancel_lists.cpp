/*
 * Turns a voucher kind into two separate things: a function that fills a head list from a given
 * statement, and the statement that selects the posted heads. The fillers share one signature, so
 * a caller can hold any of them as a plain pointer, and each forwards to one template that picks
 * the list layout by kind. A filler does not ask where its statement came from, so another window
 * can pair it with a query of its own for the same kind.
 */
#include "ledger/cancel_lists.h"

namespace vurn::ledger {

namespace {

// Every kind's rows map to its list's columns by the one list contract.
template <VoucherKind K>
common::FillResult fillOfKind(platform::ListView& target, const db::Databases& dbs, const common::BoundQuery& statement) {
    // The kind is a template argument, so it is fixed in each filler and cannot disagree with the
    // function's name at run time. Rows are added to what the list holds; a caller that wants a
    // fresh list clears it first, as KindListsWindow::refill does.
    return common::fillList(target, common::listOf(K), dbs, statement);
}

}  // namespace

common::FillResult RefreshOpeningBalanceCancelList(platform::ListView& target, const db::Databases& dbs,
                                                   const common::BoundQuery& statement) {
    return fillOfKind<VoucherKind::OpeningBalance>(target, dbs, statement);
}
common::FillResult RefreshStockInCancelList(platform::ListView& target, const db::Databases& dbs,
                                            const common::BoundQuery& statement) {
    // Serves both stock-in frames of the reversal window: ordinary and provisional vouchers share
    // one layout, and only the statement tells them apart.
    return fillOfKind<VoucherKind::StockIn>(target, dbs, statement);
}
common::FillResult RefreshPurchaseReturnCancelList(platform::ListView& target, const db::Databases& dbs,
                                                   const common::BoundQuery& statement) {
    return fillOfKind<VoucherKind::PurchaseReturn>(target, dbs, statement);
}
common::FillResult RefreshStocktakeCancelList(platform::ListView& target, const db::Databases& dbs,
                                              const common::BoundQuery& statement) {
    // The reversal window has no stocktake frame, so its table never leads to this filler.
    return fillOfKind<VoucherKind::Stocktake>(target, dbs, statement);
}
common::FillResult RefreshTransferCancelList(platform::ListView& target, const db::Databases& dbs,
                                             const common::BoundQuery& statement) {
    return fillOfKind<VoucherKind::Transfer>(target, dbs, statement);
}
common::FillResult RefreshSpecAdjustCancelList(platform::ListView& target, const db::Databases& dbs,
                                               const common::BoundQuery& statement) {
    return fillOfKind<VoucherKind::SpecAdjust>(target, dbs, statement);
}
common::FillResult RefreshStockOutCancelList(platform::ListView& target, const db::Databases& dbs,
                                             const common::BoundQuery& statement) {
    return fillOfKind<VoucherKind::StockOut>(target, dbs, statement);
}
common::FillResult RefreshReturnToStockCancelList(platform::ListView& target, const db::Databases& dbs,
                                                  const common::BoundQuery& statement) {
    return fillOfKind<VoucherKind::ReturnToStock>(target, dbs, statement);
}
common::FillResult RefreshScrapCancelList(platform::ListView& target, const db::Databases& dbs,
                                          const common::BoundQuery& statement) {
    return fillOfKind<VoucherKind::Scrap>(target, dbs, statement);
}

// A kind that gains a list needs a case here as well as a function above. The default label keeps
// the compiler from reporting a missing case, and the caller would get null, so a caller must
// either check the result or pass only kinds listed here.
HeadListFiller cancelListFiller(VoucherKind kind) {
    switch (kind) {
    case VoucherKind::OpeningBalance: return &RefreshOpeningBalanceCancelList;
    case VoucherKind::StockIn: return &RefreshStockInCancelList;
    case VoucherKind::PurchaseReturn: return &RefreshPurchaseReturnCancelList;
    case VoucherKind::Stocktake: return &RefreshStocktakeCancelList;
    case VoucherKind::Transfer: return &RefreshTransferCancelList;
    case VoucherKind::SpecAdjust: return &RefreshSpecAdjustCancelList;
    case VoucherKind::StockOut: return &RefreshStockOutCancelList;
    case VoucherKind::ReturnToStock: return &RefreshReturnToStockCancelList;
    case VoucherKind::Scrap: return &RefreshScrapCancelList;
    default: return nullptr;
    }
}

common::BoundQuery cancelListQuery(VoucherKind kind, const Session& s, const common::HeadPage& page) {
    common::HeadSelection posted;
    posted.currentPeriod = true;  // opening balances list every period all the same
    posted.posted = true;
    // The page changes how much is read, not which heads qualify, so the first rows, the ID pass
    // and the later slices all rest on the same selection.
    posted.page = page;
    return common::voucherListQuery(kind, s, posted);
}

}  // namespace vurn::ledger
