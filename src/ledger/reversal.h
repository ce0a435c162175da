#pragma once
// Reversing posted vouchers of earlier months of the account year with red-ink
// counter-vouchers, and settling provisional-price stock-in the same way.
//
// Each voucher is reversed in the stock transaction every voucher that moves
// stock runs: under the period's and the head's locks the voucher must be
// posted, not reversed, and one its kind's list offers in the set's period
// (of its account year, not of its month); the voucher's effect is taken back
// out of the stock book under the account set's negative-stock rule (the
// movements of un-posting), the reversed flag is set by a conditional update,
// a new number of the current period is taken under the kind's numbering lock
// and the counter-voucher is written: a copy of the head and lines under the
// new number with quantities and amounts negated, posted and reversed in the
// current period. The counter-voucher moves no stock of its own: the reversal
// stands for its posting. Anything that goes wrong rolls the whole voucher
// back.

#include "base/session.h"
#include "common/account_period.h"
#include "db/databases.h"
#include "ledger/stock_effect.h"
#include "ledger/stock_transaction.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vurn::ledger {

// What becomes of the head's amount paid on the voucher (the catalogue's
// paid column) in the counter head.
enum class PaidOnReversal {
    None,     // the kind has no such column
    Negated,  // stock-in and stock-out: the payment is taken back with the voucher
    Zero,     // provisional-price settlement: the payment stays with the settled
              // voucher, so the supplier's balance counts it once
};

// Which stock-in vouchers a kind's reversal list offers, by the head's kind
// column (ZL).
enum class ListedSubKinds {
    All,
    Only,    // only those whose kind text is subKindText
    Except,  // all but those (a NULL kind text is in neither list)
};

// One kind's facts of reversal; tables, number, flags, period, movements and
// remark columns come from the kind catalogue.
struct ReversalKind {
    VoucherKind kind = VoucherKind::StockIn;
    // The settlement of provisional-price stock-in (暂估入库), reversed apart
    // from the other stock-in.
    bool provisional = false;
    QString listName;  // "RKLVL", the window's head list of the kind
    ListedSubKinds listed = ListedSubKinds::All;
    QString subKindText;  // "暂估入库" where the list is chosen by it

    // The counter number keeps the source number's first letter when it is one
    // of these, otherwise it takes the default letter.
    QStringList keptLetters;
    QString defaultLetter;

    // The refusals name the voucher: "对不起，编号为 [n] 的" + word + tail.
    QString voucherWord;    // "入库凭单"
    QString notPostedTail;  // "没有下账，不得进行冲账处理！"

    // Head columns copied unchanged; the number, date, maker, flags, period
    // and total are set, the paid amount follows `paid`, the head's remark
    // (the catalogue's) becomes "冲账-" + the source's.
    QStringList copiedHead;
    PaidOnReversal paid = PaidOnReversal::None;
    // Line columns copied unchanged (materials and prices); the movements'
    // quantities and amounts are negated, the line remark prefixed.
    QStringList copiedLine;
    // The line column the head's total sums ("JE"; "RJE" for adjustments).
    QString totalLineColumn;
};

// The eight: 入库, 退货, 调库, 规调, 领料, 退库, 报废, and the provisional-price
// settlement 暂估.
const std::vector<ReversalKind>& reversalKinds();
// The reversal of a kind, with provisional the settlement of provisional-price
// stock-in; nullptr for a kind that is never reversed (opening balances,
// stocktake rows, arrivals, plans, payments) and for provisional with any
// kind but stock-in.
const ReversalKind* reversalKindOf(VoucherKind kind, bool provisional = false);

// The counter-voucher's letter for a source number.
QString counterLetter(const ReversalKind& k, const QString& sourceNumber);

// The maker and total columns of a head, and the prefix of every counter remark.
QString makerColumn();
QString totalColumn();
QString reversalRemarkPrefix();  // "冲账-"

enum class ReversalOutcome {
    Reversed,         // the stock moved back, the source marked, the counter-voucher written
    NotPosted,        // the voucher is not posted: nothing written; the run goes on
    AlreadyReversed,  // reversed meanwhile (or a counter-voucher): nothing written; the run goes on
    NegativeStock,    // refused by the negative-stock rule: nothing written; the run ends
    Missing,          // no such voucher (deleted elsewhere): nothing written; the run goes on
    PeriodMoved,      // another workstation closed the month: nothing written; the run ends
    // Of another account year or of the current month, which the kind's list
    // no longer offers (a list shown before another workstation's month-end):
    // nothing written; the run ends with the set's period.
    OtherPeriod,
    Failed,           // a database error: the voucher rolled back; the run ends
};

struct ReversalResult {
    ReversalOutcome outcome = ReversalOutcome::Failed;
    const ReversalKind* kind = nullptr;
    qint64 id = 0;          // the source head's ID
    QString number;         // the source's number
    QString counterNumber;  // Reversed: the counter-voucher's number
    // NegativeStock: the stock row that refused and the values it would have had.
    std::optional<StockKey> refusedRow;
    StockValues refusedValues;
    QString error;  // Failed: the reason, as the user reads it
    // PeriodMoved, OtherPeriod: the set's period now.
    std::optional<common::AccountPeriod> storedPeriod;

    bool done() const { return outcome == ReversalOutcome::Reversed; }
    bool failed() const { return outcome == ReversalOutcome::Failed; }
    // The window's lists were shown in an earlier period: every one reloads.
    bool periodMoved() const {
        return outcome == ReversalOutcome::PeriodMoved || outcome == ReversalOutcome::OtherPeriod;
    }
};

// The text the window shows for a result; empty for a reversed voucher.
//   NotPosted        "对不起，编号为 [n] 的入库凭单没有下账，不得进行冲账处理！" (the kind's)
//   AlreadyReversed  "对不起，编号为 [n] 的入库凭单已经冲账，不得再次冲账！"
//   PeriodMoved, OtherPeriod  the text of a month closed elsewhere, with the set's period
QString messageOf(const ReversalResult& r);

using ReversalRun = VoucherRun<ReversalResult>;

// Called after each voucher's transaction has ended, so the window shows a
// refusal before the next voucher is tried.
using ReversalHandler = std::function<void(const ReversalResult&)>;

// Reverses the vouchers of the kind with these head IDs, in the order given
// (the selected rows of the kind's list, first to last), on the session's
// account set: RQ today, ZD the operator, ZN/ZY the session's period. A kind
// that is never reversed does nothing; stock-in takes the descriptor of the
// stock-in that is not provisional. The negative-stock rule is the account
// set's (ZT.KC).
ReversalRun ReverseVouchersOfKind(const Session& s, db::Databases& d, VoucherKind kind, const std::vector<qint64>& ids,
                                  const ReversalHandler& onResult = {});
// Settles provisional-price stock-in likewise: the counter-vouchers keep the
// letter "Z" for any other and pay nothing back.
ReversalRun ReverseProvisionalStockIn(const Session& s, db::Databases& d, const std::vector<qint64>& ids,
                                      const ReversalHandler& onResult = {});

}  // namespace vurn::ledger
