#pragma once
// Posting and un-posting one voucher of any kind into the stock book, each in
// a transaction of its own (the stock transaction every voucher that moves
// stock runs), and the two ways a run over several vouchers goes on after a
// refusal.
//
// Posting expects the voucher unposted, un-posting posted, of the current
// period (but opening balances) and not reversed; each changes the posted flag
// by a conditional update that expects the old value. Stock rows created with
// zero quantity and amount for a voucher that is then refused by the
// negative-stock rule stay, for the lines up to the refused one.

#include "base/session.h"
#include "common/account_period.h"
#include "db/databases.h"
#include "ledger/stock_effect.h"
#include "ledger/stock_transaction.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vurn::ledger {

enum class PostingOutcome {
    Posted,         // the voucher is posted
    Unposted,       // its posting is cancelled
    AlreadyPosted,  // posting met a posted voucher: nothing written
    NotPosted,      // un-posting met an unposted voucher: nothing written
    Reversed,       // un-posting met a reversed voucher (its reversal stands for it): nothing written
    OtherPeriod,    // un-posting met a voucher of another period: nothing written
    NegativeStock,  // refused by the negative-stock rule: only zero rows written
    Missing,        // no such voucher (deleted elsewhere): nothing written
    PeriodMoved,    // another workstation closed the month meanwhile: nothing written
    Failed,         // a database error: the voucher's transaction rolled back
};

struct PostingResult {
    PostingOutcome outcome = PostingOutcome::Failed;
    VoucherKind kind = VoucherKind::StockIn;
    qint64 id = 0;
    QString number;         // BH; the material code of a stocktake row
    QString warehouseName;  // a stocktake row's warehouse (its refusals name it)
    // The stock row that refused the voucher and the values it would have had.
    std::optional<StockKey> refusedRow;
    StockValues refusedValues;
    QString error;  // the reason of a failure, as the user reads it
    // PeriodMoved: the period the set now stands in (the session takes it).
    std::optional<common::AccountPeriod> storedPeriod;

    bool done() const { return outcome == PostingOutcome::Posted || outcome == PostingOutcome::Unposted; }
    bool failed() const { return outcome == PostingOutcome::Failed; }
    bool periodMoved() const { return outcome == PostingOutcome::PeriodMoved; }
};

// The text the caller shows for a result; empty for a voucher posted or
// un-posted (the callers report completion themselves).
QString messageOf(const PostingResult& r);

// "对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！"
QString negativeStockText();

// Posts and un-posts vouchers on one account-set connection. The statements
// of a kind are prepared at its first voucher and reused for the next ones.
class StockEngine {
public:
    // With the workstation's period, each voucher's transaction first reads
    // the stored period under a shared lock and refuses the voucher
    // (PeriodMoved) when it is another; without, it only takes the lock.
    StockEngine(db::Connection& accountSet, NegativeStock rule, std::optional<Period> working = std::nullopt);
    ~StockEngine();
    StockEngine(const StockEngine&) = delete;
    StockEngine& operator=(const StockEngine&) = delete;

    // Posts the voucher (the stocktake row) of this ID. The voucher's period
    // is not looked at.
    PostingResult post(VoucherKind kind, qint64 id);
    // Takes the voucher's effect back out and clears its flag. With a current
    // period, a voucher stored with another year or month is refused (but
    // opening balances, which are un-posted in any period). A reversed
    // voucher is refused in any case; a red-ink counter-voucher, written into
    // the period of its reversal, is un-posted in that period like any other.
    PostingResult unpost(VoucherKind kind, qint64 id, std::optional<Period> current);

    // Vouchers posted or un-posted by the one-statement try on PostgreSQL.
    int optimisticCommits() const { return tx_.optimisticCommits(); }

private:
    PostingResult run(VoucherKind kind, qint64 id, Operation op, std::optional<Period> current);

    StockTransaction tx_;
    db::Statement warehouseName_;
};

// The negative-stock rule of an account set (ZT.KC in the common database).
// Throws DbError when the set has no row.
NegativeStock readNegativeStockRule(const db::Connection& common, const QString& setCode);

// What a run does after a voucher that is refused by the negative-stock rule.
enum class RunPolicy {
    StopAtRefusal,  // the posting and cancelling windows: the run ends; earlier vouchers stay done
    PerVoucher,     // a management list: only that voucher is refused; the run goes on
};

using RunResult = VoucherRun<PostingResult>;

// Called after each voucher's transaction has ended, so a window may show the
// voucher's message before the next one.
using ResultHandler = std::function<void(const PostingResult&)>;

// Posts the vouchers in the order given, on the session's account set. A
// database error or a period moved by another workstation ends the run under
// either policy (the caller's window takes the stored period). The caller reloads its list
// and reports completion, but never after a failure.
RunResult postVouchers(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                       RunPolicy policy, const ResultHandler& onResult = {});
// Un-posts them likewise, each only in the session's current period (opening
// balances in any period).
RunResult unpostVouchers(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                         RunPolicy policy, const ResultHandler& onResult = {});

}  // namespace vurn::ledger
