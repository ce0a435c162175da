#include "ledger/stock_transaction.h"

#include "common/line_arithmetic.h"
#include "db/dialect.h"
#include "db/native_handle.h"
#include "db/document_kinds.h"
#include "db/row_reader.h"
#include "db/schema.h"

#include <QHash>
#include <QStringList>

namespace vurn::ledger {

namespace {

void addOnce(QStringList& list, const QString& column) {
    if (!column.isEmpty() && !list.contains(column)) list << column;
}

// Every column of a table but its ID, in the table's order.
void addStored(QStringList& list, const QString& table) {
    const db::TableDef* def = db::findTable(db::DatabaseKind::AccountSet, table);
    if (!def) throw db::DbError(QStringLiteral("no table %1 in the schema").arg(table));
    for (const db::ColumnDef& c : def->columns)
        if (c.type != db::ColumnType::Identity) addOnce(list, c.name);
}

// The material, quantity and amount of each stock side.
void addSides(QStringList& list, const PostingRule& rule) {
    for (const StockSide& s : rule.sides) {
        addOnce(list, s.materialColumn);
        addOnce(list, s.quantityColumn);
        addOnce(list, s.amountColumn);
    }
}

// The head's columns the transaction reads; a stocktake row also holds its own line.
QStringList headColumns(const PostingRule& rule, StockTransaction::Columns columns) {
    const db::DocumentKindDef& d = db::documentKind(rule.kind);
    QStringList cols{QStringLiteral("ID")};
    addOnce(cols, rule.numberColumn);
    addOnce(cols, rule.flagColumn);
    addOnce(cols, d.reversedColumn);
    addOnce(cols, d.yearColumn);
    addOnce(cols, d.monthColumn);
    for (const StockSide& s : rule.sides) addOnce(cols, s.warehouseColumn);
    addOnce(cols, rule.gainColumn);
    if (!rule.hasLines()) addSides(cols, rule);
    if (columns == StockTransaction::Columns::Whole) addStored(cols, rule.headTable);
    return cols;
}

QStringList lineColumns(const PostingRule& rule, StockTransaction::Columns columns) {
    QStringList cols;
    addSides(cols, rule);
    if (columns == StockTransaction::Columns::Whole) addStored(cols, rule.lineTable);
    return cols;
}

// The ID of the stock row a side of a stocktake row moves (NULL while the
// row does not exist), as column K_<side>: looked up by the whole unique key.
QStringList stockRowLookups(const PostingRule& rule) {
    QStringList cols;
    for (int i = 0; i < int(rule.sides.size()); ++i) {
        const StockSide& s = rule.sides[size_t(i)];
        cols << QStringLiteral("(SELECT ID FROM KC WHERE WZBM = H.%1 AND CKBH = H.%2) AS K_%3")
                    .arg(s.materialColumn, s.warehouseColumn, QString::number(i));
    }
    return cols;
}

// A line's columns, prefixed "L_", and each side with the stock row it moves
// as it stands: K_<side> (its ID, NULL while the row does not exist),
// KQ_<side> and KA_<side> from the rows of `rowsOf`, whose warehouse is
// `warehouse(side)`.
struct LineSelect {
    QStringList cols;
    QString joins;
};

template <class Warehouse>
LineSelect lineSelect(const PostingRule& rule, StockTransaction::Columns columns, const QString& rowsOf,
                      Warehouse warehouse) {
    LineSelect s{{QStringLiteral("L.ID AS L_ID")}, {}};
    for (const QString& l : lineColumns(rule, columns)) s.cols << QStringLiteral("L.%1 AS L_%1").arg(l);
    for (int i = 0; i < int(rule.sides.size()); ++i) {
        s.cols << QStringLiteral("K%1.ID AS K_%1, K%1.KSL AS KQ_%1, K%1.KJE AS KA_%1").arg(i);
        s.joins += QStringLiteral(" LEFT JOIN %1 K%2 ON K%2.WZBM = L.%3 AND K%2.CKBH = %4")
                       .arg(rowsOf, QString::number(i), rule.sides[size_t(i)].materialColumn, warehouse(i));
    }
    return s;
}

// The stock book's order of the lines: by the first side's material, then as saved.
QString lineOrder(const PostingRule& rule) {
    return QStringLiteral(" ORDER BY ") +
           (rule.lineOrderColumn.isEmpty() ? QString() : QStringLiteral("L.") + rule.lineOrderColumn + QStringLiteral(", ")) +
           QStringLiteral("L.ID");
}

// Whether the head's statement reads the lines too. SQLite's write
// transaction already holds the whole set, so nothing can change between
// the head and its lines; PostgreSQL reads the lines by a statement of their
// own once the head's lock is granted.
bool linesWithHead(const db::Connection& c, const PostingRule& rule) { return !c.isPostgres() && rule.hasLines(); }

// The head, locked for update: the first lock of every transaction that
// changes a voucher (after the period's year), so an edit, a posting and a
// reversal of one voucher wait for each other in one order. It reads the
// stored month as well (P_Y; on SQLite the year too, P_N). A stocktake row
// holds its own line and the lookups of its stock rows. Where the lines come
// with the head, each row is the head with one line (a voucher without lines
// is one row without a line, L_ID NULL), in the stock book's order.
QString headSql(const db::Connection& c, const common::PeriodGuard& period, const PostingRule& rule,
                StockTransaction::Columns columns) {
    QStringList cols;
    for (const QString& h : headColumns(rule, columns)) cols << QStringLiteral("H.%1 AS %1").arg(h);
    if (!c.isPostgres()) cols << period.yearColumn() + QStringLiteral(" AS P_N");
    cols << period.monthColumn() + QStringLiteral(" AS P_Y");
    if (!rule.hasLines()) cols << stockRowLookups(rule);
    QString from = QStringLiteral(" FROM ") + rule.headTable + QStringLiteral(" H");
    QString order;
    if (linesWithHead(c, rule)) {
        const LineSelect lines = lineSelect(rule, columns, QStringLiteral("KC"), [&](int i) {
            return QStringLiteral("H.") + rule.sides[size_t(i)].warehouseColumn;
        });
        cols << lines.cols;
        from += QStringLiteral(" LEFT JOIN %1 L ON L.%2 = H.%2").arg(rule.lineTable, rule.numberColumn) + lines.joins;
        order = lineOrder(rule);
    }
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + from + QStringLiteral(" WHERE H.ID = ?") + order +
           db::dialect::forUpdate(c.engine());
}

// A bound value of the lines statement: the voucher's number, or the
// warehouse of a side.
constexpr int kNumber = -1;

// PostgreSQL's lines in the stock book's order, read once the head is locked
// (so an edit that held the head has committed its lines by then), with the
// stock rows they move, locked in the same statement, key by key in the one
// sorted order (bytes, as the "C" collation sorts), but only when every one
// of them exists: a workstation that has to insert a row first holds no other
// stock row meanwhile. Each key is looked up once, on its own, by the unique
// index, so the plan the server keeps stays an index lookup as the table
// grows. `values` gets the bound values in order.
QString linesSql(const PostingRule& rule, StockTransaction::Columns columns, std::vector<int>& values) {
    const int sides = int(rule.sides.size());
    const QString ofVoucher = QStringLiteral(" FROM %1 L WHERE L.%2 = ?").arg(rule.lineTable, rule.numberColumn);
    QStringList keys, missing;
    for (int i = 0; i < sides; ++i) {
        const QString m = rule.sides[size_t(i)].materialColumn;
        keys << QStringLiteral("SELECT L.%1 AS M, CAST(? AS VARCHAR) AS W").arg(m) + ofVoucher;
        values.insert(values.end(), {i, kNumber});
        missing << QStringLiteral("(SELECT ID FROM KC WHERE WZBM = L.%1 AND CKBH = ?) IS NULL").arg(m);
    }
    values.push_back(kNumber);
    for (int i = 0; i < sides; ++i) values.push_back(i);
    const QString locked =
        QStringLiteral("WITH K AS MATERIALIZED (SELECT S.ID, S.WZBM, S.CKBH, S.KSL, S.KJE FROM (SELECT M, W FROM (") +
        keys.join(QStringLiteral(" UNION ")) +
        QStringLiteral(") AS U GROUP BY M, W ORDER BY M COLLATE \"C\", W COLLATE \"C\") AS V CROSS JOIN LATERAL "
                       "(SELECT ID, WZBM, CKBH, KSL, KJE FROM KC WHERE WZBM = V.M AND CKBH = V.W FOR UPDATE) AS S "
                       "WHERE NOT EXISTS (SELECT 1") +
        ofVoucher + QStringLiteral(" AND (") + missing.join(QStringLiteral(" OR ")) + QStringLiteral("))) ");
    const LineSelect lines = lineSelect(rule, columns, QStringLiteral("K"), [&](int i) {
        values.push_back(i);
        return QStringLiteral("?");
    });
    values.push_back(kNumber);
    return locked + QStringLiteral("SELECT ") + lines.cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           rule.lineTable + QStringLiteral(" L") + lines.joins +
           QStringLiteral(" WHERE L.%1 = ?").arg(rule.numberColumn) + lineOrder(rule);
}

// PostgreSQL's batch reads a voucher by its head's ID alone, so that its
// statements go in one round trip with the head's lock; run after it, each
// reads the head as locked. The head is joined once, its number and
// warehouses read as the head's statement reads them (NULL as empty text).
QString ofHead(const PostingRule& rule) {
    return QStringLiteral(" FROM %1 H JOIN %2 L ON L.%3 = COALESCE(H.%3, '')").arg(rule.headTable, rule.lineTable, rule.numberColumn);
}

QString warehouseOf(const PostingRule& rule, int side) {
    return QStringLiteral("COALESCE(H.%1, '')").arg(rule.sides[size_t(side)].warehouseColumn);
}

// The stock keys the voucher's lines move, one row each (a side's material
// and warehouse as M and W), of the head whose ID is each side's value.
QString keysOfHead(const PostingRule& rule) {
    QStringList keys;
    for (int i = 0; i < int(rule.sides.size()); ++i)
        keys << QStringLiteral("SELECT L.%1 AS M, ").arg(rule.sides[size_t(i)].materialColumn) + warehouseOf(rule, i) +
                    QStringLiteral(" AS W") + ofHead(rule) + QStringLiteral(" WHERE H.ID = ?");
    return keys.join(QStringLiteral(" UNION "));
}

// The stock rows the voucher moves that do not exist yet, inserted with zero
// quantity and amount in the one sorted order (as StockRowLocks inserts
// them), before the lines statement, which then finds every row and locks
// them all: the workstation holds no stock row while it inserts. Rows that
// exist are passed over before an insert is tried (the usual case costs a
// lookup per key); a row another workstation has inserted but not committed
// makes the insert wait, then do nothing. Lines without a material are left
// to StockRowLocks. Values: the head's ID, once per side. Rows: ID, WZBM,
// CKBH of each row made.
QString batchInsertSql(const PostingRule& rule) {
    return QStringLiteral("INSERT INTO KC(WZBM, CKBH, KSL, KJE) SELECT M, W, 0, 0 FROM (") + keysOfHead(rule) +
           QStringLiteral(") AS V WHERE M IS NOT NULL AND NOT EXISTS (SELECT 1 FROM KC WHERE WZBM = V.M AND CKBH = V.W) "
                          "ORDER BY M COLLATE \"C\", W COLLATE \"C\" ON CONFLICT (WZBM, CKBH) DO NOTHING RETURNING ID, WZBM, CKBH");
}

// The lines in the stock book's order with the stock rows they move, locked
// in the same statement key by key in the one sorted order, as linesSql's.
// The insert before it has made every row, so it locks them without waiting
// for all to exist: one missing now was deleted by hand meanwhile, and
// StockRowLocks makes it afresh. Values: the head's ID, once per side and
// once more.
QString batchLinesSql(const PostingRule& rule, StockTransaction::Columns columns) {
    const QString locked =
        QStringLiteral("WITH K AS MATERIALIZED (SELECT S.ID, S.WZBM, S.CKBH, S.KSL, S.KJE FROM (SELECT M, W FROM (") +
        keysOfHead(rule) +
        QStringLiteral(") AS U GROUP BY M, W ORDER BY M COLLATE \"C\", W COLLATE \"C\") AS V CROSS JOIN LATERAL "
                       "(SELECT ID, WZBM, CKBH, KSL, KJE FROM KC WHERE WZBM = V.M AND CKBH = V.W FOR UPDATE) AS S) ");
    const LineSelect lines = lineSelect(rule, columns, QStringLiteral("K"), [&](int i) { return warehouseOf(rule, i); });
    return locked + QStringLiteral("SELECT ") + lines.cols.join(QStringLiteral(", ")) + ofHead(rule) + lines.joins +
           QStringLiteral(" WHERE H.ID = ?") + lineOrder(rule);
}

}  // namespace

namespace transaction_rows {

// Rows read by a statement or a reader, run again for each voucher, with
// each column looked up by its name once.
class RowSource : public StoredRow {
public:
    virtual ~RowSource() = default;
    virtual void exec(const std::vector<db::Value>& values) = 0;
    virtual bool next() = 0;
};

template <class Reader>
class RowsOf final : public RowSource {
public:
    RowsOf(const db::Connection& c, const QString& sql) : reader_(c, sql) {}
    RowsOf() = default;
    void exec(const std::vector<db::Value>& values) override { reader_.exec(values); }
    bool next() override { return reader_.next(); }
    Reader& reader() { return reader_; }

private:
    int columnIndex(const QString& column) const override {
        const auto it = names_.constFind(column);
        if (it != names_.constEnd()) return *it;
        const int i = reader_.indexOf(column);
        names_.insert(column, i);
        return i;
    }
    bool nullAt(int i) const override { return reader_.isNull(i); }
    QString textAt(int i) const override { return reader_.text(i); }
    qint64 integerAt(int i) const override { return reader_.integer(i); }
    QDate dateAt(int i) const override { return reader_.date(i); }

    Reader reader_;
    mutable QHash<QString, int> names_;
};

// The answer of one statement of a PostgreSQL batch, taken once the batch
// has run: the batch runs the statement, never the reader.
struct BatchAnswer {
    db::PostgresRows* rows = nullptr;
    void exec(const std::vector<db::Value>&) { throw db::DbError(QStringLiteral("a batch's statement runs with its batch")); }
    bool next() { return rows->next(); }
    int indexOf(const QString& column) const { return rows->indexOf(column); }
    bool isNull(int i) const { return rows->isNull(i); }
    QString text(int i) const { return rows->text(i); }
    qint64 integer(int i) const { return rows->integer(i); }
    QDate date(int i) const { return rows->date(i); }
};

using BatchRows = RowsOf<BatchAnswer>;

// SQLite's head, with its lines, is read through the engine's own interface:
// going through the driver costs more than the query, and its write
// transaction holds the whole set, so nothing changes under the read.
// PostgreSQL keeps the driver's prepared statement, planned once.
inline std::unique_ptr<RowSource> rowsOf(const db::Connection& c, const QString& sql) {
    if (c.isPostgres()) return std::make_unique<RowsOf<db::Statement>>(c, sql);
    return std::make_unique<RowsOf<db::RowReader>>(c, sql);
}

}  // namespace transaction_rows

using transaction_rows::RowSource;

// Table and column names come from the fixed posting rules and the schema
// catalogue, never from input.
struct StockTransaction::KindStatements {
    KindStatements(const db::Connection& c, const common::PeriodGuard& period, const PostingRule& rule, Columns columns)
        : headText(headSql(c, period, rule, columns)), head(transaction_rows::rowsOf(c, headText)) {
        if (rule.hasLines() && !linesWithHead(c, rule))
            lines = std::make_unique<transaction_rows::RowsOf<db::Statement>>(c, linesSql(rule, columns, lineValues));
        if (c.isPostgres() && rule.hasLines()) {
            batchInsert = batchInsertSql(rule);
            batchLines = batchLinesSql(rule, columns);
        }
        const QString prefix = rule.hasLines() ? QStringLiteral("L_") : QString();
        for (int i = 0; i < int(rule.sides.size()); ++i) {
            const QString n = QString::number(i);
            const StockSide& s = rule.sides[size_t(i)];
            sides.push_back({prefix + s.materialColumn, prefix + s.quantityColumn, prefix + s.amountColumn,
                             QStringLiteral("K_") + n, QStringLiteral("KQ_") + n, QStringLiteral("KA_") + n});
        }
    }

    QString headText;
    std::unique_ptr<RowSource> head;
    std::unique_ptr<RowSource> lines;
    std::vector<int> lineValues;  // kNumber or a side's warehouse, in order
    // PostgreSQL's batch: the missing stock rows made and the lines read by
    // the head's ID, and the answers of the head and the lines.
    QString batchInsert, batchLines;
    transaction_rows::BatchRows headAnswer, linesAnswer;
    // Per side: the line's material, quantity and amount, and the stock row's
    // ID, quantity and amount.
    struct SideColumns {
        QString material, quantity, amount, stockId, stockQuantity, stockAmount;
    };
    std::vector<SideColumns> sides;
};

StockTransaction::StockTransaction(db::Connection& accountSet, NegativeStock rule, std::optional<Period> working)
    : c_(accountSet),
      rule_(rule),
      working_(working),
      period_(accountSet),
      locks_(accountSet),
      drop_(accountSet, QStringLiteral("DELETE FROM KC WHERE ID = ?")) {
    if (c_.isPostgres()) batch_ = std::make_unique<db::PostgresBatch>(accountSet);
}

bool StockTransaction::batched(const VoucherAction& action) const {
    return batch_ && c_.transactionDepth() == 0 && !action.completes();
}

StockTransaction::~StockTransaction() = default;

StockTransaction::KindStatements& StockTransaction::statementsOf(const PostingRule& rule, Columns columns) {
    auto& slot = statements_[{rule.kind, columns}];
    if (!slot) slot = std::make_unique<KindStatements>(c_, period_, rule, columns);
    return *slot;
}

TransactionResult StockTransaction::run(VoucherKind kind, qint64 id, VoucherAction& action, Columns columns) {
    TransactionResult r;
    const PostingRule* rule = postingRule(kind);
    if (!rule) {
        r.end = TransactionEnd::Missing;
        return r;
    }
    const db::DocumentKindDef& d = db::documentKind(kind);
    try {
        KindStatements& st = statementsOf(*rule, columns);
        const bool batched = this->batched(action);
        std::optional<db::Transaction> tx;
        if (batched) tx.emplace(c_, db::Transaction::BegunByCaller{});
        else tx.emplace(c_);

        // The period first, shared: month-end waits for this voucher, and a
        // month closed meanwhile by another workstation refuses it. The year
        // is locked on its own, the month read with the head.
        std::optional<QString> year;
        // Stock rows the batch made, its own until it commits.
        std::map<StockKey, db::LockedStockRow> created;
        RowSource* headRows = st.head.get();
        RowSource* lineRows = st.lines.get();
        if (batched) {
            // In one round trip, each statement run once the one before it
            // has (its locks granted): the lines are read after the head's
            // lock, through the head's ID.
            batch_->add(QStringLiteral("BEGIN"));
            // The voucher's statements look rows up by their keys: the plan
            // made once serves every voucher, where the server would plan
            // some afresh for each one's values.
            batch_->add(QStringLiteral("SELECT set_config('plan_cache_mode', 'force_generic_plan', true)"));
            batch_->add(period_.lockYearSql());
            batch_->add(st.headText, {db::Value(id)});
            const bool lines = !st.batchLines.isEmpty();
            const std::vector<db::Value> ofHead(rule->sides.size(), db::Value(id));
            if (lines) {
                batch_->add(st.batchInsert, ofHead);
                std::vector<db::Value> andOnce = ofHead;
                andOnce.emplace_back(id);
                batch_->add(st.batchLines, andOnce);
            }
            batch_->run();
            if (db::PostgresRows& y = batch_->rows(2); y.next()) year = y.text(0);
            st.headAnswer.reader().rows = &batch_->rows(3);
            headRows = &st.headAnswer;
            if (lines) {
                for (db::PostgresRows& made = batch_->rows(4); made.next();) {
                    db::LockedStockRow row;
                    row.id = made.integer(0);
                    row.created = true;
                    created.insert_or_assign(StockKey{made.text(1), made.text(2)}, row);
                }
                st.linesAnswer.reader().rows = &batch_->rows(5);
                lineRows = &st.linesAnswer;
            }
        } else {
            if (c_.isPostgres()) year = period_.lockYear();
            headRows->exec({db::Value(id)});
        }
        RowSource& head = *headRows;
        const bool found = head.next();
        std::optional<Period> stored;
        if (found) {
            if (!c_.isPostgres() && !head.isNull(QStringLiteral("P_N"))) year = head.text(QStringLiteral("P_N"));
            if (year) stored = common::PeriodGuard::periodOf(*year, head.text(QStringLiteral("P_Y")));
        } else {
            stored = period_.read();
        }
        if (working_ && stored && *stored != *working_) {
            r.end = TransactionEnd::PeriodMoved;
            r.storedPeriod = stored;
            return r;
        }
        if (!found) {
            r.end = TransactionEnd::Missing;
            return r;
        }
        LockedHead h{.row = head, .id = id};
        h.number = rule->isStocktake() ? head.text(rule->sides.front().materialColumn) : head.text(rule->numberColumn);
        r.number = h.number;
        h.posted = head.flag(rule->flagColumn);
        h.reversed = !d.reversedColumn.isEmpty() && head.flag(d.reversedColumn);
        if (d.hasPeriod()) h.period = {int(head.integer(d.yearColumn)), int(head.integer(d.monthColumn))};
        h.setPeriod = stored ? stored : working_;
        for (const StockSide& s : rule->sides) h.warehouses.push_back(head.text(s.warehouseColumn));
        if (!action.admit(h)) {
            r.end = TransactionEnd::Refused;
            return r;
        }

        // The lines, with the stock rows they move as the statement found
        // (and on PostgreSQL locked) them.
        VoucherContent voucher;
        voucher.warehouses = h.warehouses;
        if (rule->isStocktake()) voucher.gain = head.text(rule->gainColumn) == rule->gainText;
        bool rowsExist = true;
        std::map<StockKey, db::LockedStockRow> held;
        auto takeLine = [&](const StoredRow& row, bool withValues) {
            std::vector<SideValues>& line = voucher.lines.emplace_back();
            line.reserve(st.sides.size());
            for (std::size_t i = 0; i < st.sides.size(); ++i) {
                const KindStatements::SideColumns& side = st.sides[i];
                line.push_back({row.text(side.material), row.money(side.quantity), row.money(side.amount)});
                const int k = row.indexOf(side.stockId);
                if (row.isNull(k)) {
                    rowsExist = false;
                } else if (withValues) {
                    held.insert_or_assign(StockKey{line.back().material, h.warehouses[i]},
                                          db::LockedStockRow{row.integer(k), row.money(side.stockQuantity),
                                                             row.money(side.stockAmount)});
                }
            }
        };
        if (!rule->hasLines()) {
            takeLine(head, false);
        } else if (!st.lines) {
            // The head's rows, one per line, the first one current.
            if (!head.isNull(QStringLiteral("L_ID"))) {
                do {
                    takeLine(head, true);
                    action.takeLine(head);
                } while (head.next());
            }
        } else {
            if (!batched) {
                std::vector<db::Value> values;
                values.reserve(st.lineValues.size());
                for (int v : st.lineValues)
                    values.emplace_back(v == kNumber ? h.number : h.warehouses[size_t(v)]);
                lineRows->exec(values);
            }
            while (lineRows->next()) {
                takeLine(*lineRows, true);
                action.takeLine(*lineRows);
            }
        }
        // PostgreSQL locked the rows only when every one existed; SQLite's
        // rows read stand as read.
        if (!rowsExist && c_.isPostgres()) held.clear();
        // Rows this transaction made stand at zero and are its own.
        for (const auto& [key, row] : created) held.insert_or_assign(key, row);

        const std::vector<Movement> movements = planMovements(*rule, voucher, action.movements());
        std::vector<StockKey> keys;
        keys.reserve(movements.size());
        for (const Movement& m : movements) keys.push_back(m.key);
        const auto rows = locks_.lock(keys, rowsExist, std::move(held));
        std::map<StockKey, StockValues> before;
        for (const auto& [key, locked] : rows) before.emplace(key, StockValues{locked.quantity, locked.amount});

        const StockCheck check = checkMovements(movements, before, rule_);
        if (check.refused()) {
            // The zero rows of the lines up to the refused one stay where the
            // action keeps them; those of later lines were never reached.
            if (action.keepsZeroRowsOnRefusal()) {
                for (const auto& [key, locked] : rows)
                    if (locked.created && !check.reached.count(key)) drop_.exec({locked.id});
                tx->commit();
            }
            r.end = TransactionEnd::NegativeStock;
            r.refusedRow = check.refusedRow;
            r.refusedValues = check.refusedValues;
            return r;
        }
        std::vector<db::StockRowValues> changed;
        changed.reserve(check.after.size());
        for (const auto& [key, values] : check.after) changed.push_back({rows.at(key).id, values.quantity, values.amount});
        // The flag goes with the stock rows, expecting its old value.
        const db::CompanionUpdate flag = action.flagUpdate(id);
        if (const auto write = batched ? db::StockRowLocks::checkedWrite(changed, flag) : std::nullopt) {
            // The commit in the same round trip: the write fails, and the
            // server then runs no commit, unless every row and the flag changed.
            batch_->add(write->sql, write->values);
            batch_->add(QStringLiteral("COMMIT"));
            try {
                batch_->run();
            } catch (const db::DbError& e) {
                const auto mismatch = db::StockRowLocks::mismatchOf(e);
                if (!mismatch) throw;
                if (*mismatch == db::StockRowLocks::Mismatch::RowMissing)
                    throw db::DbError(QStringLiteral("stock row missing while posting"), QString());
                r.end = TransactionEnd::FlagChanged;
                return r;
            }
            if (batch_->rows(1).command() != QLatin1String("COMMIT"))
                throw db::DbError(QStringLiteral("the server did not commit the voucher"), QString());
            tx->committedByCaller();
            r.end = TransactionEnd::Done;
            return r;
        }
        if (locks_.write(changed, flag) != 1) {
            r.end = TransactionEnd::FlagChanged;
            return r;
        }
        action.complete(h);
        tx->commit();
        r.end = TransactionEnd::Done;
    } catch (const db::DbError& e) {
        r.end = TransactionEnd::Failed;
        r.error = e.userText();
    } catch (const MoneyOverflow&) {
        r.end = TransactionEnd::Failed;
        r.error = common::outOfRangeText();
    }
    return r;
}

}  // namespace vurn::ledger
