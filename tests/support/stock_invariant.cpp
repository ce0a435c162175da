/*
 * Recomputes the stock book from the posted vouchers and compares it with the stored one. The
 * posting rules are turned into one SQL query, whose sums are read together with the stored rows
 * and split into two maps. The maps are then compared in both directions, and a test failure is
 * added for each difference. The SQL text and its bound values are built side by side and must
 * stay in step.
 */
#include "support/stock_invariant.h"

#include "common/posted_flag.h"

#include <gtest/gtest.h>

#include <map>

namespace vurn::test {

using ledger::Direction;
using ledger::PostingRule;
using ledger::StockKey;
using ledger::StockValues;

PostedEffectQuery postedEffectQuery() {
    PostedEffectQuery q;
    QStringList parts;
    for (const PostingRule& rule : ledger::postingRules()) {
        for (const ledger::StockSide& side : rule.sides) {
            // The sign goes straight in front of the column name: an incoming side selects l.SL,
            // an outgoing one -l.SL, so that the plain SUM at the end nets both.
            const QString sign = side.direction == Direction::In ? QString() : QStringLiteral("-");
            if (rule.hasLines()) {
                // All nine pieces go in through a single arg() call, which replaces the markers in
                // one pass. With chained calls, a percent sign inside an inserted text could be
                // taken for a marker.
                parts << QStringLiteral("SELECT l.%1 AS M, h.%2 AS W, %3l.%4 AS Q, %3l.%5 AS A FROM %6 h "
                                        "JOIN %7 l ON l.%8 = h.%8 WHERE %9")
                             .arg(side.materialColumn, side.warehouseColumn, sign, side.quantityColumn,
                                  side.amountColumn, rule.headTable, rule.lineTable, rule.numberColumn,
                                  common::postedCondition(QStringLiteral("h.") + rule.flagColumn));
                continue;
            }
            // Stocktake rows: a gain moves the side's way, every other row the other way.
            const QString other = side.direction == Direction::In ? QStringLiteral("-") : QString();
            // For an incoming side, a row of quantity 5 counts as 5 when its gain column holds the
            // gain text and as -5 otherwise. For an outgoing side the two signs are swapped.
            parts << QStringLiteral("SELECT %1 AS M, %2 AS W, CASE WHEN %3 = ? THEN %4%5 ELSE %6%5 END AS Q, "
                                    "CASE WHEN %3 = ? THEN %4%7 ELSE %6%7 END AS A FROM %8 WHERE %9")
                         .arg(side.materialColumn, side.warehouseColumn, rule.gainColumn, sign, side.quantityColumn,
                              other, side.amountColumn, rule.headTable, common::postedCondition(rule.flagColumn));
            // Each such part has two question marks, one for the quantity and one for the amount,
            // so the text is added twice. Values are bound by position and must be appended in the
            // order the parts are.
            q.values.insert(q.values.end(), {rule.gainText, rule.gainText});
        }
    }
    // UNION ALL is needed because a plain UNION removes equal rows: two lines with the same
    // material, warehouse, quantity and amount would count once.
    q.sql = QStringLiteral("SELECT M, W, SUM(Q), SUM(A) FROM (%1) x GROUP BY M, W")
                .arg(parts.join(QStringLiteral(" UNION ALL ")));
    return q;
}

std::vector<StockDifference> stockDifferences(const db::Connection& c) {
    const PostedEffectQuery effect = postedEffectQuery();
    // One statement reads the posted vouchers and the stock book in one
    // snapshot: a workstation that commits meanwhile never shows as a difference.
    db::Statement st(c, QStringLiteral("SELECT 0, e.* FROM (%1) e UNION ALL SELECT 1, WZBM, CKBH, KSL, KJE FROM KC")
                            .arg(effect.sql));
    st.exec(effect.values);
    // The leading 0 or 1 of each row tells which map it belongs to: 0 for the sums made from
    // vouchers, 1 for the stored book.
    std::map<StockKey, StockValues> expected, stored;
    while (st.next())
        (st.integer(0) == 0 ? expected : stored)[StockKey{st.text(1), st.text(2)}] = {st.money(3), st.money(4)};

    std::vector<StockDifference> differences;
    for (const auto& [key, want] : expected) {
        const auto it = stored.find(key);
        // A missing row is taken as zero, so vouchers that cancel out, such as 5 in and 5 out,
        // need no stored row.
        const StockValues have = it == stored.end() ? StockValues{} : it->second;
        if (have != want) differences.push_back({key, want, have});
    }
    // The first loop sees only keys the vouchers touch. This one adds the stored rows without a
    // voucher, and skips keys already compared so that none is listed twice.
    for (const auto& [key, have] : stored)
        if (!expected.count(key) && have != StockValues{}) differences.push_back({key, StockValues{}, have});
    return differences;
}

void expectBookMatchesPostedVouchers(const db::Connection& accountSet) {
    // ADD_FAILURE does not end the test, so one run reports all the differing rows.
    for (const StockDifference& d : stockDifferences(accountSet))
        ADD_FAILURE() << "stock row " << d.row.material.toStdString() << "/" << d.row.warehouse.toStdString()
                      << " holds " << d.stored.quantity.toPlainString().toStdString() << "/"
                      << d.stored.amount.toPlainString().toStdString() << ", the posted vouchers make "
                      << d.expected.quantity.toPlainString().toStdString() << "/"
                      << d.expected.amount.toPlainString().toStdString();
}

}  // namespace vurn::test
