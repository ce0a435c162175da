#include "db/commit.h"

#include "db/native_handle.h"

#include <libpq-fe.h>
#include <poll.h>

#include <utility>

namespace vurn::db {

namespace {

// What is known of a commit once tried.
struct CommitExchange {
    bool sent = false;                             // the commit left the program
    std::optional<QString> answer = std::nullopt;  // the server's answer to it: its command's tag
    // The server refused the commit, or a statement of the transaction before
    // it, in its own words.
    bool refused = false;
};

CommitOutcome commitOutcome(const CommitExchange& x) {
    // A transaction that had failed answers its commit with a rollback.
    if (x.answer) return *x.answer == u"COMMIT" ? CommitOutcome::Committed : CommitOutcome::RolledBack;
    if (!x.sent || x.refused) return CommitOutcome::RolledBack;
    return CommitOutcome::Unknown;
}

// The connection found gone before anything more is sent on it, with the
// failure to report: closed here, or ended by the server while it waited.
// A server that ends a session says so and closes it unasked; that is read
// here without waiting, as the client library reads it (nothing else comes
// unasked to a connection that listens for no notifications, and what does
// is kept for the next answer's reader).
std::optional<DbError> foundGone(const Connection& c) {
    if (!c.isOpen()) return DbError(QStringLiteral("数据库没有打开"), QString(), DbError::Kind::ConnectionLost);
    if (!c.isPostgres()) return std::nullopt;
    pg_conn* pg = postgresHandle(c.qt());
    pollfd waiting{PQsocket(pg), POLLIN, 0};
    while (PQstatus(pg) == CONNECTION_OK && waiting.fd >= 0 && ::poll(&waiting, 1, 0) > 0) {
        if (PQconsumeInput(pg) == 0) break;
    }
    if (PQstatus(pg) == CONNECTION_OK) return std::nullopt;
    return DbError(QString::fromUtf8(PQerrorMessage(pg)).trimmed(), QString(), DbError::Kind::ConnectionLost);
}

}  // namespace

CommitOutcome outcomeOf(const DbError& e) {
    if (const auto* commit = dynamic_cast<const CommitFailed*>(&e)) return commit->outcome();
    return CommitOutcome::RolledBack;
}

void commitTopLevel(const Connection& c, const std::function<void()>& send) {
    if (std::optional<DbError> gone = foundGone(c)) throw CommitFailed(*gone, commitOutcome({}));
    // A statement of the transaction failed on the server (its failure was
    // caught): the server ran nothing of it since, and answers the commit
    // with a rollback, not with a failure.
    const bool failedBefore = c.isPostgres() && PQtransactionStatus(postgresHandle(c.qt())) == PQTRANS_INERROR;
    try {
        send();
    } catch (const DbError& e) {
        // A failed commit leaves nothing open: the server ends the
        // transaction, and SQLite's is rolled back here.
        try {
            c.exec(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
        }
        // An answer that the session outlives is the server's refusal.
        throw CommitFailed(e, commitOutcome({.sent = true, .refused = e.kind() != DbError::Kind::ConnectionLost}));
    }
    if (failedBefore)
        throw CommitFailed(DbError::unforeseen(QStringLiteral("服务器已回滚本次事务：其中一条语句已失败"), QStringLiteral("COMMIT")),
                           commitOutcome({.sent = true, .answer = QStringLiteral("ROLLBACK")}));
}

OneTripTransactions::OneTripTransactions(Connection& c) : c_(c), batch_(std::make_unique<PostgresBatch>(c)) {}

OneTripTransactions::~OneTripTransactions() = default;

void OneTripTransactions::add(const QString& sql, const std::vector<Value>& values) { queued_.push_back({sql, values}); }

PostgresRows& OneTripTransactions::rows(int i) { return batch_->rows(i + 1); }

void OneTripTransactions::commit() {
    const std::vector<Queued> statements = std::exchange(queued_, {});
    Transaction tx(c_, Transaction::BegunByCaller{});
    if (std::optional<DbError> gone = foundGone(c_)) throw CommitFailed(*gone, commitOutcome({}));
    // The commit's place in the round trip, after the beginning and the statements.
    const int commitAt = int(statements.size()) + 1;
    batch_->add(QStringLiteral("BEGIN"));
    for (const Queued& q : statements) batch_->add(q.sql, q.values);
    batch_->add(QStringLiteral("COMMIT"));
    std::optional<DbError> failure;
    try {
        batch_->run();
    } catch (const DbError& e) {
        failure = e;
    }
    CommitExchange x;
    x.sent = batch_->sent() > commitAt;
    if (batch_->answered(commitAt)) x.answer = batch_->rows(commitAt).command();
    // A failure the session outlives is the server's refusal; one that ended
    // the session refused the transaction only where the server said it
    // before the commit's turn came.
    x.refused = (failure && failure->kind() != DbError::Kind::ConnectionLost) ||
                (batch_->refused() >= 0 && batch_->refused() < commitAt);
    const CommitOutcome outcome = commitOutcome(x);
    if (outcome == CommitOutcome::Committed) {
        tx.committedByCaller();
        return;
    }
    throw CommitFailed(failure ? *failure : DbError::unforeseen(QStringLiteral("服务器没有提交本次事务")), outcome);
}

}  // namespace vurn::db
