#include "ledger/reversal.h"

#include "common/capitals.h"
#include "common/posted_flag.h"
#include "common/voucher_number.h"
#include "db/row_inserter.h"
#include "db/schema.h"
#include "ledger/posting.h"
#include "partners/partner_accounts.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <memory>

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

struct KindList {
    VoucherKind kind;
    const char* list;
};

ReversalKind make(const KindList& k, std::initializer_list<const char*> kept, const char* defaultLetter, const char* word,
                  std::initializer_list<const char*> copiedHead, PaidOnReversal paid) {
    ReversalKind r;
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

    ReversalKind stockIn = make({K::StockIn, "RKLVL"}, {"C", "D", "J", "Z"}, "C", "入库凭单", stockInHead, P::Negated);
    stockIn.listed = ListedSubKinds::Except;
    stockIn.subKindText = t("暂估入库");
    list.push_back(stockIn);

    list.push_back(make({K::PurchaseReturn, "THLVL"}, {}, "T", "退货凭单",
                        {"SBH", "GBH", "CBH", "SH", "ZL", "HTH", "FPH"}, P::None));

    // The warehouses are not exchanged: the counter-voucher moves the negated
    // quantities from the same issuing warehouse to the same receiving one.
    list.push_back(make({K::Transfer, "CKLVL"}, {}, "K", "调库凭单", {"SBH", "CCBH", "RCBH", "SH"}, P::None));

    ReversalKind adjust = make({K::SpecAdjust, "GTLVL"}, {}, "G", "规调凭单", {"SBH", "CBH", "SH"}, P::None);
    adjust.notPostedTail = t("没有下账，不得取消下账！");
    adjust.copiedLine = names({"CWZBM", "CDJ", "RWZBM", "RDJ"});
    adjust.totalLineColumn = t("RJE");
    list.push_back(adjust);

    list.push_back(make({K::StockOut, "LLLVL"}, {"L", "D", "X", "T"}, "L", "出库凭单",
                        {"SBH", "YBH", "LBH", "CBH", "SH", "ZL", "LH", "DH", "FKBH"}, P::Negated));
    list.push_back(make({K::ReturnToStock, "TKLVL"}, {}, "F", "退库凭单",
                        {"SBH", "LBH", "CBH", "SH", "ZL", "LH", "DH"}, P::None));
    // The scrap head's own remark is prefixed like the lines' (the catalogue's remark column).
    list.push_back(make({K::Scrap, "PFLVL"}, {}, "P", "报废凭单", {"SBH", "WBH", "CBH", "SH"}, P::None));

    ReversalKind provisional =
        make({K::StockIn, "ZGLVL"}, {"C", "D", "J", "Z"}, "Z", "入库凭单", stockInHead, P::Zero);
    provisional.provisional = true;
    provisional.listed = ListedSubKinds::Only;
    provisional.subKindText = t("暂估入库");
    list.push_back(provisional);
    return list;
}

using Values = std::map<QString, db::RowValue>;

// A stored value to copy, from the column of this name with the prefix: NULL
// stays NULL. The inserter holds a text to its column.
db::RowValue copyOf(const StoredRow& row, const QString& prefix, const db::ColumnDef& col) {
    const int i = row.indexOf(prefix + col.name);
    if (row.isNull(i)) return {};
    switch (col.type) {
    case db::ColumnType::Money: return row.money(i);
    case db::ColumnType::Int:
    case db::ColumnType::Identity: return row.integer(i);
    case db::ColumnType::Flag: return qint64(row.flag(i) ? 1 : 0);
    case db::ColumnType::Date: return row.date(i);
    case db::ColumnType::Timestamp: break;
    case db::ColumnType::Text: {
        // An empty stored text stays an empty text, not NULL.
        const QString text = row.text(i);
        return text.isNull() ? QStringLiteral("") : text;
    }
    }
    throw db::DbError::fault(QStringLiteral("column %1 is not copied on reversal").arg(col.name));
}

// A money value negated: a zero stays 0, NULL stays NULL.
db::RowValue negatedOf(const StoredRow& row, const QString& column) {
    if (row.isNull(column)) return {};
    return -row.money(column);
}

const db::TableDef& tableOf(const QString& name) {
    const db::TableDef* def = db::findTable(db::DatabaseKind::AccountSet, name);
    if (!def) throw db::DbError::fault(QStringLiteral("no table %1 in the schema").arg(name));
    return *def;
}

const db::ColumnDef& columnOf(const db::TableDef& table, const QString& name) {
    for (const db::ColumnDef& c : table.columns)
        if (c.name == name) return c;
    throw db::DbError::fault(QStringLiteral("no column %1 in the schema").arg(name));
}

// The columns the counter head and lines are written with, in one order.
QStringList counterHeadColumns(const ReversalKind& k, const db::DocumentKindDef& d) {
    QStringList cols{d.numberColumn};
    cols << k.copiedHead;
    cols << d.dateColumn << makerColumn() << d.postedColumn << d.reversedColumn << d.yearColumn << d.monthColumn
         << totalColumn();
    if (k.paid != PaidOnReversal::None) cols << d.paidColumn;
    if (!d.remarkColumn.isEmpty()) cols << d.remarkColumn;
    return cols;
}

QStringList counterLineColumns(const ReversalKind& k, const db::DocumentKindDef& d) {
    QStringList cols{d.numberColumn};
    cols << k.copiedLine;
    // A transfer's two sides are one line's SL and JE.
    for (const db::StockMovement& m : d.movements)
        for (const QString& c : {m.quantityColumn, m.amountColumn})
            if (!cols.contains(c)) cols << c;
    cols << d.lineRemarkColumn;
    return cols;
}

std::vector<db::RowValue> inOrder(const QStringList& columns, const Values& values) {
    std::vector<db::RowValue> out;
    out.reserve(size_t(columns.size()));
    for (const QString& c : columns) out.push_back(values.at(c));
    return out;
}

// A source line: its counter line but the number, its place as saved, and its
// amount for the total.
struct SourceLine {
    qint64 id = 0;
    Values counter;
    Money total;
};

// The reversal as the stock transaction's action: it takes the voucher's
// effect back out with un-posting's movements, marks the source reversed and
// writes the counter-voucher.
class ReversalAction : public VoucherAction {
public:
    ReversalAction(const Session& s, const db::Connection& c, const ReversalKind& k)
        : s_(s),
          c_(c),
          k_(k),
          def_(db::documentKind(k.kind)),
          head_(tableOf(def_.headTable)),
          line_(tableOf(def_.lineTable)),
          headColumns_(counterHeadColumns(k, def_)),
          lineColumns_(counterLineColumns(k, def_)),
          insertHead_(c, head_, headColumns_),
          insertLine_(c, line_, lineColumns_),
          markReversed_(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE ID = ? AND %3 AND %4")
                            .arg(def_.headTable, def_.reversedColumn, common::unpostedCondition(def_.reversedColumn),
                                 common::postedCondition(def_.postedColumn))) {}

    Operation movements() const override { return Operation::Unpost; }

    bool admit(const LockedHead& h) override {
        lines_.clear();
        counterNumber_.clear();
        if (!h.posted) return refuse(ReversalOutcome::NotPosted);
        if (h.reversed) return refuse(ReversalOutcome::AlreadyReversed);
        // Only what the kind's list offers in the set's period: a list shown
        // before another workstation's month-end may hold a voucher of the
        // closed year, which must not be reversed into the new one.
        const Period now = h.setPeriod.value_or(common::sessionPeriod(s_));
        if (h.period.year != now.year || h.period.month == now.month) {
            setPeriod_ = now;
            return refuse(ReversalOutcome::OtherPeriod);
        }
        counter_ = counterHead(h.row);
        return true;
    }

    void takeLine(const StoredRow& line) override { lines_.push_back(sourceLine(line)); }

    db::CompanionUpdate flagUpdate(qint64 id) const override { return {markReversed_, {id}}; }

    // The counter-voucher, under a new number of the current period.
    void complete(const LockedHead& h) override {
        counterNumber_ = TakeVoucherNumber(c_, s_, counterLetter(k_, h.number), k_.kind);
        // The counter lines keep the order the source's lines were saved in.
        std::stable_sort(lines_.begin(), lines_.end(), [](const SourceLine& a, const SourceLine& b) { return a.id < b.id; });
        Money total;
        for (const SourceLine& l : lines_) total -= l.total;
        counter_.insert_or_assign(def_.numberColumn, counterNumber_);
        // The total text is made afresh from the negated lines, so the
        // counter-voucher's total, capitals and print agree with its lines.
        counter_.insert_or_assign(totalColumn(), VoucherTotalText(total, s_.ExchangeFactor).text);
        insertHead_.add(inOrder(headColumns_, counter_));
        for (SourceLine& l : lines_) {
            l.counter.insert_or_assign(def_.numberColumn, counterNumber_);
            insertLine_.add(inOrder(lineColumns_, l.counter));
        }
        insertHead_.flush();
        insertLine_.flush();
        // The counter-voucher's amounts join its partner's: refused like a
        // save whose amounts the partner's figures could not hold.
        for (db::PartnerSide side : {db::PartnerSide::Supplier, db::PartnerSide::Unit}) {
            if (partners::sourceKind(side, partners::PartnerSource::VoucherLines).headTable != def_.headTable) continue;
            const auto partner = counter_.find(def_.partnerColumn);
            const QString* code = partner == counter_.end() ? nullptr : std::get_if<QString>(&partner->second);
            if (code && !partners::partnerAmountsInReach(c_, side, {*code})) throw MoneyOverflow();
        }
    }

    bool completes() const override { return true; }

    // Rolled back whole: not even the zero rows the lock made stay.
    bool keepsZeroRowsOnRefusal() const override { return false; }

    ReversalOutcome refusal() const { return refusal_; }
    const Period& setPeriod() const { return setPeriod_; }
    const QString& counterNumber() const { return counterNumber_; }

private:
    bool refuse(ReversalOutcome why) {
        refusal_ = why;
        return false;
    }
    Values counterHead(const StoredRow& head) const;
    SourceLine sourceLine(const StoredRow& line) const;

    const Session& s_;
    const db::Connection& c_;
    const ReversalKind& k_;
    const db::DocumentKindDef& def_;
    const db::TableDef& head_;
    const db::TableDef& line_;
    QStringList headColumns_;
    QStringList lineColumns_;
    db::RowInserter insertHead_;
    db::RowInserter insertLine_;
    QString markReversed_;

    ReversalOutcome refusal_ = ReversalOutcome::Failed;
    Period setPeriod_;
    Values counter_;
    std::vector<SourceLine> lines_;
    QString counterNumber_;
};

// The counter head from the locked head row, but its number and total.
Values ReversalAction::counterHead(const StoredRow& head) const {
    const common::AccountPeriod period = common::sessionPeriod(s_);
    Values out;
    for (const QString& c : k_.copiedHead) out.insert_or_assign(c, copyOf(head, QString(), columnOf(head_, c)));
    out.insert_or_assign(def_.dateColumn, QDate::currentDate());
    out.insert_or_assign(makerColumn(), s_.OperatorName);
    out.insert_or_assign(def_.postedColumn, qint64(1));
    out.insert_or_assign(def_.reversedColumn, qint64(1));
    out.insert_or_assign(def_.yearColumn, qint64(period.year));
    out.insert_or_assign(def_.monthColumn, qint64(period.month));
    switch (k_.paid) {
    case PaidOnReversal::None: break;
    case PaidOnReversal::Negated: out.insert_or_assign(def_.paidColumn, negatedOf(head, def_.paidColumn)); break;
    case PaidOnReversal::Zero: out.insert_or_assign(def_.paidColumn, Money()); break;
    }
    if (!def_.remarkColumn.isEmpty())
        out.insert_or_assign(def_.remarkColumn, reversalRemarkPrefix() + head.text(def_.remarkColumn));
    return out;
}

// A line as the stock transaction read it, its columns prefixed "L_".
SourceLine ReversalAction::sourceLine(const StoredRow& line) const {
    const QString prefix = QStringLiteral("L_");
    SourceLine l;
    l.id = line.integer(QStringLiteral("L_ID"));
    for (const QString& c : k_.copiedLine) l.counter.insert_or_assign(c, copyOf(line, prefix, columnOf(line_, c)));
    for (const db::StockMovement& m : def_.movements) {
        l.counter.insert_or_assign(m.quantityColumn, negatedOf(line, prefix + m.quantityColumn));
        l.counter.insert_or_assign(m.amountColumn, negatedOf(line, prefix + m.amountColumn));
    }
    l.counter.insert_or_assign(def_.lineRemarkColumn, reversalRemarkPrefix() + line.text(prefix + def_.lineRemarkColumn));
    l.total = line.money(prefix + k_.totalLineColumn);
    return l;
}

// Reverses vouchers of one kind on one connection; the statements are
// prepared at the first voucher and reused for the next ones.
class Reverser {
public:
    Reverser(const Session& s, db::Connection& c, const ReversalKind& k, NegativeStock rule)
        : k_(k), tx_(c, rule, common::sessionPeriod(s)), action_(s, c, k) {}

    ReversalResult reverse(qint64 id);

private:
    const ReversalKind& k_;
    StockTransaction tx_;
    ReversalAction action_;
};

ReversalResult Reverser::reverse(qint64 id) {
    ReversalResult r;
    r.kind = &k_;
    r.id = id;
    const TransactionResult t = tx_.run(k_.kind, id, action_, StockTransaction::Columns::Whole);
    takeFindings(r, t);
    switch (t.end) {
    case TransactionEnd::Done:
        r.outcome = ReversalOutcome::Reversed;
        r.counterNumber = action_.counterNumber();
        break;
    case TransactionEnd::Refused:
        r.outcome = action_.refusal();
        if (r.outcome == ReversalOutcome::OtherPeriod) r.storedPeriod = action_.setPeriod();
        break;
    case TransactionEnd::FlagChanged: r.outcome = ReversalOutcome::AlreadyReversed; break;
    case TransactionEnd::NegativeStock: r.outcome = ReversalOutcome::NegativeStock; break;
    case TransactionEnd::Missing: r.outcome = ReversalOutcome::Missing; break;
    case TransactionEnd::PeriodMoved: r.outcome = ReversalOutcome::PeriodMoved; break;
    case TransactionEnd::Failed: r.outcome = ReversalOutcome::Failed; break;
    }
    return r;
}

ReversalRun reverseVouchers(const Session& s, db::Databases& d, const ReversalKind* kind, const std::vector<qint64>& ids,
                            const ReversalHandler& onResult) {
    if (!kind) return {};
    ReversalResult blank;
    blank.kind = kind;
    return runVouchers(
        ids, blank,
        [&] {
            return std::make_unique<Reverser>(s, d.AccountSetDatabase, *kind,
                                              readNegativeStockRule(d.CommonDatabase, s.CurSetCode));
        },
        [](Reverser& reverser, qint64 id) { return reverser.reverse(id); },
        // An unposted, reversed or deleted voucher is passed over; a refusal
        // of the stock book, a failure or a period moved ends the run.
        [](const ReversalResult& r) {
            return r.outcome == ReversalOutcome::NegativeStock || r.failed() || r.periodMoved();
        },
        onResult);
}

}  // namespace reversal_impl

const std::vector<ReversalKind>& reversalKinds() {
    static const std::vector<ReversalKind> kinds = reversal_impl::build();
    return kinds;
}

const ReversalKind* reversalKindOf(VoucherKind kind, bool provisional) {
    for (const ReversalKind& k : reversalKinds())
        if (k.kind == kind && k.provisional == provisional) return &k;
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
    case ReversalOutcome::PeriodMoved:
    case ReversalOutcome::OtherPeriod: return r.storedPeriod ? common::periodMovedText(*r.storedPeriod) : QString();
    case ReversalOutcome::Failed: return r.error;
    }
    return QString();
}

ReversalRun ReverseVouchersOfKind(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                                  const ReversalHandler& onResult) {
    return reversal_impl::reverseVouchers(s, d, reversalKindOf(kind), ids, onResult);
}

ReversalRun ReverseProvisionalStockIn(const Session& s, db::Databases& d, const std::vector<qint64>& ids,
                                      const ReversalHandler& onResult) {
    return reversal_impl::reverseVouchers(s, d, reversalKindOf(VoucherKind::StockIn, true), ids, onResult);
}

}  // namespace vurn::ledger
