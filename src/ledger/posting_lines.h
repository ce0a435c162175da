#pragma once
// The lines the posting manager (and the cancel and reversal windows) show
// beside their voucher lists: for each
// kind, the layout of its line list and the rows of the vouchers chosen, read
// by number with the materials' catalogue names. Materials missing from the
// catalogue still show their lines (with empty names).

#include "common/list_queries.h"
#include "db/connection.h"
#include "platform/list_line.h"

#include <vector>

namespace vurn::platform {
class ListView;
}

namespace vurn::ledger {

using common::VoucherKind;

// The column widths a line list opens with: the posting manager's and the
// cancel window's, or the reversal window's narrower ones.
enum class LineListWidths { Posting, Reversal };

// Lays out the line list of a kind; stocktake rows have none.
void layOutPostingLines(platform::ListView& list, VoucherKind kind, LineListWidths widths = LineListWidths::Posting);

// The lines of the vouchers with these numbers, voucher after voucher in the
// order given, each voucher's lines by material code (adjustments: by the
// outgoing material). Throws db::DbError.
std::vector<platform::ListLine> readPostingLines(const db::Connection& accountSet, VoucherKind kind,
                                                 const QStringList& numbers);

}  // namespace vurn::ledger
