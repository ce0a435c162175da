#include "accountsets/month_end.h"

#include "accountsets/account_sets.h"
#include "db/dialect.h"
#include "db/document_kinds.h"

namespace vurn::accountsets {
namespace {

struct Check {
    UnpostedKind kind;
    db::DocumentKind document;
    const char* reason;
};

// Counts the kind's heads whose posted flag is not set.
QString unpostedCountSql(db::DocumentKind kind) {
    const db::DocumentKindDef& k = db::documentKind(kind);
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE(%2,0)=0").arg(k.headTable, k.postedColumn);
}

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
        // The period is read and moved under a lock: two workstations closing
        // at once move it once each, never both from the same month.
        db::dialect::lockTableForWrite(c, QStringLiteral("ZN"));
        db::dialect::lockTableForWrite(c, QStringLiteral("ZY"));
        int done = 0;
        for (const auto& check : kChecks) {
            if (c.scalar(unpostedCountSql(check.document)).toLongLong() != 0)
                return {MonthEndOutcome::Blocked, MonthEndBlockedText(check.kind), check.kind};
            if (progress) progress(++done, kMonthEndChecks);
        }
        const QVariant n = c.scalar(QStringLiteral("SELECT N FROM ZN"));
        const QVariant y = c.scalar(QStringLiteral("SELECT Y FROM ZY"));
        if (!n.isValid() || !y.isValid()) return {MonthEndOutcome::NotStarted, QString::fromUtf8(kNotStartedText), std::nullopt};
        bool yearOk = false, monthOk = false;
        int curYear = n.toString().trimmed().toInt(&yearOk);
        int curMonth = y.toString().trimmed().toInt(&monthOk);
        if (!yearOk || !monthOk || curMonth < 1 || curMonth > 12)
            return {MonthEndOutcome::Failed,
                    failureText(QString::fromUtf8(kMonthEndFailedText),
                                QStringLiteral("账套年月 %1-%2 不正确").arg(n.toString(), y.toString())),
                    std::nullopt};
        // Only the month the user confirmed is closed: read under the lock, a
        // period moved by another workstation meanwhile is left as it is.
        if (s.CurYear.trimmed().toInt() != curYear || s.CurMonth.trimmed().toInt() != curMonth) {
            s.CurYear = QString::number(curYear);
            s.CurMonth = QString::number(curMonth);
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
        return {MonthEndOutcome::Failed, failureText(QString::fromUtf8(kMonthEndFailedText), e.message()), std::nullopt};
    }
    s.CurYear = year;
    s.CurMonth = month;
    return {MonthEndOutcome::Closed, MonthEndDoneText(year, month), std::nullopt};
}

}  // namespace vurn::accountsets
