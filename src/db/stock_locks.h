#pragma once
// Locking the stock book's rows before a posting changes them.

#include "db/connection.h"

#include <QString>

#include <compare>
#include <map>
#include <vector>

namespace vurn::db {

// One stock row: a material in a warehouse.
struct StockKey {
    QString material;   // KC.WZBM
    QString warehouse;  // KC.CKBH
    friend bool operator==(const StockKey&, const StockKey&) = default;
    friend bool operator<(const StockKey& a, const StockKey& b) {
        const int m = a.material.compare(b.material);
        return m != 0 ? m < 0 : a.warehouse.compare(b.warehouse) < 0;
    }
};

// A stock row as the lock found it.
struct LockedStockRow {
    qint64 id = 0;
    Money quantity;  // KSL
    Money amount;    // KJE
    bool created = false;  // made by this lock, with zero quantity and amount
};

// Locks stock rows for the rest of the open transaction. A key without a row
// gets one with zero quantity and amount, as posting does. Every caller takes
// the rows in one sorted order, so two workstations posting the same rows wait
// for each other instead of deadlocking. On PostgreSQL each row is locked with
// SELECT ... FOR UPDATE; on SQLite the write transaction already holds the
// whole database. The statements are prepared once, for many locks.
class StockRowLocks {
public:
    explicit StockRowLocks(const Connection& c);
    // Throws DbError when no transaction is open, and with Kind::InUse when
    // the rows stay locked past the connection's wait limit.
    std::map<StockKey, LockedStockRow> lock(const std::vector<StockKey>& keys);

private:
    const Connection& c_;
    Statement add_;
    Statement read_;
};

// The IDs of the locked rows (StockRowLocks for one use).
std::map<StockKey, qint64> lockStockRows(const Connection& c, const std::vector<StockKey>& keys);

}  // namespace vurn::db
