#include "start/index_builds.h"

#include "db/databases.h"
#include "db/engine_upkeep.h"
#include "db/schema.h"

namespace vurn::start {

namespace {

// Builds what the set lacks on c; never fails, an index only helps.
void buildIndexes(const db::Connection& c, const std::function<bool()>& stopRequested = {}) {
    try {
        const int built = db::ensureAccountSetIndexes(c, db::kDefaultLockWaitMs, stopRequested);
        // SQLite's planner learns of a new index only from statistics.
        if (built > 0 && !c.isPostgres()) db::refreshAccountSetStatistics(c);
    } catch (const db::DbError&) {
        // The set opens without them; a later login tries again.
    }
}

}  // namespace

AccountSetIndexBuilds::AccountSetIndexBuilds() : state_(std::make_shared<State>()) {}

AccountSetIndexBuilds::~AccountSetIndexBuilds() {
    state_->stop = true;
    const qint64 process = state_->serverProcess;
    if (server_ && process > 0) {
        try {
            db::Connection c = db::Connection::openPostgres(*server_);
            db::cancelServerStatement(c, process);
        } catch (const db::DbError&) {
            // The build then ends by itself.
        }
    }
    wait();
}

void AccountSetIndexBuilds::start(const Session& s, const db::Connection& accountSet, const Foreground& foreground) {
    if (!s.isServerMode()) {
        bool lacking = false;
        try {
            lacking = db::lacksAccountSetIndexes(accountSet);
        } catch (const db::DbError&) {
            // Nothing to be learnt of the file now: a later login looks again.
        }
        if (!lacking) return;
        const auto build = [&accountSet] { buildIndexes(accountSet); };
        if (foreground)
            foreground(build);
        else
            build();
        return;
    }
    // Where the set lives is settled here, on the window's thread; the run
    // opens its own connection there.
    const db::PgParams params = db::serverParams(s, db::AccountSetDatabaseName(s.CurSetCode));
    server_ = params;
    ++state_->unfinished;
    thread_ = std::thread([previous = std::move(thread_), state = state_, params]() mutable {
        if (previous.joinable()) previous.join();
        if (!state->stop) {
            try {
                db::Connection c = db::Connection::openPostgres(params);
                state->serverProcess = db::serverSessionId(c);
                buildIndexes(c, [&] { return state->stop.load(); });
            } catch (const db::DbError&) {
                // The set opens without them; a later login tries again.
            }
            state->serverProcess = 0;
        }
        --state->unfinished;
    });
}

bool AccountSetIndexBuilds::running() const { return state_->unfinished > 0; }

void AccountSetIndexBuilds::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace vurn::start
