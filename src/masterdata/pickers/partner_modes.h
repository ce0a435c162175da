#pragma once
// The supplier and unit pickers' requests as one table each: the mode text,
// what the requesting window takes of the chosen row, and (units) whether
// the list opens with the top-level units too. Also their list statements.

#include "common/list_kind.h"
#include "masterdata/pickers/keyword_search.h"
#include "masterdata/pickers/partner_balances.h"
#include "masterdata/pickers/pickers.h"

#include <optional>

namespace vurn::masterdata {

struct PartnerMode {
    const char* tag;    // the mode text
    bool code;          // the window takes the code (else the name only)
    bool shortName;     // it takes the short name too
    bool balance;       // a new instalment: the partner's balance
    bool topLevelToo;   // units: the list opens with the top-level units too
};

const PartnerMode& partnerMode(SupplierRequest request);
const PartnerMode& partnerMode(UnitRequest request);

// The list as it opens: every enabled supplier, or every enabled unit
// (below the top level unless the mode lists those too); by code.
common::BoundQuery partnerLoadQuery(PartnerSide side, bool topLevelToo);
// A keyword search over code, name, short name, region and contact; every
// enabled row, top-level units included, when the box holds only blanks.
common::BoundQuery partnerSearchQuery(PartnerSide side, db::Engine e, const std::optional<SearchKeys>& keys);

// What the request's window takes of a chosen row.
PickedPartner pickedPartner(const PartnerMode& mode, const QString& code, const QString& name,
                            const QString& shortName);

}  // namespace vurn::masterdata
