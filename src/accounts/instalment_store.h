#pragma once
// Instalment payments to suppliers and receipts from units as the entry
// windows save and delete them. A save is one transaction that reads the
// stored account period, locks the rows of the instalment it changes, takes
// or checks the instalment's "H" number under the numbering lock, and checks
// the amount against the partner's outstanding balance read there under a
// lock of its own, so two workstations paying the same partner at once
// cannot together pay more than is owed. A zero amount is never stored.
//
// The procedures throw db::DbError when a statement fails; nothing is
// written then.

#include "accounts/account_side.h"
#include "masterdata/pickers/partner_balances.h"
#include "base/money.h"
#include "base/session.h"
#include "common/account_period.h"
#include "db/connection.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vurn::accounts {

struct InstalmentEntry {
    QString number;
    QString partnerCode;
    QDate date;
    QString kindCode;
    Money amount;
};

enum class InstalmentOutcome {
    Saved,
    NumberEmpty,    // the number holds nothing the store keeps (blanks, NUL characters)
    NumberTaken,    // the number is another stored instalment's
    OverBound,      // the amount is above what the partner still owes
    PeriodMoved,    // another workstation closed the month
    Gone,           // the instalment being changed was deleted meanwhile
    NoBalance,      // the balance could not be worked out (an empty amount)
    OutOfRange,     // the partner's balance with this amount would leave the money range
};

struct InstalmentResult {
    InstalmentOutcome outcome = InstalmentOutcome::Saved;
    QString number;                      // the number saved
    common::AccountPeriod storedPeriod;  // PeriodMoved: the stored period
    Money outstanding;                   // OverBound: the balance the save found
};

// The store's figures once the amount is added: false when one would leave
// the money range.
bool balanceInRange(const masterdata::PartnerBalance& balance, Money amount);

// The amount passes the bound when, in cents, it is not above the
// outstanding amount.
bool withinBound(Money amount, Money outstanding);

// Whether the number, as the store would hold it, is empty: blanks and
// characters the store never keeps (NUL) only.
bool blankInstalmentNumber(PartnerSide side, const QString& number);

// Saves a new instalment (`stored` empty) or replaces the stored instalment
// numbered `stored`. A number equal to `proposed` (the number the window
// proposed, not typed over) is taken afresh under the lock, as the next
// free one; any other number is refused when blank (NumberEmpty) and must
// not be another stored instalment's.
// The instalment is stamped with the session's period.
InstalmentResult saveInstalment(db::Connection& accountSet, const Session& s, PartnerSide side, const InstalmentEntry& entry,
                                const QString& stored, const QString& proposed);

struct InstalmentDeletion {
    int deleted = 0;
    std::optional<common::AccountPeriod> periodMoved;
    bool outOfRange = false;  // the partner's figures without it would leave the money range: nothing deleted
};

// Deletes the instalment of that number (nothing when there is none), unless
// the partner's figures without it would leave the money range.
InstalmentDeletion deleteInstalment(db::Connection& accountSet, const Session& s, PartnerSide side, const QString& number);

}  // namespace vurn::accounts
