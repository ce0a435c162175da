#include "ledger/stock_transaction.h"

#include "common/line_arithmetic.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "db/schema.h"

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

// A line's values per side, from columns named with this prefix.
std::vector<SideValues> sidesOf(const PostingRule& rule, const db::Statement& row, const QString& prefix) {
    std::vector<SideValues> values;
    values.reserve(rule.sides.size());
    for (const StockSide& s : rule.sides)
        values.push_back({row.text(prefix + s.materialColumn), row.money(prefix + s.quantityColumn),
                          row.money(prefix + s.amountColumn)});
    return values;
}

// The ID of the stock row a side of a line moves (NULL while the row does not
// exist), as column K_<side>: looked up by the whole unique key. The material
// is a column of `line`; the warehouse a column of `warehouseFrom`, or a bound
// value when that is empty.
QStringList stockRowLookups(const PostingRule& rule, const QString& line, const QString& warehouseFrom) {
    QStringList cols;
    for (int i = 0; i < int(rule.sides.size()); ++i) {
        const StockSide& s = rule.sides[size_t(i)];
        const QString warehouse = warehouseFrom.isEmpty() ? QStringLiteral("?") : warehouseFrom + s.warehouseColumn;
        cols << QStringLiteral("(SELECT ID FROM KC WHERE WZBM = %1%2 AND CKBH = %3) AS K_%4")
                    .arg(line, s.materialColumn, warehouse, QString::number(i));
    }
    return cols;
}

// The head, locked for update: the first lock of every transaction that
// changes a voucher (after the period's), so an edit, a posting and a
// reversal of one voucher wait for each other in one order. A stocktake row
// holds its own line and the lookups of its stock rows.
QString headSql(const db::Connection& c, const PostingRule& rule, StockTransaction::Columns columns) {
    QStringList cols;
    for (const QString& h : headColumns(rule, columns)) cols << QStringLiteral("H.%1 AS %1").arg(h);
    if (!rule.hasLines()) cols << stockRowLookups(rule, QStringLiteral("H."), QStringLiteral("H."));
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + rule.headTable +
           QStringLiteral(" H WHERE H.ID = ?") + db::dialect::forUpdate(c.engine());
}

// The lines in the stock book's order, read once the head is locked (so an
// edit that held the head has committed its lines by then), their columns
// prefixed "L_", with the lookups of their stock rows. Values: the warehouse
// of each side, then the number.
QString linesSql(const PostingRule& rule, StockTransaction::Columns columns) {
    QStringList cols{QStringLiteral("L.ID AS L_ID")};
    for (const QString& l : lineColumns(rule, columns)) cols << QStringLiteral("L.%1 AS L_%1").arg(l);
    cols << stockRowLookups(rule, QStringLiteral("L."), QString());
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + rule.lineTable +
           QStringLiteral(" L WHERE L.%1 = ? ORDER BY ").arg(rule.numberColumn) +
           (rule.lineOrderColumn.isEmpty() ? QString() : QStringLiteral("L.") + rule.lineOrderColumn + QStringLiteral(", ")) +
           QStringLiteral("L.ID");
}

}  // namespace

// Table and column names come from the fixed posting rules and the schema
// catalogue, never from input.
struct StockTransaction::KindStatements {
    KindStatements(const db::Connection& c, const PostingRule& rule, Columns columns)
        : head(c, headSql(c, rule, columns)),
          lines(rule.hasLines() ? std::make_unique<db::Statement>(c, linesSql(rule, columns)) : nullptr) {}

    db::Statement head;
    std::unique_ptr<db::Statement> lines;
};

StockTransaction::StockTransaction(db::Connection& accountSet, NegativeStock rule, std::optional<Period> working)
    : c_(accountSet),
      rule_(rule),
      working_(working),
      period_(accountSet),
      locks_(accountSet),
      drop_(accountSet, QStringLiteral("DELETE FROM KC WHERE ID = ?")) {}

StockTransaction::~StockTransaction() = default;

StockTransaction::KindStatements& StockTransaction::statementsOf(const PostingRule& rule, Columns columns) {
    auto& slot = statements_[{rule.kind, columns}];
    if (!slot) slot = std::make_unique<KindStatements>(c_, rule, columns);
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
        db::Transaction tx(c_);

        // The period first, shared: month-end waits for this voucher, and a
        // month closed meanwhile by another workstation refuses it.
        const std::optional<Period> stored = period_.read();
        if (working_ && stored && *stored != *working_) {
            r.end = TransactionEnd::PeriodMoved;
            r.storedPeriod = stored;
            return r;
        }

        db::Statement& head = st.head;
        head.exec({id});
        if (!head.next()) {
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

        // The lines, and whether every stock row they move exists already.
        VoucherContent voucher;
        voucher.warehouses = h.warehouses;
        if (rule->isStocktake()) voucher.gain = head.text(rule->gainColumn) == rule->gainText;
        bool rowsExist = true;
        auto takeLine = [&](const db::Statement& row, const QString& prefix) {
            voucher.lines.push_back(sidesOf(*rule, row, prefix));
            for (int i = 0; i < int(rule->sides.size()); ++i)
                rowsExist = rowsExist && !row.isNull(QStringLiteral("K_%1").arg(i));
        };
        if (!rule->hasLines()) {
            takeLine(head, QString());
        } else {
            std::vector<db::Value> values(h.warehouses.begin(), h.warehouses.end());
            values.emplace_back(h.number);
            st.lines->exec(values);
            while (st.lines->next()) {
                takeLine(*st.lines, QStringLiteral("L_"));
                action.takeLine(*st.lines);
            }
        }

        const std::vector<Movement> movements = planMovements(*rule, voucher, action.movements());
        std::vector<StockKey> keys;
        keys.reserve(movements.size());
        for (const Movement& m : movements) keys.push_back(m.key);
        const auto rows = locks_.lock(keys, rowsExist);
        std::map<StockKey, StockValues> before;
        for (const auto& [key, locked] : rows) before.emplace(key, StockValues{locked.quantity, locked.amount});

        const StockCheck check = checkMovements(movements, before, rule_);
        if (check.refused()) {
            // The zero rows of the lines up to the refused one stay where the
            // action keeps them; those of later lines were never reached.
            if (action.keepsZeroRowsOnRefusal()) {
                for (const auto& [key, locked] : rows)
                    if (locked.created && !check.reached.count(key)) drop_.exec({locked.id});
                tx.commit();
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
        if (locks_.write(changed, action.flagUpdate(id)) != 1) {
            r.end = TransactionEnd::FlagChanged;
            return r;
        }
        action.complete(h);
        tx.commit();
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
