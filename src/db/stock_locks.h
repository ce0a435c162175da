#pragma once
// Locking the stock book's rows before a posting changes them.

#include "db/connection.h"
#include "db/lock_order.h"
#include "db/row_reader.h"

#include <QString>

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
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

// Stock rows in the lock order (db/lock_order.h): by material, then by
// warehouse, as lockOrderSql() sorts them.
inline bool lockOrderLess(const StockKey& a, const StockKey& b) {
    return a.material != b.material ? lockOrderLess(a.material, b.material) : lockOrderLess(a.warehouse, b.warehouse);
}

// A stock row as the lock found it.
struct LockedStockRow {
    qint64 id = 0;
    Money quantity;  // KSL
    Money amount;    // KJE
    bool created = false;  // made by this lock, with zero quantity and amount
};

// New values of a locked stock row.
struct StockRowValues {
    qint64 id = 0;
    Money quantity;  // KSL
    Money amount;    // KJE
};

// A change of one more row that belongs with the stock rows' (a voucher's
// posted flag): an UPDATE of fixed text, without a trailing RETURNING.
struct CompanionUpdate {
    QString sql;
    std::vector<Value> values;
};

// The lock order: the one order in which every workstation takes stock rows,
// so two that post the same rows wait for each other instead of
// deadlocking. Keys go by material, then by warehouse, each compared by its
// UTF-8 bytes, as PostgreSQL's "C" collation compares them; a key is taken
// once. StockRowLocks sorts its keys so in C++; this is the order's SQL form,
// for a statement that takes rows itself (an ORDER BY over the material and
// warehouse expressions given). Change the two together.
QString lockOrderSql(const QString& material, const QString& warehouse);

// Locks stock rows for the rest of the open transaction and writes them back.
// A key without a row gets one with zero quantity and amount, as posting does.
// On PostgreSQL a voucher's rows take a few statements, however many lines it
// has: the missing rows are inserted and the others locked by one statement
// that takes the keys one by one in the lock order, then the rows' values are
// read. Every workstation takes stock rows in that order (an optimistic
// posting's upsert as well). On SQLite the write transaction already holds
// the whole database, and rows are inserted and written one by one through
// the engine's own interface, which costs less there than any statement over
// a list of rows. The caller locks
// nothing of the stock book before (a voucher's transaction holds only the
// period, shared, and its own head), and takes no table lock. Statements are
// prepared once per number of keys, for many vouchers.
class StockRowLocks {
public:
    explicit StockRowLocks(const Connection& c);
    ~StockRowLocks();
    // With allExist the caller has just read a row for every key, and they
    // are locked straight away; a row deleted meanwhile is made afresh (the
    // program itself never deletes a committed stock row: posting removes
    // only zero rows it made in the same transaction, so this insert, the one
    // made while holding other rows, only follows a change by hand).
    // `held` are rows of these keys the caller has already locked in this
    // transaction, with their values as locked: all of them in one sorted
    // statement on PostgreSQL, any rows read in SQLite's write transaction.
    // Only the other keys are inserted or locked. A row this transaction
    // inserts is its own until it commits, so it needs no lock of its own.
    // Throws DbError when no transaction is open, and with Kind::InUse when
    // the rows stay locked past the connection's wait limit.
    std::map<StockKey, LockedStockRow> lock(const std::vector<StockKey>& keys, bool allExist = false,
                                            std::map<StockKey, LockedStockRow> held = {});
    // Writes the new values of rows this transaction has locked, and runs the
    // companion update with them (on PostgreSQL in the same statement).
    // Returns the number of rows the companion update changed.
    int write(const std::vector<StockRowValues>& rows, const CompanionUpdate& companion);

private:
    template <class Reader>
    using CacheOf = std::map<std::pair<int, QString>, std::unique_ptr<Reader>>;
    using Cache = CacheOf<Statement>;
    template <class Reader>
    Reader& statement(CacheOf<Reader>& cache, int count, const QString& extra, const std::function<QString()>& sql);
    // Adds the rows it made to `rows`, marked created; on PostgreSQL it locks
    // the others on the way.
    void insertMissing(const std::vector<StockKey>& sorted, std::map<StockKey, LockedStockRow>& rows);
    void lockRows(const std::vector<StockKey>& sorted, std::map<StockKey, LockedStockRow>& rows);
    const Connection& c_;
    // PostgreSQL: the driver's statements, prepared on the server once.
    Cache add_;
    Cache read_;
    Cache write_;
    // SQLite: the engine's own statements, each answering the rows it wrote.
    CacheOf<RowReader> sqliteAdd_;
    CacheOf<RowReader> sqliteRead_;
    CacheOf<RowReader> sqliteWrite_;
};

}  // namespace vurn::db
