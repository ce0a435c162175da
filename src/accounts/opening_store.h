#pragma once
// The opening payables and receivables as the windows write them. Each
// operation is one transaction on the account set and reads the audit mark
// from the stored row, never from a list mark: an amount audited meanwhile
// is neither changed nor deleted. A zero amount is never stored.
//
// Every procedure throws db::DbError when a statement fails; nothing is
// written then.

#include "accounts/account_side.h"
#include "base/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vurn::accounts {

struct OpeningEntry {
    QString partnerCode;
    QDate date;
    Money amount;
    QString maker;
};

enum class OpeningOutcome {
    Done,
    Audited,  // the stored row is audited: nothing written
    Gone,     // no row with that ID any more
    OutOfRange,  // the partner's balance with this amount would leave the money range: nothing written
};

struct OpeningWrite {
    OpeningOutcome outcome = OpeningOutcome::Done;
    qint64 id = 0;  // the stored row's ID; 0 when a zero amount stored nothing
};

// The rows the partner has, audited ones included.
qint64 openingCount(const db::Connection& accountSet, PartnerSide side, const QString& partnerCode);

// The stored audit mark of a row; nothing when the row is gone.
std::optional<bool> openingAudited(const db::Connection& accountSet, PartnerSide side, qint64 id);

// A new row, not audited; a zero amount stores nothing.
OpeningWrite addOpening(db::Connection& accountSet, PartnerSide side, const OpeningEntry& entry);

// Replaces the row by one with the entry's fields (it gets a new ID); only
// that row is touched. A zero amount removes the row.
OpeningWrite changeOpening(db::Connection& accountSet, PartnerSide side, qint64 id, const OpeningEntry& entry);

// Deletes an unaudited row, unless the partner's figures without it would
// leave the money range (OutOfRange).
OpeningOutcome deleteOpening(db::Connection& accountSet, PartnerSide side, qint64 id);

// Audits (or cancels the audit of) the rows in one transaction, in the order
// of their IDs whatever order they are given in; each update expects the
// other mark, so a row already so marked is passed over. The rows changed. Throws MoneyOverflow, changing nothing, when a partner's
// figures would leave the money range.
int setOpeningAudit(db::Connection& accountSet, PartnerSide side, const std::vector<qint64>& ids, bool audited);

}  // namespace vurn::accounts
