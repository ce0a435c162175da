#pragma once
// The account set's stored period (ZN.N and ZY.Y) as the transactions that
// write vouchers read it. A workstation's session can hold a period another
// workstation has since closed; every transaction that saves, deletes, posts
// or un-posts a voucher reads the stored period under a shared lock first and
// writes nothing when it is not the session's. Month-end takes the same rows
// for update, so it waits for running voucher transactions and they for it.

#include "base/session.h"
#include "db/connection.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vurn::common {

struct AccountPeriod {
    int year = 0;
    int month = 0;
    friend bool operator==(const AccountPeriod&, const AccountPeriod&) = default;
};

// The session's period (zeros when it holds none).
AccountPeriod sessionPeriod(const Session& s);
// The session takes the period.
void takePeriod(Session& s, const AccountPeriod& p);

// The account set's years (YY), oldest first: the year lists of the period
// boxes. A read failure throws db::DbError.
QStringList accountYears(const db::Connection& accountSet);

// Whether the set the session is logged in to has been started (holds a
// period); false while no set is logged in. A failure to read it throws
// db::DbError: it is never taken for a set not started.
bool accountSetStarted(const Session& s, const db::Connection& accountSet);

// "对不起，其他工作站已经进行了月结，现在账套年月为 [ 2027 年 1 月 ]，本次操作取消！"
QString periodMovedText(const AccountPeriod& stored);

enum class PeriodLock {
    Shared,     // voucher transactions: many at once, none during month-end
    ForUpdate,  // month-end: alone
};

// Reads the stored period inside the caller's transaction and holds it for
// the rest of it: on PostgreSQL ZN's row is locked first, then ZY's, and ZY
// is read by a statement of its own after ZN's lock is granted, so the pair
// is the one the last month-end wrote; on SQLite the write transaction
// already excludes every other writer. The statements are prepared once, for
// runs over many vouchers.
class PeriodGuard {
public:
    PeriodGuard(const db::Connection& accountSet, PeriodLock lock = PeriodLock::Shared);
    ~PeriodGuard();
    PeriodGuard(const PeriodGuard&) = delete;
    PeriodGuard& operator=(const PeriodGuard&) = delete;

    // The stored period; nothing while the set has never been started.
    // Throws db::DbError (also when no transaction is open).
    std::optional<AccountPeriod> read();
    // The stored period when it is not `working`; nothing when they agree or
    // the set has never been started (there is no month to close then).
    std::optional<AccountPeriod> moved(const AccountPeriod& working);

    // read() in two halves, for a transaction whose next statement reads the
    // month beside its own rows (a voucher's head), saving a round trip:
    // lockYear() locks and reads ZN alone (nothing while the set has never
    // been started), and monthColumn() is the scalar subquery that locks and
    // reads ZY in that next statement, after ZN's lock is granted.
    std::optional<QString> lockYear();
    QString monthColumn() const;
    // ZN as a scalar subquery (`read` of its row), for a statement that reads
    // the year beside its own rows: SQLite's, whose write transaction already
    // holds the whole set, and one whose rows are locked after their values
    // are made (ZN's lock, then ZY's, before the rows').
    QString yearColumn(const QString& read = QStringLiteral("N")) const;
    static AccountPeriod periodOf(const QString& year, const QString& month);

private:
    const db::Connection& c_;
    QString mode_;
    std::unique_ptr<db::Statement> year_;
    std::unique_ptr<db::Statement> month_;
};

// One use of a shared guard: the stored period when another workstation has
// moved it away from the session's.
std::optional<AccountPeriod> movedPeriod(const db::Connection& accountSet, const Session& s);

}  // namespace vurn::common
