/*
 * Watches the sessions of a PostgreSQL server by polling its statistics views until a condition
 * holds or a deadline passes. The waits all go through one polling loop. The session watch lists
 * the sessions once when it is made and later compares fresh lists with that first one, so it must
 * exist before the sessions it is to count.
 */
#include "support/server_sessions.h"

#include <QDeadlineTimer>
#include <QThread>

namespace vurn::test {

bool eventually(const std::function<bool()>& holds, int ms) {
    // The condition is tested before the deadline, so it runs at least once even with a wait of 0
    // ms, and once more after the last sleep.
    for (QDeadlineTimer limit(ms);; QThread::msleep(20)) {
        if (holds()) return true;
        if (limit.hasExpired()) return false;
    }
}

// The first list is read through c_, so c_ must stay declared before before_ in the class: members
// are initialised in the order of declaration.
SessionWatch::SessionWatch(db::Connection c) : c_(std::move(c)), before_(listed()) {}

std::set<std::pair<qint64, QString>> SessionWatch::listed() const {
    db::Statement st(c_, QStringLiteral("SELECT pid, backend_start::text FROM pg_stat_activity "
                                        "WHERE datname = current_database() AND backend_type = 'client backend' "
                                        "AND pid <> pg_backend_pid()"));
    st.exec();
    std::set<std::pair<qint64, QString>> out;
    while (st.next()) out.insert({st.integer(0), st.text(1)});
    return out;
}

qint64 SessionWatch::started() const {
    qint64 n = 0;
    // The comparison adds 1 for a session missing from the first list. Process number and start
    // time are matched together, so a new session that reuses an old number still counts.
    for (const auto& session : listed()) n += before_.count(session) == 0;
    return n;
}

bool SessionWatch::untilStartedHaveEnded() const {
    return eventually([&] { return started() == 0; });
}

qint64 SessionWatch::deadlocks() const {
    return c_.scalar(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()"))
        .toLongLong();
}

bool untilNoOtherSessionsOn(const db::Connection& c, const QString& serverDatabaseName) {
    return eventually([&] {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"),
                        {serverDatabaseName})
                   .toLongLong() == 0;
    });
}

bool untilWaitingForLocks(const db::Connection& c, int n, const std::function<bool()>& givenUp) {
    bool gaveUp = false;
    const bool waiting = eventually([&] {
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                    "AND backend_type = 'client backend' AND wait_event_type = 'Lock'"))
                .toLongLong() >= n)
            return true;
        // The count is looked at first, so when enough sessions wait, the result is true and
        // givenUp is not asked in that round. An empty function never gives up.
        gaveUp = givenUp && givenUp();
        return gaveUp;
    });
    return waiting && !gaveUp;
}

}  // namespace vurn::test
