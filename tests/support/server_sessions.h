#pragma once
// The sessions of the PostgreSQL test server, as tests that count them or
// wait for them see them. A connection that has been closed stays listed
// (and its statistics unreported) until its server process has ended, which
// on a busy machine may come long after the close: a test never compares a
// count taken at one moment with one taken later. It counts the sessions it
// started itself, or waits until the closed ones have gone.

#include "db/connection.h"
#include "support/test_support.h"

#include <QString>

#include <functional>
#include <set>
#include <utility>

namespace vurn::test {

// Polls until `holds` says yes; false when it never does within the wait.
bool eventually(const std::function<bool()>& holds, int ms = kServerWaitMs);

// The client sessions started on a database since the watch began, seen from
// a connection of the watch's own, held open so its looks start no session.
class SessionWatch {
public:
    // Takes a new connection to the database to watch.
    explicit SessionWatch(db::Connection c);
    // Those started since that are still listed.
    qint64 started() const;
    // Waits until every session started since has ended; false on the deadline.
    bool untilStartedHaveEnded() const;
    // The deadlocks the server has detected in the database. A session
    // reports those it met as it ends: read once the sessions have gone.
    qint64 deadlocks() const;

private:
    // The client sessions listed now but the watch's own, each by its
    // process and the moment it started (a process number may come again).
    std::set<std::pair<qint64, QString>> listed() const;

    db::Connection c_;
    std::set<std::pair<qint64, QString>> before_;
};

// Waits until no session but c's own is on the server database of that name
// (a closed connection's included); false on the deadline.
bool untilNoOtherSessionsOn(const db::Connection& c, const QString& serverDatabaseName);

// Waits until at least n client sessions of c's database wait for a lock;
// false on the deadline, or at once when `givenUp` says so (the sessions
// watched got past the point without waiting).
bool untilWaitingForLocks(const db::Connection& c, int n, const std::function<bool()>& givenUp = {});

}  // namespace vurn::test
