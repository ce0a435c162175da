#pragma once
// The stock book's invariant: every KC row equals the effect of the posted
// vouchers of the account set. A procedure of the tests and the benchmarks,
// not a command of the program.

#include "db/connection.h"
#include "ledger/stock_effect.h"

#include <vector>

namespace vurn::test {

struct StockDifference {
    ledger::StockKey row;
    ledger::StockValues expected;  // from the posted vouchers
    ledger::StockValues stored;    // in KC (zero when the row is missing)
};

// One statement over the lines of every posted voucher and stocktake row,
// grouped by stock row: material, warehouse, quantity, amount. Table and
// column names come from the posting rules; its values are bound.
struct PostedEffectQuery {
    QString sql;
    std::vector<db::Value> values;
};
PostedEffectQuery postedEffectQuery();

// Recomputes every stock row from the posted vouchers and stocktake rows of
// every kind and lists the rows that differ from KC. A KC row no posted
// voucher touches must hold zero.
std::vector<StockDifference> stockDifferences(const db::Connection& accountSet);

// Fails the test for each stock row that differs from the posted vouchers.
void expectBookMatchesPostedVouchers(const db::Connection& accountSet);

}  // namespace vurn::test
