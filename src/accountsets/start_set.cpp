/*
 * Starts an account set by writing its first period to the set's own database and then to the
 * session. The text functions only build strings; StartAccountSet refuses an impossible date,
 * checks and writes inside one transaction, and copies the period to the session after the commit.
 * A refusal or a database error therefore leaves the session's period as it was.
 */
#include "accountsets/start_set.h"

#include "accountsets/account_sets.h"
#include "db/dialect.h"

namespace vurn::accountsets {

QString StartPeriodLabel(int year, int month) { return QStringLiteral("%1年%2月").arg(year).arg(month); }

QString StartQuestionText(int year, int month) {
    return QStringLiteral("当前账套的启用时间为 %1-%2 ，该时间前的业务就认为是“期初余额”。\r\r您确认要启用当前账套吗？")
        .arg(year)
        .arg(month);
}

QString StartDoneText(int year, int month) { return QStringLiteral("系统已经将账套年月设置成 %1-%2").arg(year).arg(month); }

StartResult StartAccountSet(Session& s, db::Databases& d, int year, int month) {
    // Checked before the database is touched: month 13 of 2026 fails with "2026-13" as the detail.
    if (month < 1 || month > 12 || year < 1 || year > 9999)
        return {StartOutcome::Failed,
                failureText(QString::fromUtf8(kStartFailedText), QStringLiteral("%1-%2").arg(year).arg(month))};
    const QString y = QString::number(year);
    const QString m = QString::number(month);
    db::Connection& c = d.AccountSetDatabase;
    try {
        db::Transaction tx(c);
        // Two workstations starting the same set at once: the second finds a period.
        db::dialect::lockTableForWrite(c, QStringLiteral("ZN"));
        // Counted under the lock, since a count taken before it could be out of date by the first
        // insert. This return leaves the transaction uncommitted.
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ZN")).toLongLong() > 0)
            return {StartOutcome::AlreadyStarted, QString::fromUtf8(kAlreadyStartedText)};
        c.exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {y});
        c.exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {m});
        c.exec(QStringLiteral("INSERT INTO KZTZY(KZN,KZY) VALUES(?,?)"), {y, m});
        c.exec(QStringLiteral("INSERT INTO GSZL(MC,FR,JC,DZ,DH,ZH,SH,EMAIL,UIL) VALUES(?,?,?,?,?,?,?,?,?)"),
               {"", "", "", "", "", "", "", "", ""});
        tx.commit();
    } catch (const db::DbError& e) {
        return {StartOutcome::Failed, failureText(QString::fromUtf8(kStartFailedText), e.reason())};
    }
    // The period is kept as text without leading zeros, so March is "3".
    s.CurYear = y;
    s.CurMonth = m;
    s.StartYear = y;
    s.StartMonth = m;
    return {StartOutcome::Started, StartDoneText(year, month)};
}

}  // namespace vurn::accountsets
