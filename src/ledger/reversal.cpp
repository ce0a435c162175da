#include "ledger/reversal.h"

#include "common/capitals.h"
#include "common/line_arithmetic.h"
#include "common/posted_flag.h"
#include "common/voucher_number.h"
#include "db/column_width.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "ledger/posting.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace vurn::ledger {

// File-local names in a namespace of their own: unity builds join this file
// with its neighbours.
namespace reversal_impl {

QString t(const char* text) { return QString::fromUtf8(text); }

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list) out << QString::fromUtf8(n);
    return out;
}

struct KindText {
    const char* text;
    VoucherKind kind;
    const char* list;
};

ReversalKind make(const KindText& k, std::initializer_list<const char*> kept, const char* defaultLetter, const char* word,
                  std::initializer_list<const char*> copiedHead, PaidOnReversal paid) {
    ReversalKind r;
    r.kindText = t(k.text);
    r.kind = k.kind;
    r.listName = t(k.list);
    r.keptLetters = names(kept);
    r.defaultLetter = t(defaultLetter);
    r.voucherWord = t(word);
    r.notPostedTail = t("没有下账，不得进行冲账处理！");
    r.copiedHead = names(copiedHead);
    r.paid = paid;
    r.copiedLine = names({"WZBM", "DJ"});
    r.totalLineColumn = t("JE");
    return r;
}

std::vector<ReversalKind> build() {
    using K = VoucherKind;
    using P = PaidOnReversal;
    const auto stockInHead = {"SBH", "DBH", "GBH", "CBH", "SH", "ZL", "HTH", "FPH", "FKBH"};
    std::vector<ReversalKind> list;

    ReversalKind stockIn = make({"入库", K::StockIn, "RKLVL"}, {"C", "D", "J", "Z"}, "C", "入库凭单", stockInHead, P::Negated);
    stockIn.listed = ListedSubKinds::Except;
    stockIn.subKindText = t("暂估入库");
    list.push_back(stockIn);

    list.push_back(make({"退货", K::PurchaseReturn, "THLVL"}, {}, "T", "退货凭单",
                        {"SBH", "GBH", "CBH", "SH", "ZL", "HTH", "FPH"}, P::None));

    // The warehouses are not exchanged: the counter-voucher moves the negated
    // quantities from the same issuing warehouse to the same receiving one.
    list.push_back(make({"调库", K::Transfer, "CKLVL"}, {}, "K", "调库凭单", {"SBH", "CCBH", "RCBH", "SH"}, P::None));

    ReversalKind adjust = make({"规调", K::SpecAdjust, "GTLVL"}, {}, "G", "规调凭单", {"SBH", "CBH", "SH"}, P::None);
    adjust.notPostedTail = t("没有下账，不得取消下账！");
    adjust.copiedLine = names({"CWZBM", "CDJ", "RWZBM", "RDJ"});
    adjust.totalLineColumn = t("RJE");
    list.push_back(adjust);

    list.push_back(make({"领料", K::StockOut, "LLLVL"}, {"L", "D", "X", "T"}, "L", "出库凭单",
                        {"SBH", "YBH", "LBH", "CBH", "SH", "ZL", "LH", "DH", "FKBH"}, P::Negated));
    list.push_back(make({"退库", K::ReturnToStock, "TKLVL"}, {}, "F", "退库凭单",
                        {"SBH", "LBH", "CBH", "SH", "ZL", "LH", "DH"}, P::None));
    // The scrap head's own remark is prefixed like the lines' (the catalogue's remark column).
    list.push_back(make({"报废", K::Scrap, "PFLVL"}, {}, "P", "报废凭单", {"SBH", "WBH", "CBH", "SH"}, P::None));

    ReversalKind provisional =
        make({"暂估", K::StockIn, "ZGLVL"}, {"C", "D", "J", "Z"}, "Z", "入库凭单", stockInHead, P::Zero);
    provisional.listed = ListedSubKinds::Only;
    provisional.subKindText = t("暂估入库");
    list.push_back(provisional);
    return list;
}

// The columns of a table but its ID, in the table's order.
std::vector<db::ColumnDef> storedColumns(const QString& table) {
    const db::TableDef* def = db::findTable(db::DatabaseKind::AccountSet, table);
    if (!def) throw db::DbError(QStringLiteral("no table %1 in the schema").arg(table));
    std::vector<db::ColumnDef> cols;
    for (const db::ColumnDef& c : def->columns)
        if (c.type != db::ColumnType::Identity) cols.push_back(c);
    return cols;
}

// ID and the named columns, for a SELECT.
QString selectList(const QStringList& columns) {
    return (QStringList{QStringLiteral("ID")} + columns).join(QStringLiteral(", "));
}

QString insertSql(const QString& table, const QStringList& columns) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString fit(const QString& table, const QString& column, const QString& text) {
    return db::fitTextColumn(db::DatabaseKind::AccountSet, table, column, text);
}

// A stored value to copy: NULL stays NULL; a text is held to its column, as
// every store holds it.
db::Value copyOf(const db::Statement& row, const QString& table, const db::ColumnDef& col) {
    const int i = row.indexOf(col.name);
    if (row.isNull(i)) return db::Null{};
    switch (col.type) {
    case db::ColumnType::Money: return row.money(i);
    case db::ColumnType::Int:
    case db::ColumnType::Identity: return row.integer(i);
    case db::ColumnType::Flag: return db::Flag{row.flag(i)};
    case db::ColumnType::Date: return row.date(i);
    case db::ColumnType::Timestamp: return row.timestamp(i);
    case db::ColumnType::Text: break;
    }
    return fit(table, col.name, row.text(i));
}

// A money value negated: a zero stays 0, NULL stays NULL.
db::Value negatedOf(const db::Statement& row, const QString& column) {
    if (row.isNull(column)) return db::Null{};
    return -row.money(column);
}

using Values = std::map<QString, db::Value>;

// Runs one statement per row of values keyed by column; prepared at the
// first row, which names the columns of every later one.
class RowInserter {
public:
    RowInserter(const db::Connection& c, QString table) : c_(c), table_(std::move(table)) {}
    void insert(const Values& row) {
        if (!st_) {
            for (const auto& [column, value] : row) columns_ << column;
            st_ = std::make_unique<db::Statement>(c_, insertSql(table_, columns_));
        }
        std::vector<db::Value> values;
        values.reserve(size_t(columns_.size()));
        for (const QString& column : columns_) values.push_back(row.at(column));
        st_->exec(values);
    }

private:
    const db::Connection& c_;
    QString table_;
    QStringList columns_;
    std::unique_ptr<db::Statement> st_;
};

// A source line: its counter line but the number, its sides for the stock
// book, and its amount for the total.
struct SourceLine {
    Values counter;
    std::vector<SideValues> sides;
    Money total;
};

// Reverses vouchers of one kind on one connection; the statements are
// prepared at the first voucher and reused for the next ones.
class Reverser {
public:
    Reverser(const Session& s, db::Connection& c, const ReversalKind& k, NegativeStock rule)
        : s_(s),
          c_(c),
          k_(k),
          def_(db::documentKind(k.kind)),
          posting_(*postingRule(k.kind)),
          rule_(rule),
          period_(c),
          locks_(c),
          headCols_(storedColumns(def_.headTable)),
          lineCols_(storedColumns(def_.lineTable)),
          head_(c, QStringLiteral("SELECT ") + selectList(columnNames(headCols_)) + QStringLiteral(" FROM ") +
                       def_.headTable + QStringLiteral(" WHERE ID = ?") + db::dialect::forUpdate(c.engine())),
          lines_(c, QStringLiteral("SELECT ") + selectList(columnNames(lineCols_)) + QStringLiteral(" FROM ") +
                        def_.lineTable + QStringLiteral(" WHERE %1 = ? ORDER BY ID").arg(def_.numberColumn)),
          markReversed_(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE ID = ? AND %3 AND %4")
                            .arg(def_.headTable, def_.reversedColumn, common::unpostedCondition(def_.reversedColumn),
                                 common::postedCondition(def_.postedColumn))),
          insertHead_(c, def_.headTable),
          insertLine_(c, def_.lineTable) {}

    ReversalResult reverse(qint64 id);

private:
    static QStringList columnNames(const std::vector<db::ColumnDef>& cols) {
        QStringList out;
        for (const db::ColumnDef& c : cols) out << c.name;
        return out;
    }
    const db::ColumnDef& column(const std::vector<db::ColumnDef>& cols, const QString& name) const {
        for (const db::ColumnDef& c : cols)
            if (c.name == name) return c;
        throw db::DbError(QStringLiteral("no column %1 in the schema").arg(name));
    }
    Values counterHead() const;
    SourceLine sourceLine() const;

    const Session& s_;
    db::Connection& c_;
    const ReversalKind& k_;
    const db::DocumentKindDef& def_;
    const PostingRule& posting_;
    NegativeStock rule_;
    common::PeriodGuard period_;
    db::StockRowLocks locks_;
    std::vector<db::ColumnDef> headCols_;
    std::vector<db::ColumnDef> lineCols_;
    db::Statement head_;
    db::Statement lines_;
    QString markReversed_;
    RowInserter insertHead_;
    RowInserter insertLine_;
};

// The counter head from the locked head row, but its number and total.
Values Reverser::counterHead() const {
    const QString& table = def_.headTable;
    const common::AccountPeriod period = common::sessionPeriod(s_);
    Values out;
    for (const QString& c : k_.copiedHead) out.insert_or_assign(c, copyOf(head_, table, column(headCols_, c)));
    out.insert_or_assign(def_.dateColumn, QDate::currentDate());
    out.insert_or_assign(makerColumn(), fit(table, makerColumn(), s_.OperatorName));
    out.insert_or_assign(def_.postedColumn, db::Flag{true});
    out.insert_or_assign(def_.reversedColumn, db::Flag{true});
    out.insert_or_assign(def_.yearColumn, period.year);
    out.insert_or_assign(def_.monthColumn, period.month);
    switch (k_.paid) {
    case PaidOnReversal::None: break;
    case PaidOnReversal::Negated: out.insert_or_assign(def_.paidColumn, negatedOf(head_, def_.paidColumn)); break;
    case PaidOnReversal::Zero: out.insert_or_assign(def_.paidColumn, Money()); break;
    }
    if (!def_.remarkColumn.isEmpty())
        out.insert_or_assign(def_.remarkColumn,
                             fit(table, def_.remarkColumn, reversalRemarkPrefix() + head_.text(def_.remarkColumn)));
    return out;
}

// The line the lines statement stands on.
SourceLine Reverser::sourceLine() const {
    const QString& table = def_.lineTable;
    SourceLine l;
    for (const QString& c : k_.copiedLine) l.counter.insert_or_assign(c, copyOf(lines_, table, column(lineCols_, c)));
    for (const StockSide& side : posting_.sides) {
        l.sides.push_back({lines_.text(side.materialColumn), lines_.money(side.quantityColumn),
                           lines_.money(side.amountColumn)});
        l.counter.insert_or_assign(side.quantityColumn, negatedOf(lines_, side.quantityColumn));
        l.counter.insert_or_assign(side.amountColumn, negatedOf(lines_, side.amountColumn));
    }
    l.counter.insert_or_assign(def_.lineRemarkColumn,
                               fit(table, def_.lineRemarkColumn, reversalRemarkPrefix() + lines_.text(def_.lineRemarkColumn)));
    l.total = lines_.money(k_.totalLineColumn);
    return l;
}

ReversalResult Reverser::reverse(qint64 id) {
    ReversalResult r;
    r.kind = &k_;
    r.id = id;
    try {
        db::Transaction tx(c_);
        // The period first, shared: month-end waits for this voucher, and a
        // month closed meanwhile refuses it.
        if (const auto moved = period_.moved(common::sessionPeriod(s_))) {
            r.outcome = ReversalOutcome::PeriodMoved;
            r.storedPeriod = moved;
            return r;
        }
        // The head, locked: a second workstation reversing the same voucher
        // waits here, then reads it reversed.
        head_.exec({id});
        if (!head_.next()) {
            r.outcome = ReversalOutcome::Missing;
            return r;
        }
        r.number = head_.text(def_.numberColumn);
        if (!head_.flag(def_.postedColumn)) {
            r.outcome = ReversalOutcome::NotPosted;
            return r;
        }
        if (head_.flag(def_.reversedColumn)) {
            r.outcome = ReversalOutcome::AlreadyReversed;
            return r;
        }
        // Everything is read before anything is written.
        Values counter = counterHead();
        VoucherContent voucher;
        for (const StockSide& side : posting_.sides) voucher.warehouses.push_back(head_.text(side.warehouseColumn));

        // The lines in the order they were saved, which the counter lines
        // keep; the stock book takes them in posting's order.
        std::vector<SourceLine> lines;
        lines_.exec({r.number});
        while (lines_.next()) lines.push_back(sourceLine());
        std::vector<const SourceLine*> ordered;
        for (const SourceLine& l : lines) ordered.push_back(&l);
        std::stable_sort(ordered.begin(), ordered.end(), [](const SourceLine* a, const SourceLine* b) {
            return a->sides.front().material < b->sides.front().material;
        });
        for (const SourceLine* l : ordered) voucher.lines.push_back(l->sides);

        // The voucher's effect taken back out, as un-posting takes it.
        const std::vector<Movement> movements = planMovements(posting_, voucher, Operation::Unpost);
        std::vector<StockKey> keys;
        keys.reserve(movements.size());
        for (const Movement& m : movements) keys.push_back(m.key);
        const auto rows = locks_.lock(keys);
        std::map<StockKey, StockValues> before;
        for (const auto& [key, locked] : rows) before.emplace(key, StockValues{locked.quantity, locked.amount});
        const StockCheck check = checkMovements(movements, before, rule_);
        if (check.refused()) {
            // Rolled back: not even the zero rows the lock made stay.
            r.outcome = ReversalOutcome::NegativeStock;
            r.refusedRow = check.refusedRow;
            r.refusedValues = check.refusedValues;
            return r;
        }
        std::vector<db::StockRowValues> changed;
        changed.reserve(check.after.size());
        for (const auto& [key, values] : check.after) changed.push_back({rows.at(key).id, values.quantity, values.amount});
        // The reversed flag goes with the stock rows, expecting its old value.
        if (locks_.write(changed, {markReversed_, {id}}) != 1) {
            r.outcome = ReversalOutcome::AlreadyReversed;
            return r;
        }

        // The counter-voucher, under a new number of the current period.
        r.counterNumber = TakeVoucherNumber(c_, s_, counterLetter(k_, r.number), k_.kind);
        Money total;
        for (const SourceLine& l : lines) total -= l.total;
        counter.insert_or_assign(def_.numberColumn, r.counterNumber);
        // The total text is made afresh from the negated lines, so the
        // counter-voucher's total, capitals and print agree with its lines.
        counter.insert_or_assign(totalColumn(),
                                 fit(def_.headTable, totalColumn(), VoucherTotalText(total, s_.ExchangeFactor).text));
        insertHead_.insert(counter);
        for (SourceLine& l : lines) {
            l.counter.insert_or_assign(def_.numberColumn, r.counterNumber);
            insertLine_.insert(l.counter);
        }
        tx.commit();
        r.outcome = ReversalOutcome::Reversed;
    } catch (const db::DbError& e) {
        r.outcome = ReversalOutcome::Failed;
        r.counterNumber.clear();
        r.error = e.userText();
    } catch (const MoneyOverflow&) {
        r.outcome = ReversalOutcome::Failed;
        r.counterNumber.clear();
        r.error = common::outOfRangeText();
    }
    return r;
}

}  // namespace reversal_impl

const std::vector<ReversalKind>& reversalKinds() {
    static const std::vector<ReversalKind> kinds = reversal_impl::build();
    return kinds;
}

const ReversalKind* reversalKindOfText(const QString& kindText) {
    for (const ReversalKind& k : reversalKinds())
        if (k.kindText == kindText) return &k;
    return nullptr;
}

QString counterLetter(const ReversalKind& k, const QString& sourceNumber) {
    const QString first = sourceNumber.left(1);
    return !first.isEmpty() && k.keptLetters.contains(first) ? first : k.defaultLetter;
}

QString makerColumn() { return QStringLiteral("ZD"); }

QString totalColumn() { return QStringLiteral("DJE"); }

QString reversalRemarkPrefix() { return reversal_impl::t("冲账-"); }

QString messageOf(const ReversalResult& r) {
    using reversal_impl::t;
    auto numbered = [&](const QString& tail) {
        return t("对不起，编号为 [") + r.number + t("] 的") + (r.kind ? r.kind->voucherWord : QString()) + tail;
    };
    switch (r.outcome) {
    case ReversalOutcome::Reversed: return QString();
    case ReversalOutcome::NotPosted: return numbered(r.kind ? r.kind->notPostedTail : QString());
    case ReversalOutcome::AlreadyReversed: return numbered(t("已经冲账，不得再次冲账！"));
    case ReversalOutcome::NegativeStock: return negativeStockText();
    case ReversalOutcome::Missing: return t("对不起，凭单不存在，可能已被其他用户删除！");
    case ReversalOutcome::PeriodMoved: return r.storedPeriod ? common::periodMovedText(*r.storedPeriod) : QString();
    case ReversalOutcome::Failed: return r.error;
    }
    return QString();
}

ReversalRun ReverseVouchersOfKind(const Session& s, db::Databases& d, const QString& kindText,
                                  const std::vector<qint64>& ids, const ReversalHandler& onResult) {
    ReversalRun run;
    const ReversalKind* kind = reversalKindOfText(kindText);
    if (!kind || ids.empty()) return run;
    auto report = [&](const ReversalResult& r) {
        run.results.push_back(r);
        if (onResult) onResult(r);
    };
    std::optional<reversal_impl::Reverser> reverser;
    try {
        reverser.emplace(s, d.AccountSetDatabase, *kind, readNegativeStockRule(d.CommonDatabase, s.CurSetCode));
    } catch (const db::DbError& e) {
        ReversalResult r;
        r.kind = kind;
        r.id = ids.front();
        r.error = e.userText();
        report(r);
        run.stopped = ids.size() > 1;
        return run;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const ReversalResult r = reverser->reverse(ids[i]);
        report(r);
        // An unposted, reversed or deleted voucher is passed over; a refusal
        // of the stock book, a failure or a moved period ends the run.
        const bool stop = r.outcome == ReversalOutcome::NegativeStock || r.outcome == ReversalOutcome::Failed ||
                          r.outcome == ReversalOutcome::PeriodMoved;
        if (stop) {
            run.stopped = i + 1 < ids.size();
            break;
        }
    }
    return run;
}

}  // namespace vurn::ledger
