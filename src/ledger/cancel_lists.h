#pragma once
// The head lists of the cancel-posting window: which heads each kind lists
// (the posted vouchers of the current account year and month, every posted
// opening-balance voucher whatever its period) and one filler per kind that
// appends a statement's rows to the list it is given, in the kind's columns.
// The reversal window fills its lists of the same layouts with the same
// fillers, from statements of its own.

#include "base/session.h"
#include "common/list_fill.h"
#include "common/list_queries.h"
#include "db/databases.h"

namespace vurn::platform {
class ListView;
}

namespace vurn::ledger {

using common::VoucherKind;

// Appends the statement's rows to the target list, one look-up per fill for
// the names beside them; on failure nothing is added and the result says why.
using HeadListFiller = common::FillResult (*)(platform::ListView& target, const db::Databases& dbs,
                                              const common::BoundQuery& statement);

common::FillResult RefreshOpeningBalanceCancelList(platform::ListView& target, const db::Databases& dbs,
                                                   const common::BoundQuery& statement);
common::FillResult RefreshStockInCancelList(platform::ListView& target, const db::Databases& dbs,
                                            const common::BoundQuery& statement);
common::FillResult RefreshPurchaseReturnCancelList(platform::ListView& target, const db::Databases& dbs,
                                                   const common::BoundQuery& statement);
common::FillResult RefreshStocktakeCancelList(platform::ListView& target, const db::Databases& dbs,
                                              const common::BoundQuery& statement);
common::FillResult RefreshTransferCancelList(platform::ListView& target, const db::Databases& dbs,
                                             const common::BoundQuery& statement);
common::FillResult RefreshSpecAdjustCancelList(platform::ListView& target, const db::Databases& dbs,
                                               const common::BoundQuery& statement);
common::FillResult RefreshStockOutCancelList(platform::ListView& target, const db::Databases& dbs,
                                             const common::BoundQuery& statement);
common::FillResult RefreshReturnToStockCancelList(platform::ListView& target, const db::Databases& dbs,
                                                  const common::BoundQuery& statement);
common::FillResult RefreshScrapCancelList(platform::ListView& target, const db::Databases& dbs,
                                          const common::BoundQuery& statement);

// The filler of a kind; nullptr for arrivals, which never touch stock.
HeadListFiller cancelListFiller(VoucherKind kind);

// The statement of the kind's cancel list: its posted heads of the session's
// year and month by number (stocktake rows by date), for opening balances
// every posted head. Partner and warehouse names are joined with LEFT JOIN.
// A page reads the IDs alone or a slice of them.
common::BoundQuery cancelListQuery(VoucherKind kind, const Session& s, const common::HeadPage& page = {});

}  // namespace vurn::ledger
