#include "support/stock_invariant.h"

#include <map>

namespace vurn::test {

using ledger::Direction;
using ledger::PostingRule;
using ledger::StockKey;
using ledger::StockValues;

namespace {

// Reads the rows a statement returns: material, warehouse, quantity, amount.
std::map<StockKey, StockValues> readRows(db::Statement& st) {
    std::map<StockKey, StockValues> rows;
    while (st.next()) rows[StockKey{st.text(0), st.text(1)}] = {st.money(2), st.money(3)};
    return rows;
}

}  // namespace

PostedEffectQuery postedEffectQuery() {
    PostedEffectQuery q;
    QStringList parts;
    for (const PostingRule& rule : ledger::postingRules()) {
        for (const ledger::StockSide& side : rule.sides) {
            const QString sign = side.direction == Direction::In ? QString() : QStringLiteral("-");
            if (rule.hasLines()) {
                parts << QStringLiteral("SELECT l.%1 AS M, h.%2 AS W, %3l.%4 AS Q, %3l.%5 AS A FROM %6 h "
                                        "JOIN %7 l ON l.%8 = h.%8 WHERE h.%9 = 1")
                             .arg(side.materialColumn, side.warehouseColumn, sign, side.quantityColumn,
                                  side.amountColumn, rule.headTable, rule.lineTable, rule.numberColumn,
                                  rule.flagColumn);
                continue;
            }
            // Stocktake rows: a gain moves the side's way, every other row the other way.
            const QString other = side.direction == Direction::In ? QStringLiteral("-") : QString();
            parts << QStringLiteral("SELECT %1 AS M, %2 AS W, CASE WHEN %3 = ? THEN %4%5 ELSE %6%5 END AS Q, "
                                    "CASE WHEN %3 = ? THEN %4%7 ELSE %6%7 END AS A FROM %8 WHERE %9 = 1")
                         .arg(side.materialColumn, side.warehouseColumn, rule.gainColumn, sign, side.quantityColumn,
                              other, side.amountColumn, rule.headTable, rule.flagColumn);
            q.values.insert(q.values.end(), {rule.gainText, rule.gainText});
        }
    }
    q.sql = QStringLiteral("SELECT M, W, SUM(Q), SUM(A) FROM (%1) x GROUP BY M, W")
                .arg(parts.join(QStringLiteral(" UNION ALL ")));
    return q;
}

std::vector<StockDifference> stockDifferences(const db::Connection& c) {
    const PostedEffectQuery effect = postedEffectQuery();
    db::Statement sums(c, effect.sql);
    sums.exec(effect.values);
    const std::map<StockKey, StockValues> expected = readRows(sums);

    db::Statement kc(c, QStringLiteral("SELECT WZBM, CKBH, KSL, KJE FROM KC"));
    kc.exec();
    const std::map<StockKey, StockValues> stored = readRows(kc);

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
