/*
 * Reads the whole stock table into a map keyed by material and warehouse, and offers it as sorted
 * text rows or as a lookup of one row. The text form takes its order from the map, so the query
 * needs no ORDER BY and a test can compare the lists directly.
 */
#include "support/stock_book.h"

namespace vurn::test {

StockBook stockBook(const db::Connection& accountSet) {
    StockBook book;
    db::Statement s(accountSet, QStringLiteral("SELECT WZBM, CKBH, KSL, KJE FROM KC"));
    s.exec({});
    while (s.next()) book[{s.text(0), s.text(1)}] = {s.money(2), s.money(3)};
    return book;
}

QStringList stockBookRows(const StockBook& book, int amountDecimals) {
    QStringList rows;
    for (const auto& [key, v] : book)
        rows << QStringList{key.material, key.warehouse, v.quantity.toString(4), v.amount.toString(amountDecimals)}
                    .join(u'|');
    return rows;
}

std::optional<ledger::StockValues> stockRow(const db::Connection& accountSet, const QString& material,
                                            const QString& warehouse) {
    const StockBook book = stockBook(accountSet);
    const auto it = book.find({material, warehouse});
    // An empty result means the table has no such row, which a test can tell apart from a row that
    // holds zero.
    if (it == book.end()) return std::nullopt;
    return it->second;
}

}  // namespace vurn::test
