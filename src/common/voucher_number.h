#pragma once
// Voucher, plan and instalment numbers: kind letter + account-set code +
// four-digit year + two-digit month + serial of at least three digits.

#include "base/session.h"
#include "db/connection.h"
#include "db/document_kinds.h"

#include <QString>

namespace vurn {

// Numbers live in a numbered kind's head table, in its number column (the
// kind catalogue names both).
using db::DocumentKind;

// "C" + "1" + "2006" + "03": the stem of the current period's numbers.
QString voucherNumberStem(const Session& s, const QString& letter);

// Proposes the next number of the current period for the letter in the kind's table:
// one more than the highest all-digit serial after the stem (009 -> 010,
// 999 -> 1000), "001" when there is none. Hand-typed numbers whose serial is
// not all digits are passed over. A proposal is never a number the table holds.
QString NextVoucherNumber(const db::Connection& accountSet, const Session& s, const QString& letter, DocumentKind kind);

// Holds the numbering of the kind's head table for the rest of the open
// transaction, so two workstations never take or check one number at once.
// Only numbering waits: the table's rows stay free for postings and edits
// meanwhile.
void LockVoucherNumbers(const db::Connection& accountSet, DocumentKind kind);

// The next number taken for saving, under LockVoucherNumbers.
QString TakeVoucherNumber(const db::Connection& accountSet, const Session& s, const QString& letter, DocumentKind kind);

bool VoucherNumberExists(const db::Connection& accountSet, DocumentKind kind, const QString& number);

}  // namespace vurn
