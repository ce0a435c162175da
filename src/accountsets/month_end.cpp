#include "accountsets/month_end.h"

#include "accountsets/account_sets.h"
#include "db/dialect.h"
#include "db/document_kinds.h"
#include "db/schema.h"
#include "common/account_period.h"
#include "common/posted_flag.h"

namespace vurn::accountsets {
namespace {

struct Check {
    UnpostedKind kind;
    db::DocumentKind document;
    const char* reason;
};

// A NULL flag reads as "not posted", as everywhere else in the program.
const Check kChecks[kMonthEndChecks] = {
    {UnpostedKind::OpeningBalance, db::DocumentKind::OpeningBalance,
     "对不起，期初余额单据存在未下账凭单，请下账！"},
    {UnpostedKind::StockIn, db::DocumentKind::StockIn, "对不起，入库单据存在未下账凭单，请下账！"},
    {UnpostedKind::PurchaseReturn, db::DocumentKind::PurchaseReturn,
     "对不起，入库退货单据存在未下账凭单，请下账！"},
    {UnpostedKind::Stocktake, db::DocumentKind::Stocktake,
     "对不起，库存盘点单据存在未下账凭单，请下账！"},
    {UnpostedKind::Transfer, db::DocumentKind::Transfer, "对不起，调库单据存在未下账凭单，请下账！"},
    {UnpostedKind::SpecAdjustment, db::DocumentKind::SpecAdjust,
     "对不起，规格调整单据存在未下账凭单，请下账！"},
    {UnpostedKind::StockOut, db::DocumentKind::StockOut, "对不起，领料单据存在未下账凭单，请下账！"},
    {UnpostedKind::ReturnToStock, db::DocumentKind::ReturnToStock,
     "对不起，领料退库单据存在未下账凭单，请下账！"},
    {UnpostedKind::Scrap, db::DocumentKind::Scrap, "对不起，物资报废单据存在未下账凭单，请下账！"},
};

// Whether any voucher of the kind is unposted, by the program's one meaning
// of the flag (a NULL flag is not posted).
bool anyUnposted(const db::Connection& c, const Check& check) {
    const db::DocumentKindDef& k = db::documentKind(check.document);
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                        .arg(k.headTable, common::unpostedCondition(k.postedColumn)))
               .toLongLong() != 0;
}

const Check& checkOf(UnpostedKind kind) {
    for (const auto& c : kChecks)
        if (c.kind == kind) return c;
    return kChecks[0];
}

}  // namespace

QString UnpostedReasonText(UnpostedKind kind) { return QString::fromUtf8(checkOf(kind).reason); }

QString MonthEndBlockedText(UnpostedKind kind) {
    return UnpostedReasonText(kind) + QStringLiteral("\r\r") + QString::fromUtf8(kMonthEndPausedText);
}

QString MonthEndPeriodMovedText(const QString& year, const QString& month) {
    return QStringLiteral("对不起，其他工作站已经进行了月结，现在账套年月为 [ %1 年 %2 月 ]，本次月结取消！").arg(year, month);
}

QString MonthEndDoneText(const QString& year, const QString& month) {
    return QStringLiteral("月结完成！现在账套年月为 [ %1 年 %2 月 ]。").arg(year, month);
}

MonthEndResult CloseMonth(Session& s, db::Databases& d, const MonthEndProgress& progress) {
    db::Connection& c = d.AccountSetDatabase;
    QString year, month;
    try {
        db::Transaction tx(c);
        // The period is taken for update before anything is counted: voucher
        // transactions hold it shared, so month-end waits for those running
        // and the next ones wait for it, then find the new period. Two
        // workstations closing at once move it once each.
        common::PeriodGuard guard(c, common::PeriodLock::ForUpdate);
        const std::optional<common::AccountPeriod> stored = guard.read();
        int done = 0;
        for (const auto& check : kChecks) {
            if (anyUnposted(c, check)) return {MonthEndOutcome::Blocked, MonthEndBlockedText(check.kind), check.kind};
            if (progress) progress(++done, kMonthEndChecks);
        }
        if (!stored) return {MonthEndOutcome::NotStarted, QString::fromUtf8(kNotStartedText), std::nullopt};
        int curYear = stored->year;
        int curMonth = stored->month;
        if (curYear < 1 || curMonth < 1 || curMonth > 12)
            return {MonthEndOutcome::Failed,
                    failureText(QString::fromUtf8(kMonthEndFailedText),
                                QStringLiteral("账套年月 %1-%2 不正确").arg(curYear).arg(curMonth)),
                    std::nullopt};
        // Only the month the user confirmed is closed: a period moved by
        // another workstation meanwhile is left as it is.
        if (common::sessionPeriod(s) != *stored) {
            common::takePeriod(s, *stored);
            return {MonthEndOutcome::PeriodMoved, MonthEndPeriodMovedText(s.CurYear, s.CurMonth), std::nullopt};
        }
        if (curMonth == 12) {
            curMonth = 1;
            ++curYear;
        } else {
            ++curMonth;
        }
        year = QString::number(curYear);
        month = QString::number(curMonth);
        c.exec(QStringLiteral("UPDATE ZN SET N=?"), {year});
        c.exec(QStringLiteral("UPDATE ZY SET Y=?"), {month});
        tx.commit();
    } catch (const db::DbError& e) {
        return {MonthEndOutcome::Failed, failureText(QString::fromUtf8(kMonthEndFailedText), e.reason()), std::nullopt};
    }
    s.CurYear = year;
    s.CurMonth = month;
    // A month's vouchers are in: SQLite's planner statistics follow (the
    // server's autovacuum keeps its own, without the user waiting for it).
    // They are only advice to the planner, so a failure here leaves the
    // month closed.
    if (!c.isPostgres()) {
        try {
            db::refreshAccountSetStatistics(c);
        } catch (const db::DbError&) {
        }
    }
    return {MonthEndOutcome::Closed, MonthEndDoneText(year, month), std::nullopt};
}

}  // namespace vurn::accountsets
