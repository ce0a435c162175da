#include "db/stock_locks.h"

#include "db/dialect.h"

#include <algorithm>

namespace vurn::db {

StockRowLocks::StockRowLocks(const Connection& c)
    : c_(c),
      // A row inserted by another workstation that has not committed yet makes
      // this insert wait on the unique index, then do nothing.
      add_(c, QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES(?, ?, 0, 0) "
                             "ON CONFLICT (WZBM, CKBH) DO NOTHING RETURNING ID")),
      read_(c, QStringLiteral("SELECT ID, KSL, KJE FROM KC WHERE WZBM = ? AND CKBH = ?") +
                   dialect::forUpdate(c.engine())) {}

std::map<StockKey, LockedStockRow> StockRowLocks::lock(const std::vector<StockKey>& keys) {
    if (c_.transactionDepth() == 0)
        throw DbError(QStringLiteral("stock rows can only be locked inside a transaction"));
    std::vector<StockKey> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    std::map<StockKey, LockedStockRow> rows;
    for (const StockKey& k : sorted) {
        LockedStockRow row;
        auto takeRead = [&] {
            row.id = read_.integer(0);
            row.quantity = read_.money(1);
            row.amount = read_.money(2);
        };
        read_.exec({k.material, k.warehouse});
        if (read_.next()) {
            takeRead();
        } else {
            // A row this transaction inserts is its own until it ends.
            add_.exec({k.material, k.warehouse});
            row.created = add_.next();
            if (row.created) {
                row.id = add_.integer(0);
                // SQLite ends the insert only when its statement has run to the end.
                while (add_.next()) {
                }
            } else {
                read_.exec({k.material, k.warehouse});
                if (!read_.next()) throw DbError(QStringLiteral("stock row missing after insert"), QString());
                takeRead();
            }
        }
        rows.emplace(k, row);
    }
    return rows;
}

std::map<StockKey, qint64> lockStockRows(const Connection& c, const std::vector<StockKey>& keys) {
    StockRowLocks locks(c);
    std::map<StockKey, qint64> ids;
    for (const auto& [key, row] : locks.lock(keys)) ids.emplace(key, row.id);
    return ids;
}

}  // namespace vurn::db
