#pragma once
// The indexes an account set made before them lacks, built after the login
// has opened the main window: in the background, on a connection of its own,
// one build at a time, so the login and the window never wait for them. A
// build that cannot go on (another workstation holds the table too long, the
// connection drops) leaves the rest to a later login.

#include "base/session.h"
#include "db/connection.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace vurn::start {

class AccountSetIndexBuilds {
public:
    AccountSetIndexBuilds();
    // Starts no further build and asks the server to cancel the one in
    // progress (a later login drops what it left and builds it again), then
    // waits for the run to end.
    ~AccountSetIndexBuilds();
    AccountSetIndexBuilds(const AccountSetIndexBuilds&) = delete;
    AccountSetIndexBuilds& operator=(const AccountSetIndexBuilds&) = delete;

    // Builds what the session's account set (server database or file) lacks;
    // a run started for an earlier login goes first.
    void start(const Session& s);
    // True while a run has not ended.
    bool running() const;
    // Waits until every run started has ended.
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
