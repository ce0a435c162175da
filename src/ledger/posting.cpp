#include "ledger/posting.h"

#include "common/posted_flag.h"
#include "db/dialect.h"

#include <QStringList>

namespace vurn::ledger {

namespace {

QString t(const char* text) { return QString::fromUtf8(text); }

void addOnce(QStringList& list, const QString& column) {
    if (!column.isEmpty() && !list.contains(column)) list << column;
}

// The head's columns posting reads; a stocktake row also holds its own line.
QStringList headColumns(const PostingRule& rule) {
    QStringList cols{QStringLiteral("ID")};
    addOnce(cols, rule.numberColumn);
    addOnce(cols, rule.flagColumn);
    addOnce(cols, QStringLiteral("ZN"));
    addOnce(cols, QStringLiteral("ZY"));
    for (const StockSide& s : rule.sides) addOnce(cols, s.warehouseColumn);
    addOnce(cols, rule.gainColumn);
    if (!rule.hasLines())
        for (const StockSide& s : rule.sides) {
            addOnce(cols, s.materialColumn);
            addOnce(cols, s.quantityColumn);
            addOnce(cols, s.amountColumn);
        }
    return cols;
}

QStringList lineColumns(const PostingRule& rule) {
    QStringList cols;
    for (const StockSide& s : rule.sides) {
        addOnce(cols, s.materialColumn);
        addOnce(cols, s.quantityColumn);
        addOnce(cols, s.amountColumn);
    }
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
// changes a voucher (after the period's), so an edit and a posting of one
// voucher wait for each other in one order. A stocktake row holds its own
// line and the lookups of its stock rows.
QString headSql(const db::Connection& c, const PostingRule& rule) {
    QStringList cols;
    for (const QString& h : headColumns(rule)) cols << QStringLiteral("H.%1 AS %1").arg(h);
    if (!rule.hasLines()) cols << stockRowLookups(rule, QStringLiteral("H."), QStringLiteral("H."));
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + rule.headTable +
           QStringLiteral(" H WHERE H.ID = ?") + db::dialect::forUpdate(c.engine());
}

// The lines in their order, read once the head is locked (so an edit that
// held the head has committed its lines by then), their columns prefixed
// "L_", with the lookups of their stock rows. Values: the warehouse of each
// side, then the number.
QString linesSql(const PostingRule& rule) {
    QStringList cols{QStringLiteral("L.ID AS L_ID")};
    for (const QString& l : lineColumns(rule)) cols << QStringLiteral("L.%1 AS L_%1").arg(l);
    cols << stockRowLookups(rule, QStringLiteral("L."), QString());
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + rule.lineTable +
           QStringLiteral(" L WHERE L.%1 = ? ORDER BY ").arg(rule.numberColumn) +
           (rule.lineOrderColumn.isEmpty() ? QString() : QStringLiteral("L.") + rule.lineOrderColumn + QStringLiteral(", ")) +
           QStringLiteral("L.ID");
}

}  // namespace

// Table and column names come from the fixed posting rules, never from input.
struct StockEngine::KindStatements {
    KindStatements(const db::Connection& c, const PostingRule& rule)
        : head(c, headSql(c, rule)),
          lines(rule.hasLines() ? std::make_unique<db::Statement>(c, linesSql(rule)) : nullptr),
          setFlag(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE ID = ? AND %3")
                      .arg(rule.headTable, rule.flagColumn, common::unpostedCondition(rule.flagColumn))),
          clearFlag(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE ID = ? AND %3")
                        .arg(rule.headTable, rule.flagColumn, common::postedCondition(rule.flagColumn))) {}

    db::Statement head;
    std::unique_ptr<db::Statement> lines;
    QString setFlag;
    QString clearFlag;
};

StockEngine::StockEngine(db::Connection& accountSet, NegativeStock rule, std::optional<Period> working)
    : c_(accountSet),
      rule_(rule),
      working_(working),
      period_(accountSet),
      locks_(accountSet),
      drop_(accountSet, QStringLiteral("DELETE FROM KC WHERE ID = ?")),
      warehouseName_(accountSet, QStringLiteral("SELECT MC FROM CK WHERE BH = ?")) {}

StockEngine::~StockEngine() = default;

StockEngine::KindStatements& StockEngine::statementsOf(const PostingRule& rule) {
    auto& slot = statements_[rule.kind];
    if (!slot) slot = std::make_unique<KindStatements>(c_, rule);
    return *slot;
}

PostingResult StockEngine::post(VoucherKind kind, qint64 id) { return run(kind, id, Operation::Post, std::nullopt); }

PostingResult StockEngine::unpost(VoucherKind kind, qint64 id, std::optional<Period> current) {
    return run(kind, id, Operation::Unpost, current);
}

PostingResult StockEngine::run(VoucherKind kind, qint64 id, Operation op, std::optional<Period> current) {
    PostingResult r;
    r.kind = kind;
    r.id = id;
    const PostingRule* rule = postingRule(kind);
    if (!rule) {
        r.outcome = PostingOutcome::Missing;
        return r;
    }
    try {
        KindStatements& st = statementsOf(*rule);
        db::Transaction tx(c_);

        // The period first, shared: month-end waits for this voucher, and a
        // month closed meanwhile by another workstation refuses it.
        if (!working_) {
            period_.read();
        } else if (const auto moved = period_.moved(*working_)) {
            r.outcome = PostingOutcome::PeriodMoved;
            r.storedPeriod = moved;
            return r;
        }

        db::Statement& head = st.head;
        head.exec({id});
        if (!head.next()) {
            r.outcome = PostingOutcome::Missing;
            return r;
        }
        const QString firstMaterial = rule->sides.front().materialColumn;
        r.number = rule->isStocktake() ? head.text(firstMaterial) : head.text(rule->numberColumn);
        const bool posted = head.flag(rule->flagColumn);
        VoucherContent voucher;
        for (const StockSide& s : rule->sides) voucher.warehouses.push_back(head.text(s.warehouseColumn));
        if (rule->isStocktake()) voucher.gain = head.text(rule->gainColumn) == rule->gainText;
        const int period[2] = {int(head.integer(QStringLiteral("ZN"))), int(head.integer(QStringLiteral("ZY")))};

        // The lines, and whether every stock row they move exists already.
        bool rowsExist = true;
        auto takeLine = [&](const db::Statement& row, const QString& prefix) {
            voucher.lines.push_back(sidesOf(*rule, row, prefix));
            for (int i = 0; i < int(rule->sides.size()); ++i)
                rowsExist = rowsExist && !row.isNull(QStringLiteral("K_%1").arg(i));
        };
        if (!rule->hasLines()) {
            takeLine(head, QString());
        } else {
            std::vector<db::Value> values(voucher.warehouses.begin(), voucher.warehouses.end());
            values.emplace_back(r.number);
            st.lines->exec(values);
            while (st.lines->next()) takeLine(*st.lines, QStringLiteral("L_"));
        }

        auto refuseWith = [&](PostingOutcome o) {
            r.outcome = o;
            if (rule->isStocktake()) {
                warehouseName_.exec({voucher.warehouses.front()});
                if (warehouseName_.next()) r.warehouseName = warehouseName_.text(0).trimmed();
            }
            return r;
        };
        if (op == Operation::Unpost && current && rule->unpostInCurrentPeriodOnly &&
            (period[0] != current->year || period[1] != current->month))
            return refuseWith(PostingOutcome::OtherPeriod);
        if (op == Operation::Post && posted) return refuseWith(PostingOutcome::AlreadyPosted);
        if (op == Operation::Unpost && !posted) return refuseWith(PostingOutcome::NotPosted);

        const std::vector<Movement> movements = planMovements(*rule, voucher, op);
        std::vector<StockKey> keys;
        keys.reserve(movements.size());
        for (const Movement& m : movements) keys.push_back(m.key);
        const auto rows = locks_.lock(keys, rowsExist);
        std::map<StockKey, StockValues> before;
        for (const auto& [key, locked] : rows) before.emplace(key, StockValues{locked.quantity, locked.amount});

        const StockCheck check = checkMovements(movements, before, rule_);
        if (check.refused()) {
            // The zero rows of the lines up to the refused one stay; those
            // of later lines were never reached.
            for (const auto& [key, locked] : rows)
                if (locked.created && !check.reached.count(key)) drop_.exec({locked.id});
            tx.commit();
            r.outcome = PostingOutcome::NegativeStock;
            r.refusedRow = check.refusedRow;
            r.refusedValues = check.refusedValues;
            return r;
        }
        std::vector<db::StockRowValues> changed;
        changed.reserve(check.after.size());
        for (const auto& [key, values] : check.after) changed.push_back({rows.at(key).id, values.quantity, values.amount});
        // The flag goes with the stock rows, expecting its old value.
        const QString& flag = op == Operation::Post ? st.setFlag : st.clearFlag;
        if (locks_.write(changed, {flag, {id}}) != 1)
            return refuseWith(op == Operation::Post ? PostingOutcome::AlreadyPosted : PostingOutcome::NotPosted);
        tx.commit();
        r.outcome = op == Operation::Post ? PostingOutcome::Posted : PostingOutcome::Unposted;
    } catch (const db::DbError& e) {
        r.outcome = PostingOutcome::Failed;
        r.error = e.userText();
    } catch (const MoneyOverflow&) {
        r.outcome = PostingOutcome::Failed;
        r.error = t("数量或金额超出范围");
    }
    return r;
}

QString negativeStockText() {
    return t("对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！");
}

QString messageOf(const PostingResult& r) {
    const PostingRule* rule = postingRule(r.kind);
    auto stocktake = [&](const char* tail) {
        return t("对不起，仓库名称为 [") + r.warehouseName + t("] 物资编码为 [") + r.number + t("] 的") + t(tail);
    };
    auto numbered = [&](const char* tail) {
        return t("对不起，编号为 [") + r.number + t("] 的") + rule->voucherWord + t(tail);
    };
    switch (r.outcome) {
    case PostingOutcome::Posted:
    case PostingOutcome::Unposted: return QString();
    case PostingOutcome::AlreadyPosted:
        if (rule->isStocktake()) return stocktake("盘点信息已经经过下账，不得再次下账！");
        if (rule->voucherWord.isEmpty()) return t("对不起，凭单已经下账，不得重复下账！");
        return numbered("已经下账，不得再次下账！");
    case PostingOutcome::NotPosted:
        if (rule->isStocktake()) return stocktake("盘点信息没有下账，不得取消下账！");
        if (rule->voucherWord.isEmpty()) return t("对不起，凭单没有下账，不得取消下账！");
        return numbered("没有下账，不得取消下账！");
    case PostingOutcome::OtherPeriod:
        return t("对不起，取消下账只可能对当前账套年月的凭单进行，其它账套年月的凭单请进行冲账处理！");
    case PostingOutcome::NegativeStock: return negativeStockText();
    case PostingOutcome::Missing: return t("对不起，凭单不存在，可能已被其他用户删除！");
    case PostingOutcome::PeriodMoved: return r.storedPeriod ? common::periodMovedText(*r.storedPeriod) : QString();
    case PostingOutcome::Failed: return r.error;
    }
    return QString();
}

NegativeStock readNegativeStockRule(const db::Connection& common, const QString& setCode) {
    db::Statement st(common, QStringLiteral("SELECT KC FROM ZT WHERE BH = ?"));
    st.exec({setCode.toLongLong()});
    if (!st.next()) throw db::DbError(t("账套 [") + setCode + t("] 不存在！"));
    // Only a stored 0 forbids negative stock; a NULL flag allows it.
    return !st.isNull(0) && !st.flag(0) ? NegativeStock::Forbidden : NegativeStock::Allowed;
}

namespace {

RunResult runVouchers(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                      RunPolicy policy, const ResultHandler& onResult, Operation op) {
    RunResult run;
    if (ids.empty()) return run;
    auto report = [&](const PostingResult& r) {
        run.results.push_back(r);
        if (onResult) onResult(r);
    };
    const Period current = common::sessionPeriod(s);
    std::optional<StockEngine> engine;
    try {
        engine.emplace(d.AccountSetDatabase, readNegativeStockRule(d.CommonDatabase, s.CurSetCode), current);
    } catch (const db::DbError& e) {
        PostingResult r;
        r.kind = kind;
        r.id = ids.front();
        r.error = e.userText();
        report(r);
        run.stopped = ids.size() > 1;
        return run;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const PostingResult r = op == Operation::Post ? engine->post(kind, ids[i]) : engine->unpost(kind, ids[i], current);
        report(r);
        // A moved period refuses every voucher after this one as well.
        const bool stop = r.outcome == PostingOutcome::Failed || r.outcome == PostingOutcome::PeriodMoved ||
                          (r.outcome == PostingOutcome::NegativeStock && policy == RunPolicy::StopAtRefusal);
        if (stop) {
            run.stopped = i + 1 < ids.size();
            break;
        }
    }
    return run;
}

}  // namespace

RunResult postVouchers(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                       RunPolicy policy, const ResultHandler& onResult) {
    return runVouchers(s, d, kind, ids, policy, onResult, Operation::Post);
}

RunResult unpostVouchers(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                         RunPolicy policy, const ResultHandler& onResult) {
    return runVouchers(s, d, kind, ids, policy, onResult, Operation::Unpost);
}

}  // namespace vurn::ledger
