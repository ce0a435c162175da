#pragma once
// A stand-in for the network between the program and the PostgreSQL server:
// it passes one connection's bytes both ways until it is armed, then cuts
// the connection at the server's answer to the next COMMIT, just before that
// answer reaches the program or just after it, or at the program's next
// request, which the server then never sees, or at once, while the program
// waits. The server has committed by
// the time it answers, so a cut at the answer leaves a committed transaction
// whose connection is gone.

#include "db/connection.h"

#include <atomic>
#include <thread>

namespace vurn::test {

class CuttingProxy {
public:
    enum class Cut {
        BeforeCommitAnswer,  // the answer is lost with the connection
        AfterCommitAnswer,   // the answer arrives; what follows it is lost
        BeforeNextRequest,   // nothing more reaches the server
        AtOnce,              // the connection goes between two requests
    };

    // Listens on a port of the loopback for one connection and passes it to
    // the server of these parameters.
    explicit CuttingProxy(const db::PgParams& server);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    // Opens the one connection the proxy passes, to the server's database,
    // unencrypted (the proxy reads the server's messages).
    db::Connection open() const;

    // From now on, cuts as said. Arm it while the connection is idle, so the
    // server's next bytes start a message.
    void arm(Cut cut) { cut_.store(int(cut)); }
    // Whether the connection has been cut.
    bool hasCut() const { return cutDone_.load(); }

private:
    void run();
    bool pass(int from, int to, bool fromServer);

    db::PgParams server_;
    int listening_ = -1;
    int port_ = 0;
    int client_ = -1;
    int upstream_ = -1;
    std::atomic<int> cut_{-1};
    std::atomic<bool> cutDone_{false};
    std::atomic<bool> stop_{false};
    QByteArray fromServer_;  // a message the server has not finished sending
    std::thread thread_;
};

}  // namespace vurn::test
