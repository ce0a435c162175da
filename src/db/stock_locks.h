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

// Locks the stock rows of these keys for the rest of the open transaction and
// returns their IDs. A key without a row gets one with zero quantity and
// amount, as posting does. Every caller takes the rows in one sorted order,
// so two workstations posting the same rows wait for each other instead of
// deadlocking. On PostgreSQL each row is locked with SELECT ... FOR UPDATE;
// on SQLite the write transaction already holds the whole database.
// Throws DbError when no transaction is open, and with Kind::InUse when the
// rows stay locked past the connection's wait limit.
std::map<StockKey, qint64> lockStockRows(const Connection& c, const std::vector<StockKey>& keys);

}  // namespace vurn::db
