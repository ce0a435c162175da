#pragma once
// Voucher, plan and instalment numbers: kind letter + account-set code +
// four-digit year + two-digit month + serial of at least three digits.

#include "base/session.h"
#include "db/connection.h"

#include <QString>

namespace vurn {

// The head tables that carry numbers, each with its number column.
enum class NumberedTable {
    RKDT,       // stock-in
    DHDT,       // arrival
    THDT,       // purchase return
    LLDT,       // stock-out
    TKDT,       // return to stock
    CKDT,       // warehouse transfer
    GTDT,       // 规格调整: one material turned into another
    PFDT,       // scrap
    QCYET,      // opening balance
    GCJHT_ALL,  // whole-project plan
    GCJHT_M,    // monthly plan
    GYSFK,      // instalment payment to a supplier (RBH)
    LLDWFK,     // instalment receipt from a unit (RBH)
};

QString numberedTableName(NumberedTable t);
QString numberColumnName(NumberedTable t);

// "C" + "1" + "2006" + "03": the stem of the current period's numbers.
QString voucherNumberStem(const Session& s, const QString& letter);

// Proposes the next number of the current period for the letter in the table:
// one more than the highest all-digit serial after the stem (009 -> 010,
// 999 -> 1000), "001" when there is none. Hand-typed numbers whose serial is
// not all digits are passed over. A proposal is never a number the table holds.
QString NextVoucherNumber(const db::Connection& accountSet, const Session& s, const QString& letter, NumberedTable t);

// Holds the numbering of the table for the rest of the open transaction, so
// two workstations never take or check one number at once. Only numbering
// waits: the table's rows stay free for postings and edits meanwhile.
void LockVoucherNumbers(const db::Connection& accountSet, NumberedTable t);

// The next number taken for saving, under LockVoucherNumbers.
QString TakeVoucherNumber(const db::Connection& accountSet, const Session& s, const QString& letter, NumberedTable t);

bool VoucherNumberExists(const db::Connection& accountSet, NumberedTable t, const QString& number);

}  // namespace vurn
