#pragma once
// Month-end: moves the logged-in account set to its next month, refusing
// while any voucher of any kind and any month is still unposted. Nothing is
// carried forward: the stock book is perpetual and reports compute opening
// balances from the vouchers by period.

#include "base/session.h"
#include "db/databases.h"

#include <QString>

#include <functional>
#include <optional>

namespace vurn::accountsets {

// The kinds whose unposted vouchers block month-end, in the order checked.
enum class UnpostedKind {
    OpeningBalance,
    StockIn,
    PurchaseReturn,
    Stocktake,
    Transfer,
    SpecAdjustment,
    StockOut,
    ReturnToStock,
    Scrap,
};
inline constexpr int kMonthEndChecks = 9;

enum class MonthEndOutcome {
    Closed,
    Blocked,     // an unposted voucher: blockedBy names its kind
    NotStarted,  // the set has no period yet
    PeriodMoved, // another workstation closed the month meanwhile: nothing written
    Failed,
};

struct MonthEndResult {
    MonthEndOutcome outcome = MonthEndOutcome::Failed;
    QString message;  // what to show (information icon, no title)
    std::optional<UnpostedKind> blockedBy;
};

inline constexpr char kMonthEndPausedText[] = "月结暂停！";
inline constexpr char kNotStartedText[] = "对不起，当前账套尚未启用，请先启用当前账套！";
inline constexpr char kMonthEndFailedText[] = "对不起，月结处理失败！";

// "对不起，调库单据存在未下账凭单，请下账！"
QString UnpostedReasonText(UnpostedKind kind);
// The reason, two carriage returns and "月结暂停！".
QString MonthEndBlockedText(UnpostedKind kind);
// "对不起，其他工作站已经进行了月结，现在账套年月为 [ 2026 年 3 月 ]，本次月结取消！"
QString MonthEndPeriodMovedText(const QString& year, const QString& month);
// "月结完成！现在账套年月为 [ 2026 年 2 月 ]。"
QString MonthEndDoneText(const QString& year, const QString& month);

// Called after each passed check (done = 1..9 of kMonthEndChecks), so the
// progress window can move its bar.
using MonthEndProgress = std::function<void(int done, int total)>;

// The nine checks, then the period change in one transaction on
// d.AccountSetDatabase that first takes the stored period for update, so it
// waits for the voucher transactions that hold it shared and they, started
// meanwhile, wait for it and then find the new period. A voucher counts as
// unposted by the program's one meaning of the flag (NULL is unposted).
// December moves to January of the next year. Only the
// period the user confirmed (CurYear, CurMonth) is closed: when the stored
// period, read under the lock, is another, nothing is written and the session
// takes the stored period (PeriodMoved). On success CurYear and CurMonth
// hold the new period (the period panel follows).
MonthEndResult CloseMonth(Session& s, db::Databases& d, const MonthEndProgress& progress = {});

}  // namespace vurn::accountsets
