#include "support/stock_invariant.h"

#include <map>

namespace vurn::test {

using ledger::Direction;
using ledger::PostingRule;
using ledger::StockKey;
using ledger::StockValues;

namespace {

// Adds the grouped sums a statement returns (material, warehouse, quantity,
// amount), with a sign.
void addSums(db::Statement& st, int sign, std::map<StockKey, StockValues>& into) {
    while (st.next()) {
        StockValues& row = into[StockKey{st.text(0), st.text(1)}];
        const Money q = st.money(2), a = st.money(3);
        row.quantity += sign > 0 ? q : -q;
        row.amount += sign > 0 ? a : -a;
    }
}

}  // namespace

std::vector<StockDifference> stockDifferences(const db::Connection& c) {
    std::map<StockKey, StockValues> expected;
    // One grouped statement per side of each kind; names from the posting rules.
    for (const PostingRule& rule : ledger::postingRules()) {
        for (const ledger::StockSide& side : rule.sides) {
            const int sign = side.direction == Direction::In ? 1 : -1;
            if (rule.hasLines()) {
                db::Statement st(c, QStringLiteral("SELECT l.%1, h.%2, SUM(l.%3), SUM(l.%4) FROM %5 h "
                                                   "JOIN %6 l ON l.%7 = h.%7 WHERE h.%8 = 1 GROUP BY l.%1, h.%2")
                                        .arg(side.materialColumn, side.warehouseColumn, side.quantityColumn,
                                             side.amountColumn, rule.headTable, rule.lineTable, rule.numberColumn,
                                             rule.flagColumn));
                st.exec();
                addSums(st, sign, expected);
                continue;
            }
            // Stocktake rows: gains add, every other row subtracts.
            const QString select = QStringLiteral("SELECT %1, %2, SUM(%3), SUM(%4) FROM %5 WHERE %6 = 1 AND ")
                                       .arg(side.materialColumn, side.warehouseColumn, side.quantityColumn,
                                            side.amountColumn, rule.headTable, rule.flagColumn);
            const QString group = QStringLiteral(" GROUP BY %1, %2").arg(side.materialColumn, side.warehouseColumn);
            db::Statement gains(c, select + rule.gainColumn + QStringLiteral(" = ?") + group);
            gains.exec({rule.gainText});
            addSums(gains, sign, expected);
            db::Statement losses(c, select + QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(rule.gainColumn) + group);
            losses.exec({rule.gainText});
            addSums(losses, -sign, expected);
        }
    }

    std::map<StockKey, StockValues> stored;
    db::Statement kc(c, QStringLiteral("SELECT WZBM, CKBH, KSL, KJE FROM KC"));
    kc.exec();
    addSums(kc, 1, stored);

    std::vector<StockDifference> differences;
    for (const auto& [key, want] : expected) {
        const auto it = stored.find(key);
        const StockValues have = it == stored.end() ? StockValues{} : it->second;
        if (have != want) differences.push_back({key, want, have});
    }
    for (const auto& [key, have] : stored)
        if (!expected.count(key) && have != StockValues{}) differences.push_back({key, StockValues{}, have});
    return differences;
}

}  // namespace vurn::test
