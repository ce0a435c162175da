/*
 * Converts the session's period between text and numbers and reads the stored one under the
 * dialect's row locks. PeriodGuard prepares its two statements once and runs them with the year
 * first; moved() builds on read(), and read() on lockYear(), which insists on an open transaction.
 * movedPeriod() wraps this for a single check.
 */
#include "common/account_period.h"

#include "db/dialect.h"

namespace vurn::common {

AccountPeriod sessionPeriod(const Session& s) { return {s.CurYear.trimmed().toInt(), s.CurMonth.trimmed().toInt()}; }

void takePeriod(Session& s, const AccountPeriod& p) {
    s.CurYear = QString::number(p.year);
    s.CurMonth = QString::number(p.month);
}

QStringList accountYears(const db::Connection& accountSet) {
    db::Statement s(accountSet, QStringLiteral("SELECT YY FROM YY ORDER BY YY ASC"));
    s.exec();
    QStringList years;
    while (s.next()) years.append(s.text(0));
    return years;
}

bool accountSetStarted(const Session& s, const db::Connection& accountSet) {
    // Without a login the connection is not touched.
    if (s.CurSetCode.isEmpty()) return false;
    return accountSet.scalar(QStringLiteral("SELECT COUNT(*) FROM ZN")).toLongLong() > 0;
}

QString periodMovedText(const AccountPeriod& stored) {
    return QStringLiteral("对不起，其他工作站已经进行了月结，现在账套年月为 [ %1 年 %2 月 ]，本次操作取消！")
        .arg(stored.year)
        .arg(stored.month);
}

PeriodGuard::PeriodGuard(const db::Connection& c, PeriodLock lock)
    : c_(c), mode_(lock == PeriodLock::Shared ? db::dialect::forShare(c.engine()) : db::dialect::forUpdate(c.engine())) {
    // mode_ is appended with nothing between, so the dialect's text has to bring its own leading
    // space.
    year_ = std::make_unique<db::Statement>(c, QStringLiteral("SELECT N FROM ZN") + mode_);
    month_ = std::make_unique<db::Statement>(c, QStringLiteral("SELECT Y FROM ZY") + mode_);
}

PeriodGuard::~PeriodGuard() = default;

std::optional<AccountPeriod> PeriodGuard::read() {
    const std::optional<QString> year = lockYear();
    if (!year) return std::nullopt;
    month_->exec();
    // A missing ZY row gives an empty text and so month 0.
    return periodOf(*year, month_->next() ? month_->text(0) : QString());
}

std::optional<QString> PeriodGuard::lockYear() {
    // Outside a transaction a row lock would end with its own statement and protect nothing that
    // follows.
    if (c_.transactionDepth() == 0) throw db::DbError::fault(QStringLiteral("the period can only be locked inside a transaction"));
    // ZN first, always: month-end locks in the same order.
    year_->exec();
    if (!year_->next()) return std::nullopt;
    return year_->text(0);
}

QString PeriodGuard::monthColumn() const { return QStringLiteral("(SELECT Y FROM ZY") + mode_ + QStringLiteral(")"); }

QString PeriodGuard::yearColumn(const QString& read) const {
    return QStringLiteral("(SELECT ") + read + QStringLiteral(" FROM ZN") + mode_ + QStringLiteral(")");
}

AccountPeriod PeriodGuard::periodOf(const QString& year, const QString& month) {
    // Periods are compared as numbers, so "01" and "1" are the same month; text that is no number
    // becomes 0.
    return AccountPeriod{year.trimmed().toInt(), month.trimmed().toInt()};
}

std::optional<AccountPeriod> PeriodGuard::moved(const AccountPeriod& working) {
    const std::optional<AccountPeriod> stored = read();
    if (!stored || *stored == working) return std::nullopt;
    return stored;
}

std::optional<AccountPeriod> movedPeriod(const db::Connection& c, const Session& s) {
    // The guard ends here, but row locks belong to the caller's transaction and last until it
    // ends.
    return PeriodGuard(c).moved(sessionPeriod(s));
}

}  // namespace vurn::common
