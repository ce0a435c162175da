#pragma once
// An account set to post in, on either engine, and vouchers of every kind
// written straight into its tables.

#include "db/schema.h"
#include "ledger/posting.h"
#include "support/installation.h"
#include "support/stock_book.h"
#include "support/stock_invariant.h"

#include <optional>
#include <vector>

namespace vurn::test {

// One line: the outgoing side, and for adjustments the incoming one.
struct LineSpec {
    const char* material;
    const char* quantity;
    const char* amount;
    const char* inMaterial = nullptr;
    const char* inQuantity = nullptr;
    const char* inAmount = nullptr;
};

// Writes an unposted voucher (a stocktake row: its one line, a gain when
// `gain`) of the period and returns its ID. `toWarehouse` is a transfer's
// receiving warehouse.
qint64 addVoucher(const db::Connection& c, ledger::VoucherKind kind, const QString& number, const QString& warehouse,
                  const std::vector<LineSpec>& lines, int year = 2026, int month = 12,
                  const QString& toWarehouse = QString(), bool gain = true);

// The stored posted flag.
bool isPosted(const db::Connection& c, ledger::VoucherKind kind, qint64 id);

ledger::StockValues values(const char* quantity, const char* amount);

// An installation with account set 1 entered in 2026-12; its ZT row allows
// or forbids negative stock as the test sets it.
class LedgerTest : public AccountSetTest {
protected:
    void SetUp() override;
    // ZT.KC of the set: false forbids negative stock; nullopt stores NULL.
    void setNegativeStockFlag(std::optional<bool> allowed);
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    ledger::RunResult post(ledger::VoucherKind kind, const std::vector<qint64>& ids,
                           ledger::RunPolicy policy = ledger::RunPolicy::StopAtRefusal);
    ledger::RunResult unpost(ledger::VoucherKind kind, const std::vector<qint64>& ids,
                             ledger::RunPolicy policy = ledger::RunPolicy::StopAtRefusal);
    void expectBookMatchesPostedVouchers() { test::expectBookMatchesPostedVouchers(set()); }
};

}  // namespace vurn::test
