#pragma once
// What is still owed between the business and one partner: a supplier (what
// the business owes it) or a requisitioning unit (what it owes the business).
// The partner pickers show it for a new instalment; the instalment windows
// use the same procedure when they open one.

#include "base/money.h"
#include "db/connection.h"
#include "db/document_kinds.h"

#include <QString>

#include <optional>

namespace vurn::masterdata {

using db::PartnerSide;

// Four sums over the partner's whole history in the account set, and the
// three figures the instalment windows show.
struct PartnerBalance {
    Money opening;         // audited opening payables / receivables
    Money vouchers;        // line amounts of posted stock-in / stock-out vouchers
    Money instalments;     // every instalment paid or received
    Money paidOnVouchers;  // amounts paid on the posted voucher heads (FK)

    Money owed;         // opening + vouchers
    Money paid;         // instalments + paid on vouchers
    Money outstanding;  // owed − instalments − paid on vouchers; negative when overpaid

    // The new instalment's amount box is locked when nothing is owed and
    // nothing has been paid.
    bool paymentLocked() const { return owed.isZero() && paid.isZero(); }
};

// Every posted voucher counts, of any kind and period, reversed ones and
// their counter-vouchers too; every audited opening amount and every
// instalment. All four sums are read before anything is returned: nothing
// when a statement fails, an amount is empty (NULL) or a sum leaves the money
// range.
std::optional<PartnerBalance> outstandingBalance(const db::Connection& accountSet, PartnerSide side,
                                                 const QString& code);
// The same, but a statement that fails throws db::DbError (a lost
// connection is said as such, not as a balance that cannot be worked out).
std::optional<PartnerBalance> readOutstandingBalance(const db::Connection& accountSet, PartnerSide side,
                                                     const QString& code);

// "对不起，无法计算 [name] 的未结金额！": a partner's balance cannot be worked
// out (an empty amount, or a sum beyond the money range).
QString noBalanceText(const QString& partnerName);

}  // namespace vurn::masterdata
