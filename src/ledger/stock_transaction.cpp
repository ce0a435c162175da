#include "ledger/stock_transaction.h"

#include "common/line_arithmetic.h"
#include "db/commit.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "db/native_handle.h"
#include "db/row_reader.h"
#include "db/schema.h"

#include <QHash>
#include <QStringList>

namespace vurn::ledger {

namespace transaction_rows {
// What each bound value of the try's statement is.
enum class TrySlot { Gain, WorkingYear, WorkingMonth, Flag, Admits };
}  // namespace transaction_rows

using transaction_rows::TrySlot;

namespace {

// The try's statement whose answer it reads: the head.
constexpr int kTryHead = 0;

void addOnce(QStringList& list, const QString& column) {
    if (!column.isEmpty() && !list.contains(column)) list << column;
}

// Every column of a table but its ID, in the table's order.
void addStored(QStringList& list, const QString& table) {
    const db::TableDef* def = db::findTable(db::DatabaseKind::AccountSet, table);
    if (!def) throw db::DbError::fault(QStringLiteral("no table %1 in the schema").arg(table));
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

// Each side's stock row, from `rowsOf` by the material of the row `alias`
// ("L", a line; "H", a stocktake row) and `warehouse(side)`.
template <class Warehouse>
void addStockRows(LineSelect& s, const PostingRule& rule, const QString& alias, const QString& rowsOf,
                  Warehouse warehouse) {
    for (int i = 0; i < int(rule.sides.size()); ++i) {
        s.cols << QStringLiteral("K%1.ID AS K_%1, K%1.KSL AS KQ_%1, K%1.KJE AS KA_%1").arg(i);
        s.joins += QStringLiteral(" LEFT JOIN %1 K%2 ON K%2.WZBM = %3.%4 AND K%2.CKBH = %5")
                       .arg(rowsOf, QString::number(i), alias, rule.sides[size_t(i)].materialColumn, warehouse(i));
    }
}

template <class Warehouse>
LineSelect lineSelect(const PostingRule& rule, StockTransaction::Columns columns, const QString& rowsOf,
                      Warehouse warehouse) {
    LineSelect s{{QStringLiteral("L.ID AS L_ID")}, {}};
    for (const QString& l : lineColumns(rule, columns)) s.cols << QStringLiteral("L.%1 AS L_%1").arg(l);
    addStockRows(s, rule, QStringLiteral("L"), rowsOf, warehouse);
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
// PostgreSQL's try reads the year here too, as SQLite does: the row's
// values are made before it is locked, so ZN's lock, then ZY's, still come
// before the head's; and it sets the plan its next statement is bound with
// (`forTry`). With a working period (`checked`) the try compares it here
// with the period just locked (see periodCheckedSql).
QString periodCheckedSql(const QString& head);
QString headSql(const db::Connection& c, const common::PeriodGuard& period, const PostingRule& rule,
                StockTransaction::Columns columns, bool forTry = false, bool checked = false) {
    QStringList cols;
    // The voucher's statements look rows up by their keys: the plan made
    // once serves every voucher, where the server would plan some afresh for
    // each one's values. Local to the try's transaction.
    if (forTry) cols << QStringLiteral("set_config('plan_cache_mode', 'force_generic_plan', true) AS P_PLAN");
    for (const QString& h : headColumns(rule, columns)) cols << QStringLiteral("H.%1 AS %1").arg(h);
    // The try's year: NULL only where the set has none, as its check tells a
    // blank year (which reads 0) from none.
    if (forTry) cols << period.yearColumn(QStringLiteral("COALESCE(N, '')")) + QStringLiteral(" AS P_N");
    else if (!c.isPostgres()) cols << period.yearColumn() + QStringLiteral(" AS P_N");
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
    const QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + from +
                        QStringLiteral(" WHERE H.ID = ?") + order + db::dialect::forUpdate(c.engine());
    return forTry && checked ? periodCheckedSql(sql) : sql;
}

// A bound value of the lines statement: the voucher's number, or the
// warehouse of a side.
constexpr int kNumber = -1;

// PostgreSQL's lines in the stock book's order, read once the head is locked
// (so an edit that held the head has committed its lines by then), with the
// stock rows they move, locked in the same statement, key by key in the lock
// order (db::lockOrderSql), but only when every one of them exists:
// otherwise StockRowLocks takes them all, making the missing ones, key by key
// in that order. Each key is looked up once, on its own, by the unique index,
// so the plan the server keeps stays an index lookup as the table grows.
// `values` gets the bound values in order.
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
        keys.join(QStringLiteral(" UNION ")) + QStringLiteral(") AS U GROUP BY M, W ORDER BY ") +
        db::lockOrderSql(QStringLiteral("M"), QStringLiteral("W")) +
        QStringLiteral(") AS V CROSS JOIN LATERAL "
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

// The head's columns the try's movements read, as its flag update returns
// the head (F): the number and the warehouses of a voucher with lines; the
// whole movement, and the gain, of a row that is its own line.
QString returnedHead(const PostingRule& rule) {
    QStringList cols;
    if (rule.hasLines()) addOnce(cols, rule.numberColumn);
    else addSides(cols, rule);
    for (const StockSide& s : rule.sides) addOnce(cols, s.warehouseColumn);
    addOnce(cols, rule.gainColumn);
    return cols.join(QStringLiteral(", "));
}

// The try reads a voucher through the head its flag update returned (F): run
// once the head's statement has locked it, it reads the head as locked, and
// a head whose flag it did not change moves nothing (and fails the checks).
// The head's number and warehouses are read as the head's statement reads
// them (NULL as empty text).
QString ofHead(const PostingRule& rule) {
    return QStringLiteral(" FROM F H JOIN %1 L ON L.%2 = COALESCE(H.%2, '')").arg(rule.lineTable, rule.numberColumn);
}

// A stored period text as the careful way reads it (trimmed, an empty one 0),
// NULL where it reads otherwise than as plain digits: the check then fails
// and the careful way decides.
QString periodNumber(const QString& text) {
    return QStringLiteral("CASE WHEN BTRIM(%1) ~ '^[0-9]{1,9}$' THEN CAST(BTRIM(%1) AS INTEGER) "
                          "WHEN COALESCE(BTRIM(%1), '') = '' THEN 0 END")
        .arg(text);
}

// The try's head with the working period checked as the careful way checks
// it, once the head's statement has locked the stored one: a period that
// reads otherwise (a blank year reads 0) divides by zero, which aborts the
// try, and the careful way decides; a set without a year takes the
// workstation's, as the careful way does. Its values: the working year and
// month, then the head's.
QString periodCheckedSql(const QString& head) {
    return QStringLiteral("SELECT X.*, 1 / CASE WHEN X.P_N IS NULL OR (%1 = ? AND %2 = ?) THEN 1 ELSE 0 END AS P_OK "
                          "FROM (%3) AS X")
        .arg(periodNumber(QStringLiteral("X.P_N")), periodNumber(QStringLiteral("X.P_Y")), head);
}

// The set's period as the careful way takes it (P: N, Y): as stored, else
// the workstation's; NULL where neither is known.
QString setPeriodSql() {
    return QStringLiteral("P AS (SELECT %1 AS N, %2 AS Y FROM ZN UNION ALL SELECT CAST(? AS INTEGER), "
                          "CAST(? AS INTEGER) WHERE NOT EXISTS (SELECT 1 FROM ZN))")
        .arg(periodNumber(QStringLiteral("N")), periodNumber(QStringLiteral("(SELECT Y FROM ZY)")));
}

// The voucher's movements per stock row (D): their sums, the sums of their
// decreases (LQ, LA) and of their sizes (SQ, SA); lines without a material
// under a NULL M, which the checks refuse. Each side's sign is the one
// planMovements() (stock_effect.h) gives it: change the two together.
QString movementsSql(const PostingRule& rule, Operation op, std::vector<TrySlot>& order) {
    const bool lines = rule.hasLines();
    const QString source = lines ? ofHead(rule) : QStringLiteral(" FROM F H");
    const QString row = lines ? QStringLiteral("L.") : QStringLiteral("H.");
    QStringList sides;
    for (const StockSide& s : rule.sides) {
        const bool adds = (s.direction == Direction::In) == (op == Operation::Post);
        QString sign = adds ? QStringLiteral("1") : QStringLiteral("-1");
        if (rule.isStocktake()) {
            sign = QStringLiteral("(CASE WHEN H.%1 = CAST(? AS VARCHAR) THEN %2 ELSE %3 END)")
                       .arg(rule.gainColumn, sign, adds ? QStringLiteral("-1") : QStringLiteral("1"));
            order.insert(order.end(), {TrySlot::Gain, TrySlot::Gain});
        }
        sides << QStringLiteral("SELECT %1%2 AS M, COALESCE(H.%3, '') AS W, %4 * COALESCE(%1%5, 0) AS Q, "
                                "%4 * COALESCE(%1%6, 0) AS A")
                         .arg(row, s.materialColumn, s.warehouseColumn, sign, s.quantityColumn, s.amountColumn) +
                     source;
    }
    return QStringLiteral("D AS (SELECT M, W, SUM(Q) AS Q, SUM(A) AS A, SUM(LEAST(Q, 0)) AS LQ, SUM(LEAST(A, 0)) AS LA, "
                          "SUM(ABS(Q)) AS SQ, SUM(ABS(A)) AS SA FROM (") +
           sides.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS S GROUP BY M, W)");
}

// The checks of the careful way, in the server: one row (OK) when they
// hold, a division by zero that aborts the transaction when one fails.
// The negative-stock rule here is checkMovements() (stock_effect.h) said in
// SQL, over the sums of movementsSql(): as planMovements() takes a voucher's
// decreases first, a row's lowest point is where it stood plus all its
// decreases (LQ, LA), which must not be below zero. Change the two forms
// together. Every row must stay within the 64-bit range as well.
QString checkSql(bool period, NegativeStock negative) {
    QString ok = QStringLiteral("(SELECT COUNT(*) FROM F) = 1") +
                 (period ? QStringLiteral(" AND (SELECT COUNT(*) FROM P) = 1") : QString()) +
                 QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM D WHERE M IS NULL)");
    const QString limit = QStringLiteral("9223372036854775807");
    QString refused = QStringLiteral("ABS(U.KSL - D.Q) + D.SQ > %1 OR ABS(U.KJE - D.A) + D.SA > %1").arg(limit);
    if (negative == NegativeStock::Forbidden) refused += QStringLiteral(" OR U.KSL - D.Q + D.LQ < 0 OR U.KJE - D.A + D.LA < 0");
    // Each stock row's movements looked up on their own: a voucher moves a
    // few rows, for which a hash table costs more than the lookups.
    ok += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM U WHERE (SELECT ") + refused +
          QStringLiteral(" FROM D WHERE D.M = U.WZBM AND D.W = U.CKBH))");
    return QStringLiteral("SELECT 1 / CASE WHEN ") + ok + QStringLiteral(" THEN 1 ELSE 0 END AS OK");
}

// The try's one statement, run once the head is locked: the flag changed
// where the action admits the head, the movements of the head it changed
// summed per stock row and added to the rows in the lock order (a missing
// row made with them, as StockRowLocks takes its rows, key by key in that
// order), then the checks (the working period's was made with the head).
// `order` gets what each bound value is, in order.
QString trySql(const PostingRule& rule, Operation op, const QString& flag, const QString& admits, NegativeStock negative,
               std::vector<TrySlot>& order) {
    // The set's period only where the admission reads it.
    const bool period = !admits.isEmpty();
    QString sql = QStringLiteral("WITH ");
    if (period) {
        sql += setPeriodSql() + QStringLiteral(", ");
        order.insert(order.end(), {TrySlot::WorkingYear, TrySlot::WorkingMonth});
    }
    sql += QStringLiteral("F AS (") + flag;
    order.push_back(TrySlot::Flag);
    if (!admits.isEmpty()) {
        sql += QStringLiteral(" AND (") + admits + QStringLiteral(")");
        order.push_back(TrySlot::Admits);
    }
    sql += QStringLiteral(" RETURNING ") + returnedHead(rule) + QStringLiteral("), ") + movementsSql(rule, op, order);
    return sql +
           QStringLiteral(", U AS (INSERT INTO KC(WZBM, CKBH, KSL, KJE) SELECT M, W, Q, A FROM D WHERE M IS NOT NULL ORDER BY ") +
           db::lockOrderSql(QStringLiteral("M"), QStringLiteral("W")) +
           QStringLiteral(" ON CONFLICT (WZBM, CKBH) DO UPDATE SET KSL = KC.KSL + excluded.KSL, KJE = KC.KJE + excluded.KJE "
                          "RETURNING WZBM, CKBH, KSL, KJE) ") +
           checkSql(period, negative);
}

// The head's columns and the set's period as the try's admission reads them.
HeadTerms headTerms(const PostingRule& rule) {
    const db::DocumentKindDef& d = db::documentKind(rule.kind);
    const auto stored = [](const QString& column) { return QStringLiteral("COALESCE(%1, 0)").arg(column); };
    HeadTerms t;
    t.year = d.hasPeriod() ? stored(d.yearColumn) : QStringLiteral("0");
    t.month = d.hasPeriod() ? stored(d.monthColumn) : QStringLiteral("0");
    t.reversed = d.reversedColumn.isEmpty() ? QStringLiteral("1 = 0") : stored(d.reversedColumn) + QStringLiteral(" <> 0");
    t.setYear = QStringLiteral("(SELECT N FROM P)");
    t.setMonth = QStringLiteral("(SELECT Y FROM P)");
    return t;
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

// SQLite's head, with its lines, is read through the engine's own interface:
// going through the driver costs more than the query, and its write
// transaction holds the whole set, so nothing changes under the read.
// PostgreSQL keeps the driver's prepared statement, planned once.
inline std::unique_ptr<RowSource> rowsOf(const db::Connection& c, const QString& sql) {
    if (c.isPostgres()) return std::make_unique<RowsOf<db::Statement>>(c, sql);
    return std::make_unique<RowsOf<db::RowReader>>(c, sql);
}

// Per side: the line's material, quantity and amount, and the stock row's
// ID, quantity and amount.
struct SideColumns {
    QString material, quantity, amount, stockId, stockQuantity, stockAmount;
};

}  // namespace transaction_rows

using transaction_rows::RowSource;

// Table and column names come from the fixed posting rules and the schema
// catalogue, never from input.
struct StockTransaction::KindStatements {
    KindStatements(const db::Connection& c, const common::PeriodGuard& period, const PostingRule& rule, Columns columns,
                   bool working)
        : headText(headSql(c, period, rule, columns)),
          tryHeadText(c.isPostgres() ? headSql(c, period, rule, columns, true, working) : QString()),
          head(transaction_rows::rowsOf(c, headText)) {
        if (rule.hasLines() && !linesWithHead(c, rule))
            lines = std::make_unique<transaction_rows::RowsOf<db::Statement>>(c, linesSql(rule, columns, lineValues));
        const QString prefix = rule.hasLines() ? QStringLiteral("L_") : QString();
        for (int i = 0; i < int(rule.sides.size()); ++i) {
            const QString n = QString::number(i);
            const StockSide& s = rule.sides[size_t(i)];
            sides.push_back({prefix + s.materialColumn, prefix + s.quantityColumn, prefix + s.amountColumn,
                             QStringLiteral("K_") + n, QStringLiteral("KQ_") + n, QStringLiteral("KA_") + n});
        }
    }

    QString headText;
    QString tryHeadText;  // PostgreSQL's try: the head with the year, the plan setting and the working period's check
    std::unique_ptr<RowSource> head;
    std::unique_ptr<RowSource> lines;
    std::vector<int> lineValues;  // kNumber or a side's warehouse, in order
    // PostgreSQL's try: its statement by operation, flag update and
    // admission, with what each of its values is.
    struct Try {
        QString sql;
        std::vector<TrySlot> order;
    };
    QHash<QString, Try> tries;
    std::vector<transaction_rows::SideColumns> sides;
};

namespace transaction_rows {

// What a voucher's lines give the stock book, as read with their stock rows.
struct ReadLines {
    VoucherContent voucher;
    bool rowsExist = true;  // every side of every line found its stock row
    std::map<StockKey, db::LockedStockRow> held;

    ReadLines(const PostingRule& rule, const LockedHead& h, const StoredRow& head) {
        voucher.warehouses = h.warehouses;
        if (rule.isStocktake()) voucher.gain = head.text(rule.gainColumn) == rule.gainText;
    }

    // One line with the stock rows it found, with `withValues` their values
    // as the statement read (and on PostgreSQL locked) them.
    void take(const std::vector<SideColumns>& sides, const StoredRow& row, bool withValues) {
        std::vector<SideValues>& line = voucher.lines.emplace_back();
        line.reserve(sides.size());
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const SideColumns& side = sides[i];
            line.push_back({row.text(side.material), row.money(side.quantity), row.money(side.amount)});
            const int k = row.indexOf(side.stockId);
            if (row.isNull(k)) {
                rowsExist = false;
            } else if (withValues) {
                held.insert_or_assign(StockKey{line.back().material, voucher.warehouses[i]},
                                      db::LockedStockRow{row.integer(k), row.money(side.stockQuantity),
                                                         row.money(side.stockAmount)});
            }
        }
    }
};

}  // namespace transaction_rows

namespace {

std::vector<StockKey> keysOf(const std::vector<Movement>& movements) {
    std::vector<StockKey> keys;
    keys.reserve(movements.size());
    for (const Movement& m : movements) keys.push_back(m.key);
    return keys;
}

std::map<StockKey, StockValues> valuesOf(const std::map<StockKey, db::LockedStockRow>& rows) {
    std::map<StockKey, StockValues> before;
    for (const auto& [key, locked] : rows) before.emplace(key, StockValues{locked.quantity, locked.amount});
    return before;
}

TransactionResult ended(TransactionEnd end) {
    TransactionResult r;
    r.end = end;
    return r;
}

}  // namespace

StockTransaction::StockTransaction(db::Connection& accountSet, NegativeStock rule, std::optional<Period> working)
    : c_(accountSet),
      rule_(rule),
      working_(working),
      period_(accountSet),
      locks_(accountSet),
      drop_(accountSet, QStringLiteral("DELETE FROM KC WHERE ID = ?")) {
    if (c_.isPostgres()) tries_ = std::make_unique<db::OneTripTransactions>(accountSet);
}

StockTransaction::~StockTransaction() = default;

StockTransaction::KindStatements& StockTransaction::statementsOf(const PostingRule& rule, Columns columns) {
    auto& slot = statements_[{rule.kind, columns}];
    if (!slot) slot = std::make_unique<KindStatements>(c_, period_, rule, columns, working_.has_value());
    return *slot;
}

TransactionResult StockTransaction::run(VoucherKind kind, qint64 id, VoucherAction& action, Columns columns) {
    const PostingRule* rule = postingRule(kind);
    if (!rule) return ended(TransactionEnd::Missing);
    // After a lost connection nothing is tried: a failure would tell
    // nothing of this voucher, which the server has not seen.
    if (connectionLost_) {
        TransactionResult r = ended(TransactionEnd::Failed);
        r.error = db::connectionLostText();
        return r;
    }
    // On PostgreSQL, outside another transaction, a voucher whose action
    // writes nothing besides is tried at once; what the try leaves undecided
    // has rolled back and takes the careful way.
    if (tries_ && c_.transactionDepth() == 0 && !action.completes()) {
        if (auto r = tryAtOnce(*rule, id, action, columns)) return *r;
    }
    return carefully(*rule, id, action, columns);
}

// Steps 1 and 2: the period as stored against the workstation's, the head
// found, and the action's look at it. Answers the locked head, or nothing
// with `r` saying why the voucher ends here.
std::optional<LockedHead> StockTransaction::admitHead(const PostingRule& rule, qint64 id, RowSource& head,
                                                      std::optional<QString> year, VoucherAction& action,
                                                      TransactionResult& r) {
    const db::DocumentKindDef& d = db::documentKind(rule.kind);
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
        return std::nullopt;
    }
    if (!found) {
        r.end = TransactionEnd::Missing;
        return std::nullopt;
    }
    LockedHead h{.row = head, .id = id};
    h.number = rule.isStocktake() ? head.text(rule.sides.front().materialColumn) : head.text(rule.numberColumn);
    r.number = h.number;
    h.posted = head.flag(rule.flagColumn);
    h.reversed = !d.reversedColumn.isEmpty() && head.flag(d.reversedColumn);
    if (d.hasPeriod()) h.period = {int(head.integer(d.yearColumn)), int(head.integer(d.monthColumn))};
    h.setPeriod = stored ? stored : working_;
    for (const StockSide& s : rule.sides) h.warehouses.push_back(head.text(s.warehouseColumn));
    if (!action.admit(h)) {
        r.end = TransactionEnd::Refused;
        return std::nullopt;
    }
    return h;
}

// Step 3 the careful way: a stocktake row is its own line; SQLite's lines
// come with the head, PostgreSQL's by their own statement.
void StockTransaction::readLines(KindStatements& st, const PostingRule& rule, const LockedHead& h, RowSource& head,
                                 VoucherAction& action, ReadLines& lines) {
    if (!rule.hasLines()) {
        lines.take(st.sides, head, false);
    } else if (!st.lines) {
        // The head's rows, one per line, the first one current.
        if (head.isNull(QStringLiteral("L_ID"))) return;
        do {
            lines.take(st.sides, head, true);
            action.takeLine(head);
        } while (head.next());
    } else {
        std::vector<db::Value> values;
        values.reserve(st.lineValues.size());
        for (int v : st.lineValues) values.emplace_back(v == kNumber ? h.number : h.warehouses[size_t(v)]);
        st.lines->exec(values);
        while (st.lines->next()) {
            lines.take(st.sides, *st.lines, true);
            action.takeLine(*st.lines);
        }
    }
    // PostgreSQL locked the rows only when every one existed; SQLite's
    // rows read stand as read.
    if (!lines.rowsExist && c_.isPostgres()) lines.held.clear();
}

// The careful way: each step a statement of its own, deciding every refusal.
TransactionResult StockTransaction::carefully(const PostingRule& rule, qint64 id, VoucherAction& action, Columns columns) {
    TransactionResult r;
    try {
        KindStatements& st = statementsOf(rule, columns);
        db::Transaction tx(c_);
        // The period first, shared: month-end waits for this voucher. The
        // year is locked on its own, the month read with the head.
        std::optional<QString> year;
        if (c_.isPostgres()) year = period_.lockYear();
        st.head->exec({db::Value(id)});
        const std::optional<LockedHead> h = admitHead(rule, id, *st.head, year, action, r);
        if (!h) return r;
        ReadLines lines(rule, *h, *st.head);
        readLines(st, rule, *h, *st.head, action, lines);
        const std::vector<Movement> movements = planMovements(rule, lines.voucher, action.movements());
        const std::map<StockKey, db::LockedStockRow> rows =
            locks_.lock(keysOf(movements), lines.rowsExist, std::move(lines.held));
        const StockCheck check = checkMovements(movements, valuesOf(rows), rule_);
        if (check.refused()) {
            // The zero rows of the lines up to the refused one stay where the
            // action keeps them; those of later lines were never reached.
            if (action.keepsZeroRowsOnRefusal()) {
                for (const auto& [key, locked] : rows)
                    if (locked.created && !check.reached.count(key)) drop_.exec({locked.id});
                try {
                    tx.commit();
                } catch (const db::DbError& e) {
                    // Only zero rows go with this commit: the voucher stays
                    // unposted whatever came of it: a plain failure, told
                    // in the words it came with.
                    throw db::DbError(e);
                }
            }
            r.end = TransactionEnd::NegativeStock;
            r.refusedRow = check.refusedRow;
            r.refusedValues = check.refusedValues;
            return r;
        }
        if (!writeWithFlag(check, rows, action, id)) {
            r.end = TransactionEnd::FlagChanged;
            return r;
        }
        action.complete(*h);
        tx.commit();
        r.end = TransactionEnd::Done;
    } catch (const db::DbError& e) {
        fail(r, e);
    } catch (const MoneyOverflow&) {
        r.end = TransactionEnd::Failed;
        r.error = common::outOfRangeText();
    }
    return r;
}

// Step 7: the rows' new values with the flag update, which expects the flag's
// old value; false when it changed no row.
bool StockTransaction::writeWithFlag(const StockCheck& check, const std::map<StockKey, db::LockedStockRow>& rows,
                                     const VoucherAction& action, qint64 id) {
    std::vector<db::StockRowValues> changed;
    changed.reserve(check.after.size());
    for (const auto& [key, values] : check.after) changed.push_back({rows.at(key).id, values.quantity, values.amount});
    return locks_.write(changed, action.flagUpdate(id)) == 1;
}

// Sends the try in one round trip, each statement run once the one before
// it has (its locks granted): the head with the period, the statement that
// posts the voucher and checks it, and the commit. Throws where the server
// did not commit it.
void StockTransaction::sendTry(KindStatements& st, const PostingRule& rule, qint64 id, const VoucherAction& action,
                               const HeadCondition& admits) {
    const db::CompanionUpdate flag = action.flagUpdate(id);
    const Operation op = action.movements();
    const QString key = QString::number(int(op)) + flag.sql + QLatin1Char('\n') + admits.sql;
    auto it = st.tries.find(key);
    if (it == st.tries.end()) {
        KindStatements::Try t;
        t.sql = trySql(rule, op, flag.sql, admits.sql, rule_, t.order);
        it = st.tries.insert(key, std::move(t));
    }
    std::vector<db::Value> values;
    const auto periodValue = [&](int Period::*part) {
        return working_ ? db::Value(qint64((*working_).*part)) : db::Value(db::Null{});
    };
    for (TrySlot slot : it->order) {
        switch (slot) {
        case TrySlot::Gain: values.emplace_back(rule.gainText); break;
        case TrySlot::WorkingYear: values.push_back(periodValue(&Period::year)); break;
        case TrySlot::WorkingMonth: values.push_back(periodValue(&Period::month)); break;
        case TrySlot::Flag: values.insert(values.end(), flag.values.begin(), flag.values.end()); break;
        case TrySlot::Admits: values.insert(values.end(), admits.values.begin(), admits.values.end()); break;
        }
    }
    std::vector<db::Value> head;
    if (working_) head = {periodValue(&Period::year), periodValue(&Period::month)};
    head.emplace_back(id);
    // In the order of kTryHead.
    tries_->add(st.tryHeadText, head);
    tries_->add(it->sql, values);
    tries_->commit();
}

// The try: the whole voucher in one round trip, committed only where the
// server found what the careful way would check.
std::optional<TransactionResult> StockTransaction::tryAtOnce(const PostingRule& rule, qint64 id, VoucherAction& action,
                                                             Columns columns) {
    const std::optional<HeadCondition> admits = action.admitsWhere(headTerms(rule));
    if (!admits) return std::nullopt;
    TransactionResult r;
    try {
        KindStatements& st = statementsOf(rule, columns);
        sendTry(st, rule, id, action, *admits);
        ++optimisticCommits_;
        db::PostgresRows& head = tries_->rows(kTryHead);
        if (head.next())
            r.number = head.text(head.indexOf(rule.isStocktake() ? rule.sides.front().materialColumn : rule.numberColumn));
        r.end = TransactionEnd::Done;
    } catch (const db::DbError& e) {
        // A failed check, or any other failure, leaves the voucher to the
        // careful way; but rows still locked past the wait limit or a lost
        // connection end it: the careful way would only meet them again.
        if (e.kind() != db::DbError::Kind::InUse && e.kind() != db::DbError::Kind::ConnectionLost) return std::nullopt;
        fail(r, e);
    } catch (const MoneyOverflow&) {
        // A sum past the money range: the server rolled the try back, and
        // the careful way names the refusal.
        return std::nullopt;
    }
    return r;
}

void StockTransaction::fail(TransactionResult& r, const db::DbError& e) {
    r.end = TransactionEnd::Failed;
    connectionLost_ = e.kind() == db::DbError::Kind::ConnectionLost;
    r.error = db::outcomeOf(e) == db::CommitOutcome::Unknown ? outcomeUnknownText() : e.userText();
}

QString outcomeUnknownText() {
    return QString::fromUtf8("对不起，与数据库的联接已断开，无法确定本次操作是否已经完成，请退出本系统后重新登录查看凭单！");
}

}  // namespace vurn::ledger
