#pragma once
// Account set 12 entered in 2026-3, with posted vouchers of 2026-1 to reverse
// written straight into its tables.

#include "ledger/reversal.h"
#include "support/installation.h"
#include "support/stock_book.h"
#include "support/stock_invariant.h"

#include <optional>
#include <vector>

namespace vurn::test {

// A line of a source voucher: material, quantity, price, amount, and for
// adjustments the incoming side; a null remark is stored as NULL.
struct SourceLine {
    const char* material;
    const char* quantity;
    const char* price;
    const char* amount;
    const char* remark = nullptr;
    const char* inMaterial = nullptr;
    const char* inQuantity = nullptr;
    const char* inPrice = nullptr;
    const char* inAmount = nullptr;
};

// A source voucher's head: its number, kind text (ZL), amount paid (FK) and
// period; every other copied text column of the kind holds "<column>值'", the
// warehouse W1 (a transfer's receiving warehouse W2).
struct SourceHead {
    const char* number;
    const char* subKind = nullptr;
    const char* paid = nullptr;
    int month = 1;
    const char* fromWarehouse = "W1";
    const char* toWarehouse = "W2";
    const char* remark = nullptr;   // scrap heads
    const char* partner = nullptr;  // the supplier or unit; else "<column>值'"
};

class ReversalTest : public AccountSetTest {
protected:
    void SetUp() override;
    QString setCode() const override { return QStringLiteral("12"); }
    db::Connection& set() { return inst->dbs.AccountSetDatabase; }
    // Writes an unposted voucher of the kind and returns its head ID.
    qint64 addSource(const ledger::ReversalKind& k, const SourceHead& head, const std::vector<SourceLine>& lines);
    // Posts the voucher (its period is not looked at); a refusal fails the test.
    void postSource(ledger::VoucherKind kind, qint64 id);
    // Opening stock of these materials in W1, posted: 100 of each worth 500.00.
    void openStock(const std::vector<QString>& materials);
    // Reverses them as the kind does (settles them, for provisional-price stock-in).
    ledger::ReversalRun reverse(const ledger::ReversalKind& k, const std::vector<qint64>& ids,
                                const ledger::ReversalHandler& onResult = {});
    // ZT.KC of set 12: false forbids negative stock.
    void allowNegativeStock(bool allowed);
    void expectBookMatchesPostedVouchers() { test::expectBookMatchesPostedVouchers(set()); }
    // The stored reversed flag of a head.
    bool isReversed(const ledger::ReversalKind& k, qint64 id);
    // How many heads of the kind's table are stamped with the current period (2026-3).
    qint64 currentPeriodHeads(const ledger::ReversalKind& k);
};

// The reversal of a kind; with provisional, the settlement of provisional-price stock-in.
const ledger::ReversalKind& reversalKind(ledger::VoucherKind kind, bool provisional = false);

}  // namespace vurn::test
