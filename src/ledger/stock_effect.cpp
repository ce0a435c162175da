#include "ledger/stock_effect.h"

#include <algorithm>

namespace vurn::ledger {

namespace {

// +1 when the side adds to stock in this operation, -1 when it takes away.
int signOf(Direction d, const VoucherContent& voucher, const PostingRule& rule, Operation op) {
    int sign = d == Direction::In ? 1 : -1;
    if (rule.isStocktake() && !voucher.gain) sign = -sign;
    return op == Operation::Post ? sign : -sign;
}

// Lowers the row's quantity or its amount.
bool takesAway(const Movement& m) { return m.quantity.isNegative() || m.amount.isNegative(); }

}  // namespace

std::vector<Movement> planMovements(const PostingRule& rule, const VoucherContent& voucher, Operation op) {
    // Each movement with whether it takes stock away: by its own sign, so a
    // red-ink line of an adding side is a decrease; a line of nothing keeps
    // its side's place.
    std::vector<std::pair<Movement, bool>> planned;
    planned.reserve(voucher.lines.size() * rule.sides.size());
    for (std::size_t s = 0; s < rule.sides.size(); ++s) {
        const int sign = signOf(rule.sides[s].direction, voucher, rule, op);
        for (const auto& line : voucher.lines) {
            const SideValues& v = line.at(s);
            const Movement m{{v.material, voucher.warehouses.at(s)},
                             sign > 0 ? v.quantity : -v.quantity,
                             sign > 0 ? v.amount : -v.amount};
            const bool nothing = m.quantity.isZero() && m.amount.isZero();
            planned.emplace_back(m, nothing ? sign < 0 : takesAway(m));
        }
    }
    std::stable_partition(planned.begin(), planned.end(), [](const auto& p) { return p.second; });
    std::vector<Movement> out;
    out.reserve(planned.size());
    for (const auto& p : planned) out.push_back(p.first);
    return out;
}

StockCheck checkMovements(const std::vector<Movement>& movements, const std::map<StockKey, StockValues>& before,
                          NegativeStock rule) {
    StockCheck check;
    for (std::size_t i = 0; i < movements.size(); ++i) {
        const Movement& m = movements[i];
        check.reached.insert(m.key);
        auto it = check.after.find(m.key);
        if (it == check.after.end()) {
            const auto stood = before.find(m.key);
            it = check.after.emplace(m.key, stood == before.end() ? StockValues{} : stood->second).first;
        }
        StockValues& row = it->second;
        row.quantity += m.quantity;
        row.amount += m.amount;
        if (rule == NegativeStock::Forbidden && (row.quantity.isNegative() || row.amount.isNegative())) {
            check.refusedAt = i;
            check.refusedRow = m.key;
            check.refusedValues = row;
            check.after.clear();
            return check;
        }
    }
    return check;
}

}  // namespace vurn::ledger
