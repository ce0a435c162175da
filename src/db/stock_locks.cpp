#include "db/stock_locks.h"

#include <algorithm>

namespace vurn::db {

std::map<StockKey, qint64> lockStockRows(const Connection& c, const std::vector<StockKey>& keys) {
    if (c.transactionDepth() == 0)
        throw DbError(QStringLiteral("stock rows can only be locked inside a transaction"));
    std::vector<StockKey> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    // A row inserted by another workstation that has not committed yet makes
    // this insert wait on the unique index, then do nothing.
    Statement add(c, QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES(?, ?, 0, 0) "
                                    "ON CONFLICT (WZBM, CKBH) DO NOTHING"));
    Statement lock(c, c.isPostgres() ? QStringLiteral("SELECT ID FROM KC WHERE WZBM = ? AND CKBH = ? FOR UPDATE")
                                     : QStringLiteral("SELECT ID FROM KC WHERE WZBM = ? AND CKBH = ?"));
    std::map<StockKey, qint64> ids;
    for (const StockKey& k : sorted) {
        add.exec({k.material, k.warehouse});
        lock.exec({k.material, k.warehouse});
        if (!lock.next()) throw DbError(QStringLiteral("stock row missing after insert"), QString());
        ids.emplace(k, lock.integer(0));
    }
    return ids;
}

}  // namespace vurn::db
