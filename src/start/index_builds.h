#pragma once
// The indexes an account set made before them lacks, built after the login.
// On the server they are built in the background, on a connection of their
// own, one build at a time and one workstation at a time, so the login and
// the window never wait for them; a workstation that finds another's builds
// running waits in the background for its turn (the other may be a program
// just killed, whose session the server has yet to end) and then builds
// what they left. A build that cannot go on (another workstation holds the
// table too long, the connection drops) leaves the rest to a later login.
// A file has one writer at a time and a build holds it for its whole length,
// so a save beside it would wait or fail: a file's indexes are built before
// the window is used, on the session's own connection, behind whatever the
// caller shows while they take.

#include "base/session.h"
#include "db/connection.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace vurn::start {

class AccountSetIndexBuilds {
public:
    // Runs the build it is handed, a file's, on the caller's thread (the
    // main window shows its progress window around it).
    using Foreground = std::function<void(const std::function<void()>& build)>;

    AccountSetIndexBuilds();
    // Starts no further build, stops waiting for a turn and asks the server
    // to cancel the build in progress (a later login drops what it left and
    // builds it again), then waits for the run to end.
    ~AccountSetIndexBuilds();
    AccountSetIndexBuilds(const AccountSetIndexBuilds&) = delete;
    AccountSetIndexBuilds& operator=(const AccountSetIndexBuilds&) = delete;

    // Builds what the session's account set lacks. Server: in the
    // background; a run started for an earlier login goes first. File: on
    // accountSet (the session's connection to it) before it returns, through
    // foreground when given, and only when the set lacks an index.
    void start(const Session& s, const db::Connection& accountSet, const Foreground& foreground = {});
    // True while a background run has not ended.
    bool running() const;
    // Waits until every background run started has ended.
    void wait();

private:
    struct State {
        std::atomic<bool> stop{false};
        std::atomic<int> unfinished{0};
        // The server session of the run in progress (0: none).
        std::atomic<qint64> serverProcess{0};
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
    // The server of the last run, to cancel its build.
    std::optional<db::PgParams> server_;
};

}  // namespace vurn::start
