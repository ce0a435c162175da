#pragma once
// How a transaction's commit ends, decided in one place for every way a
// transaction is sent: one statement at a time (Transaction::commit) or whole
// in one round trip (OneTripTransactions).
//
// A commit can be in doubt only once it has left the program. A connection
// found gone before then (closed here, or ended by the server while it
// waited between statements) has committed nothing: the server rolls an
// open transaction back as the session ends. Once the commit has left, the
// server's answer tells: its acknowledgement (committed), its refusal of the
// commit or of a statement before it, past which it runs nothing of the
// transaction (rolled back), or nothing at all, the connection lost on the
// way (unknown: the server may have committed all the same). A transaction
// in which a statement failed is rolled back by its commit: the server
// answers the commit so, not with a failure.

#include "db/connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vurn::db {

class PostgresBatch;
class PostgresRows;

enum class CommitOutcome {
    Committed,   // the server answered that it committed
    RolledBack,  // the server committed nothing
    Unknown,     // the commit left and its answer never came back
};

// A commit that failed, with what it left on the server; its text and kind
// are its cause's, so a window shows it as any other failure.
class CommitFailed : public DbError {
public:
    CommitFailed(const DbError& cause, CommitOutcome outcome) : DbError(cause), outcome_(outcome) {}
    CommitOutcome outcome() const { return outcome_; }

private:
    CommitOutcome outcome_;
};

// What a failure met inside a transaction leaves on the server: a commit
// that failed says; any other failure came before the commit, which then
// never ran.
CommitOutcome outcomeOf(const DbError& e);

// Commits the connection's open top-level transaction through `send`, which
// sends the commit. Throws CommitFailed where the server did not commit, or
// may have.
void commitTopLevel(const Connection& c, const std::function<void()>& send);

// PostgreSQL transactions sent each whole in one round trip: the
// transaction's beginning, its statements and its commit, answered together
// (a PostgresBatch; each statement is prepared on the server once, for every
// transaction sent through this). For a transaction whose statements depend
// only on the earlier ones having run.
class OneTripTransactions {
public:
    explicit OneTripTransactions(Connection& c);
    ~OneTripTransactions();
    OneTripTransactions(const OneTripTransactions&) = delete;
    OneTripTransactions& operator=(const OneTripTransactions&) = delete;

    // Queues a statement of the next transaction: fixed text, ?s for its values.
    void add(const QString& sql, const std::vector<Value>& values = {});
    // Sends the transaction of the statements queued, outside any other, and
    // returns once the server has committed it (also where the connection
    // was lost after the commit's answer): rows(i) then holds the answer of
    // the i-th statement queued. Throws CommitFailed otherwise: of the
    // failure's kind, and rolled back where the server refused a statement
    // (DbError::Kind::Other for a statement that failed, InUse for rows held
    // past the wait limit).
    void commit();
    PostgresRows& rows(int i);

private:
    struct Queued {
        QString sql;
        std::vector<Value> values;
    };
    Connection& c_;
    std::unique_ptr<PostgresBatch> batch_;
    std::vector<Queued> queued_;
};

}  // namespace vurn::db
