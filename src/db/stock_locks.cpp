#include "db/stock_locks.h"

#include "db/native_handle.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <set>

namespace vurn::db {

namespace {

// Rows per statement: a voucher's rows usually take one statement of each kind.
constexpr int kRowsPerStatement = 64;

QString repeated(const QString& item, int n, const QString& separator = QStringLiteral(", ")) {
    QStringList items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) items << item;
    return items.join(separator);
}

}  // namespace

// The lock order in SQL (db::inLockOrder() is its C++ form).
QString lockOrderSql(const QString& material, const QString& warehouse) {
    return QStringLiteral("%1 COLLATE \"C\", %2 COLLATE \"C\"").arg(material, warehouse);
}

StockRowLocks::StockRowLocks(const Connection& c) : c_(c) {}

StockRowLocks::~StockRowLocks() = default;

template <class Reader>
Reader& StockRowLocks::statement(CacheOf<Reader>& cache, int count, const QString& extra,
                                 const std::function<QString()>& sql) {
    auto& slot = cache[{count, extra}];
    if (!slot) slot = std::make_unique<Reader>(c_, sql());
    return *slot;
}

namespace {

std::vector<Value> keyValues(const std::vector<StockKey>& keys, int from, int n) {
    std::vector<Value> values;
    values.reserve(size_t(2 * n));
    for (int i = from; i < from + n; ++i) {
        values.emplace_back(keys[size_t(i)].material);
        values.emplace_back(keys[size_t(i)].warehouse);
    }
    return values;
}

// Where the engines differ in locking: PostgreSQL looks each key up on its
// own by the unique index (a lateral lookup per key, locked in the order
// given), so the plan the server keeps for the statement stays an index lookup
// as the table grows; SQLite's write transaction holds every row already.
// Values: WZBM, CKBH per key. Rows: ID, WZBM, CKBH, KSL, KJE.
QString lockSql(Engine e, int n) {
    if (e == Engine::Postgres)
        return QStringLiteral("SELECT K.ID, K.WZBM, K.CKBH, K.KSL, K.KJE FROM (VALUES ") + repeated(QStringLiteral("(?, ?)"), n) +
               QStringLiteral(") AS V(M, W) CROSS JOIN LATERAL (SELECT ID, WZBM, CKBH, KSL, KJE FROM KC "
                              "WHERE WZBM = V.M AND CKBH = V.W FOR UPDATE) AS K");
    return QStringLiteral("SELECT ID, WZBM, CKBH, KSL, KJE FROM KC WHERE ") +
           repeated(QStringLiteral("(WZBM = ? AND CKBH = ?)"), n, QStringLiteral(" OR "));
}

// Each row an update of its own by ID, planned as an index lookup.
struct RowUpdates {
    QStringList updates;  // U0, U1 ...
    QString count;        // the rows they changed
};

RowUpdates rowUpdates(int n) {
    RowUpdates u;
    QStringList counts;
    for (int i = 0; i < n; ++i) {
        u.updates << QStringLiteral("U%1 AS (UPDATE KC SET KSL = ?, KJE = ? WHERE ID = ? RETURNING 1)").arg(i);
        counts << QStringLiteral("(SELECT COUNT(*) FROM U%1)").arg(i);
    }
    u.count = counts.isEmpty() ? QStringLiteral("0") : counts.join(QStringLiteral(" + "));
    return u;
}

// PostgreSQL writes the rows in one statement, each row an update of its own
// planned as an index lookup, with the companion update, and answers one row
// (rows written, rows the companion changed).
// Values: KSL, KJE, ID per row, then the companion's.
QString writeSql(int n, const QString& companion) {
    auto [updates, count] = rowUpdates(n);
    QString companionCount = QStringLiteral("0");
    if (!companion.isEmpty()) {
        updates << QStringLiteral("C AS (") + companion + QStringLiteral(" RETURNING 1)");
        companionCount = QStringLiteral("(SELECT COUNT(*) FROM C)");
    }
    return QStringLiteral("WITH ") + updates.join(QStringLiteral(", ")) + QStringLiteral(" SELECT ") + count +
           QStringLiteral(", ") + companionCount;
}

// The rows a lock found, with their values.
template <class Rows>
void takeLocked(Rows& read, std::map<StockKey, LockedStockRow>& rows) {
    while (read.next()) {
        StockKey key{read.text(1), read.text(2)};
        LockedStockRow row;
        row.id = read.integer(0);
        row.quantity = read.money(3);
        row.amount = read.money(4);
        rows.emplace(std::move(key), row);
    }
}

}  // namespace

void StockRowLocks::insertMissing(const std::vector<StockKey>& sorted, std::map<StockKey, LockedStockRow>& rows) {
    auto made = [&](const StockKey& key, qint64 id) {
        LockedStockRow row;
        row.id = id;
        row.created = true;
        rows.insert_or_assign(key, row);
    };
    if (!c_.isPostgres()) {
        // One row per statement, the engine counting what it inserted: a
        // statement that answers rows or takes a list of them builds a
        // temporary table first, which costs more than the inserts.
        sqlite3* db = sqliteHandle(c_.qt());
        RowReader& add = statement(sqliteAdd_, 1, QString(), [] {
            return QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES (?, ?, 0, 0) ON CONFLICT (WZBM, CKBH) DO NOTHING");
        });
        for (const StockKey& key : sorted) {
            add.exec({key.material, key.warehouse});
            if (sqlite3_changes(db) == 1) made(key, sqlite3_last_insert_rowid(db));
        }
        return;
    }
    // Each key in its order is either inserted or, where its row exists,
    // locked (the update that changes nothing locks the row it meets), so
    // the rows are taken key by key in the lock order, as an optimistic
    // posting takes them. A row another workstation has inserted or locked
    // makes the statement wait for it. Only inserted rows answer.
    const int total = int(sorted.size());
    for (int from = 0; from < total; from += kRowsPerStatement) {
        const int n = std::min(kRowsPerStatement, total - from);
        Statement& add = statement(add_, n, QString(), [n] {
            return QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) VALUES ") + repeated(QStringLiteral("(?, ?, 0, 0)"), n) +
                   QStringLiteral(" ON CONFLICT (WZBM, CKBH) DO UPDATE SET KSL = KC.KSL WHERE FALSE RETURNING ID, WZBM, CKBH");
        });
        add.exec(keyValues(sorted, from, n));
        while (add.next()) made({add.text(1), add.text(2)}, add.integer(0));
    }
}

void StockRowLocks::lockRows(const std::vector<StockKey>& sorted, std::map<StockKey, LockedStockRow>& rows) {
    const int total = int(sorted.size());
    for (int from = 0; from < total; from += kRowsPerStatement) {
        const int n = std::min(kRowsPerStatement, total - from);
        const auto sql = [this, n] { return lockSql(c_.engine(), n); };
        if (c_.isPostgres())
            takeLocked(statement(read_, n, QString(), sql).exec(keyValues(sorted, from, n)), rows);
        else
            takeLocked(statement(sqliteRead_, n, QString(), sql).exec(keyValues(sorted, from, n)), rows);
    }
}

namespace {

// The keys, in their order, that have no row yet.
std::vector<StockKey> without(const std::vector<StockKey>& sorted, const std::map<StockKey, LockedStockRow>& rows) {
    std::vector<StockKey> rest;
    for (const StockKey& k : sorted)
        if (!rows.count(k)) rest.push_back(k);
    return rest;
}

}  // namespace

std::map<StockKey, LockedStockRow> StockRowLocks::lock(const std::vector<StockKey>& keys, bool allExist,
                                                       std::map<StockKey, LockedStockRow> held) {
    if (c_.transactionDepth() == 0)
        throw DbError::fault(QStringLiteral("stock rows can only be locked inside a transaction"));
    const std::vector<StockKey> sorted = inLockOrder(keys);
    std::map<StockKey, LockedStockRow> rows = std::move(held);
    std::vector<StockKey> rest = without(sorted, rows);
    if (rest.empty()) return rows;
    if (!allExist) {
        insertMissing(rest, rows);
        rest = without(rest, rows);
    }
    lockRows(rest, rows);
    rest = without(rest, rows);
    if (!rest.empty()) {
        insertMissing(rest, rows);
        lockRows(without(rest, rows), rows);
        if (!without(rest, rows).empty()) throw DbError::fault(QStringLiteral("stock row missing after insert"), QString());
    }
    return rows;
}

int StockRowLocks::write(const std::vector<StockRowValues>& rows, const CompanionUpdate& companion) {
    if (!c_.isPostgres()) {
        // Row by row, by ID, the engine counting what each statement changed
        // (see insertMissing), and the companion apart.
        sqlite3* db = sqliteHandle(c_.qt());
        if (!rows.empty()) {
            RowReader& write = statement(sqliteWrite_, 1, QString(),
                                         [] { return QStringLiteral("UPDATE KC SET KSL = ?, KJE = ? WHERE ID = ?"); });
            for (const StockRowValues& row : rows) {
                write.exec({row.quantity, row.amount, row.id});
                if (sqlite3_changes(db) != 1) throw DbError::fault(QStringLiteral("stock row missing while posting"), QString());
            }
        }
        if (companion.sql.isEmpty()) return 0;
        statement(sqliteWrite_, 0, companion.sql, [&companion] { return companion.sql; }).exec(companion.values);
        return sqlite3_changes(db);
    }
    const int total = int(rows.size());
    int companionRows = 0;
    int from = 0;
    do {
        const int n = std::min(kRowsPerStatement, total - from);
        // The companion goes with the last batch.
        const QString extra = from + n >= total ? companion.sql : QString();
        if (n > 0 || !extra.isEmpty()) {
            std::vector<Value> values;
            values.reserve(size_t(3 * n) + companion.values.size());
            for (int i = from; i < from + n; ++i) {
                values.emplace_back(rows[size_t(i)].quantity);
                values.emplace_back(rows[size_t(i)].amount);
                values.emplace_back(rows[size_t(i)].id);
            }
            if (!extra.isEmpty()) values.insert(values.end(), companion.values.begin(), companion.values.end());
            Statement& write = statement(write_, n, extra, [n, &extra] { return writeSql(n, extra); });
            write.exec(values);
            if (!write.next() || write.integer(0) != n)
                throw DbError::fault(QStringLiteral("stock row missing while posting"), QString());
            companionRows += int(write.integer(1));
        }
        from += n;
    } while (from < total);
    return companionRows;
}

}  // namespace vurn::db
