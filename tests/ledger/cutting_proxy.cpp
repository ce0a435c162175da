/*
 * Relays one loopback connection to a PostgreSQL server and drops it at a chosen moment. The
 * constructor listens and starts a thread; run accepts one client, connects onward, then polls
 * both sockets and hands whatever arrives to pass, which forwards it or makes the cut. The test's
 * thread and the relay thread share only the atomics while relaying: arm writes cut_, the relay
 * reads it and sets cutDone_. The sockets belong to the relay thread until the destructor has
 * joined it.
 */
#include "cutting_proxy.h"

#include "support/installation.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace vurn::test {

namespace {

int connectToServer(const db::PgParams& p) {
    const int port = p.port > 0 ? p.port : 5432;
    // As in libpq, an empty host or one starting with a slash means a Unix socket directory. With
    // no host and port 5432 the path is /var/run/postgresql/.s.PGSQL.5432.
    if (p.host.isEmpty() || p.host.startsWith(u'/')) {
        const QByteArray path = (p.host.isEmpty() ? QByteArrayLiteral("/var/run/postgresql") : p.host.toUtf8()) +
                                "/.s.PGSQL." + QByteArray::number(port);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.constData(), sizeof a.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(p.host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries each resolved address in turn until one connects; a failed one resets fd to -1, which
    // keeps the loop going.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

bool writeAll(int fd, const char* data, qsizetype n) {
    while (n > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t w = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= w;
    }
    return true;
}

void closeFd(int& fd) {
    if (fd < 0) return;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    // The -1 makes a second call harmless, so the destructor can close what run has already
    // closed.
    fd = -1;
}

}  // namespace

CuttingProxy::CuttingProxy(const db::PgParams& server) : server_(server) {
    listening_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port is left at zero, so the kernel picks a free one and getsockname reads it back.
    // Listening starts before the thread does, so open can connect before run reaches accept.
    if (listening_ < 0 || ::bind(listening_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listening_, 1) != 0 || ::getsockname(listening_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("the proxy cannot listen");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

CuttingProxy::~CuttingProxy() {
    stop_ = true;
    // Joining comes before closing because run still uses the descriptors; its 50 ms poll timeouts
    // let it notice stop_ soon.
    thread_.join();
    closeFd(client_);
    closeFd(upstream_);
    closeFd(listening_);
}

db::Connection CuttingProxy::open() const {
    db::PgParams p = server_;
    p.host = QStringLiteral("127.0.0.1");
    p.port = port_;
    // libpq reads both variables while connecting, so they must stay set until openPostgres
    // returns.
    ScopedEnv ssl("PGSSLMODE", QByteArrayLiteral("disable"));
    ScopedEnv gss("PGGSSENCMODE", QByteArrayLiteral("disable"));
    return db::Connection::openPostgres(p);
}

void CuttingProxy::run() {
    pollfd accepting{listening_, POLLIN, 0};
    while (!stop_ && client_ < 0) {
        if (::poll(&accepting, 1, 50) > 0) client_ = ::accept(listening_, nullptr, nullptr);
    }
    if (client_ < 0) return;
    upstream_ = connectToServer(server_);
    if (upstream_ < 0) {
        closeFd(client_);
        return;
    }
    while (!stop_ && !cutDone_) {
        // Checked on every turn, since an idle connection brings no bytes that would lead to pass;
        // the poll timeout bounds the wait to about 50 ms.
        if (cut_.load() == int(Cut::AtOnce)) {
            cutDone_ = true;
            break;
        }
        pollfd fds[2] = {{client_, POLLIN, 0}, {upstream_, POLLIN, 0}};
        if (::poll(fds, 2, 50) <= 0) continue;
        // A hang-up or error also goes to pass, where recv returns zero or less and ends the
        // relay.
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !pass(client_, upstream_, false)) break;
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !pass(upstream_, client_, true)) break;
    }
    closeFd(client_);
    closeFd(upstream_);
}

// Passes what arrived; false once either side is gone or the cut is made.
bool CuttingProxy::pass(int from, int to, bool fromServer) {
    char buffer[65536];
    const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    const int cut = cut_.load();
    // The request just read is dropped here, so the server receives none of it.
    if (!fromServer && cut == int(Cut::BeforeNextRequest)) {
        cutDone_ = true;
        return false;
    }
    if (!fromServer || cut < 0) return writeAll(to, buffer, n);
    // Armed: the server's messages one by one (a type byte, then a length
    // that counts itself), up to its answer to a COMMIT.
    fromServer_.append(buffer, n);
    qsizetype at = 0;
    // Five bytes are the type and the length. For a COMMIT answer the length is 4 + 7 = 11,
    // counting the text's closing zero, so the whole message is 12 bytes.
    while (fromServer_.size() - at >= 5) {
        quint32 length = 0;
        std::memcpy(&length, fromServer_.constData() + at + 1, 4);
        const qsizetype whole = 1 + qsizetype(ntohl(length));
        if (fromServer_.size() - at < whole) break;
        const bool commit = fromServer_.at(at) == 'C' && std::strcmp(fromServer_.constData() + at + 5, "COMMIT") == 0;
        if (commit) {
            // Messages ahead of the answer are delivered either way; only the answer itself
            // depends on the kind of cut.
            const qsizetype passed = cut == int(Cut::AfterCommitAnswer) ? at + whole : at;
            writeAll(to, fromServer_.constData(), passed);
            cutDone_ = true;
            return false;
        }
        at += whole;
    }
    // Forwards whole messages only; an unfinished tail stays in fromServer_ until the next call
    // completes it.
    const bool ok = writeAll(to, fromServer_.constData(), at);
    fromServer_.remove(0, at);
    return ok;
}

}  // namespace vurn::test
