#include "ledger/stock_effect.h"

namespace vurn::ledger {

namespace {

// +1 when the side adds to stock in this operation, -1 when it takes away.
int signOf(Direction d, const VoucherContent& voucher, const PostingRule& rule, Operation op) {
    int sign = d == Direction::In ? 1 : -1;
    if (rule.isStocktake() && !voucher.gain) sign = -sign;
    return op == Operation::Post ? sign : -sign;
}

}  // namespace

std::vector<Movement> planMovements(const PostingRule& rule, const VoucherContent& voucher, Operation op) {
    std::vector<Movement> out;
    out.reserve(voucher.lines.size() * rule.sides.size());
    for (const int pass : {-1, 1}) {
        for (std::size_t s = 0; s < rule.sides.size(); ++s) {
            const int sign = signOf(rule.sides[s].direction, voucher, rule, op);
            if (sign != pass) continue;
            for (const auto& line : voucher.lines) {
                const SideValues& v = line.at(s);
                out.push_back({{v.material, voucher.warehouses.at(s)},
                               sign > 0 ? v.quantity : -v.quantity,
                               sign > 0 ? v.amount : -v.amount});
            }
        }
    }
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
