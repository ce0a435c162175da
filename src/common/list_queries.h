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

// A long list read in pages: first only its heads' IDs in the list's order,
// then the heads of a slice of those IDs at a time. A page comes in no
// particular order (its reader puts it in the order of its IDs), so the
// engine looks its heads up by ID rather than walking the list's order.
struct HeadPage {
    bool idsOnly = false;        // the statement returns only ID
    std::vector<qint64> ids;     // when not empty: only these heads
    std::size_t firstRows = 0;   // when not 0: only the list's first so many heads, in its order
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
    bool conditionOnHeadOnly = false;  // the condition reads no joined name
    HeadOrder order = HeadOrder::Standard;
    HeadPage page;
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
