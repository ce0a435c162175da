#pragma once
// Which vouchers the reversal window lists: of each of its eight kinds, the
// posted and not yet reversed heads of the current account year outside its
// current month, by number; stock-in split by its kind text between the
// provisional-price list and the other one (a head without a kind text is in
// neither). The query dialog narrows a list further by parts of the voucher
// number and the manual number and by the business date.

#include "base/session.h"
#include "common/list_kind.h"
#include "db/connection.h"
#include "ledger/reversal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vurn::ledger {

struct ReversalNarrowing {
    // Parts of the numbers, matched literally anywhere in the column and
    // regardless of case; a box of blanks only adds no condition.
    QString number;
    QString manualNumber;
    // The business date, both days included.
    QDate from;
    QDate to;
};

// The statement of the kind's list, with the columns of the kind's head list
// (the cancel window's fillers read them); names joined with LEFT JOIN.
// A page reads the IDs alone or a slice of them.
common::BoundQuery reversalListQuery(const ReversalKind& k, const Session& s, db::Engine engine,
                                     const std::optional<ReversalNarrowing>& narrowing = std::nullopt,
                                     const common::HeadPage& page = {});

}  // namespace vurn::ledger
