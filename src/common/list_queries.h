#pragma once
// The standard statements of the lists: one per voucher kind (the heads joined
// to their partner and warehouse names, ordered by number), shared by the
// management lists, the posting manager, the query dialogs and month-end, and
// the statements the plan, payment and master-data windows open with.
//
// Partner and warehouse rows are joined with LEFT JOIN, so a voucher whose
// supplier, unit or warehouse row is gone still shows (with an empty name).

#include "common/list_kind.h"
#include "db/document_kinds.h"
#include "base/session.h"

#include <optional>

namespace vurn::common {

// The ten voucher kinds are the first ten kinds of the kind catalogue.
using VoucherKind = db::DocumentKind;
using db::kVoucherKindCount;

// The list a kind's statement fills.
ListKind listOf(VoucherKind kind);
// The head table.
QString headTable(VoucherKind kind);

enum class HeadOrder {
    Standard,  // by number; stocktake rows by date
    Date,      // by date, then number
};

// Which heads a statement selects. The period applies to kinds whose list
// shows one period (all but arrivals and opening balances, which list every
// head).
struct HeadSelection {
    bool currentPeriod = true;
    std::optional<bool> posted;  // only posted (true) or unposted (false) heads
    // A further condition of fixed program text over the joined tables, with
    // ? placeholders for `values`, in order (a query dialog's conditions).
    QString condition;
    std::vector<db::Value> values;
    HeadOrder order = HeadOrder::Standard;
};

// Names the joined columns carry: PARTNERMC (supplier or unit name),
// WAREHOUSEMC (warehouse name); the stocktake statement also returns the
// material's WZMC, WZGG, DW, PP and CD.
BoundQuery voucherListQuery(VoucherKind kind, const Session& s, const HeadSelection& selection = {});

// The joined name columns as a HeadSelection condition names them: the
// partner's (supplier or unit) and the warehouse's name.
QString partnerNameColumn();
QString warehouseNameColumn();

// Plan heads, newest date first (the plan windows' opening statement).
BoundQuery planListQuery(bool monthly);
// Instalments of the current period by number.
BoundQuery instalmentListQuery(bool supplier, const Session& s);
// Opening amounts with the partner's name, by date.
BoundQuery openingAmountListQuery(bool supplier);
// The materials a supplier supplies (produced false) or produces, with their
// catalogue columns, by material code.
BoundQuery supplierOffersQuery(const QString& supplierCode, bool produced);
// Payment kinds by code (the payment-kind window's own statement).
BoundQuery paymentKindListQuery();

}  // namespace vurn::common
