#pragma once
// Issuing a warehouse's whole stock of a material. The picker's average
// price is rounded, so quantity × price would leave an amount behind a zero
// quantity, or take more than the stock holds and be refused where negative
// stock is forbidden. A line that issues the whole quantity therefore takes
// the whole amount, and its price is that amount over the quantity.

#include "db/connection.h"
#include "vouchers/voucher_store.h"

#include <vector>

namespace vurn::vouchers {

// Rewrites the amount (JE) and price (DJ) of each line whose quantity (SL)
// equals the warehouse's whole positive stock of its material (WZBM), when it
// is the only line of that material. Throws db::DbError.
void issueWholeStock(const db::Connection& accountSet, const QString& warehouse, std::vector<Fields>& lines);

}  // namespace vurn::vouchers
