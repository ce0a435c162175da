#include "start/index_builds.h"

#include "db/databases.h"
#include "db/schema.h"

#include <functional>

namespace vurn::start {

AccountSetIndexBuilds::AccountSetIndexBuilds() : state_(std::make_shared<State>()) {}

AccountSetIndexBuilds::~AccountSetIndexBuilds() {
    state_->stop = true;
    wait();
}

void AccountSetIndexBuilds::start(const Session& s) {
    // Where the set lives is settled here, on the window's thread; the run
    // opens its own connection there.
    std::function<db::Connection()> open;
    if (s.isServerMode()) {
        const db::PgParams params = db::serverParams(s, db::AccountSetDatabaseName(s.CurSetCode));
        open = [params] { return db::Connection::openPostgres(params); };
    } else {
        const QString path = db::AccountSetFilePath(s.CurSetCode);
        open = [path] { return db::Connection::openSqlite(path); };
    }
    ++state_->unfinished;
    thread_ = std::thread([previous = std::move(thread_), state = state_, open = std::move(open)]() mutable {
        if (previous.joinable()) previous.join();
        if (!state->stop) {
            try {
                db::Connection c = open();
                const int built = db::ensureAccountSetIndexes(c, db::kDefaultLockWaitMs, [&] { return state->stop.load(); });
                // SQLite's planner learns of a new index only from statistics.
                if (built > 0 && !c.isPostgres()) db::refreshPlannerStatistics(c);
            } catch (const db::DbError&) {
                // The set opens without them; a later login tries again.
            }
        }
        --state->unfinished;
    });
}

bool AccountSetIndexBuilds::running() const { return state_->unfinished > 0; }

void AccountSetIndexBuilds::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace vurn::start
