#pragma once
// The computation of a posting, apart from the database: the movements a
// voucher makes on the stock book, checked against the stock rows as they
// stand, giving the rows' new values or the refusal of the negative-stock
// rule.

#include "base/money.h"
#include "db/stock_locks.h"
#include "ledger/posting_rules.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vurn::ledger {

using db::StockKey;

struct StockValues {
    Money quantity;  // KSL
    Money amount;    // KJE
    friend bool operator==(const StockValues&, const StockValues&) = default;
};

enum class Operation { Post, Unpost };

// The account set's rule (ZT.KC): a NULL flag allows negative stock too.
enum class NegativeStock { Allowed, Forbidden };

// One side of one line as stored.
struct SideValues {
    QString material;
    Money quantity;
    Money amount;
};

// What posting reads of a voucher: the warehouse of each side of the kind's
// rule, and the lines in their order, each with its values per side.
struct VoucherContent {
    std::vector<QString> warehouses;
    std::vector<std::vector<SideValues>> lines;
    bool gain = false;  // stocktake rows: a gain rather than a loss
};

// A change of one stock row, signed as it changes the row.
struct Movement {
    StockKey key;
    Money quantity;
    Money amount;
    friend bool operator==(const Movement&, const Movement&) = default;
};

// The movements in the order they are checked: those that take stock away
// (lower a row's quantity or amount) come first, then those that add to it,
// each group side by side over the lines in line order. The order follows
// each movement's own sign: un-posting reverses every sign, so there the
// incoming side of a two-sided kind takes stock away, and a red-ink line
// (negative quantity) of an adding side is a decrease too. The try on
// PostgreSQL gives each side the same sign in SQL (movementsSql() in
// stock_transaction.cpp): change the two together.
std::vector<Movement> planMovements(const PostingRule& rule, const VoucherContent& voucher, Operation op);

struct StockCheck {
    // New values of every row the movements touch (empty when refused).
    std::map<StockKey, StockValues> after;
    // The refused movement: its row, and the values the row would have had.
    std::optional<std::size_t> refusedAt;
    StockKey refusedRow;
    StockValues refusedValues;
    // Rows the check came to, up to and including a refused movement.
    std::set<StockKey> reached;
    bool refused() const { return refusedAt.has_value(); }
};

// Applies the movements one after another to the rows as they stand (a row
// missing from `before` stands at zero). Where negative stock is forbidden, a
// movement that leaves its row's quantity or amount below zero refuses the
// voucher; each value is tested on its own, and exactly zero passes. Lines of
// one row add up, so two lines of 6 against a stock of 10 are refused. The
// try on PostgreSQL checks the same rule in SQL (checkSql() in
// stock_transaction.cpp): change the two together.
StockCheck checkMovements(const std::vector<Movement>& movements, const std::map<StockKey, StockValues>& before,
                          NegativeStock rule);

}  // namespace vurn::ledger
