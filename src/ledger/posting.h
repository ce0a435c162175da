#pragma once
// Posting and un-posting one voucher of any kind into the stock book, each in
// a transaction of its own, and the two ways a run over several vouchers
// goes on after a refusal.
//
// A voucher's transaction reads the account period under a shared lock (and
// refuses the voucher when another workstation has closed the session's
// month), locks its head, reads its lines, then locks the stock rows it
// touches in one sorted order, checks the voucher's cumulative effect on each row
// against the account set's negative-stock rule, writes the rows' new values
// by ID and changes the posted flag by a conditional update that expects the
// old value. Stock rows created with zero quantity and amount for a voucher
// that is then refused stay, for the lines up to the refused one.

#include "base/session.h"
#include "common/account_period.h"
#include "db/databases.h"
#include "ledger/stock_effect.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vurn::ledger {

enum class PostingOutcome {
    Posted,         // the voucher is posted
    Unposted,       // its posting is cancelled
    AlreadyPosted,  // posting met a posted voucher: nothing written
    NotPosted,      // un-posting met an unposted voucher: nothing written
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
};

// The text the caller shows for a result; empty for a voucher posted or
// un-posted (the callers report completion themselves).
QString messageOf(const PostingResult& r);

// "对不起，您设置的当前账套的库存不允许出现负数，当前库存存在负数，请重新输入！"
QString negativeStockText();

using Period = common::AccountPeriod;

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
    // opening balances, which are un-posted in any period).
    PostingResult unpost(VoucherKind kind, qint64 id, std::optional<Period> current);

private:
    struct KindStatements;
    PostingResult run(VoucherKind kind, qint64 id, Operation op, std::optional<Period> current);
    KindStatements& statementsOf(const PostingRule& rule);

    db::Connection& c_;
    NegativeStock rule_;
    std::optional<Period> working_;
    common::PeriodGuard period_;
    db::StockRowLocks locks_;
    db::Statement drop_;
    db::Statement warehouseName_;
    std::map<VoucherKind, std::unique_ptr<KindStatements>> statements_;
};

// The negative-stock rule of an account set (ZT.KC in the common database).
// Throws DbError when the set has no row.
NegativeStock readNegativeStockRule(const db::Connection& common, const QString& setCode);

// What a run does after a voucher that is refused by the negative-stock rule.
enum class RunPolicy {
    StopAtRefusal,  // the posting and cancelling windows: the run ends; earlier vouchers stay done
    PerVoucher,     // a management list: only that voucher is refused; the run goes on
};

struct RunResult {
    std::vector<PostingResult> results;  // one per voucher tried, in order
    bool stopped = false;                // vouchers after the last result were not tried
    bool failed() const { return !results.empty() && results.back().outcome == PostingOutcome::Failed; }
    bool periodMoved() const { return !results.empty() && results.back().outcome == PostingOutcome::PeriodMoved; }
};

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
