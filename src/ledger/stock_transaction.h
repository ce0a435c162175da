#pragma once
// The one transaction in which a voucher moves stock, whether it is posted,
// un-posted or reversed. Each voucher runs in a transaction of its own:
//
//   1. the account period, read under a shared lock (the year first, the
//      month with the head): a workstation whose month another one has
//      closed writes nothing;
//   2. the voucher's head, locked for update (the first lock of every
//      transaction that changes a voucher), with its flags and period as
//      stored; the action may refuse the voucher here;
//   3. its lines, read once the head is locked (on SQLite, whose write
//      transaction holds the whole set, by the head's own statement), with
//      the stock rows they move (on PostgreSQL locked, when all exist);
//   4. the movements of posting or of un-posting, planned from the lines;
//   5. the stock rows they touch, made or locked in the lock order (see
//      db::lockOrderSql) where the lines did not already lock them;
//   6. the check of the voucher's cumulative effect on each row against the
//      account set's negative-stock rule;
//   7. the rows' new values, written with the action's flag update, which
//      expects the flag's old value and must change one row;
//   8. the action's own rows (a reversal's counter-voucher), then commit.
//
// On PostgreSQL, where every statement is a round trip to the server, a
// voucher whose action writes nothing besides is first tried at once: steps
// 1 and 2, one statement and the commit go to the server together. The
// statement adds the voucher's movements to its stock rows (made where
// missing), taking the rows key by key in the same lock order, changes the
// flag where the action's admission, said in SQL, holds, and then checks in
// the server what the careful way would check: the flag changed, every line
// has its material, the period is the workstation's, and no row goes below
// zero with the voucher's decreases taken first, as step 6 takes them. A
// failed check aborts the transaction, the commit with it, and the voucher
// runs the steps above one by one, which decide every refusal.
//
// A connection lost once the commit has left for the server (the try's, or
// step 8's) leaves the voucher as the server has it: done where the commit's
// answer came back, and otherwise not known here, which the result says; a
// voucher whose commit never left (the connection found gone first) is only
// lost. The database layer tells which (db/commit.h).
//
// The action says which way the stock moves, which stored vouchers it takes,
// which flag it changes and what it writes besides.

#include "common/account_period.h"
#include "db/connection.h"
#include "db/stock_locks.h"
#include "ledger/stock_effect.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vurn::db {
class OneTripTransactions;
}

namespace vurn::ledger {

namespace transaction_rows {
class RowSource;
struct ReadLines;
}  // namespace transaction_rows

using Period = common::AccountPeriod;

// A stored row as the transaction read it (a head, or a line), its columns
// by position or by name, read as db::Statement reads them: NULL as empty
// text, 0, false or an invalid date; a money column as its stored value.
class StoredRow {
public:
    int indexOf(const QString& column) const { return columnIndex(column); }
    bool isNull(int i) const { return nullAt(i); }
    bool isNull(const QString& c) const { return nullAt(indexOf(c)); }
    QString text(int i) const { return textAt(i); }
    QString text(const QString& c) const { return textAt(indexOf(c)); }
    Money money(int i) const { return Money::fromRaw(integerAt(i)); }
    Money money(const QString& c) const { return money(indexOf(c)); }
    qint64 integer(int i) const { return integerAt(i); }
    qint64 integer(const QString& c) const { return integerAt(indexOf(c)); }
    bool flag(int i) const { return integerAt(i) != 0; }
    bool flag(const QString& c) const { return flag(indexOf(c)); }
    QDate date(int i) const { return dateAt(i); }
    QDate date(const QString& c) const { return dateAt(indexOf(c)); }

protected:
    ~StoredRow() = default;

private:
    virtual int columnIndex(const QString& column) const = 0;
    virtual bool nullAt(int i) const = 0;
    virtual QString textAt(int i) const = 0;
    virtual qint64 integerAt(int i) const = 0;
    virtual QDate dateAt(int i) const = 0;
};

// The voucher's head as its lock found it.
struct LockedHead {
    // The head row, its columns by name; read it in admit() only: where the
    // lines come with the head, the reader then moves on through them.
    const StoredRow& row;
    qint64 id = 0;
    QString number = {};  // BH; a stocktake row's material code
    bool posted = false;
    bool reversed = false;  // the kind's reversed mark; false where it has none
    Period period = {};     // the voucher's own year and month as stored
    // The account set's period as this transaction read it; none while the
    // set has never been started.
    std::optional<Period> setPeriod = {};
    std::vector<QString> warehouses = {};  // one per stock side of the kind
};

// The terms an action's admission is said in for the try: SQL expressions
// over the head's own columns, unqualified, and over the set's period as the
// careful way reads it (NULL while it has none).
struct HeadTerms {
    QString year, month;  // the voucher's own period; 0 where the kind has none
    QString reversed;     // a condition: the kind's reversed mark is set
    QString setYear, setMonth;
};

// A condition of fixed text with its bound values.
struct HeadCondition {
    QString sql;  // empty: nothing beyond the flag update's own condition
    std::vector<db::Value> values;
};

// What one kind of transaction does beside the shared steps.
class VoucherAction {
public:
    virtual ~VoucherAction() = default;
    // Posting's movements, or un-posting's, which take the effect back out.
    virtual Operation movements() const = 0;
    // Looks at the locked head before its lines are read; false refuses the
    // voucher and writes nothing (the action keeps its reason).
    virtual bool admit(const LockedHead& head) = 0;
    // Each line as stored, its columns prefixed "L_", in the order the stock
    // book takes them (by the first side's material, then as saved).
    virtual void takeLine(const StoredRow& line) { (void)line; }
    // admit() for the try: a condition that holds of the head exactly when
    // admit() admits it, where the flag update's own condition holds; none
    // where the action cannot say it so (its vouchers take the careful way).
    virtual std::optional<HeadCondition> admitsWhere(const HeadTerms& terms) const {
        (void)terms;
        return std::nullopt;
    }
    // The flag update that goes with the stock rows: an UPDATE of the head by
    // its ID that expects the flag's old value.
    virtual db::CompanionUpdate flagUpdate(qint64 id) const = 0;
    // After the stock rows and the flag, in the same transaction.
    virtual void complete(const LockedHead& head) { (void)head; }
    // Whether complete() does anything: without it, PostgreSQL's commit goes
    // with the stock rows' write.
    virtual bool completes() const { return false; }
    // On a negative-stock refusal: whether the zero stock rows made for the
    // lines up to the refused one stay (posting's rule) or the voucher rolls
    // back whole.
    virtual bool keepsZeroRowsOnRefusal() const { return true; }
};

enum class TransactionEnd {
    Done,           // committed: the stock moved, the flag changed, the action's rows written
    Refused,        // the action refused the stored voucher: nothing written
    FlagChanged,    // the flag was no longer what the action expected: nothing written
    NegativeStock,  // refused by the negative-stock rule: at most zero rows written
    Missing,        // no such head (deleted elsewhere): nothing written
    PeriodMoved,    // another workstation closed the month: nothing written
    Failed,         // a database error or a figure beyond the money range: rolled back;
                    // or the connection was lost once the commit had left, and the
                    // error says that the outcome is unknown
};

// "对不起，与数据库的联接已断开，无法确定本次操作是否已经完成，请退出本系统后重新登录查看凭单！"
// A lost connection whose commit had left for the server without its answer
// coming back: the voucher stands as the server last had it, done or not,
// and only a list read after logging in again tells which.
QString outcomeUnknownText();

struct TransactionResult {
    TransactionEnd end = TransactionEnd::Failed;
    QString number;  // read from the head once it was found
    // NegativeStock: the stock row that refused and the values it would have had.
    std::optional<StockKey> refusedRow;
    StockValues refusedValues;
    QString error;  // Failed: the reason, as the user reads it
    std::optional<Period> storedPeriod;  // PeriodMoved: the set's period now
};

// Copies what a transaction read into a posting's or a reversal's result.
template <class Result>
void takeFindings(Result& r, const TransactionResult& t) {
    r.number = t.number;
    r.refusedRow = t.refusedRow;
    r.refusedValues = t.refusedValues;
    r.error = t.error;
    r.storedPeriod = t.storedPeriod;
}

// Runs voucher transactions on one account-set connection. The statements of
// a kind are prepared at its first voucher and reused for the next ones.
class StockTransaction {
public:
    // What the head and lines statements read: what the stock book needs, or
    // every stored column as well (a reversal copies them).
    enum class Columns { Stock, Whole };

    // With the workstation's period, each transaction refuses the voucher
    // when the stored period is another (PeriodMoved); without, it only
    // reads the period under its lock.
    StockTransaction(db::Connection& accountSet, NegativeStock rule, std::optional<Period> working);
    ~StockTransaction();
    StockTransaction(const StockTransaction&) = delete;
    StockTransaction& operator=(const StockTransaction&) = delete;

    // One voucher (a stocktake row) of a kind that moves stock.
    TransactionResult run(VoucherKind kind, qint64 id, VoucherAction& action, Columns columns = Columns::Stock);

    db::Connection& connection() const { return c_; }
    // Vouchers committed by their try, the rest having taken the careful way.
    int optimisticCommits() const { return optimisticCommits_; }

private:
    struct KindStatements;
    using RowSource = transaction_rows::RowSource;
    using ReadLines = transaction_rows::ReadLines;
    KindStatements& statementsOf(const PostingRule& rule, Columns columns);

    // The try, PostgreSQL's one round trip: answers nothing, having rolled
    // back, when it leaves the voucher to the careful way.
    std::optional<TransactionResult> tryAtOnce(const PostingRule& rule, qint64 id, VoucherAction& action, Columns columns);
    void sendTry(KindStatements& st, const PostingRule& rule, qint64 id, const VoucherAction& action,
                 const HeadCondition& admits);
    // The careful way, step by step, which decides every refusal.
    TransactionResult carefully(const PostingRule& rule, qint64 id, VoucherAction& action, Columns columns);

    // Steps of the careful way alone.
    std::optional<LockedHead> admitHead(const PostingRule& rule, qint64 id, RowSource& head, std::optional<QString> year,
                                        VoucherAction& action, TransactionResult& r);
    void readLines(KindStatements& st, const PostingRule& rule, const LockedHead& h, RowSource& head,
                   VoucherAction& action, ReadLines& lines);
    bool writeWithFlag(const StockCheck& check, const std::map<StockKey, db::LockedStockRow>& rows,
                       const VoucherAction& action, qint64 id);
    // A voucher ended by a database failure, with what the failure left.
    void fail(TransactionResult& r, const db::DbError& e);

    db::Connection& c_;
    NegativeStock rule_;
    std::optional<Period> working_;
    common::PeriodGuard period_;
    db::StockRowLocks locks_;
    db::Statement drop_;
    std::unique_ptr<db::OneTripTransactions> tries_;
    std::map<std::pair<VoucherKind, Columns>, std::unique_ptr<KindStatements>> statements_;
    int optimisticCommits_ = 0;
    // The connection was lost under an earlier voucher (one the server may
    // have committed all the same).
    bool connectionLost_ = false;
};

// A run over several vouchers: one result per voucher tried, in order.
template <class Result>
struct VoucherRun {
    std::vector<Result> results;
    bool stopped = false;  // vouchers after the last result were not tried
    bool failed() const { return !results.empty() && results.back().failed(); }
    bool periodMoved() const { return !results.empty() && results.back().periodMoved(); }
    // A window's completion message follows a run that ended normally or at
    // a refusal, never a failure or a moved period.
    bool completed() const { return !failed() && !periodMoved(); }
};

// Runs the vouchers in the order given, one transaction each, on the engine
// that `start` makes (a DbError there is the run's one failed result, `blank`
// with the reason); `each(engine, id)` runs one voucher. Each result goes to
// onResult as soon as its transaction has ended, so a window shows it before
// the next voucher is tried; a result for which `ends` holds ends the run.
template <class Result, class Start, class Each, class Ends, class Handler>
VoucherRun<Result> runVouchers(const std::vector<qint64>& ids, Result blank, Start start, Each each, Ends ends,
                               const Handler& onResult) {
    VoucherRun<Result> run;
    if (ids.empty()) return run;
    auto report = [&](const Result& r) {
        run.results.push_back(r);
        if (onResult) onResult(r);
    };
    decltype(start()) engine;
    try {
        engine = start();
    } catch (const db::DbError& e) {
        blank.outcome = decltype(blank.outcome)::Failed;
        blank.id = ids.front();
        blank.error = e.userText();
        report(blank);
        run.stopped = ids.size() > 1;
        return run;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Result r = each(*engine, ids[i]);
        report(r);
        if (ends(r)) {
            run.stopped = i + 1 < ids.size();
            break;
        }
    }
    return run;
}

}  // namespace vurn::ledger
